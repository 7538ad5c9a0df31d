/*
 * Checks the texts made of counts, byte sizes, rates and seconds against fixed Russian and English
 * strings. The language lives in the global zUtils, so a test whose result depends on it calls
 * useLanguage first, which replaces that object. The count and size tables turn each entry into
 * one Russian and one English row. The choice of a plural form is also tested alone, on plain
 * strings, with no language loaded for it.
 */
#include "SuitePaths.h"
#include "ZAmounts.h"
#include "ZUtils.h"

#include <QTemporaryDir>
#include <QTest>

// Counts, sizes, rates and times in both languages: the built-in Russian and English.lng.
class tst_ZAmounts : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // An empty lang passes the temporary folder itself, ending in a slash, which gives no texts,
    // so the built-in Russian stays. A file name is looked up in the source tree instead.
    void useLanguage(const QString &lang)
    {
        // A new object for each call, so that no text of the language before can linger.
        delete zUtils;
        zUtils = new ZUtils(m_dir.path() + QStringLiteral("/orvane"));
        zUtils->LoadLang(lang.isEmpty() ? m_dir.path() + QLatin1Char('/')
                                        : SuitePaths::source(QStringLiteral("/filemanager/lang/")) + lang);
    }

private slots:
    void cleanupTestCase()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    // Russian goes by the last digits: 21 and 101 take the form of 1, 22 that of 2, while 11 to 14
    // and 111 take the form of 5. English has its singular for 1 alone, hence "21 files".
    void counted_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("files");
        const struct {
            qint64 n;
            const char *ru;
            const char *en;
        } rows[] = {
            {0, "0 файлов", "0 files"},     {1, "1 файл", "1 file"},        {2, "2 файла", "2 files"},
            {4, "4 файла", "4 files"},      {5, "5 файлов", "5 files"},     {11, "11 файлов", "11 files"},
            {12, "12 файлов", "12 files"},  {14, "14 файлов", "14 files"},  {21, "21 файл", "21 files"},
            {22, "22 файла", "22 files"},   {60, "60 файлов", "60 files"},  {101, "101 файл", "101 files"},
            {111, "111 файлов", "111 files"}, {1000001, "1000001 файл", "1000001 files"},
        };
        for (const auto &r : rows) {
            QTest::addRow("ru %lld", r.n) << QString() << r.n << QString::fromUtf8(r.ru);
            QTest::addRow("en %lld", r.n) << QStringLiteral("English.lng") << r.n << QString::fromUtf8(r.en);
        }
    }
    void counted()
    {
        QFETCH(QString, lang);
        QFETCH(qint64, n);
        QFETCH(QString, files);
        useLanguage(lang);
        QCOMPARE(ZAmounts::counted(IDS_AMOUNT_FILES, n), files);
    }

    // The number of forms between the bars sets the rule. With two, 0 takes the second; with
    // three, 3 takes the middle one but 13 the last. The form comes back with its %1 unfilled.
    void formsOfAnyCount_data()
    {
        QTest::addColumn<QString>("forms");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("form");
        QTest::newRow("one form") << "%1 x" << qint64(7) << "%1 x";
        QTest::newRow("two, one") << "a|b" << qint64(1) << "a";
        QTest::newRow("two, many") << "a|b" << qint64(0) << "b";
        QTest::newRow("three, few") << "a|b|c" << qint64(3) << "b";
        QTest::newRow("three, teen") << "a|b|c" << qint64(13) << "c";
        QTest::newRow("empty") << "" << qint64(3) << "";
    }
    void formsOfAnyCount()
    {
        QFETCH(QString, forms);
        QFETCH(qint64, n);
        QFETCH(QString, form);
        QCOMPARE(ZAmounts::form(forms, n), form);
    }

    // Units step by 1024 and show one decimal from KB up: 5 MB and 300 KB is 5.29, shown as 5.3.
    // TB is the largest unit, so 5000 TB stays as it is, and a negative size reads as 0.
    void sizes_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        const struct {
            qint64 bytes;
            const char *ru;
            const char *en;
        } rows[] = {
            {0, "0 Б", "0 B"},
            {1023, "1023 Б", "1023 B"},
            {1024, "1,0 КБ", "1.0 KB"},
            {1536, "1,5 КБ", "1.5 KB"},
            {5 * 1024 * 1024 + 300 * 1024, "5,3 МБ", "5.3 MB"},
            {qint64(3) << 30, "3,0 ГБ", "3.0 GB"},
            {qint64(3328599654), "3,1 ГБ", "3.1 GB"},
            {qint64(5) << 40, "5,0 ТБ", "5.0 TB"},
            {qint64(5000) << 40, "5000,0 ТБ", "5000.0 TB"},
            {-5, "0 Б", "0 B"},
        };
        for (const auto &r : rows) {
            QTest::addRow("ru %lld", r.bytes) << QString() << r.bytes << QString::fromUtf8(r.ru);
            QTest::addRow("en %lld", r.bytes) << QStringLiteral("English.lng") << r.bytes << QString::fromUtf8(r.en);
        }
    }
    void sizes()
    {
        QFETCH(QString, lang);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        useLanguage(lang);
        QCOMPARE(ZAmounts::size(bytes), text);
    }

    // 725 seconds are 12 minutes and 5 seconds. From an hour on the minutes get two digits too:
    // 3729 is 3600 + 2 * 60 + 9, so "1:02:09".
    void ratesAndTimes()
    {
        useLanguage(QString());
        QCOMPARE(ZAmounts::rate(12 * 1024 * 1024 + 300 * 1024), QString::fromUtf8("12,3 МБ/с"));
        useLanguage(QStringLiteral("English.lng"));
        QCOMPARE(ZAmounts::rate(12 * 1024 * 1024 + 300 * 1024), QStringLiteral("12.3 MB/s"));
        QCOMPARE(ZAmounts::duration(0), QStringLiteral("0:00"));
        QCOMPARE(ZAmounts::duration(42), QStringLiteral("0:42"));
        QCOMPARE(ZAmounts::duration(725), QStringLiteral("12:05"));
        QCOMPARE(ZAmounts::duration(3729), QStringLiteral("1:02:09"));
        QCOMPARE(ZAmounts::duration(-3), QStringLiteral("0:00"));
    }
};

QTEST_GUILESS_MAIN(tst_ZAmounts)
#include "tst_ZAmounts.moc"
