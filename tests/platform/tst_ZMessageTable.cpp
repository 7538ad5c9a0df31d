// A program's own message table: built-in texts, the language file that Lang
// names in the program folder, line-break entries and the platform's texts
// after the program's own.
#include "TestFile.h"
#include "ZFindLine.h"
#include "ZMessageTable.h"
#include "ZPlatformTexts.h"
#include "ZSoftKeyTexts.h"
#include "ZSortTexts.h"
#include "ZSystemTexts.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {
// Count stands last, so it is both the number of the program's own entries and the index of the
// first platform text behind them.
enum { Greeting, Lines, Count };
// Entries are found by position, so their order must follow the enum. The flag is what
// takesLineBreaks() reports: it is set for the entry whose "/n" turns into a line break.
constexpr ZMessageTable::Entry Entries[] = {
    {"IDS_GREETING", "Привет, %1", false},
    {"IDS_LINES", "раз/nдва", true},
};
// Catches an entry or enum name added on one side only; a changed order would pass.
static_assert(sizeof(Entries) / sizeof(Entries[0]) == Count);
}

// Loads language files from a temporary folder over built-in texts and checks what the table then
// answers. loadLang() changes the table alone, while tellPlatform() passes the platform's share on
// to static classes that keep it for the rest of the process. Only one test calls it, and looks at
// the untold state first.
class tst_ZMessageTable : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void builtInUntilALanguageFileSaysOtherwise_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("lines");
        const QString ru = QString::fromUtf8("Привет, %1");
        // Built-in texts take "/n" as a line break too: none holds it but this one.
        const QString ruLines = QString::fromUtf8("раз\nдва");
        // An empty file column means that no file is written, so Missing.lng names one that is not
        // there. Other.lng holds the right key outside the [Strings] group, which must not count.
        QTest::newRow("empty Lang") << QString() << QByteArray() << ru << ruLines;
        QTest::newRow("missing file") << "Missing.lng" << QByteArray() << ru << ruLines;
        QTest::newRow("other group") << "Other.lng" << QByteArray("[Misc]\nIDS_GREETING = Hi\n") << ru << ruLines;
        // IDS_X is a key the table does not know; it must neither disturb the others nor add to
        // the count.
        QTest::newRow("English") << "English.lng"
                                 << QByteArray("[Strings]\nIDS_GREETING = Hello, %1\nIDS_LINES = one/ntwo\nIDS_X = y\n")
                                 << "Hello, %1" << "one\ntwo";
        // The fallback works entry by entry: the greeting missing here stays Russian while the
        // other text changes.
        QTest::newRow("one key") << "Part.lng" << QByteArray("[Strings]\nIDS_LINES = only/nthis\n") << ru << "only\nthis";
    }
    void builtInUntilALanguageFileSaysOtherwise()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, file);
        QFETCH(QString, greeting);
        QFETCH(QString, lines);
        if (!file.isEmpty())
            QVERIFY(TestFile::write(m_dir.filePath(lang), file));
        ZMessageTable table(Entries, Count);
        // The folder ends with a slash here and without one in the other test, and the file must
        // be found both ways.
        table.loadLang(m_dir.path() + QLatin1Char('/'), lang);
        QCOMPARE(table.text(Greeting), greeting);
        QCOMPARE(table.text(Lines), lines);
        // The %1 must come through loading intact, as the program fills it in only afterwards.
        QCOMPARE(table.text(Greeting).arg(QString::fromUtf8("Мир")), greeting.arg(QString::fromUtf8("Мир")));
        QCOMPARE(table.count(), Count + ZPlatformTexts::Count);
        // count() is one past the last valid index; asking for it must give an empty string rather
        // than read beyond the table.
        QCOMPARE(table.text(table.count()), QString());
        QCOMPARE(QByteArray(table.key(Lines)), QByteArray("IDS_LINES"));
        QVERIFY(table.takesLineBreaks(Lines) && !table.takesLineBreaks(Greeting));
    }

    // The platform's texts come from the program's language file, under the
    // platform's keys, with the platform's Russian where it gives none.
    void platformTextsReachThePlatform()
    {
        // The file names only some keys from each of several groups, so both a replaced text and a
        // Russian default can be checked below.
        QVERIFY(TestFile::write(m_dir.filePath("Soft.lng"),
                                "[Strings]\nIDS_SOFTKEY_NO = Nope\nIDS_SOFTKEY_STOP = Halt\nIDS_FIND_NONE = None\n"
                                "IDS_SYS_ENOENT = Gone\nIDS_SYS_SIGTERM = Asked to end\nIDS_SORT_SIZE = Small first\n"));
        ZMessageTable table(Entries, Count);
        table.loadLang(m_dir.path(), QStringLiteral("Soft.lng"));
        // Index Count, which is 2 here, is the first after the program's own entries.
        QCOMPARE(QByteArray(table.key(Count)), QByteArray("IDS_SOFTKEY_YES"));
        // Until a program tells them, error numbers and signals read as the C library says.
        QCOMPARE(ZSystemTexts::error(ENOENT), QString::fromLocal8Bit(std::strerror(ENOENT)));
        QCOMPARE(ZSystemTexts::signal(SIGKILL), QString::fromLocal8Bit(strsignal(SIGKILL)));
        // The checks on the C library's texts have to stand above this call, since afterwards
        // ENOENT and SIGKILL read as the table says.
        table.tellPlatform();
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Yes), QString::fromUtf8("Да"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::No), QStringLiteral("Nope"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Stop), QStringLiteral("Halt"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Select), QString::fromUtf8("Выбрать"));
        QCOMPARE(ZFindLine::text(ZFindLine::Prompt), QString::fromUtf8("Найти:"));
        QCOMPARE(ZFindLine::text(ZFindLine::NoMatch), QStringLiteral("None"));
        QCOMPARE(ZSystemTexts::error(ENOENT), QStringLiteral("Gone"));
        QCOMPARE(ZSystemTexts::error(EACCES), QString::fromUtf8("Отказано в доступе"));
        // Too many open files in the whole system and in one process are two error numbers but
        // must share one text.
        QCOMPARE(ZSystemTexts::error(ENFILE), ZSystemTexts::error(EMFILE));
        QCOMPARE(ZSystemTexts::signal(SIGTERM), QStringLiteral("Asked to end"));
        QCOMPARE(ZSystemTexts::signal(SIGKILL), QString::fromUtf8("Принудительно завершён"));
        // A cause the programs do not meet keeps the C library's text.
        QCOMPARE(ZSystemTexts::error(ENOSPC), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(ZSystemTexts::signal(SIGUSR1), QString::fromLocal8Bit(strsignal(SIGUSR1)));
        // The caller's text becomes the first choice, for leaving the order as it is; the sort
        // orders follow.
        const QStringList orders = ZSortTexts::choiceNames(QStringLiteral("As listed"));
        QCOMPARE(orders.size(), ZSortOrder::Choices);
        QCOMPARE(orders.at(0), QStringLiteral("As listed"));
        // choiceIndex() turns a field and its direction into a place in the list. The flag
        // reverses the order: false gives names from А to Я, true gives dates from the newest.
        QCOMPARE(orders.at(ZSortOrder(ZSortOrder::Name, false).choiceIndex()), QString::fromUtf8("Имя, А–Я"));
        QCOMPARE(orders.at(ZSortOrder(ZSortOrder::Size, false).choiceIndex()), QStringLiteral("Small first"));
        QCOMPARE(orders.at(ZSortOrder(ZSortOrder::Date, true).choiceIndex()), QString::fromUtf8("Дата, от новых"));
    }
};

QTEST_GUILESS_MAIN(tst_ZMessageTable)
#include "tst_ZMessageTable.moc"
