#include "KeyDriver.h"
#include "ZKeyTable.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {
// The program-wide long-press state the tables share.
QTimer *holdTimer = nullptr;
bool keyHeld = false;
int holdTime = 150;

// A widget driven by a key table; unused keys go on to its parent, as a panel's
// go on to the main window.
class Keyed : public QWidget
{
public:
    explicit Keyed(QWidget *parent = nullptr)
        : QWidget(parent)
        , table(this, holdTimer, keyHeld, holdTime)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    ZKeyTable table;
    QStringList unused;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!table.keyPress(e)) {
            unused << QStringLiteral("press %1").arg(e->key());
            e->ignore();
        }
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        if (!table.keyRelease(e)) {
            unused << QStringLiteral("release %1").arg(e->key());
            e->ignore();
        }
    }
};

void sendKey(QWidget *w, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}
}

class tst_ZKeyTable : public QObject
{
    Q_OBJECT
private:
    QStringList done;
    ZKeyTable::Action log(const QString &what)
    {
        return [this, what] { done << what; };
    }

private slots:
    void init()
    {
        done.clear();
        keyHeld = false;
        holdTimer = nullptr;
    }

    void pressLength_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << 0 << "copy";
        QTest::newRow("just short") << 20 << "copy";
        QTest::newRow("long") << 300 << "copy under a new name";
    }
    void pressLength()
    {
        QFETCH(int, heldMs);
        QFETCH(QString, expected);
        Keyed w;
        w.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
        sendKey(&w, QEvent::KeyPress, Qt::Key_5);
        QVERIFY(keyHeld);
        QTest::qWait(heldMs);
        QVERIFY2(done.isEmpty(), "nothing acts before the release");
        sendKey(&w, QEvent::KeyRelease, Qt::Key_5);
        QCOMPARE(done, QStringList{expected});
        QVERIFY(!keyHeld);
        QVERIFY(!holdTimer);
        QVERIFY(w.findChildren<QTimer *>().isEmpty());
    }

    void desktopKeyRepeatDoesNotEndTheHold()
    {
        Keyed w;
        w.table.onHold(Qt::Key_F1, log("full screen"), log("hide"));
        sendKey(&w, QEvent::KeyPress, Qt::Key_F1);
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(70);
            sendKey(&w, QEvent::KeyRelease, Qt::Key_F1, true);
            sendKey(&w, QEvent::KeyPress, Qt::Key_F1, true);
        }
        QVERIFY(done.isEmpty());
        sendKey(&w, QEvent::KeyRelease, Qt::Key_F1);
        QCOMPARE(done, QStringList{"hide"});
    }

    // Key 2 of the panel held, key 5 of the window pressed and let go: the first
    // release ends the hold with its own key's action; the later one does nothing.
    void secondKeyWhileOneIsHeld()
    {
        Keyed window;
        auto *panel = new Keyed(&window);
        panel->table.onHold(Qt::Key_2, log("properties"), log("refresh"));
        window.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
        window.show();
        sendKey(panel, QEvent::KeyPress, Qt::Key_2);
        QTimer *first = holdTimer;
        QCOMPARE(first->parent(), panel);
        sendKey(panel, QEvent::KeyPress, Qt::Key_5);
        QCOMPARE(holdTimer, first);
        QTest::qWait(20);
        sendKey(panel, QEvent::KeyRelease, Qt::Key_5);
        QCOMPARE(done, QStringList{"copy"});
        QTest::qWait(300);
        sendKey(panel, QEvent::KeyRelease, Qt::Key_2);
        QCOMPARE(done, QStringList{"copy"});
        QCOMPARE(panel->unused, (QStringList{"press 53", "release 53"}));
        QVERIFY(window.unused.isEmpty());
    }

    void releaseWithoutPressIsUsedUp()
    {
        Keyed w;
        w.table.onHold(Qt::Key_9, log("bookmarks"), log("add"));
        sendKey(&w, QEvent::KeyRelease, Qt::Key_9);
        QVERIFY(done.isEmpty());
        QVERIFY(w.unused.isEmpty());
    }

    void pressKeysActAtEveryPress()
    {
        Keyed w;
        w.table.onPress(Qt::Key_8, log("delete"));
        sendKey(&w, QEvent::KeyPress, Qt::Key_8);
        QCOMPARE(done, QStringList{"delete"});
        sendKey(&w, QEvent::KeyPress, Qt::Key_8, true);
        sendKey(&w, QEvent::KeyPress, Qt::Key_8, true);
        QCOMPARE(done.size(), 3);
        QVERIFY(!keyHeld);
        sendKey(&w, QEvent::KeyRelease, Qt::Key_8);
        sendKey(&w, QEvent::KeyPress, Qt::Key_4);
        QCOMPARE(w.unused, (QStringList{"release 56", "press 52"}));
        QCOMPARE(done.size(), 3);
    }

    // A dialog run by a long press keeps the hold state until it returns.
    void heldUntilTheActionReturns()
    {
        Keyed w;
        bool heldInside = false;
        w.table.onHold(Qt::Key_1, log("attributes"), [&] {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, [&] {
                heldInside = keyHeld;
                loop.quit();
            });
            loop.exec();
            done << QStringLiteral("help");
        });
        sendKey(&w, QEvent::KeyPress, Qt::Key_1);
        QTest::qWait(300);
        sendKey(&w, QEvent::KeyRelease, Qt::Key_1);
        QVERIFY(heldInside);
        QCOMPARE(done, QStringList{"help"});
        QVERIFY(!keyHeld);
    }
};

QTEST_MAIN(tst_ZKeyTable)
#include "tst_ZKeyTable.moc"
