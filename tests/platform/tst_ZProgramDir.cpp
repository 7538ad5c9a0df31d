/*
 * Checks that ZProgramDir::of cuts a program's path after its last slash and keeps that slash, so
 * "./orvane" gives "./" and a name without a slash gives an empty string.
 */
#include "ZProgramDir.h"

#include <QTest>

class tst_ZProgramDir : public QObject
{
    Q_OBJECT

private slots:
    void of_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("dir");
        QTest::newRow("absolute") << "/ezxlocal/download/mystuff/orvane/orvane" << "/ezxlocal/download/mystuff/orvane/";
        QTest::newRow("relative") << "./orvane" << "./";
        QTest::newRow("root") << "/orvane" << "/";
        // Nothing follows the last slash here, so the path comes back whole.
        QTest::newRow("folder with a slash at the end") << "/a/b/" << "/a/b/";
        QTest::newRow("bare name") << "orvane" << "";
        QTest::newRow("empty") << "" << "";
    }
    void of()
    {
        QFETCH(QString, argument);
        QFETCH(QString, dir);
        QCOMPARE(ZProgramDir::of(argument), dir);
    }
};

QTEST_MAIN(tst_ZProgramDir)
#include "tst_ZProgramDir.moc"
