// The launcher's own texts: built-in Russian, English from the English.lng of
// its program folder once "SETTINGS"/"Lang" of its configuration file names it,
// in a real window.
#include "LanguageFileCheck.h"
#include "LauncherFolder.h"
#include "LauncherTexts.h"
#include "SuitePaths.h"
#include "ZSoftKeyTexts.h"

#include <QLabel>

namespace {
// Ends in a slash, so that file names can be appended directly.
const QString shippedDir = SuitePaths::programs(QStringLiteral("/"))
    + QLatin1String(TabLaunchBuild::navMenus ? "tablaunch-navmenus/" : "tablaunch-onemenu/");
}

// The texts are shared by the whole process: LauncherTexts::load() reads the language from the
// configuration in the given folder, and table() then gives the texts of the last load. A test
// therefore has to load again after it changes the configuration, and cannot rely on the language
// left by the test before it.
class tst_LauncherTexts : public QObject
{
    Q_OBJECT

private slots:
    void bothLanguages_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("running") << int(IDS_RUNNING) << QString::fromUtf8("Выполняется\u2026") << QString::fromUtf8("Running\u2026");
        // The table gives the texts as they are stored, so the places for arguments, such as %1,
        // are compared unfilled.
        QTest::newRow("running named") << int(IDS_RUNNING_NAMED) << QString::fromUtf8("Выполняется: %1") << "Running: %1";
        QTest::newRow("stop") << int(IDS_STOP) << QString::fromUtf8("Стоп") << "Stop";
        QTest::newRow("stop question") << int(IDS_STOP_Q) << QString::fromUtf8("Остановить «%1»?")
                                       << QString::fromUtf8("Stop \u201C%1\u201D?");
        QTest::newRow("not run") << int(IDS_COMMAND_NOT_RUN) << QString::fromUtf8("Не удалось выполнить команду: %1.")
                                 << "The command could not be run: %1.";
        QTest::newRow("left out") << int(IDS_ENTRIES_LEFT_OUT)
                                  << QString::fromUtf8("Список %1: пропущено строк: %2 (в списке не больше %3).")
                                  << "List %1: %2 entries left out (a list shows at most %3).";
        // The platform's texts follow the launcher's own in its table.
        QTest::newRow("yes key") << int(LAUNCHER_TEXT_COUNT + ZSoftKeyTexts::Yes) << QString::fromUtf8("Да") << "Yes";
    }
    // Three loads in one folder: no language named, English, and a file that is missing.
    void bothLanguages()
    {
        QFETCH(int, id);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        LauncherFolder f;
        // Lang is a bare file name looked up beside the configuration, so the shipped file has to
        // be copied there first.
        QVERIFY(QFile::copy(shippedDir + "English.lng", f.path("English.lng")));
        f.config("[SETTINGS]\nLang =\n");
        LauncherTexts::load(f.programDir());
        QCOMPARE(LauncherTexts::table().text(id), russian);
        f.config("[SETTINGS]\nLang = English.lng\n");
        LauncherTexts::load(f.programDir());
        QCOMPARE(LauncherTexts::table().text(id), english);
        // Lang names a file of the launcher's own folder, and one not there is no error.
        f.config("[SETTINGS]\nLang = Missing.lng\n");
        // English is still loaded at this point, so getting Russian shows that a missing file
        // leads back to the built-in texts and does not keep the previous language.
        LauncherTexts::load(f.programDir());
        QCOMPARE(LauncherTexts::table().text(id), russian);
    }

    void englishFileTranslatesEveryText()
    {
        LauncherFolder f;
        // This folder has no configuration file, so the load brings back the built-in texts,
        // whatever language an earlier test left. They are what the shipped file is then checked
        // against.
        LauncherTexts::load(f.programDir());
        checkLanguageFileTranslatesAll(LauncherTexts::table(), shippedDir, QStringLiteral("English.lng"));
    }

    // The window's notice and the platform's boxes speak the language set.
    void theWindowShowsTheLanguageSet_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("yes");
        // The empty value writes a "Lang = " line with nothing after it, which selects the
        // built-in texts.
        QTest::newRow("built in") << QByteArray() << QString::fromUtf8("Список 1: пропущено строк: 2") << QString::fromUtf8("Да");
        QTest::newRow("English") << QByteArray("English.lng") << "List 1: 2 entries left out" << "Yes";
    }
    void theWindowShowsTheLanguageSet()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, notice);
        QFETCH(QString, yes);
        LauncherFolder f;
        QVERIFY(QFile::copy(shippedDir + "English.lng", f.path("English.lng")));
        // Two entries more than a list may hold: with a maximum of 1000, Items is 1002 and the
        // notice reports 2 left out. Without this excess there would be no notice to read.
        f.config("[MAIN]\nTabs = 1\nTitle = Apps\n[LIST1]\nItems = " + QByteArray::number(ZGui::maxEntries + 2)
                 + "\nOption1 = first\n[SETTINGS]\nLang = " + lang + '\n');
        ZGui *gui = f.start();
        QVERIFY(QTest::qWaitForWindowExposed(gui));
        auto *label = gui->findChild<QLabel *>("launcherNotice");
        QVERIFY(label && label->isVisible());
        // The rows hold just the beginning of the notice; the remark in brackets about the maximum
        // follows it.
        QVERIFY2(label->text().startsWith(notice), qPrintable(label->text()));
        // The platform's own table is asked here, not the launcher's, to show that starting the
        // launcher switched both to the same language.
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Yes), yes);
    }
};

LAUNCHER_TEST_MAIN(tst_LauncherTexts)
#include "tst_LauncherTexts.moc"
