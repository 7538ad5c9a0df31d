#include "KeyDriver.h"
#include "ZHoldKey.h"
#include "ZKeyTable.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr int holdTime = 150;

// A press meant to be short that took the machine most of the hold time to
// play (the hold timer may fire 5 % early) is played again with the hold time
// doubled: a slow machine never turns it long, and where there is time to
// spare the first try counts. True when it is to be played again.
bool playAgainSlower(qint64 tookMs, int &holdMs)
{
    if (tookMs * 10 < qint64(holdMs) * 9 || holdMs >= 60000)
        return false;
    holdMs *= 2;
    qInfo("A short press took %lld ms: played again with a hold time of %d ms", tookMs, holdMs);
    return true;
}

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

// How the desktop's key repeat comes from X: a release and a press with the
// same time stamp, flagged as a repeat by Qt's xcb only when it had read the
// press before it handled the release.
enum class Repeat { Flagged, Unflagged, ReadLate };

// A keyboard on a timeline: key events, with scan codes and time stamps, sent
// at their times to the focused widget of the running dialog, or to the widget
// the keyboard was made for.
class Keyboard
{
public:
    explicit Keyboard(QWidget *w)
        : m_widget(w)
    {
    }

    void at(int ms, QEvent::Type type, int key, quint32 scanCode, const QString &text = QString(),
            bool autoRepeat = false, quint64 stamp = 0, Qt::KeyboardModifiers mods = {})
    {
        m_events.push_back({ms, type, key, scanCode, text, autoRepeat, stamp ? stamp : 100000 + ms, mods});
    }
    void click(int ms, int key, quint32 scanCode, const QString &text = QString())
    {
        at(ms, QEvent::KeyPress, key, scanCode, text);
        at(ms + 5, QEvent::KeyRelease, key, scanCode, text);
    }
    // The key held from ms on, repeating every 10 ms from 30 ms later, let go
    // at ms + heldMs.
    void hold(int ms, int heldMs, int key, quint32 scanCode, const QString &text, Repeat repeat)
    {
        at(ms, QEvent::KeyPress, key, scanCode, text);
        const bool flagged = repeat == Repeat::Flagged;
        for (int t = ms + 30; t < ms + heldMs - 5; t += 10) {
            const quint64 stamp = 100000 + t;
            at(t, QEvent::KeyRelease, key, scanCode, text, flagged, stamp);
            at(repeat == Repeat::ReadLate ? t + 5 : t, QEvent::KeyPress, key, scanCode, text, flagged, stamp);
        }
        at(ms + heldMs, QEvent::KeyRelease, key, scanCode, text);
    }
    // Sends the events in time order, each one its gap after the one before,
    // so that a busy machine stretches the timeline but never lets the
    // program's own timers overtake it; then runs the event loop a while longer.
    void play()
    {
        std::stable_sort(m_events.begin(), m_events.end(),
                         [](const Event &a, const Event &b) { return a.ms < b.ms; });
        QEventLoop loop;
        m_lateness.clear();
        m_clock.start();
        sendFrom(0, 0, &loop);
        loop.exec();
        QTest::qWait(100);
    }
    // How much later than its time the latest of the events up to ms was sent
    // in the last play.
    qint64 latenessUntil(int ms) const
    {
        qint64 most = 0;
        for (const auto &[at, late] : m_lateness)
            if (at <= ms)
                most = std::max(most, late);
        return most;
    }

private:
    struct Event {
        int ms;
        QEvent::Type type;
        int key;
        quint32 scanCode;
        QString text;
        bool autoRepeat;
        quint64 stamp;
        Qt::KeyboardModifiers mods;
    };
    // The next event is timed before this one is sent, so that it still comes
    // while a box this one opens runs its own event loop.
    void sendFrom(int i, int previousMs, QEventLoop *loop)
    {
        if (i == int(m_events.size())) {
            loop->quit();
            return;
        }
        QTimer::singleShot(m_events[i].ms - previousMs, Qt::PreciseTimer, m_widget, [=] {
            const Event ev = m_events[i];
            m_lateness.emplace_back(ev.ms, m_clock.elapsed() - ev.ms);
            sendFrom(i + 1, ev.ms, loop);
            QWidget *modal = QApplication::activeModalWidget();
            QWidget *target = modal ? (modal->focusWidget() ? modal->focusWidget() : modal) : m_widget;
            QKeyEvent e(ev.type, ev.key, ev.mods, ev.scanCode, 0, 0, ev.text, ev.autoRepeat);
            e.setTimestamp(ev.stamp);
            QApplication::sendEvent(target, &e);
        });
    }

    QWidget *m_widget;
    std::vector<Event> m_events;
    QElapsedTimer m_clock;
    std::vector<std::pair<int, qint64>> m_lateness;
};
}

