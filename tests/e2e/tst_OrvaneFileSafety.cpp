// The built orvane on a virtual X server, driven by key presses only, in the
// situations where a careless copy or move loses data: a source that changes
// while its move is still running, a target the user may not write, and a
// target that is a link to one of the sources.
#include "TestFile.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int holdTime = 300;
constexpr uid_t nobody = 65534;

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QString &name : src.entryList(QDir::Files)) {
        if (!QFile::copy(src.filePath(name), to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

QByteArray pattern(qint64 size, char seed)
{
    QByteArray data(int(size), '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(seed + i % 241);
    return data;
}

void giveTree(const QString &path, uid_t uid)
{
    const QByteArray native = QFile::encodeName(path);
    (void)::lchown(native.constData(), uid, uid);
    if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
        return;
    for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        giveTree(path + QLatin1Char('/') + name, uid);
}
}

class tst_OrvaneFileSafety : public QObject
{
    Q_OBJECT
    VirtualDisplay m_screen;
    QProcess m_orvane;
    QString m_main;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_prog, m_phone, m_card;
    bool m_phoneMounted = false;

    // A move within one file system is a rename; the copy half of a move
    // needs the phone memory on a file system of its own.
    bool phoneElsewhere() const { return m_phoneMounted; }

    QString xdotool(const QStringList &args) { return m_screen.xdotool(args); }

    // Waits until the program shows this many windows and gives the X focus to
    // the topmost one (no window manager does it here).
    bool showing(int count)
    {
        for (int i = 0; i < 400 && m_orvane.state() == QProcess::Running; ++i) {
            const QStringList shown = m_screen.windowsOf(m_orvane.processId());
            if (shown.size() == count) {
                if (m_main.isEmpty())
                    m_main = shown.first();
                QString top = m_main;
                for (const QString &id : shown) {
                    if (id != m_main)
                        top = id;
                }
                xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), top});
                return true;
            }
            QTest::qWait(25);
        }
        return false;
    }

    void key(const QString &name)
    {
        xdotool({QStringLiteral("key"), name});
        QTest::qWait(60);
    }

    // Multi-select mode, then the check box of each row given (".." is row 0).
    void check(const QList<int> &rows)
    {
        key(QStringLiteral("0"));
        int at = 0;
        for (int row : rows) {
            for (; at < row; ++at)
                key(QStringLiteral("Down"));
            key(QStringLiteral("Return"));
        }
    }

    // asNobody: as the user nobody, who must own the trees already.
    bool start(bool asNobody)
    {
        QProcessEnvironment env = m_screen.environment();
        env.remove(QStringLiteral("EZX_KEYFEED"));
        m_orvane.setProcessEnvironment(env);
        m_orvane.setWorkingDirectory(m_dir->path());
        m_orvane.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString program = m_prog + QStringLiteral("/orvane");
        if (asNobody) {
            // A process that changed its user is not dumpable, so the leak
            // checker of a sanitizer build cannot stop its threads at exit.
            if (env.contains(QStringLiteral("ASAN_OPTIONS")))
                env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
            m_orvane.setProcessEnvironment(env);
            m_orvane.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
                                                      QStringLiteral("--clear-groups"), program});
        } else {
            m_orvane.start(program, {});
        }
        return m_orvane.waitForStarted() && showing(1);
    }

