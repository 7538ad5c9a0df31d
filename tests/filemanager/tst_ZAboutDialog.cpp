#include "ZAboutDialog.h"
#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_ZAboutDialog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    void nameVersionAndPicture_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("with Orvane.png") << true;
        QTest::newRow("without it") << false;
    }
    void nameVersionAndPicture()
    {
        QFETCH(bool, picture);
        QTemporaryDir dir;
        if (picture)
            QVERIFY(QFile::copy(QStringLiteral(SUITE_PROGRAMS_DIR "/orvane/Orvane.png"), dir.filePath("Orvane.png")));
        zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
        ZAboutDialog about;
        QCOMPARE(about.mainWidgetTitle(), QStringLiteral("Orvane"));
        ZDetailView *view = about.detailView;
        QCOMPARE(view->item(0)->type(), int(ZDetailItem::Icon));
        QCOMPARE(view->item(0)->title(), QString());
        QCOMPARE(view->item(0)->text(), QStringLiteral("      Orvane 2.1"));
        QCOMPARE(view->item(0)->hasPicture(), picture);
        QCOMPARE(view->item(1)->type(), int(ZDetailItem::Separator));
        QVERIFY(view->count() > 3);
        QCOMPARE(view->item(view->count() - 1)->type(), int(ZDetailItem::Separator));
        for (int i = 2; i < view->count() - 1; ++i)
            QVERIFY(!view->item(i)->text().isEmpty());
    }
};

QTEST_MAIN(tst_ZAboutDialog)
#include "tst_ZAboutDialog.moc"
