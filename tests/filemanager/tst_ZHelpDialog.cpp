/*
 * Checks the list of keys in the help dialog: its two heading rows, the order and labels of the
 * key rows, and the result of closing it with F10. Each test calls startWithLanguage() first,
 * which replaces the global zUtils and loads a small language file over the built-in texts. The
 * dialog is built after that, since its rows are made from the messages and the hold time found
 * there.
 */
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

    // A new ZUtils each time keeps the messages replaced by one test out of the next. On the first
    // call there is nothing to delete yet, which delete allows.
    void startWithLanguage(const QByteArray &lang)
    {
        delete zUtils;
        zUtils = new ZUtils(dir.filePath(QStringLiteral("orvane")));
        const QString file = dir.filePath(QStringLiteral("test.lng"));
        QVERIFY(TestFile::write(file, lang));
        zUtils->LoadLang(file);
    }

private slots:
    // Once after the last test is enough here, as startWithLanguage() removes the object of the
    // test before.
    void cleanupTestCase()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    // The Part's 22 rows come first, as they always were (the desktop's key
    // beside C and CALL), then every other key; what "+" means above them.
    void keyRowsInOrder()
    {
        startWithLanguage("[Strings]\nIDS_HELP_KEY_06_H = Give it a new name\nIDS_HELP_KEY_LABEL = Key %1:\n"
                          "IDS_HELP_HOLD = + is %1 ms\n");
        // Set before the dialog is built, because the number goes into the heading: "+ is %1 ms"
        // becomes "+ is 700 ms".
        zUtils->HoldTime = 700;
        ZHelpDialog help;
        QCOMPARE(help.mainWidgetTitle(), zUtils->msg(IDS_HELP));
        ZDetailView *view = help.detailView;
        QCOMPARE(view->item(0)->type(), int(ZDetailItem::Header));
        QCOMPARE(view->item(0)->text(), zUtils->msg(IDS_HELP_KEYS));
        QCOMPARE(view->item(1)->type(), int(ZDetailItem::Header));
        QCOMPARE(view->item(1)->text(), QStringLiteral("+ is 700 ms"));
        QCOMPARE(view->item(2)->type(), int(ZDetailItem::Separator));
        QStringList labels;
        for (int i = 3; i < view->count(); ++i) {
            ZDetailItem *row = view->item(i);
            // Key rows and separators alternate from row 3 on: row 3 is "Key 1:", row 4 a
            // separator, row 5 "Key 1+:".
            if ((i - 3) % 2 == 1) {
                QCOMPARE(row->type(), int(ZDetailItem::Separator));
                continue;
            }
            QCOMPARE(row->type(), int(ZDetailItem::Structured));
            labels << row->title();
            // The loaded file describes this key, while the key 0 checked below keeps the text of
            // the message table.
            if (row->title() == QLatin1String("Key 6+:"))
                QCOMPARE(row->text(), QStringLiteral("Give it a new name"));
            if (row->title() == QLatin1String("Key 0:"))
                QCOMPARE(row->text(), zUtils->msg(IDS_HELP_KEY_00));
        }
        // The key names this file does not give stay Russian; the desktop keys
        // are named as the keyboard labels them.
        const QString joystick = QString::fromUtf8("Key Джойстик (Return):");
        // The joystick label stands twice in a row, so rows cannot be told apart by label alone,
        // and the whole list is compared in order.
        const QStringList expected{
            "Key 1:", "Key 1+:", "Key 2:", "Key 2+:", "Key 3:", "Key 5:", "Key 5+:", "Key 6:", "Key 6+:", "Key 7:",
            "Key 7+:", "Key 8:", "Key 9:", "Key 9+:", "Key 0:", "Key *:", "Key *+:", "Key #:", "Key C (F3):",
            "Key C+ (F3+):", QString::fromUtf8("Key Вызов (F1):"), QString::fromUtf8("Key Вызов+ (F1+):"), "Key 4:",
            QString::fromUtf8("Key Вверх:"), QString::fromUtf8("Key Вниз:"), QString::fromUtf8("Key Вверх+ (Home):"),
            QString::fromUtf8("Key Вниз+ (End):"), QString::fromUtf8("Key Влево:"), QString::fromUtf8("Key Вправо:"),
            joystick, joystick, QString::fromUtf8("Key Стр. вверх (PgUp):"), QString::fromUtf8("Key Стр. вниз (PgDown):"),
            QString::fromUtf8("Key Отбой (F2):"), QString::fromUtf8("Key Лев. софт (F10, Menu):"),
            QString::fromUtf8("Key Прав. софт (Esc):")};
        QCOMPARE(labels, expected);
    }

    void okEndsIt()
    {
        startWithLanguage(QByteArray());
        ZHelpDialog help;
        // The row labels come from the message table too.
        QCOMPARE(help.detailView->item(3)->title(), QString::fromUtf8("Клав. 1:"));
        // Has to come before exec(), which does not return until the dialog is closed.
        KeyDriver::answerNextDialog(Qt::Key_F10);
        QCOMPARE(help.exec(), 1);
    }
};

QTEST_MAIN(tst_ZHelpDialog)
#include "tst_ZHelpDialog.moc"
