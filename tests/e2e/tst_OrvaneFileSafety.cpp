// The built orvane on a virtual X server, driven by key presses only, in the
// situations where a careless copy or move loses data: a source that changes
// while its move is still running, a target the user may not write, and a
// target that is a link to one of the sources.
#include "OrvaneOnScreen.h"

#include <QElapsedTimer>
#include <QFileInfo>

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
};

QTEST_MAIN(tst_OrvaneFileSafety)
#include "tst_OrvaneFileSafety.moc"
