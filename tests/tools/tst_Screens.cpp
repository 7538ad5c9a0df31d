#include "SuitePaths.h"

#include <QProcess>
#include <QTest>

// Every dialog of every program, in Russian and in English, checked line by
// line on a 240 x 320 screen by tools/screenshot/screens.sh --check (the same
// scenes that make the pictures in docs/screens): each text line lies inside
// its widget, its window and the screen, and no label is elided.
class tst_Screens : public QObject
{
    Q_OBJECT
private slots:
    void everyDialogFitsTheScreen()
    {
        QProcess run;
        run.setProcessChannelMode(QProcess::SeparateChannels);
        run.start(QStringLiteral("/bin/sh"),
                  {SuitePaths::source(QStringLiteral("/tools/screenshot/screens.sh")), QStringLiteral("--check"),
                   SuitePaths::programs(QStringLiteral("/.."))});
        QVERIFY(run.waitForFinished(240000));
        QStringList faults;
        for (const QByteArray &line : run.readAllStandardError().split('\n')) {
            if (line.startsWith("screenshot:"))
                faults << QString::fromUtf8(line);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_MAIN(tst_Screens)
#include "tst_Screens.moc"
