#include "KeyDriver.h"
#include "ZMessageDlg.h"
#include "ZSoftKey.h"

#include <QTest>

class tst_ZMessageDlg : public QObject
{
    Q_OBJECT
private slots:
    void answersByKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("question, left soft key") << 1 << int(Qt::Key_F10) << 1;
        QTest::newRow("question, Return") << 1 << int(Qt::Key_Return) << 1;
        QTest::newRow("question, right soft key") << 1 << int(Qt::Key_Escape) << 0;
        QTest::newRow("notice, left soft key") << 2 << int(Qt::Key_F10) << 1;
        QTest::newRow("notice, Return") << 2 << int(Qt::Key_Return) << 1;
    }
    void answersByKeys()
    {
        QFETCH(int, type);
        QFETCH(int, key);
        QFETCH(int, result);
        ZMessageDlg dlg(QStringLiteral("Orvane"), QStringLiteral("Copy?"), type, 0, nullptr, "dlgw");
        QCOMPARE(dlg.objectName(), QStringLiteral("dlgw"));
        QCOMPARE(dlg.type(), type);
        QString seenTitle;
        KeyDriver::whenDialogRuns([&](QWidget *top) {
            seenTitle = static_cast<ZMessageDlg *>(top)->title();
            KeyDriver::click(top, key);
        });
        QCOMPARE(dlg.exec(), result);
        QCOMPARE(seenTitle, QStringLiteral("Orvane"));
        QVERIFY(!KeyDriver::topDialog());
    }

    void softKeysAreClickable()
    {
        ZMessageDlg dlg(QStringLiteral("t"), QStringLiteral("x"), ZMessageDlg::TypeConfirm);
        KeyDriver::whenDialogRuns([](QWidget *top) { top->findChild<ZSoftKey *>()->click(ZSoftKey::RIGHT); });
        QCOMPARE(dlg.exec(), 0);
        QCOMPARE(dlg.text(), QStringLiteral("x"));
    }

    void timeoutClosesANotice()
    {
        ZMessageDlg dlg(QStringLiteral("t"), QStringLiteral("gone soon"), ZMessageDlg::TypeOK, 1);
        QCOMPARE(dlg.exec(), 1);
    }
};

QTEST_MAIN(tst_ZMessageDlg)
#include "tst_ZMessageDlg.moc"
