// A program's own message table: built-in texts, the language file that Lang
// names in the program folder, line-break entries and the platform's texts
// after the program's own.
#include "TestFile.h"
#include "ZFindLine.h"
#include "ZMessageTable.h"
#include "ZPlatformTexts.h"
#include "ZSoftKeyTexts.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
enum { Greeting, Lines, Count };
constexpr ZMessageTable::Entry Entries[] = {
    {"IDS_GREETING", "Привет, %1", false},
    {"IDS_LINES", "раз/nдва", true},
};
static_assert(sizeof(Entries) / sizeof(Entries[0]) == Count);
}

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
        QTest::newRow("empty Lang") << QString() << QByteArray() << ru << ruLines;
        QTest::newRow("missing file") << "Missing.lng" << QByteArray() << ru << ruLines;
        QTest::newRow("other group") << "Other.lng" << QByteArray("[Misc]\nIDS_GREETING = Hi\n") << ru << ruLines;
        QTest::newRow("English") << "English.lng"
                                 << QByteArray("[Strings]\nIDS_GREETING = Hello, %1\nIDS_LINES = one/ntwo\nIDS_X = y\n")
                                 << "Hello, %1" << "one\ntwo";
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
        table.loadLang(m_dir.path() + QLatin1Char('/'), lang);
        QCOMPARE(table.text(Greeting), greeting);
        QCOMPARE(table.text(Lines), lines);
        QCOMPARE(table.text(Greeting).arg(QString::fromUtf8("Мир")), greeting.arg(QString::fromUtf8("Мир")));
        QCOMPARE(table.count(), Count + ZPlatformTexts::Count);
        QCOMPARE(table.text(table.count()), QString());
        QCOMPARE(QByteArray(table.key(Lines)), QByteArray("IDS_LINES"));
        QVERIFY(table.takesLineBreaks(Lines) && !table.takesLineBreaks(Greeting));
    }

    // The platform's texts come from the program's language file, under the
    // platform's keys, with the platform's Russian where it gives none.
    void platformTextsReachThePlatform()
    {
        QVERIFY(TestFile::write(m_dir.filePath("Soft.lng"),
                                "[Strings]\nIDS_SOFTKEY_NO = Nope\nIDS_SOFTKEY_STOP = Halt\nIDS_FIND_NONE = None\n"));
        ZMessageTable table(Entries, Count);
        table.loadLang(m_dir.path(), QStringLiteral("Soft.lng"));
        QCOMPARE(QByteArray(table.key(Count)), QByteArray("IDS_SOFTKEY_YES"));
        table.tellPlatform();
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Yes), QString::fromUtf8("Да"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::No), QStringLiteral("Nope"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Stop), QStringLiteral("Halt"));
        QCOMPARE(ZSoftKeyTexts::text(ZSoftKeyTexts::Select), QString::fromUtf8("Выбрать"));
        QCOMPARE(ZFindLine::text(ZFindLine::Prompt), QString::fromUtf8("Найти:"));
        QCOMPARE(ZFindLine::text(ZFindLine::NoMatch), QStringLiteral("None"));
    }
};

QTEST_GUILESS_MAIN(tst_ZMessageTable)
#include "tst_ZMessageTable.moc"
