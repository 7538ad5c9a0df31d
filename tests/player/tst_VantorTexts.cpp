// vantor's own texts: built-in Russian, English from the English.lng of its
// program folder once vantor.cfg's Lang names it, on a real status window.
#include "LanguageFileCheck.h"
#include "PlayerSettings.h"
#include "PlayerStatus.h"
#include "PlayerStatusView.h"
#include "SuitePaths.h"
#include "TestFile.h"
#include "VantorTexts.h"
#include "ZSoftKeyTexts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Set before main() runs, so the path is found without an application object.
const QString programDir = SuitePaths::programs(QStringLiteral("/vantor/"));
}

// Switches the language by way of the settings file, as a user would, and looks the texts up in
// the table and on a real window. The loaded texts are shared by the whole process, so each test
// sets the language it needs first.
class tst_VantorTexts : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;

    // Not a slot, so QtTest does not run it as a test. An empty lang leaves the Lang entry without
    // a value, which selects the built-in Russian.
    void setLang(const QByteArray &lang)
    {
        QVERIFY(TestFile::write(m_config.filePath("vantor/vantor.cfg"), "[General]\nLang = " + lang + '\n'));
        VantorTexts::load(programDir, PlayerSettings::load().lang);
    }

private slots:
    void initTestCase()
    {
        // Has to be set before the first PlayerSettings::load(), which would otherwise look in the
        // user's own configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QVERIFY(QDir().mkpath(m_config.filePath("vantor")));
    }

    void bothLanguages_data()
    {
        // A plain int, since the ids come from two enumerations: vantor's own and the platform's.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("russian");
        QTest::addColumn<QString>("english");
        QTest::newRow("playing") << int(IDS_STATE_PLAYING) << QString::fromUtf8("Воспроизведение") << "Playing";
        QTest::newRow("paused") << int(IDS_STATE_PAUSED) << QString::fromUtf8("Пауза") << "Paused";
        QTest::newRow("end of file") << int(IDS_END_OF_FILE) << QString::fromUtf8("Конец файла.") << "End of file.";
        QTest::newRow("volume") << int(IDS_VOLUME) << QString::fromUtf8("Громкость %1 %") << "Volume %1 %";
        QTest::newRow("close key") << int(IDS_CLOSE_KEY_LEAVES)
                                   << QString::fromUtf8("Нажмите F2 (клавишу закрытия), чтобы выйти.")
                                   << "Press F2 (the close key) to leave.";
        QTest::newRow("place") << int(IDS_PLACE_IN_FOLDER) << QString::fromUtf8("%1 из %2") << "%1 of %2";
        // The two languages need not match word for word: the Russian names an error, the English
        // quotes the player's reason.
        QTest::newRow("fatal error") << int(IDS_PLAYER_FAILED) << QString::fromUtf8("Проигрыватель завершился из-за ошибки.")
                                     << "The player has ended: Fatal error.";
        QTest::newRow("folder not opened") << int(IDS_CANNOT_OPEN_FOLDER)
                                           << QString::fromUtf8("Невозможно открыть %1: %2.") << "Cannot open %1: %2.";
        // The platform's texts follow vantor's own in its table.
        QTest::newRow("select key") << int(VANTOR_TEXT_COUNT + ZSoftKeyTexts::Select) << QString::fromUtf8("Выбрать")
                                    << "Select";
    }
    void bothLanguages()
    {
        QFETCH(int, id);
        QFETCH(QString, russian);
        QFETCH(QString, english);
        // The order matters: English comes between the two Russian checks, so texts left over from
        // it would show up in the last one.
        setLang("");
        QCOMPARE(VantorTexts::table().text(id), russian);
        setLang("English.lng");
        QCOMPARE(VantorTexts::table().text(id), english);
        // A file that is not there is no error: the built-in texts stay.
        setLang("Deutsch.lng");
        QCOMPARE(VantorTexts::table().text(id), russian);
    }

    void englishFileTranslatesEveryText()
    {
        // Goes back to the built-in texts, so that the check does not start from a table already
        // in English.
        VantorTexts::load(programDir, QString());
        checkLanguageFileTranslatesAll(VantorTexts::table(), programDir, QStringLiteral("English.lng"));
    }

    // The status window and the platform's boxes speak the language set.
    void aWindowShowsTheLanguageSet()
    {
        // Russian comes second, which also shows that a new window does not keep the English of
        // the first.
        for (const QByteArray &lang : {QByteArray("English.lng"), QByteArray()}) {
            // Set before the view is made, so that texts it fetches while being built are in this
            // language too.
            setLang(lang);
            PlayerStatusView view;
            view.resize(240, 320);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            PlayerStatus status;
            status.feed("Playing /m/Tone.wav.\nStarting playback...\n");
            status.feed("ANS_volume=50.0\nANS_mute=no\n");
            view.showStatus(status);
            // Fills the "%1 of %2" text, which stands at the end of the state line.
            view.setPlace(2, 5);
            const bool english = !lang.isEmpty();
            QVERIFY2(view.stateText().contains(english ? QStringLiteral("Playing") : QString::fromUtf8("Воспроизведение")),
                     qPrintable(view.stateText()));
            QVERIFY2(view.stateText().endsWith(english ? QStringLiteral("2 of 5") : QString::fromUtf8("2 из 5")),
                     qPrintable(view.stateText()));
            // Read without the window: loading vantor's texts has to switch the platform's own as
            // well.
            QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Cancel), english ? QStringLiteral("Cancel") : QString::fromUtf8("Отмена"));
        }
    }
};

// The status window is a widget, so this test needs a full application object.
QTEST_MAIN(tst_VantorTexts)
#include "tst_VantorTexts.moc"
