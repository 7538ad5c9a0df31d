/*
 * Checks that makedir creates one folder below an existing parent and reports whether it did, in a
 * fresh temporary folder for each row.
 */
#include "ZFolderMaker.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_ZFolderMaker : public QObject
{
    Q_OBJECT
private slots:
    void singleLevel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("made");
        QTest::newRow("plain") << "new" << true;
        QTest::newRow("leading slashes ignored") << "//new" << true;
        QTest::newRow("awkward") << "a b 'q' $(x)" << true;
        QTest::newRow("exists") << "old" << false;
        // Only the last level is made: this fails for want of nothere, which must not appear
        // either, while old/y works because old is there.
        QTest::newRow("missing level") << "nothere/y" << false;
        QTest::newRow("inside existing") << "old/y" << true;
        QTest::newRow("empty") << "" << false;
    }
    void singleLevel()
    {
        QFETCH(QString, name);
        QFETCH(bool, made);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("old"));
        QCOMPARE(ZFolderMaker::makedir(dir.path(), name), made);
        if (made) {
            // Leading slashes are taken off as makedir is expected to do, so //new is looked for
            // as new below dir.
            QString relative = name;
            while (relative.startsWith('/'))
                relative.remove(0, 1);
            QVERIFY(QFileInfo(dir.path() + "/" + relative).isDir());
        }
        QVERIFY(!QFileInfo::exists(dir.path() + "/nothere"));
    }

    void missingParent()
    {
        QTemporaryDir dir;
        QVERIFY(!ZFolderMaker::makedir(dir.path() + "/none", "x"));
        // An empty parent is refused just as a missing one is.
        QVERIFY(!ZFolderMaker::makedir(QString(), "x"));
        QVERIFY(!QFileInfo::exists(dir.path() + "/none"));
    }
};

QTEST_MAIN(tst_ZFolderMaker)
#include "tst_ZFolderMaker.moc"
