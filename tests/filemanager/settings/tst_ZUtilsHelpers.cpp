/*
 * Runs the string helpers of ZUtils as tables: a row carries a function pointer, an input and the
 * expected result, so a single test body serves five helpers. Date formatting and the folder taken
 * from the program path have tables of their own. Qt Test calls a _data method first, then the
 * method of the same name for its rows. Nothing is shared between rows, so their order does not
 * matter.
 */
#include "ZUtils.h"

#include <QDateTime>
#include <QTest>

using Helper = QString (*)(const QString &);
// A test column travels through QMetaType, which has to know the function pointer type before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Helper)

class tst_ZUtilsHelpers : public QObject
{
    Q_OBJECT
private slots:
    void pathHelpers_data()
    {
        QTest::addColumn<Helper>("helper");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The typed variable matters: the value streamed into a row must have exactly the column's
        // type.
        const Helper cut = &ZUtils::cutLastDir;
        QTest::newRow("cutLastDir /a/b/c") << cut << "/a/b/c" << "/a/b";
        QTest::newRow("cutLastDir /a") << cut << "/a" << "/";
        QTest::newRow("cutLastDir /") << cut << "/" << "/";
        QTest::newRow("cutLastDir a/b") << cut << "a/b" << "a";
        // Without a slash there is no parent to return, so the result is the root.
        QTest::newRow("cutLastDir abc") << cut << "abc" << "/";
        QTest::newRow("cutLastDir trailing slash") << cut << "/a/b/" << "/a/b";
        // One slash is cut, not the run of them: "/a//b" loses "/b" and keeps "/a/".
        QTest::newRow("cutLastDir keeps //") << cut << "/a//b" << "/a/";
        const Helper path = &ZUtils::ExtractFilePath;
        QTest::newRow("ExtractFilePath /a/b/c.txt") << path << "/a/b/c.txt" << "/a/b";
        // Unlike cutLastDir, a file in the root gives an empty string here, and a bare name comes
        // back whole.
        QTest::newRow("ExtractFilePath /c.txt") << path << "/c.txt" << "";
        QTest::newRow("ExtractFilePath c.txt") << path << "c.txt" << "c.txt";
        const Helper name = &ZUtils::ExtractFileName;
        QTest::newRow("ExtractFileName /a/b/c.txt") << name << "/a/b/c.txt" << "c.txt";
        QTest::newRow("ExtractFileName /a/b/") << name << "/a/b/" << "";
        QTest::newRow("ExtractFileName c.txt") << name << "c.txt" << "";
        const Helper ext = &ZUtils::GetExt;
        QTest::newRow("GetExt a.tar.gz") << ext << "a.tar.gz" << "gz";
        QTest::newRow("GetExt README") << ext << "README" << "README";
        QTest::newRow("GetExt trailing dot") << ext << "name." << "";
        QTest::newRow("GetExt .profile") << ext << ".profile" << "profile";
        QTest::newRow("GetExt Photo.JPG") << ext << "Photo.JPG" << "JPG";
        // The last dot counts even inside a folder name, so "/a.b/c" gives "b/c".
        QTest::newRow("GetExt /a.b/c") << ext << "/a.b/c" << "b/c";
        const Helper crlf = &ZUtils::replaceCRLF;
        // The marker is a slash followed by n, not a backslash escape.
        QTest::newRow("replaceCRLF three lines") << crlf << "a/nb/nc" << "a\nb\nc";
        QTest::newRow("replaceCRLF nothing") << crlf << "a/b n" << "a/b n";
        QTest::newRow("replaceCRLF backslash") << crlf << "a\\nb" << "a\\nb";
        QTest::newRow("replaceCRLF //n") << crlf << "//n" << "/\n";
    }
    void pathHelpers()
    {
        QFETCH(Helper, helper);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString before = input;
        QCOMPARE(helper(input), expected);
        QCOMPARE(input, before);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << QDateTime(QDate(2009, 3, 5), QTime(14, 7)) << "05.03.09 14:07";
        // Seconds are dropped, not rounded: 23:59:59 stays 23:59.
        QTest::newRow("end of 1999") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)) << "31.12.99 23:59";
        QTest::newRow("midnight 2000") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << "01.01.00 00:00";
    }
    void formatDateTime()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(ZUtils::formatDateTime(when), expected);
    }

    void programDir_data()
    {
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absolute") << "/a/b/orvane" << "/a/b/";
        QTest::newRow("relative") << "./orvane" << "./";
        QTest::newRow("root") << "/orvane" << "/";
        // The application object already exists when this row is built, because the test main
        // creates it first.
        QTest::newRow("bare name: folder of the executable")
            << "orvane" << QCoreApplication::applicationDirPath() + QLatin1Char('/');
    }
    void programDir()
    {
        QFETCH(QString, programPath);
        QFETCH(QString, expected);
        QCOMPARE(ZUtils(programPath).programDir, expected);
    }
};

QTEST_GUILESS_MAIN(tst_ZUtilsHelpers)
#include "tst_ZUtilsHelpers.moc"