private slots:
    void initTestCase()
    {
        if (!VirtualDisplay::available())
            QSKIP("needs Xvfb and xdotool (scripts/setup.sh installs them)");
        QVERIFY2(m_screen.start(), "no virtual X server could be started");
    }

    void init()
    {
        m_main.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        m_prog = m_dir->filePath(QStringLiteral("prog"));
        m_phone = m_dir->filePath(QStringLiteral("phone"));
        m_card = m_dir->filePath(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(m_phone) && QDir().mkpath(m_card));
        m_phoneMounted = ::geteuid() == 0
            && ::mount("tmpfs", QFile::encodeName(m_phone).constData(), "tmpfs", 0, "size=400m,mode=0755") == 0;
        QVERIFY(copyFolder(QStringLiteral(SUITE_PROGRAMS_DIR "/orvane"), m_prog));
        QVERIFY(copyFolder(QStringLiteral(SUITE_PROGRAMS_DIR "/orvane/img"), m_prog + QStringLiteral("/img")));
        QVERIFY(QFile::setPermissions(m_prog + QStringLiteral("/orvane"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther | QFile::ReadOther));
        QVERIFY(TestFile::write(m_prog + QStringLiteral("/Selvant.cfg"),
                                QStringLiteral("[General]\nTwoPanels = 1\nHoldTime = %1\nLang = English.lng\n"
                                               "[Panel1]\nDefault = %2\n[Panel2]\nDefault = %3\n")
                                    .arg(holdTime)
                                    .arg(m_phone, m_card)
                                    .toUtf8()));
    }

    void cleanup()
    {
        if (m_orvane.state() == QProcess::Running) {
            m_orvane.kill();
            m_orvane.waitForFinished();
        }
        if (m_phoneMounted)
            ::umount2(QFile::encodeName(m_phone).constData(), MNT_DETACH);
        m_dir.reset();
    }

    // a is moved first; while the big b is still on its way, a gets new bytes.
    // The move must keep a where it is, with them, and say so.
    void moveKeepsASourceThatChanged()
    {
        if (!phoneElsewhere())
            QSKIP("needs root to mount a tmpfs for a move across file systems");
        const QByteArray a = pattern(64 << 10, 'a');
        const QByteArray b = pattern(256 << 20, 'b');
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/a"), a));
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/b"), b));
        QVERIFY(start(false));
        check({1, 2});
        key(QStringLiteral("6"));
        QVERIFY2(showing(2), "no move question");
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QElapsedTimer waited;
        waited.start();
        const QByteArray arrived = QFile::encodeName(m_card + QStringLiteral("/a"));
        struct stat st;
        while (::stat(arrived.constData(), &st) != 0 && waited.elapsed() < 20000) {
        }
        QVERIFY2(!QFileInfo::exists(m_card + QStringLiteral("/b")), "b was copied before the change could be made");
        QFile grow(m_phone + QStringLiteral("/a"));
        QVERIFY(grow.open(QIODevice::Append));
        QCOMPARE(grow.write("new bytes"), qint64(9));
        grow.close();
        QVERIFY2(showing(2), "the kept source was not told");
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        QTRY_VERIFY(!QFileInfo::exists(m_phone + QStringLiteral("/b")));
        QCOMPARE(TestFile::read(m_phone + QStringLiteral("/a")), a + "new bytes");
        QCOMPARE(TestFile::read(m_card + QStringLiteral("/a")), a);
        QVERIFY(TestFile::read(m_card + QStringLiteral("/b")) == b);
    }

    // As an ordinary user: a read-only target of his own and another user's
    // file stay as they were, and a notice tells of each.
    void copyLeavesTargetsTheUserMayNotWrite()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run orvane as another user and to own a stranger's file");
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/f"), "new f"));
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/g"), "new g"));
        QVERIFY(TestFile::write(m_card + QStringLiteral("/f"), "old f"));
        QVERIFY(TestFile::write(m_card + QStringLiteral("/g"), "old g"));
        giveTree(m_dir->path(), nobody);
        QVERIFY(::chmod(QFile::encodeName(m_card + QStringLiteral("/f")).constData(), 0444) == 0);
        QVERIFY(::chown(QFile::encodeName(m_card + QStringLiteral("/g")).constData(), 0, 0) == 0);
        QVERIFY(start(true));
        for (int i = 0; i < 2; ++i) {
            key(QStringLiteral("Down"));
            key(QStringLiteral("5"));
            QVERIFY2(showing(2), "no copy question");
            key(QStringLiteral("Return"));
            QVERIFY2(showing(2), "the refused target was not told");
            key(QStringLiteral("Return"));
            QVERIFY(showing(1));
        }
        QCOMPARE(TestFile::read(m_card + QStringLiteral("/f")), QByteArray("old f"));
        QCOMPARE(TestFile::read(m_card + QStringLiteral("/g")), QByteArray("old g"));
        QCOMPARE(QFileInfo(m_card + QStringLiteral("/g")).ownerId(), 0u);
        QCOMPARE(QDir(m_card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), (QStringList{"f", "g"}));
    }

    // card/x is a link to phone/y, and both x and y are moved: y arrives
    // whole, x is not written through the link and stays.
    void moveNeverWritesThroughALinkToASource()
    {
        if (!phoneElsewhere())
            QSKIP("needs root to mount a tmpfs for a move across file systems");
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/x"), "x bytes"));
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/y"), "y bytes"));
        QVERIFY(QFile::link(m_phone + QStringLiteral("/y"), m_card + QStringLiteral("/x")));
        QVERIFY(start(false));
        check({1, 2});
        key(QStringLiteral("6"));
        QVERIFY2(showing(2), "no move question");
        key(QStringLiteral("Return"));
        QVERIFY2(showing(2), "the entry not copied was not told");
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        // The sources go once the notice is answered.
        QTRY_VERIFY(!QFileInfo::exists(m_phone + QStringLiteral("/y")));
        QCOMPARE(TestFile::read(m_card + QStringLiteral("/y")), QByteArray("y bytes"));
        QCOMPARE(TestFile::read(m_phone + QStringLiteral("/x")), QByteArray("x bytes"));
        QCOMPARE(QFileInfo(m_card + QStringLiteral("/x")).symLinkTarget(), m_phone + QStringLiteral("/y"));
    }
};

QTEST_MAIN(tst_OrvaneFileSafety)
#include "tst_OrvaneFileSafety.moc"
