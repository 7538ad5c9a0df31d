// vantor driving the real MPlayer in slave mode, sound and picture off, on a
// tone the test writes itself. MPlayer's status lines ("A:  12.3 (12.3) of
// 25.0") tell where playback is.

#include "VantorRun.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

class tst_MPlayerSession : public QObject
{
    Q_OBJECT

    QString m_mplayer;

    // Starts vantor on the real player with a tone of the given length.
    bool startOn(VantorRun &run, int seconds)
    {
        const QString tone = run.path("tone.wav");
        if (QProcess::execute(TONEWAV, {tone, QString::number(seconds)}) != 0)
            return false;
        return run.start({"-p", m_mplayer, "-h", "%HOME", "--", "-ao", "null", "-vo", "null", tone});
    }

    // The positions MPlayer reported from offset on in the output.
    static QList<double> positions(const QByteArray &output, qsizetype offset = 0)
    {
        static const QRegularExpression status("A:\\s*([0-9]+\\.[0-9])");
        QList<double> result;
        auto it = status.globalMatch(QString::fromLatin1(output.mid(offset)));
        while (it.hasNext())
            result << it.next().captured(1).toDouble();
        return result;
    }

    static bool reached(VantorRun &run, qsizetype offset, const std::function<bool(double)> &test)
    {
        for (QDeadlineTimer t(5000); !t.hasExpired();) {
            for (double p : positions(run.output(), offset)) {
                if (test(p))
                    return true;
            }
            run.process.waitForReadyRead(100);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        m_mplayer = QStandardPaths::findExecutable("mplayer");
        QVERIFY2(!m_mplayer.isEmpty(), "mplayer is not installed (scripts/setup.sh installs it)");
    }

    // Seek keys move the position MPlayer reports; the quit key makes it say so
    // and end, and the front-end ends with it.
    void keysReachThePlayer()
    {
        VantorRun run;
        QVERIFY(startOn(run, 40));
        QVERIFY2(reached(run, 0, [](double) { return true; }), run.output().constData());
        const double start = positions(run.output()).last();
        QVERIFY(start < 10);

        qsizetype mark = run.output().size();
        QVERIFY(run.key(Qt::Key_Down)); // seek +10
        QVERIFY2(reached(run, mark, [start](double p) { return p >= start + 9; }), run.output().mid(mark).constData());
        const double forward = positions(run.output()).last();

        mark = run.output().size();
        QVERIFY(run.key(Qt::Key_Up)); // seek -10
        QVERIFY(reached(run, mark, [forward](double p) { return p <= forward - 9; }));

        mark = run.output().size();
        QVERIFY(run.key(Qt::Key_F2));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(run.output().mid(mark).contains("Exiting... (Quit)"), run.output().mid(mark).constData());
        QVERIFY(QFile::exists(run.home() + ".mplayer")); // it ran with HOME from -h
        QCOMPARE(run.pmtoolLines(), (QStringList{"-n -t 7200 -b 7200", "-n -b 20 -t 120"}));
    }

    // At the end of the file MPlayer ends by itself; the front-end is left
    // without a zombie and ends at the next key that writes a command.
    void endOfFileEndsAtTheNextKey()
    {
        VantorRun run;
        QVERIFY(startOn(run, 20));
        QVERIFY(reached(run, 0, [](double) { return true; }));
        QVERIFY(run.key(Qt::Key_Right)); // seek +60, past the end
        for (QDeadlineTimer t(5000); !t.hasExpired() && !run.output().contains("Exiting... (End of file)");)
            run.process.waitForReadyRead(100);
        QVERIFY2(run.output().contains("Exiting... (End of file)"), run.output().constData());
        QTRY_COMPARE_WITH_TIMEOUT(childProcesses(run.process.processId()), QList<int>(), 5000);
        QVERIFY(run.running());
        QVERIFY(run.key(Qt::Key_Return));
        QVERIFY(run.finished());
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_MPlayerSession)
#include "tst_MPlayerSession.moc"
