/*
 * Checks the rows of the about dialog: a heading with the program's name, version and picture,
 * then labelled rows between two separators. The dialog reads its texts and picture through the
 * global zUtils, so each test makes that object first, loads a language if it needs one, and only
 * then builds the dialog.
 */
#include "SuitePaths.h"
#include "ZAboutDialog.h"
#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_ZAboutDialog : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every data row, when the test's own dialog is already gone. The pointer is
    // cleared so that a second delete does no harm.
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
        // The picture is copied next to the program path given to ZUtils, before the dialog is
        // built. Without it the heading row must stay, only with no picture.
        if (picture)
            QVERIFY(QFile::copy(SuitePaths::programs(QStringLiteral("/orvane/Orvane.png")), dir.filePath("Orvane.png")));
        zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
        ZAboutDialog about;
        QCOMPARE(about.mainWidgetTitle(), QStringLiteral("Orvane"));
        ZDetailView *view = about.detailView;
        QCOMPARE(view->item(0)->type(), int(ZDetailItem::Icon));
        QCOMPARE(view->item(0)->title(), QString());
        QCOMPARE(view->item(0)->text(), QStringLiteral("      Orvane 2.1"));
        QCOMPARE(view->item(0)->hasPicture(), picture);
        QCOMPARE(view->item(1)->type(), int(ZDetailItem::Separator));
        // Makes sure the loop below has something to check: with 4 rows it looks at row 2 alone,
        // between the separators at 1 and 3.
        QVERIFY(view->count() > 3);
        QCOMPARE(view->item(view->count() - 1)->type(), int(ZDetailItem::Separator));
        for (int i = 2; i < view->count() - 1; ++i)
            QVERIFY(!view->item(i)->text().isEmpty());
    }

    // The rows come from the message table: built in Russian, English from English.lng.
    void rowsSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("firstLabel");
        QTest::newRow("built-in") << QString() << QString::fromUtf8("Проект:");
        QTest::newRow("English.lng") << SuitePaths::programs(QStringLiteral("/orvane/English.lng")) << "Project:";
    }
    void rowsSpeakTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, firstLabel);
        QTemporaryDir dir;
        zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
        // An empty name means that no file is loaded and the built-in texts are used.
        if (!lang.isEmpty())
            zUtils->LoadLang(lang);
        ZAboutDialog about;
        ZDetailView *view = about.detailView;
        const QList<QPair<MessageId, MessageId>> rows{{IDS_ABOUT_PROJECT_LABEL, IDS_ABOUT_PROJECT},
                                                      {IDS_ABOUT_BASE_LABEL, IDS_ABOUT_BASE},
                                                      {IDS_ABOUT_CONTACT_LABEL, IDS_ABOUT_CONTACT}};
        QStringList shown;
        QStringList expected;
        for (int i = 2; i < view->count() - 1; ++i)
            shown << view->item(i)->title() + view->item(i)->text();
        for (const auto &[label, text] : rows)
            expected << zUtils->msg(label) + zUtils->msg(text);
        // Comparing whole lists also catches a missing, extra or misplaced row.
        QCOMPARE(shown, expected);
        // The expected list comes from the same message table as the dialog, so it would match in
        // the wrong language too; this fixed label would not.
        QCOMPARE(view->item(2)->title(), firstLabel);
        QCOMPARE(about.findChild<ZSoftKey *>()->text(ZSoftKey::LEFT), zUtils->msg(IDS_OK));
    }
};

QTEST_MAIN(tst_ZAboutDialog)
#include "tst_ZAboutDialog.moc"
