// One orvane per program folder, on a virtual X server: hidden, it comes back
// when orvane is started again (the second process ends at once and writes
// nothing) or when the application manager's raise message arrives; the settings
// are written by the one instance, when it ends.
#include "QtSocketName.h"
#include "SuitePaths.h"
#include "TestFile.h"
#include "VirtualDisplay.h"
#include "ZSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>

namespace {
constexpr int holdTime = 300;

ino_t inode(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
}

class tst_OrvaneInstance : public QObject
{
    Q_OBJECT
    VirtualDisplay m_screen;
    QTemporaryDir m_dir;
    QString m_prog;
    QString m_settings;
    QProcess m_first;

    QStringList visibleWindows(const QProcess &p)
    {
        return m_screen
            .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(p.processId())})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until the first instance shows this many windows; focuses the top one.
    bool showing(int count)
    {
        for (int i = 0; i < 200 && m_first.state() == QProcess::Running; ++i) {
            const QStringList shown = visibleWindows(m_first);
            if (shown.size() == count) {
                if (count > 0)
                    m_screen.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), shown.last()});
                return true;
            }
            QTest::qWait(25);
        }
        return false;
    }

    // Of these windows, the one stacked highest on the screen.
    QString topmostOf(const QStringList &windows) const
    {
        QProcess tree;
        tree.setProcessEnvironment(m_screen.environment());
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        tree.waitForFinished(5000);
        // xwininfo lists the children from the top of the stack down.
        static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "), QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &m : child.globalMatch(QString::fromLatin1(tree.readAllStandardOutput()))) {
            const QString id = QString::number(m.captured(1).toULongLong(nullptr, 16));
            if (windows.contains(id))
                return id;
        }
        return QString();
    }

    int heightOf(const QString &window) const
    {
        const QString geometry = m_screen.xdotool({QStringLiteral("getwindowgeometry"), window});
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
        return size.hasMatch() ? size.captured(2).toInt() : 0;
    }

    void key(const QString &name, int holdMs = 0) { m_screen.key(name, holdMs); }

    void start(QProcess &p)
    {
        p.setProcessEnvironment(m_screen.environment());
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(m_prog + QStringLiteral("/orvane"), {});
    }

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
        // The instances meet in a runtime folder of this test only.
        const QString runtime = m_dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

        m_prog = m_dir.filePath(QStringLiteral("prog"));
        QVERIFY(QDir().mkpath(m_prog));
        for (const char *name : {"orvane", "img", "English.lng"})
            QVERIFY(QFile::link(SuitePaths::programs(QStringLiteral("/orvane/")) + QLatin1String(name),
                                m_prog + QLatin1Char('/') + QLatin1String(name)));
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        m_settings = m_prog + QStringLiteral("/Selvant.cfg");
        QVERIFY(TestFile::write(m_settings, QStringLiteral("[General]\nHoldTime = %1\nLang = English.lng\n"
                                                           "[Panel1]\nDefault = %2\n[Panel2]\nDefault = %2\n")
                                                .arg(holdTime)
                                                .arg(home)
                                                .toUtf8()));
    }

    void cleanupTestCase()
    {
        if (m_first.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_first.processId()), SIGCONT);
            m_first.kill();
            m_first.waitForFinished();
        }
    }

    void hiddenThenStartedAgain()
    {
        start(m_first);
        QVERIFY(m_first.waitForStarted());
        QVERIFY2(showing(1), "orvane showed no window");

        // Held CALL asks, then hides the window; the process goes on.
        key(QStringLiteral("F1"), holdTime * 2);
        QVERIFY2(showing(2), "no hide question");
        key(QStringLiteral("Return"));
        QVERIFY2(showing(0), "the window stayed");
        QCOMPARE(m_first.state(), QProcess::Running);

        const QByteArray before = TestFile::read(m_settings);
        const ino_t beforeInode = inode(m_settings);
        QProcess second;
        start(second);
        QVERIFY(second.waitForStarted());
        QVERIFY2(second.waitForFinished(5000), "the second orvane kept running");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(showing(1), "the hidden window did not come back");
        QCOMPARE(TestFile::read(m_settings), before);
        QCOMPARE(inode(m_settings), beforeInode);
    }

    // With no window manager, a second start while the hide question is open
    // leaves the question on top of the window, where it can be seen and answered.
    void aSecondStartKeepsTheOpenQuestionOnTop()
    {
        QVERIFY(m_first.state() == QProcess::Running);
        key(QStringLiteral("F1"), holdTime * 2);
        QVERIFY2(showing(2), "no hide question");
        QProcess second;
        start(second);
        QVERIFY(second.waitForStarted());
        QVERIFY2(second.waitForFinished(5000), "the second orvane kept running");
        QCOMPARE(second.exitCode(), 0);
        // The question is the box, smaller than the full-screen window.
        QTRY_VERIFY(heightOf(topmostOf(visibleWindows(m_first))) < 320);
        QVERIFY(heightOf(topmostOf(visibleWindows(m_first))) > 0);
        key(QStringLiteral("Escape"));
        QVERIFY2(showing(1), "the question stayed");
    }

    void raisedByTheApplicationManager()
    {
        QVERIFY(m_first.state() == QProcess::Running);
        // Hide from the menu: the item before Exit.
        key(QStringLiteral("F10"));
        key(QStringLiteral("Up"));
        key(QStringLiteral("Up"));
        key(QStringLiteral("Return"));
        QVERIFY2(showing(0), "Hide left the window");

        QLocalSocket am;
        am.connectToServer(qtSocketName(ZSingleInstance::socketName(m_prog + QLatin1Char('/'))));
        QVERIFY(am.waitForConnected(2000));
        am.write(ZSingleInstance::raiseFrame(QStringLiteral("orvane")));
        QVERIFY(am.waitForBytesWritten(2000));
        am.disconnectFromServer();
        QVERIFY2(showing(1), "the raise message did not bring the window back");
    }

    // A busy (here: stopped) instance still takes the request; the window comes
    // back once it runs again, and the second start never waits for it.
    void aBusyInstanceIsRaisedWhenItGoesOn()
    {
        QVERIFY(m_first.state() == QProcess::Running);
        key(QStringLiteral("F1"), holdTime * 2);
        QVERIFY(showing(2));
        key(QStringLiteral("Return"));
        QVERIFY(showing(0));
        const QByteArray before = TestFile::read(m_settings);
        ::kill(pid_t(m_first.processId()), SIGSTOP);
        QProcess second;
        start(second);
        QVERIFY(second.waitForStarted());
        const bool finished = second.waitForFinished(5000);
        ::kill(pid_t(m_first.processId()), SIGCONT);
        QVERIFY2(finished, "the second orvane kept running");
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(TestFile::read(m_settings), before);
        QVERIFY2(showing(1), "the window did not come back");
    }

    void theOneInstanceSavesAtItsEnd()
    {
        QVERIFY(m_first.state() == QProcess::Running);
        const ino_t beforeInode = inode(m_settings);
        key(QStringLiteral("Escape"));
        QVERIFY2(m_first.state() == QProcess::NotRunning || m_first.waitForFinished(10000), "Escape did not end orvane");
        QCOMPARE(m_first.exitCode(), 0);
        const QByteArray saved = TestFile::read(m_settings);
        QVERIFY2(saved.startsWith("[General]\nHoldTime = 300\nLang = English.lng\n"), saved.constData());
        QVERIFY2(saved.contains("\nHistoryCount = 10\n"), saved.constData());
        QVERIFY(inode(m_settings) != beforeInode);
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("run"))).entryList(QDir::System | QDir::Files).filter(
                    QStringLiteral(".sock")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_OrvaneInstance)
#include "tst_OrvaneInstance.moc"
