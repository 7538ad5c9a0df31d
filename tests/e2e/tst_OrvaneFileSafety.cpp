// The built orvane on a virtual X server, driven by key presses only, in the
// situations where a careless copy or move loses data or widens access: a
// source that changes while its move is still running, a target the user may
// not write, a target that is a link (to one of the sources, to a folder
// elsewhere, dangling), another user's set-ID program moved by root, and a
// folder copy stopped half-way.
#include "OrvaneOnScreen.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int holdTime = 300;
constexpr uid_t nobody = 65534;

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
    std::unique_ptr<OrvaneOnScreen> m_orvane;
    QString m_phone, m_card;
    bool m_phoneMounted = false;

    // A move within one file system is a rename; the copy half of a move
    // needs the phone memory on a file system of its own.
    bool phoneElsewhere() const { return m_phoneMounted; }

    QString xdotool(const QStringList &args) { return m_screen.xdotool(args); }

    // A big copy may keep its next window away for a while.
    bool showing(int count) { return m_orvane->showing(count, 400); }

    void key(const QString &name) { m_orvane->key(name); }

    // A notice over the main window; the progress box comes first and stays up
    // while the destination is synced, which takes seconds on a busy disk.
    bool noticeShowing()
    {
        const QString progress = QStringLiteral("Moving..."); // IDS_MOVEING in English.lng
        for (int i = 0; i < 2400; ++i) {
            const QStringList shown = m_screen.windowsOf(m_orvane->pid());
            if (shown.size() == 2
                && m_screen.xdotool({QStringLiteral("getwindowname"), shown.last()}) != progress
                && m_screen.xdotool({QStringLiteral("getwindowname"), shown.first()}) != progress)
                return showing(2);
            QTest::qWait(25);
        }
        return false;
    }

    // Waits until a box titled title is over the main window, and gives it the focus.
    bool boxTitled(const QString &title, int tries = 2400)
    {
        for (int i = 0; i < tries && m_orvane->process().state() == QProcess::Running; ++i) {
            const QStringList shown = m_screen.windowsOf(m_orvane->pid());
            for (const QString &id : shown) {
                if (shown.size() == 2 && m_screen.xdotool({QStringLiteral("getwindowname"), id}) == title)
                    return showing(2);
            }
            QTest::qWait(25);
        }
        return false;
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
        const QStringList asUser = {QStringLiteral("--reuid=%1").arg(nobody), QStringLiteral("--regid=%1").arg(nobody),
                                    QStringLiteral("--clear-groups")};
        return m_orvane->launch(asNobody ? asUser : QStringList()) && showing(1);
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
        m_orvane = std::make_unique<OrvaneOnScreen>(m_screen, holdTime);
        QVERIFY(::chmod(QFile::encodeName(m_orvane->path(QString())).constData(), 0755) == 0);
        const QString prog = m_orvane->path(QStringLiteral("prog"));
        m_phone = m_orvane->path(QStringLiteral("phone"));
        m_card = m_orvane->path(QStringLiteral("card"));
        QVERIFY(QDir().mkpath(m_phone) && QDir().mkpath(m_card));
        m_phoneMounted = ::geteuid() == 0
            && ::mount("tmpfs", QFile::encodeName(m_phone).constData(), "tmpfs", 0, "size=400m,mode=0755") == 0;
        QVERIFY(m_orvane->install(QStringLiteral("[General]\nTwoPanels = 1\nHoldTime = %1\nLang = English.lng\n"
                                                 "[Panel1]\nDefault = %2\n[Panel2]\nDefault = %3\n")
                                      .arg(holdTime)
                                      .arg(m_phone, m_card)
                                      .toUtf8()));
        QVERIFY(QFile::setPermissions(prog + QStringLiteral("/orvane"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther | QFile::ReadOther));
    }

    void cleanup()
    {
        m_orvane->stop();
        if (m_phoneMounted)
            ::umount2(QFile::encodeName(m_phone).constData(), MNT_DETACH);
        m_orvane.reset();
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
        // The sources copied whole go before the kept one is told.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_phone + QStringLiteral("/b")), 60000);
        QVERIFY2(noticeShowing(), "the kept source was not told");
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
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
        giveTree(m_orvane->path(QString()), nobody);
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

    // Root moves (or copies) another user's set-user-ID program and a folder
    // of his holding one: a move keeps his owner and the bits (as mv), a copy
    // gives root's owner and drops the set-ID bits (as cp); never a set-ID
    // file of root's.
    void setIdProgramsOfAnotherUser_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("move") << true;
        QTest::newRow("copy") << false;
    }
    void setIdProgramsOfAnotherUser()
    {
        QFETCH(bool, move);
        if (!phoneElsewhere())
            QSKIP("needs root to own another user's files and to mount a tmpfs for a move across file systems");
        QVERIFY(QDir().mkpath(m_phone + QStringLiteral("/d")));
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/d/s"), "#!/bin/sh\n"));
        QVERIFY(TestFile::write(m_phone + QStringLiteral("/s"), "#!/bin/sh\n"));
        giveTree(m_phone + QStringLiteral("/d"), nobody);
        giveTree(m_phone + QStringLiteral("/s"), nobody);
        for (const char *n : {"/d/s", "/s"})
            QVERIFY(::chmod(QFile::encodeName(m_phone + QLatin1String(n)).constData(), 04755) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_phone + QStringLiteral("/d")).constData(), 02775) == 0);
        QVERIFY(start(false));
        check({1, 2});
        key(move ? QStringLiteral("6") : QStringLiteral("5"));
        QVERIFY2(showing(2), "no question");
        key(QStringLiteral("Return"));
        if (move)
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_phone + QStringLiteral("/s")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_card + QStringLiteral("/s")) && QFileInfo::exists(m_card + QStringLiteral("/d")), 20000);
        QVERIFY(showing(1));
        const mode_t mask = ::umask(022);
        ::umask(mask);
        for (const char *n : {"/d", "/d/s", "/s"}) {
            struct stat st;
            QVERIFY(::lstat(QFile::encodeName(m_card + QLatin1String(n)).constData(), &st) == 0);
            QVERIFY2(st.st_uid != 0 || !(st.st_mode & (S_ISUID | S_ISGID)) || S_ISDIR(st.st_mode), n);
            const bool folder = QByteArray(n) == "/d";
            const mode_t bits = folder ? 02775 : 04755;
            QCOMPARE(st.st_uid, move ? nobody : 0u);
            QCOMPARE(int(st.st_mode & 07777), int(move ? bits : (bits & 0777 & ~mask) | (folder ? (st.st_mode & S_ISGID) : 0)));
        }
    }

    // Nothing is ever made through a link already in the destination: a
    // folder is not merged into a folder a link leads to (refused and told),
    // and a file onto a dangling link, alone or inside a folder, replaces the
    // link instead of making the file it led to.
    void nothingWrittenThroughLinksThere_data()
    {
        QTest::addColumn<QString>("there");
        QTest::addColumn<bool>("move");
        for (const char *there : {"link to a folder", "dangling link in a folder", "dangling link"}) {
            QTest::newRow(qPrintable(QStringLiteral("copy, %1").arg(QLatin1String(there)))) << QString::fromLatin1(there) << false;
            QTest::newRow(qPrintable(QStringLiteral("move, %1").arg(QLatin1String(there)))) << QString::fromLatin1(there) << true;
        }
    }
    void nothingWrittenThroughLinksThere()
    {
        QFETCH(QString, there);
        QFETCH(bool, move);
        const QString outside = m_orvane->path(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(TestFile::write(outside + QStringLiteral("/o"), "outside"));
        const bool folder = there != QLatin1String("dangling link");
        const QString name = folder ? QStringLiteral("T") : QStringLiteral("f");
        if (folder) {
            QVERIFY(QDir().mkpath(m_phone + QStringLiteral("/T")));
            QVERIFY(TestFile::write(m_phone + QStringLiteral("/T/x"), "x bytes"));
        } else {
            QVERIFY(TestFile::write(m_phone + QStringLiteral("/f"), "f bytes"));
        }
        const QString made = outside + QStringLiteral("/made");
        if (there == QLatin1String("link to a folder")) {
            QVERIFY(QFile::link(outside, m_card + QStringLiteral("/T")));
        } else if (folder) {
            QVERIFY(QDir().mkpath(m_card + QStringLiteral("/T")));
            QVERIFY(QFile::link(made, m_card + QStringLiteral("/T/x")));
        } else {
            QVERIFY(QFile::link(made, m_card + QStringLiteral("/f")));
        }
        QVERIFY(start(false));
        check({1});
        key(move ? QStringLiteral("6") : QStringLiteral("5"));
        QVERIFY2(showing(2), "no question");
        key(QStringLiteral("Return"));
        const QString arrived = m_card + (folder ? QStringLiteral("/T/x") : QStringLiteral("/f"));
        if (there == QLatin1String("link to a folder")) {
            QVERIFY2(boxTitled(QStringLiteral("Error")), "the folder not copied was not told"); // IDS_ERROR in English.lng
            key(QStringLiteral("Return"));
            QVERIFY(showing(1));
            QCOMPARE(QFileInfo(m_card + QStringLiteral("/T")).symLinkTarget(), outside);
            QCOMPARE(TestFile::read(m_phone + QStringLiteral("/T/x")), QByteArray("x bytes"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo(arrived).isSymLink() && TestFile::read(arrived) == (folder ? "x bytes" : "f bytes"), 20000);
            // A move deletes its sources once its notices are answered: none.
            if (move)
                QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_phone + QLatin1Char('/') + name), 20000);
            QVERIFY(showing(1));
        }
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), QStringList{"o"});
        QCOMPARE(TestFile::read(outside + QStringLiteral("/o")), QByteArray("outside"));
    }

    // Stop (the right soft key) in the middle of a folder copy: the folder
    // keeps what was copied, whole files only, and a warning is shown; the
    // source is untouched.
    void stopInTheMiddleOfAFolderCopy()
    {
        constexpr int files = 20000;
        const QByteArray d = QFile::encodeName(m_phone + QStringLiteral("/d"));
        QVERIFY(::mkdir(d.constData(), 0755) == 0);
        for (int i = 0; i < files; ++i)
            QVERIFY(TestFile::write(QFile::decodeName(d) + QStringLiteral("/f%1").arg(i), QByteArray::number(i)));
        QVERIFY(start(false));
        check({1});
        key(QStringLiteral("5"));
        QVERIFY2(showing(2), "no copy question");
        key(QStringLiteral("Return"));
        QVERIFY2(boxTitled(QStringLiteral("Copying..."), 400), "no progress box"); // IDS_COPYING in English.lng
        // Once files arrive in the folder being filled (under a name of its
        // own), the program is held still while the key is queued, so the
        // copy cannot end first.
        const auto filling = [this] {
            const QStringList made = QDir(m_card).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
            return made.size() == 1 && !QDir(m_card + QLatin1Char('/') + made.first()).isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(filling(), 20000);
        QCOMPARE(::kill(pid_t(m_orvane->pid()), SIGSTOP), 0);
        key(QStringLiteral("Escape"));
        QCOMPARE(::kill(pid_t(m_orvane->pid()), SIGCONT), 0);
        QVERIFY2(boxTitled(QStringLiteral("Warning")), "Stop was not told"); // IDS_WARNING in English.lng
        const QStringList copied = QDir(m_card + QStringLiteral("/d")).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(!copied.isEmpty() && copied.size() < files, qPrintable(QString::number(copied.size())));
        for (const QString &n : copied)
            QCOMPARE(TestFile::read(m_card + QStringLiteral("/d/") + n), n.mid(1).toLatin1());
        key(QStringLiteral("Return"));
        QVERIFY(showing(1));
        QCOMPARE(QDir(QFile::decodeName(d)).entryList(QDir::Files).size(), files);
        QCOMPARE(QDir(m_card).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"d"});
    }
};

QTEST_MAIN(tst_OrvaneFileSafety)
#include "tst_OrvaneFileSafety.moc"
