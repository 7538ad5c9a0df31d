// vantor on a picked folder with the real MPlayer: the next and previous file
// by keys 9 and 7, the next one started when a file ends (unless the settings
// file says otherwise), and a file left part-way starting there next time.

#include "SuitePaths.h"
#include "VantorRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <dirent.h>

class tst_vantorFolder : public QObject
{
    Q_OBJECT

    QString m_mplayer;

    // The folder's files in the order the file system lists them, as the
    // picker and the playlist take them.
    static QStringList listed(const QString &folder)
    {
        QStringList names;
        if (DIR *d = opendir(QFile::encodeName(folder).constData())) {
            while (const dirent *e = readdir(d)) {
                if (e->d_name[0] != '.')
                    names << QFile::decodeName(e->d_name);
            }
            closedir(d);
        }
        return names;
    }

    // A folder of three tones of the given length.
    static QStringList makeFolder(VantorRun &run, int seconds)
    {
        QDir(run.tmp.path()).mkpath("media");
        for (const char *name : {"one.wav", "two.wav", "three.wav"})
            QProcess::execute(SuitePaths::built(QStringLiteral("tonewav")), {run.path(QString("media/") + name), QString::number(seconds)});
        return listed(run.path("media"));
    }

    // Starts vantor with its picker on the media folder of owner (run itself
    // by default), with owner's settings, and picks the file at index.
    bool startAndPick(VantorRun &run, qsizetype index, VantorRun *owner = nullptr)
    {
        const VantorRun &of = owner ? *owner : run;
        run.extraEnv.insert("XDG_CONFIG_HOME", of.path("config"));
        if (!run.start({"-p", m_mplayer, "-h", "%HOME", "-d", of.path("media"), "--", "-ao", "null", "-vo", "null"}))
            return false;
        for (qsizetype i = 0; i <= index; ++i) {
            if (!run.key(Qt::Key_Down, "ZSingleSelectDlg"))
                return false;
        }
        return run.key(Qt::Key_Return, "ZSingleSelectDlg");
    }

    static QByteArray playingLine(const VantorRun &run, const QString &name)
    {
        return "Playing " + run.path("media/" + name).toUtf8() + ".\n";
    }

    static bool waitFor(VantorRun &run, qsizetype from, const QByteArray &text, int ms = 10000)
    {
        for (QDeadlineTimer t(ms); !t.hasExpired(); run.process.waitForReadyRead(100)) {
            if (run.output().indexOf(text, from) >= 0)
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        m_mplayer = QStandardPaths::findExecutable("mplayer");
        QVERIFY2(!m_mplayer.isEmpty(), "mplayer is not installed (scripts/setup.sh installs it)");
    }

    // 9 starts the next file, 7 the one before; past either end nothing happens.
    void nextAndPrevious()
    {
        VantorRun run;
        const QStringList files = makeFolder(run, 30);
        QCOMPARE(files.size(), 3);
        QVERIFY(startAndPick(run, 0));
        QVERIFY2(waitFor(run, 0, playingLine(run, files[0])), run.output().constData());
        QVERIFY(waitFor(run, 0, "ANS_time_pos="));
        qsizetype mark = run.output().size();
        QVERIFY(run.key(Qt::Key_7)); // nothing before the first
        QVERIFY(run.key(Qt::Key_9));
        QVERIFY2(waitFor(run, mark, playingLine(run, files[1])), run.output().mid(mark).constData());
        QVERIFY(!run.output().mid(mark).contains("Playing " + run.path("media/" + files[0]).toUtf8()));
        QVERIFY(waitFor(run, mark, "Starting playback..."));
        QVERIFY(run.key(Qt::Key_9));
        QVERIFY(waitFor(run, mark, playingLine(run, files[2])));
        QVERIFY(waitFor(run, run.output().indexOf(playingLine(run, files[2]), mark), "Starting playback..."));
        mark = run.output().size();
        QVERIFY(run.key(Qt::Key_9)); // nothing after the last
        QVERIFY(run.key(Qt::Key_7));
        QVERIFY(waitFor(run, mark, playingLine(run, files[1])));
        QCOMPARE(run.output().mid(mark).count("Playing "), 1);
        // One player at a time, and none left at the end.
        const QList<int> players = childProcesses(run.process.processId());
        QCOMPARE(players.size(), 1);
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(players.first()), 5000);
        QCOMPARE(run.pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
    }

    // The order chosen in the picker by star (names from Z to A here) is the
    // order 9 walks, and stays in vantor.cfg.
    void walksThePickersOrder()
    {
        VantorRun run;
        makeFolder(run, 30);
        run.extraEnv.insert("XDG_CONFIG_HOME", run.path("config"));
        QVERIFY(run.start({"-p", m_mplayer, "-h", "%HOME", "-d", run.path("media"), "--", "-ao", "null", "-vo", "null"}));
        QVERIFY(run.key(Qt::Key_Asterisk, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Down, "ZSingleSelectDlg"));
        QVERIFY(run.key(Qt::Key_Return, "ZSingleSelectDlg"));
        const QStringList order{"two.wav", "three.wav", "one.wav"};
        QVERIFY2(waitFor(run, 0, playingLine(run, order[0])), run.output().constData());
        qsizetype mark = 0;
        for (const QString &next : order.mid(1)) {
            QVERIFY(waitFor(run, mark, "Starting playback..."));
            mark = run.output().size();
            QVERIFY(run.key(Qt::Key_9));
            QVERIFY2(waitFor(run, mark, playingLine(run, next)), run.output().mid(mark).constData());
        }
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(TestFile::read(run.path("config/vantor/vantor.cfg")), QByteArray("[General]\nSortOrder = name-desc\n"));
    }

    // When a file ends the next one starts; AutoAdvance = 0 in the settings
    // file keeps the single-file ending.
    void autoAdvance_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("default") << true;
        QTest::newRow("AutoAdvance = 0") << false;
    }
    void autoAdvance()
    {
        QFETCH(bool, on);
        VantorRun run;
        const QStringList files = makeFolder(run, 20);
        if (!on) {
            QDir(run.tmp.path()).mkpath("config/vantor");
            QFile cfg(run.path("config/vantor/vantor.cfg"));
            QVERIFY(cfg.open(QIODevice::WriteOnly));
            cfg.write("[General]\nAutoAdvance = 0\n");
        }
        QVERIFY(startAndPick(run, 0));
        QVERIFY(waitFor(run, 0, "ANS_time_pos="));
        QVERIFY(run.key(Qt::Key_Right)); // +60 s, past the end
        QVERIFY(waitFor(run, 0, "Exiting... (End of file)"));
        if (on) {
            QVERIFY2(waitFor(run, 0, playingLine(run, files[1])), run.output().right(500).constData());
            QVERIFY(run.key(Qt::Key_F2));
            QVERIFY(run.finished());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(childProcesses(run.process.processId()), QList<int>(), 5000);
            QVERIFY(!run.output().contains(playingLine(run, files[1])));
            QVERIFY(run.running());
            QVERIFY(run.key(Qt::Key_Return)); // the Part's ending: the next key closes vantor
            QVERIFY(run.finished());
        }
        QCOMPARE(run.exitCode(), 0);
    }

