#include "KeyDriver.h"
#include "TestFile.h"
#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZHelpDialog.h"
#include "ZUtils.h"

#include <QTemporaryDir>
#include <QTest>

class tst_ZHelpDialog : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    void startWithLanguage(const QByteArray &lang)
    {
        delete zUtils;
        zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
        const QString file = dir.filePath(QStringLiteral("test.lng"));
        QVERIFY(TestFile::write(file, lang));
        zUtils->LoadLang(file);
    }

private slots:
    void cleanupTestCase()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    void twentyTwoKeyRowsInOrder()
    {
        startWithLanguage("[Strings]\nIDS_HELP_KEY_06_H = Give it a new name\nIDS_HELP_KEY_LABEL = Key %1:\n");
        ZHelpDialog help;
        QCOMPARE(help.mainWidgetTitle(), zUtils->msg(IDS_HELP));
        ZDetailView *view = help.detailView;
        QCOMPARE(view->item(0)->type(), int(ZDetailItem::Header));
        QCOMPARE(view->item(0)->text(), zUtils->msg(IDS_HELP_KEYS));
        QCOMPARE(view->item(1)->type(), int(ZDetailItem::Separator));
        QStringList labels;
        for (int i = 2; i < view->count(); ++i) {
            ZDetailItem *row = view->item(i);
            if ((i - 2) % 2 == 1) {
                QCOMPARE(row->type(), int(ZDetailItem::Separator));
                continue;
            }
            QCOMPARE(row->type(), int(ZDetailItem::Structured));
            labels << row->title();
            if (row->title() == QLatin1String("Key 6+:"))
                QCOMPARE(row->text(), QStringLiteral("Give it a new name"));
            if (row->title() == QLatin1String("Key 0:"))
                QCOMPARE(row->text(), zUtils->msg(IDS_HELP_KEY_00));
        }
        const QStringList expected{"Key 1:", "Key 1+:", "Key 2:", "Key 2+:", "Key 3:", "Key 4:", "Key 5:", "Key 5+:",
                                   "Key 6:", "Key 6+:", "Key 7:", "Key 7+:", "Key 8:", "Key 9:", "Key 9+:", "Key 0:",
                                   "Key *:", "Key *+:", "Key #:", "Key C:", "Key C+:", "Key CALL:", "Key CALL+:",
                                   "Key Up+:", "Key Down+:"};
        QCOMPARE(labels, expected);
        QCOMPARE(view->item(view->count() - 1)->title(), QStringLiteral("Key Down+:"));
    }

    void okEndsIt()
    {
        startWithLanguage(QByteArray());
        ZHelpDialog help;
        // The row labels come from the message table too.
        QCOMPARE(help.detailView->item(2)->title(), QString::fromUtf8("Клав. 1:"));
        KeyDriver::answerNextDialog(Qt::Key_F10);
        QCOMPARE(help.exec(), 1);
    }
};

QTEST_MAIN(tst_ZHelpDialog)
#include "tst_ZHelpDialog.moc"
