/*
 * Checks how a path is cleaned and how its last name is found, using text alone, so none of the
 * paths need to exist. Each row gives a path, its clean form and its last name, and one test
 * function compares all three with what ZPath returns.
 */
#include "ZPath.h"

#include <QTest>

class tst_ZPath : public QObject
{
    Q_OBJECT

private slots:
    // Every shape of path the panels, the history, the copy destination, the
    // title bar and the saved last folders meet, cleaned by its text alone.
    void normalised_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<QString>("last");
        QTest::newRow("root") << "/" << "/" << "";
        QTest::newRow("doubled root") << "//" << "/" << "";
        // The root is its own parent, so a surplus ".." is dropped.
        QTest::newRow("parent of the root") << "/.." << "/" << "";
        QTest::newRow("root dot") << "/." << "/" << "";
        QTest::newRow("plain") << "/a/b" << "/a/b" << "b";
        QTest::newRow("trailing slash") << "/a/b/" << "/a/b" << "b";
        QTest::newRow("leading doubled slash") << "//a/b" << "/a/b" << "b";
        QTest::newRow("inner doubled slash") << "/a//b" << "/a/b" << "b";
        QTest::newRow("dot") << "/a/./b" << "/a/b" << "b";
        QTest::newRow("parent entry") << "/x/y/.." << "/x" << "x";
        QTest::newRow("parent entry, trailing slash") << "/x/y/../" << "/x" << "x";
        QTest::newRow("parent entry at the top") << "/x/.." << "/" << "";
        // The first ".." cancels c and the second cancels b, which leaves /a.
        QTest::newRow("two parents") << "/a/b/c/../.." << "/a" << "a";
        QTest::newRow("parent in the middle") << "/a/b/../c" << "/a/c" << "c";
        QTest::newRow("above the root") << "/a/../../b" << "/b" << "b";
        QTest::newRow("parent after a doubled slash") << "//ezxlocal//mystuff/.." << "/ezxlocal" << "ezxlocal";
        QTest::newRow("dots in a name") << "/a/..b/c." << "/a/..b/c." << "c.";
        // An empty path stays empty and does not become ".", unlike a relative path that cancels
        // out to nothing, as in the last row.
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("relative parent") << ".." << ".." << "..";
        QTest::newRow("relative resolved") << "a/b/.." << "a" << "a";
        QTest::newRow("relative to nothing") << "a/.." << "." << ".";
    }
    void normalised()
    {
        QFETCH(QString, path);
        QFETCH(QString, clean);
        QFETCH(QString, last);
        QCOMPARE(ZPath::normalised(path), clean);
        // Cleaning a clean path must change nothing.
        QCOMPARE(ZPath::normalised(clean), clean);
        // Takes the raw path, so "/x/y/.." must give x and not "..".
        QCOMPARE(ZPath::lastName(path), last);
    }
};

QTEST_MAIN(tst_ZPath)
#include "tst_ZPath.moc"