    // A file left part-way starts there next time; one played to its end, or
    // with Resume = 0, from the start.
    void resume()
    {
        VantorRun run;
        const QStringList files = makeFolder(run, 40);
        QVERIFY(startAndPick(run, 1));
        QVERIFY(waitFor(run, 0, playingLine(run, files[1])));
        QVERIFY(waitFor(run, 0, "ANS_time_pos="));
        qsizetype mark = run.output().size();
        QVERIFY(run.key(Qt::Key_Down)); // +10 s
        QTRY_VERIFY_WITH_TIMEOUT(answeredPositions(run.output(), mark).value(0, 0) >= 0
                                     && !answeredPositions(run.output(), mark).isEmpty()
                                     && answeredPositions(run.output(), mark).last() >= 10.5,
                                 10000);
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
        QVERIFY(QFile::exists(run.path("config/vantor/positions")));

        VantorRun again;
        QVERIFY(startAndPick(again, 1, &run));
        QVERIFY(waitFor(again, 0, playingLine(run, files[1])));
        // The answer's digits may come after its name.
        QTRY_VERIFY_WITH_TIMEOUT(!answeredPositions(again.output(), 0).isEmpty(), 10000);
        const QList<double> at = answeredPositions(again.output(), 0);
        QVERIFY2(!at.isEmpty() && at.first() >= 10, again.output().right(800).constData());
        // Played to its end, the file is forgotten.
        QVERIFY(again.key(Qt::Key_Right));
        QVERIFY(waitFor(again, 0, "Exiting... (End of file)"));
        QVERIFY(waitFor(again, 0, playingLine(run, files[2])));
        QVERIFY(again.key(Qt::Key_F2));
        QVERIFY(again.finished());

        VantorRun third;
        QVERIFY(startAndPick(third, 1, &run));
        QTRY_VERIFY_WITH_TIMEOUT(!answeredPositions(third.output(), 0).isEmpty(), 10000);
        QVERIFY2(answeredPositions(third.output(), 0).first() < 5, third.output().right(800).constData());
        QVERIFY(third.key(Qt::Key_F2));
        QVERIFY(third.finished());
    }
};

QTEST_GUILESS_MAIN(tst_vantorFolder)
#include "tst_vantorFolder.moc"
