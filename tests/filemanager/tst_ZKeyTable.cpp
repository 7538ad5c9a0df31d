#include "KeyDriver.h"
#include "ZHoldKey.h"
#include "ZKeyTable.h"

#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {
constexpr int holdTime = 150;

// A widget driven by a key table; unused keys go on to its parent, as a panel's
// go on to the main window. Tables in one window share its hold state.
class Keyed : public QWidget
{
public:
    explicit Keyed(QWidget *parent = nullptr)
        : QWidget(parent)
        , table(this)
    {
        setFocusPolicy(Qt::StrongFocus);
        hold()->setHoldTime(holdTime);
    }
    ZHoldKey *hold() { return ZHoldKey::of(this); }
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

// A key event as a keyboard sends it, with the scan code of the physical key.
void sendScanned(QWidget *w, QEvent::Type type, int key, quint32 scanCode, Qt::KeyboardModifiers mods = {})
{
    QKeyEvent e(type, key, mods, scanCode, 0, 0);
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
        QVERIFY(w.hold()->keyHeld());
        QTest::qWait(heldMs);
        QVERIFY2(done.isEmpty(), "nothing acts before the release");
        sendKey(&w, QEvent::KeyRelease, Qt::Key_5);
        QCOMPARE(done, QStringList{expected});
        QVERIFY(!w.hold()->keyHeld());
        QVERIFY(!w.hold()->holdTimer().isActive());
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
        ZHoldKey *hold = panel->hold();
        QCOMPARE(hold, window.hold());
        QVERIFY(hold->holdTimer().isActive());
        const int left = hold->holdTimer().remainingTime();
        QTest::qWait(5);
        sendKey(panel, QEvent::KeyPress, Qt::Key_5);
        QVERIFY2(hold->holdTimer().remainingTime() < left, "the second key does not restart the timing");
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
        QVERIFY(!w.hold()->keyHeld());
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
                heldInside = w.hold()->keyHeld();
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
        QVERIFY(!w.hold()->keyHeld());
    }

    // "*" is Shift+8 on the main row: with Shift let go first, the release comes
    // as 8 from the same physical key. It still ends the hold of "*" with its
    // own action, and the next short press is short.
    void releaseReportingAnotherKey_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << 0 << "select all";
        QTest::newRow("long") << 300 << "same extension";
    }
    void releaseReportingAnotherKey()
    {
        QFETCH(int, heldMs);
        QFETCH(QString, expected);
        Keyed w;
        w.table.onHold(Qt::Key_Asterisk, log("select all"), log("same extension"));
        w.table.onPress(Qt::Key_8, log("delete"));
        w.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
        constexpr quint32 eight = 17;
        sendScanned(&w, QEvent::KeyPress, Qt::Key_Shift, 50);
        sendScanned(&w, QEvent::KeyPress, Qt::Key_Asterisk, eight, Qt::ShiftModifier);
        QTest::qWait(heldMs);
        sendScanned(&w, QEvent::KeyRelease, Qt::Key_Shift, 50, Qt::ShiftModifier);
        sendScanned(&w, QEvent::KeyRelease, Qt::Key_8, eight);
        QCOMPARE(done, QStringList{expected});
        QVERIFY(!w.hold()->keyHeld());
        sendScanned(&w, QEvent::KeyPress, Qt::Key_5, 14);
        sendScanned(&w, QEvent::KeyRelease, Qt::Key_5, 14);
        QCOMPARE(done, (QStringList{expected, "copy"}));
    }

    // The window loses the keyboard while 5 is down, so its release goes
    // elsewhere; the hold is dropped and the next press of 6 is timed afresh.
    void focusLossDropsTheHold()
    {
        Keyed w;
        w.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
        w.table.onHold(Qt::Key_6, log("move"), log("rename"));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        sendScanned(&w, QEvent::KeyPress, Qt::Key_5, 14);
        QVERIFY(w.hold()->keyHeld());
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!w.hold()->keyHeld());
        QTest::qWait(300);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        sendScanned(&w, QEvent::KeyPress, Qt::Key_6, 15);
        sendScanned(&w, QEvent::KeyRelease, Qt::Key_6, 15);
        QCOMPARE(done, QStringList{"move"});
    }

    // A dialog that opens while 5 is down takes the release; the hold ends
    // there, without an action.
    void dialogOpeningDropsTheHold()
    {
        Keyed w;
        w.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
        w.table.onHold(Qt::Key_6, log("move"), log("rename"));
        w.show();
        sendScanned(&w, QEvent::KeyPress, Qt::Key_5, 14);
        {
            QDialog dialog;
            QTimer::singleShot(0, &dialog, [&] {
                sendScanned(&dialog, QEvent::KeyRelease, Qt::Key_5, 14);
                dialog.accept();
            });
            dialog.exec();
        }
        QVERIFY(!w.hold()->keyHeld());
        QTest::qWait(300);
        sendScanned(&w, QEvent::KeyPress, Qt::Key_6, 15);
        sendScanned(&w, QEvent::KeyRelease, Qt::Key_6, 15);
        QCOMPARE(done, QStringList{"move"});
    }
};

QTEST_MAIN(tst_ZKeyTable)
#include "tst_ZKeyTable.moc"