Q_DECLARE_METATYPE(Repeat)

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
        for (int holdMs = holdTime;;) {
            done.clear();
            Keyed w;
            w.hold()->setHoldTime(holdMs);
            w.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
            QElapsedTimer clock;
            clock.start();
            sendKey(&w, QEvent::KeyPress, Qt::Key_5);
            QVERIFY(w.hold()->keyHeld());
            QTest::qWait(heldMs);
            QVERIFY2(done.isEmpty(), "nothing acts before the release");
            sendKey(&w, QEvent::KeyRelease, Qt::Key_5);
            if (heldMs < holdTime && playAgainSlower(clock.elapsed(), holdMs))
                continue;
            QCOMPARE(done, QStringList{expected});
            QVERIFY(!w.hold()->keyHeld());
            QVERIFY(!w.hold()->holdTimer().isActive());
            break;
        }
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
        for (int holdMs = holdTime;;) {
            done.clear();
            Keyed window;
            auto *panel = new Keyed(&window);
            panel->table.onHold(Qt::Key_2, log("properties"), log("refresh"));
            window.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
            window.hold()->setHoldTime(holdMs);
            window.show();
            QElapsedTimer clock;
            clock.start();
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
            if (playAgainSlower(clock.elapsed(), holdMs))
                continue;
            QCOMPARE(done, QStringList{"copy"});
            QTest::qWait(2 * holdMs);
            sendKey(panel, QEvent::KeyRelease, Qt::Key_2);
            QCOMPARE(done, QStringList{"copy"});
            QCOMPARE(panel->unused, (QStringList{"press 53", "release 53"}));
            QVERIFY(window.unused.isEmpty());
            break;
        }
    }

    // The X key repeat of a held key, however Qt flags it, neither ends nor
    // restarts the hold: the real release acts, once, by the whole hold time.
    void xKeyRepeat_data()
    {
        QTest::addColumn<Repeat>("repeat");
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("flagged, long") << Repeat::Flagged << 75 << "open in the other panel";
        QTest::newRow("unflagged, long") << Repeat::Unflagged << 75 << "open in the other panel";
        QTest::newRow("unflagged read late, long") << Repeat::ReadLate << 75 << "open in the other panel";
        QTest::newRow("flagged, short") << Repeat::Flagged << 300 << "new folder";
        QTest::newRow("unflagged, short") << Repeat::Unflagged << 300 << "new folder";
        QTest::newRow("unflagged read late, short") << Repeat::ReadLate << 300 << "new folder";
    }
    void xKeyRepeat()
    {
        QFETCH(Repeat, repeat);
        QFETCH(int, holdMs);
        QFETCH(QString, expected);
        constexpr int heldMs = 150;
        for (;;) {
            done.clear();
            Keyed w;
            w.hold()->setHoldTime(holdMs);
            w.hold()->setUnflaggedRepeatPairs(true);
            w.table.onHold(Qt::Key_7, log("new folder"), log("open in the other panel"));
            w.table.onHold(Qt::Key_5, log("copy"), log("copy under a new name"));
            Keyboard keys(&w);
            keys.hold(0, heldMs, Qt::Key_7, 16, QStringLiteral("7"), repeat);
            QStringList beforeRelease;
            QTimer::singleShot(heldMs - 5, Qt::PreciseTimer, &w, [&] { beforeRelease = done; });
            keys.click(200, Qt::Key_5, 14);
            keys.play();
            if (holdMs > heldMs && playAgainSlower(heldMs + keys.latenessUntil(heldMs), holdMs))
                continue;
            QCOMPARE(beforeRelease, QStringList());
            QCOMPARE(done, (QStringList{expected, "copy"}));
            QVERIFY(!w.hold()->keyHeld());
            break;
        }
    }

    // Qt's evdev keyboard (a framebuffer device) repeats a held key as presses
    // flagged as repeats, with no release between them, and gives every event
    // the scan code and a time stamp: the real release acts at once, by the
    // whole hold time. A press and release with no repeat at all act the same.
    void evdevKeyRepeat_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tapped") << 1000 << 0 << "new folder";
        QTest::newRow("repeating, short") << 1000 << 400 << "new folder";
        QTest::newRow("repeating, long") << 150 << 400 << "open in the other panel";
    }
    void evdevKeyRepeat()
    {
        QFETCH(int, holdMs);
        QFETCH(int, heldMs);
        QFETCH(QString, expected);
        for (;;) {
            done.clear();
            Keyed w;
            w.hold()->setHoldTime(holdMs);
            w.table.onHold(Qt::Key_7, log("new folder"), log("open in the other panel"));
            QElapsedTimer clock;
            clock.start();
            const auto send = [&](QEvent::Type type, bool autoRepeat) {
                QKeyEvent e(type, Qt::Key_7, Qt::NoModifier, 16, 0, 0, QStringLiteral("7"), autoRepeat);
                e.setTimestamp(quint64(clock.elapsed()) + 1);
                QApplication::sendEvent(&w, &e);
            };
            send(QEvent::KeyPress, false);
            if (heldMs > 0) {
                // The kernel's repeat: after 250 ms, every 33 ms.
                QTest::qWait(250);
                while (clock.elapsed() < heldMs) {
                    send(QEvent::KeyPress, true);
                    QTest::qWait(33);
                }
            }
            QVERIFY(done.isEmpty());
            send(QEvent::KeyRelease, false);
            if (heldMs < holdMs && playAgainSlower(clock.elapsed(), holdMs))
                continue;
            QCOMPARE(done, QStringList{expected});
            QVERIFY(!w.hold()->keyHeld());
            break;
        }
    }

    // "*" held as Shift+8 and repeating, Shift let go first: the repeats and the
    // release then come as 8; the hold still ends at the real release with the
    // action of "*", and 8 (delete) never runs.
    void starRepeatingLetGoAsEight()
    {
        Keyed w;
        w.hold()->setUnflaggedRepeatPairs(true);
        w.table.onHold(Qt::Key_Asterisk, log("select all"), log("same extension"));
        w.table.onPress(Qt::Key_8, log("delete"));
        Keyboard keys(&w);
        constexpr quint32 eight = 17;
        keys.at(0, QEvent::KeyPress, Qt::Key_Shift, 50);
        keys.at(5, QEvent::KeyPress, Qt::Key_Asterisk, eight, QStringLiteral("*"), false, 0, Qt::ShiftModifier);
        keys.at(50, QEvent::KeyRelease, Qt::Key_Asterisk, eight, QStringLiteral("*"), false, 100050,
                Qt::ShiftModifier);
        keys.at(50, QEvent::KeyPress, Qt::Key_Asterisk, eight, QStringLiteral("*"), false, 100050,
                Qt::ShiftModifier);
        keys.at(100, QEvent::KeyRelease, Qt::Key_Shift, 50, QString(), false, 0, Qt::ShiftModifier);
        for (int t = 110; t < 240; t += 10) {
            keys.at(t, QEvent::KeyRelease, Qt::Key_8, eight, QStringLiteral("8"), false, 100000 + t);
            keys.at(t, QEvent::KeyPress, Qt::Key_8, eight, QStringLiteral("8"), false, 100000 + t);
        }
        keys.at(250, QEvent::KeyRelease, Qt::Key_8, eight, QStringLiteral("8"));
        keys.play();
        QCOMPARE(done, QStringList{"same extension"});
        QVERIFY(!w.hold()->keyHeld());
    }

    // A box opened by a held key's short press gets none of the key's repeats,
    // also when a repeat's press is read only after the box opened.
    void repeatsDoNotReachABoxTheKeyOpens_data()
    {
        QTest::addColumn<Repeat>("repeat");
        QTest::addColumn<int>("pairGapMs");
        QTest::newRow("flagged") << Repeat::Flagged << 0;
        QTest::newRow("unflagged") << Repeat::Unflagged << 0;
        QTest::newRow("unflagged read late") << Repeat::ReadLate << 0;
        QTest::newRow("press read after the box opened") << Repeat::Unflagged << 60;
    }
    void repeatsDoNotReachABoxTheKeyOpens()
    {
        QFETCH(Repeat, repeat);
        QFETCH(int, pairGapMs);
        for (int holdMs = 1000;;) {
            done.clear();
            Keyed w;
            w.hold()->setHoldTime(holdMs);
            w.hold()->setUnflaggedRepeatPairs(true);
            w.show();
            QString typed;
            w.table.onHold(Qt::Key_7, [&] {
                QDialog box(&w);
                auto *line = new QLineEdit(&box);
                (new QVBoxLayout(&box))->addWidget(line);
                line->setFocus();
                box.exec();
                typed = line->text();
                done << QStringLiteral("new folder");
            }, log("open in the other panel"));
            Keyboard keys(&w);
            if (pairGapMs == 0) {
                keys.hold(0, 150, Qt::Key_7, 16, QStringLiteral("7"), repeat);
            } else {
                keys.at(0, QEvent::KeyPress, Qt::Key_7, 16, QStringLiteral("7"));
                keys.at(50, QEvent::KeyRelease, Qt::Key_7, 16, QStringLiteral("7"), false, 100050);
                keys.at(50 + pairGapMs, QEvent::KeyPress, Qt::Key_7, 16, QStringLiteral("7"), false, 100050);
                keys.at(120, QEvent::KeyRelease, Qt::Key_7, 16, QStringLiteral("7"), true, 100120);
                keys.at(120, QEvent::KeyPress, Qt::Key_7, 16, QStringLiteral("7"), true, 100120);
                keys.at(150, QEvent::KeyRelease, Qt::Key_7, 16, QStringLiteral("7"));
            }
            keys.click(200, Qt::Key_X, 53, QStringLiteral("x"));
            keys.click(230, Qt::Key_Escape, 9);
            keys.play();
            if (playAgainSlower(150 + keys.latenessUntil(150), holdMs))
                continue;
            QCOMPARE(done, QStringList{"new folder"});
            QCOMPARE(typed, QStringLiteral("x"));
            QVERIFY(!w.hold()->keyHeld());
            break;
        }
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
        w.hold()->setUnflaggedRepeatPairs(true);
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
