/*
 * Checks how a command line becomes the front-end's settings and the argument list for the player,
 * with no process started. parse() turns a list of byte strings into an argc/argv pair and hands
 * it to a fresh PlayerOptions; the tests then read its fields or the list built by
 * playerArguments(). Paths stay as given until makePlayerPathsAbsolute() is called, so that call
 * has to come after parsing. Names are compared as bytes, because a file name need not be valid
 * UTF-8.
 */
#include "PlayerOptions.h"

#include <QDir>
#include <QTest>

namespace {
// Parses args as a command line after the program name.
bool parse(PlayerOptions &options, const QList<QByteArray> &args)
{
    // Owns the bytes that argv points into, so it has to outlive the call to options.parse().
    QList<QByteArray> strings = QList<QByteArray>{"vantor"} + args;
    std::vector<char *> argv;
    for (QByteArray &s : strings)
        argv.push_back(s.data());
    // The closing null is not counted: for {"-f"} argc is 2 and argv has three entries.
    argv.push_back(nullptr);
    return options.parse(int(strings.size()), argv.data());
}
}

class tst_PlayerOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        PlayerOptions o;
        QVERIFY(parse(o, {}));
        QCOMPARE(o.playerPath, QByteArray("/mmc/mmca1/.Programs/MPlayer/bin/mplayer"));
        QCOMPARE(o.playerHome, QByteArray("/mmc/mmca1/.Programs/MPlayer/etc/"));
        // Null means that -d was not given, which differs from a folder given as an empty string.
        QVERIFY(o.startFolder.isNull());
        QVERIFY(!o.fastDecoding);
        QCOMPARE(o.playerArguments({}), (QList<QByteArray>{"mplayer", "-slave"}));
    }

    void arguments_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QList<QByteArray>>("player");
        const QByteArray fast = "fast=1:lowres=1:skiploopfilter=nonkey";
        QTest::newRow("picked file before the player's options")
            << QList<QByteArray>{"-d", "/mmc/mmca1/Video", "--", "-loop", "0"} << QByteArray("/v/a.avi")
            << QList<QByteArray>{"mplayer", "-slave", "/v/a.avi", "-loop", "0"};
        // -f becomes two arguments, and the blank in the picked name does not split it.
        QTest::newRow("fast decoding before the picked file")
            << QList<QByteArray>{"-d", "/v", "-f", "x"} << QByteArray("/v/a b.avi")
            << QList<QByteArray>{"mplayer", "-slave", "-lavdopts", fast, "/v/a b.avi", "x"};
        // Reading stops at a.avi, so the -f behind it adds no -lavdopts and is handed on as it
        // stands.
        QTest::newRow("options after the first argument go to the player")
            << QList<QByteArray>{"a.avi", "-f", "-d", "x"} << QByteArray()
            << QList<QByteArray>{"mplayer", "-slave", "a.avi", "-f", "-d", "x"};
        // The first -- is dropped as the separator; the second one belongs to the player and
        // stays.
        QTest::newRow("everything after -- goes to the player")
            << QList<QByteArray>{"-f", "--", "-vo", "fbdev", "--"} << QByteArray()
            << QList<QByteArray>{"mplayer", "-slave", "-lavdopts", fast, "-vo", "fbdev", "--"};
    }
    void arguments()
    {
        QFETCH(QList<QByteArray>, args);
        QFETCH(QByteArray, chosen);
        QFETCH(QList<QByteArray>, player);
        PlayerOptions o;
        QVERIFY(parse(o, args));
        QCOMPARE(o.playerArguments(chosen), player);
    }

    // What the front-end adds goes right after -slave; a resume position just
    // before the picked file.
    void frontEndArguments()
    {
        PlayerOptions o;
        QVERIFY(parse(o, {"-f", "--", "-menu"}));
        QVERIFY(o.offersMenu());
        const QByteArray fast = "fast=1:lowres=1:skiploopfilter=nonkey";
        // The position is written with one decimal, so 61.25 becomes 61.3.
        QCOMPARE(o.playerArguments("/v/a.avi", {"-identify", "-wid", "12"}, 61.25),
                 (QList<QByteArray>{"mplayer", "-slave", "-identify", "-wid", "12", "-lavdopts", fast, "-ss", "61.3",
                                    "/v/a.avi", "-menu"}));
        QVERIFY(!PlayerOptions().offersMenu());
    }

    void lastValueCounts()
    {
        PlayerOptions o;
        QVERIFY(parse(o, {"-h", "/a/", "-p", "/x", "-d", "/m", "-h", "/b/", "-p", "/y", "-d", ""}));
        QCOMPARE(o.playerHome, QByteArray("/b/"));
        QCOMPARE(o.playerPath, QByteArray("/y"));
        QVERIFY(!o.startFolder.isNull()); // given, though empty: the picker runs
        QCOMPARE(o.startFolder, QByteArray(""));
    }

    // Relative paths are taken from the working directory of the moment.
    void absolutePaths()
    {
        const QByteArray cwd = QDir::currentPath().toUtf8();
        QCOMPARE(PlayerOptions::absolute("/a/b"), QByteArray("/a/b"));
        QCOMPARE(PlayerOptions::absolute("bin/mplayer"), cwd + "/bin/mplayer");
        // The ".." is kept, not resolved.
        QCOMPARE(PlayerOptions::absolute("../x"), cwd + "/../x");
        // A lone \xe9 is not valid UTF-8 and would be lost on a way through QString.
        QCOMPARE(PlayerOptions::absolute("caf\xe9"), cwd + "/caf\xe9");
        PlayerOptions o;
        // A bare "mplayer" is taken from the working directory, not looked up in PATH.
        QVERIFY(parse(o, {"-p", "mplayer", "-h", "etc/", "-d", "media"}));
        o.makePlayerPathsAbsolute();
        QCOMPARE(o.playerPath, cwd + "/mplayer");
        QCOMPARE(o.playerHome, cwd + "/etc/");
        QCOMPARE(o.startFolder, QByteArray("media")); // the picker makes its own absolute
    }

    void usageErrors_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        // The valid -f in front does not save the command line: one bad option fails the whole
        // parse.
        QTest::newRow("unknown") << QList<QByteArray>{"-f", "-z"};
        QTest::newRow("-d last") << QList<QByteArray>{"-d"};
        QTest::newRow("-h last") << QList<QByteArray>{"-f", "-h"};
        QTest::newRow("long option") << QList<QByteArray>{"--fast"};
    }
    void usageErrors()
    {
        QFETCH(QList<QByteArray>, args);
        PlayerOptions o;
        QVERIFY(!parse(o, args));
    }
};

QTEST_APPLESS_MAIN(tst_PlayerOptions)
#include "tst_PlayerOptions.moc"
