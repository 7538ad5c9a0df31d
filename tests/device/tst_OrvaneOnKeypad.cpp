// orvane's keys from a keypad through Qt's own evdev keyboard and the shipped
// keymap, as on a device's framebuffer: the kernel repeats a held key as
// presses flagged as repeats with no release between them. A held joystick
// moves one row per repeat, a tapped 5 asks to copy, a held 5 copies under a
// new name, and nothing opens while the key is down.
#include "EvdevFifo.h"
#include "FileBrowser.h"
#include "OrvaneFixture.h"
#include "SuitePaths.h"
#include "ZMessageDlg.h"
#include "ZRunningDialogs.h"
#include "ZSingleCaptureDlg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include <linux/input-event-codes.h>

namespace {
EvdevFifo *keypad = nullptr;
const char panels[] = "[General]\nTwoPanels = 1\n[Panel1]\nDefault = %1/left\n[Panel2]\nDefault = %1/right\n";
constexpr int holdMs = 300;

QString currentName(FileBrowser *panel)
{
    const int row = panel->currentItem();
    return row < 0 ? QString() : panel->itemName(row);
}
}

class tst_OrvaneOnKeypad : public QObject
{
    Q_OBJECT
    OrvaneFixture fx;
    QScopedPointer<Orvane> w;

    FileBrowser *panel() const { return w->activeBrowser; }
    QStringList entries(const char *rel) const
    {
        return QDir(fx.path(rel)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    // Once a dialog of this class runs over the window and has the keys (its
    // nested loop runs the timer), the keypad sends them; seen tells it ran.
    void whenRunning(const char *className, std::function<void()> keys, QString *seen)
    {
        auto *poll = new QTimer(w.data());
        connect(poll, &QTimer::timeout, poll, [=] {
            QWidget *top = ZRunningDialogs::top();
            if (!top || !top->inherits(className) || !top->isActiveWindow())
                return;
            poll->deleteLater();
            if (auto *box = qobject_cast<ZMessageDlg *>(top))
                *seen = box->text();
            else
                *seen = QString::fromLatin1(className);
            keys();
        });
        poll->start(10);
    }

private slots:
    void initTestCase() { QVERIFY2(keypad && keypad->isOpen(), "no stand-in device"); }
    void init()
    {
        w.reset();
        fx.reset(panels);
        fx.mkdir("left");
        fx.mkdir("right");
        for (const char *name : {"a", "b", "c", "d", "e"})
            fx.write(QStringLiteral("left/%1").arg(QLatin1String(name)).toUtf8().constData(), name);
        zUtils->HoldTime = holdMs;
        w.reset(fx.window());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.data()));
        QCOMPARE(currentName(panel()), QStringLiteral(".."));
    }
    void cleanupTestCase() { w.reset(); }

    void heldJoystickMovesOneRowPerRepeat()
    {
        QVERIFY(keypad->send(KEY_DOWN, 1));
        QTRY_COMPARE(currentName(panel()), QStringLiteral("a"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(keypad->send(KEY_DOWN, 2));
        QVERIFY(keypad->send(KEY_DOWN, 0));
        QTRY_COMPARE(currentName(panel()), QStringLiteral("d"));
        QTest::qWait(100);
        QCOMPARE(currentName(panel()), QStringLiteral("d"));
    }

    void tappedFiveCopies()
    {
        QVERIFY(keypad->tap(KEY_DOWN));
        QTRY_COMPARE(currentName(panel()), QStringLiteral("a"));
        QString asked;
        whenRunning("ZMessageDlg", [] { keypad->tap(KEY_OK); }, &asked);
        QVERIFY(keypad->tap(KEY_NUMERIC_5));
        QTRY_COMPARE(entries("right"), QStringList{"a"});
        QVERIFY2(asked.startsWith(QString::fromUtf8("Копировать 1 файл (1 Б) в /")) && asked.endsWith("/right?"),
                 qPrintable(asked));
        QCOMPARE(fx.read("right/a"), QByteArray("a"));
    }

    // Held past the kernel's repeat delay and the hold time: one box, opened
    // at the release; the name typed over the old one is "x".
    void heldFiveCopiesUnderANewName()
    {
        QVERIFY(keypad->tap(KEY_DOWN));
        QVERIFY(keypad->tap(KEY_DOWN));
        QTRY_COMPARE(currentName(panel()), QStringLiteral("b"));
        QVERIFY(keypad->send(KEY_NUMERIC_5, 1));
        QTest::qWait(250);
        for (int t = 250; t < 2 * holdMs; t += 33) {
            QVERIFY(keypad->send(KEY_NUMERIC_5, 2));
            QTest::qWait(33);
        }
        QCOMPARE(ZRunningDialogs::top(), nullptr);
        QString asked;
        whenRunning("ZSingleCaptureDlg", [] { keypad->tap(KEY_X) && keypad->tap(KEY_ENTER); }, &asked);
        QVERIFY(keypad->send(KEY_NUMERIC_5, 0));
        QTRY_COMPARE(entries("left"), (QStringList{"a", "b", "c", "d", "e", "x"}));
        QCOMPARE(asked, QStringLiteral("ZSingleCaptureDlg"));
        QCOMPARE(fx.read("left/x"), QByteArray("b"));
        QCOMPARE(entries("right"), QStringList());
    }
};

// Qt's evdev keyboard is a generic plugin, named before the application starts.
int main(int argc, char **argv)
{
    EvdevFifo fifo;
    keypad = &fifo;
    qputenv("QT_QPA_GENERIC_PLUGINS", fifo.pluginSpec(SuitePaths::built(QStringLiteral("keymap"))).toLocal8Bit());
    QApplication app(argc, argv);
    tst_OrvaneOnKeypad test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_OrvaneOnKeypad.moc"
