#include "SuitePaths.h"
#include "TestFile.h"
#include "ZConfig.h"
#include "ZMessages.h"
#include "ZFindLine.h"
#include "ZPlatformTexts.h"
#include "ZSoftKeyTexts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class tst_ZMessages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ZMessages loaded(const QByteArray &langFile)
    {
        const QString path = m_dir.filePath(QStringLiteral("lang.lng"));
        if (!TestFile::write(path, langFile))
            qFatal("cannot write %s", qPrintable(path));
        ZMessages messages;
        messages.load(path);
        return messages;
    }

private slots:
    void builtInTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << int(IDS_CONTROL) << "IDS_CONTROL" << QString::fromUtf8("Управление");
        QTest::newRow("exit") << int(IDS_EXIT) << "IDS_EXIT" << QString::fromUtf8("Выход");
        QTest::newRow("copy to") << int(IDS_COPY_TO) << "IDS_COPY_TO" << QString::fromUtf8("из: %1\nв: %2");
        QTest::newRow("rights") << int(IDS_RIGHTS) << "IDS_RIGHTS" << QString::fromUtf8("\nПрава: ");
        QTest::newRow("mixed-case key") << int(IDS_FileSystemFree) << "IDS_FileSystemFree" << QString::fromUtf8("Свободно: ");
        QTest::newRow("empty") << int(IDS_HELP_KEY_03_H) << "IDS_HELP_KEY_03_H" << QString();
        QTest::newRow("percent") << int(IDS_PROGRESS_PERCENT) << "IDS_PROGRESS_PERCENT" << QString::fromUtf8("Завершено: %1%");
        QTest::newRow("last") << int(IDS_HELP_KEY_CLEAR_H) << "IDS_HELP_KEY_CLEAR_H"
                              << QString::fromUtf8("История посещенных адресов");
    }
    void builtInTexts()
    {
        QFETCH(int, id);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(QString::fromLatin1(ZMessages::key(MessageId(id))), key);
        QCOMPARE(ZMessages().text(MessageId(id)), text);
        // A missing or empty language file keeps the built-in text; so does the program
        // folder itself (an empty Lang setting).
        ZMessages fromMissing;
        fromMissing.load(m_dir.filePath(QStringLiteral("missing.lng")));
        QCOMPARE(fromMissing.text(MessageId(id)), text);
        QCOMPARE(loaded(QByteArray()).text(MessageId(id)), text);
        ZMessages fromFolder;
        fromFolder.load(m_dir.path() + QLatin1Char('/'));
        QCOMPARE(fromFolder.text(MessageId(id)), text);
    }

    void table()
    {
        // The handset's 114, our two for copies onto or into themselves, four
        // for text a line-based file cannot hold and a bookmark list not
        // saved, and the notice of entries not copied, the help rows of Up and
        // Down held, the help rows' label, the about dialog's six texts, and a
        // move's delete box, the notice after Stop and that of access lists not
        // kept, and find by typing's help row, five of a panel's order and its
        // status line, twelve for the amounts of the questions and the
        // progress box, twenty-two for the help's further keys and the
        // handset's key names, three for the choice of language, and the
        // notice of a file nothing opened. The platform's texts (the soft keys
        // of its boxes, the find line's, the system's causes, the sort orders'
        // names) follow them in the table.
        QCOMPARE(int(IDS_COUNT), 177);
        QSet<QString> keys;
        QStringList lineBreaks;
        for (int i = 0; i < IDS_COUNT; ++i) {
            const QString key = QString::fromLatin1(ZMessages::key(MessageId(i)));
            QVERIFY(key.startsWith(QLatin1String("IDS_")));
            keys.insert(key);
            if (ZMessages::takesLineBreaks(MessageId(i)))
                lineBreaks << key;
        }
        QCOMPARE(keys.size(), int(IDS_COUNT)); // no key twice
        QCOMPARE(lineBreaks, QStringList({"IDS_COPY_TO", "IDS_PROPERTIES_CONTENT", "IDS_RIGHTS",
                                          "IDS_BOOKMARKS_EXISTS", "IDS_TEXTVIEWER"}));
    }

    // The platform's boxes get their soft-key texts from the table: Russian
    // with the built-in texts, the language file's where it gives them, and
    // English.lng carries all seven.
    void softKeyTextsReachThePlatform()
    {
        loaded(QByteArray()).tellPlatform();
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Yes), QString::fromUtf8("Да"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Stop), QString::fromUtf8("Стоп"));
        loaded("[Strings]\nIDS_SOFTKEY_NO = Nein\n").tellPlatform();
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::No), QStringLiteral("Nein"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Yes), QString::fromUtf8("Да"));
        ZMessages english;
        english.load(SuitePaths::source(QStringLiteral("/filemanager/lang/English.lng")));
        english.tellPlatform();
        const QStringList expected{"Yes", "No", "OK", "Cancel", "Select", "Hide", "Stop"};
        for (int i = 0; i < ZSoftKeyTexts::Count; ++i)
            QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Text(i)), expected.at(i));
        // The find line's texts go the same way.
        QCOMPARE(ZFindLine::text(ZFindLine::Prompt), QStringLiteral("Find:"));
        QCOMPARE(ZFindLine::text(ZFindLine::NoMatch), QStringLiteral("Nothing found"));
        loaded(QByteArray()).tellPlatform();
        QCOMPARE(ZFindLine::text(ZFindLine::Prompt), QString::fromUtf8("Найти:"));
    }

    void languageFile()
    {
        const ZMessages m = loaded("[Other]\nIDS_COPY = Elsewhere\n"
                                   "[Strings]\nIDS_EXIT = Quit\nIDS_COPY_Q = Copy/nnow?\n"
                                   "IDS_BOOKMARKS_EXISTS = Exists./nRename?\nIDS_HIDEAPP =\n"
                                   "IDS_UNKNOWN = x\nIDS_FILE = Датотека\n");
        QCOMPARE(m.text(IDS_EXIT), QStringLiteral("Quit"));
        QCOMPARE(m.text(IDS_COPY_Q), QStringLiteral("Copy/nnow?"));
        QCOMPARE(m.text(IDS_BOOKMARKS_EXISTS), QStringLiteral("Exists.\nRename?"));
        QCOMPARE(m.text(IDS_COPY), QString::fromUtf8("Копировать"));
        QCOMPARE(m.text(IDS_HIDEAPP), QString());
        QCOMPARE(m.text(IDS_FILE), QString::fromUtf8("Датотека"));
        QCOMPARE(m.text(IDS_ABOUT), QString::fromUtf8("О виджете"));
    }

    // Placeholders are filled on decoded text: a path with non-Latin letters
    // shows as it is.
    void placeholdersAfterDecoding()
    {
        const QString path = QString::fromUtf8("/mmc/mmca1/Музыка/песня.mp3");
        const QString shown = ZMessages().text(IDS_TEXTVIEWER).arg(path);
        QVERIFY(shown.endsWith(QLatin1Char('\n') + path));
        QVERIFY(shown.startsWith(QString::fromUtf8("Программа открытия")));
    }

    // The shipped English file translates every key, in its own program folder.
    void englishFile()
    {
        const QString path = SuitePaths::programs(QStringLiteral("/orvane/English.lng"));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QMap<QString, QString> entries = ZConfig(path).getGroupEntriesKeyList(QStringLiteral("Strings"));
        QCOMPARE(entries.size(), int(IDS_COUNT) + ZPlatformTexts::Count);
        ZMessages english;
        english.load(path);
        const ZMessages russian;
        const QRegularExpression placeholder(QStringLiteral("%[1-6]"));
        for (int i = 0; i < IDS_COUNT; ++i) {
            const auto id = MessageId(i);
            const QString key = QString::fromLatin1(ZMessages::key(id));
            QVERIFY2(entries.contains(key), qPrintable(key));
            const QString en = english.text(id), ru = russian.text(id);
            QVERIFY2(en.isEmpty() == ru.isEmpty(), qPrintable(key));
            QCOMPARE(en.count(QLatin1Char('\n')), ru.count(QLatin1Char('\n')));
            QStringList enMarks, ruMarks;
            for (const auto &m : placeholder.globalMatch(en))
                enMarks << m.captured();
            for (const auto &m : placeholder.globalMatch(ru))
                ruMarks << m.captured();
            // A counted message has a form per plural, each with its %1.
            enMarks.removeDuplicates();
            ruMarks.removeDuplicates();
            enMarks.sort();
            ruMarks.sort();
            QCOMPARE(enMarks, ruMarks);
            QCOMPARE(en.endsWith(QLatin1Char(' ')), ru.endsWith(QLatin1Char(' ')));
        }
    }
};

QTEST_GUILESS_MAIN(tst_ZMessages)
#include "tst_ZMessages.moc"
