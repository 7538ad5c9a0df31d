/*
 * Checks the order in which file entries are listed, and the text form in which that order is kept
 * as a setting. The helpers feed entries to a sorter, which answers with indexes in the order of
 * adding, and turn these back into names to compare with the expected list. The rows cover numbers
 * inside names, letter case, accents, Cyrillic, and the sort keys in both directions.
 */
#include "ZEntrySorter.h"

#include <QTest>

namespace {
struct Entry
{
    QString name;
    qint64 size;
    qint64 mtime;
};

// Returns the names in sorted order. The sorter hands back positions rather than names, so entries
// must be added in list order for entries.at() to find the right one.
QStringList sorted(const QList<Entry> &entries, ZSortOrder order)
{
    ZEntrySorter sorter(order);
    for (const Entry &e : entries)
        sorter.add(e.name, e.size, e.mtime);
    QStringList names;
    for (quint32 i : sorter.sorted())
        names.append(entries.at(int(i)).name);
    return names;
}

// Gives each entry the same size and date, so that nothing but the name can decide.
QStringList byName(const QStringList &names, bool descending = false)
{
    QList<Entry> entries;
    for (const QString &n : names)
        entries.append({n, 0, 0});
    return sorted(entries, ZSortOrder(ZSortOrder::Name, descending));
}
}

class tst_ZEntrySorter : public QObject
{
    Q_OBJECT
private slots:
    // first goes before second by name, whichever is added first, and after it
    // the other way round.
    void naturalOrder_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("numbers of two lengths") << "file 2" << "file 10";
        QTest::newRow("number before the extension") << "file9.txt" << "file10.txt";
        QTest::newRow("long numbers") << "a999" << "a1000";
        // The numbers are 2^64 - 1 and 2^64. Both have 20 digits, and the second no longer fits a
        // 64-bit integer, so converting the digits to one would go wrong here.
        QTest::newRow("past 64 bits") << "n18446744073709551615" << "n18446744073709551616";
        QTest::newRow("leading zeros count as their value") << "img 09" << "img 10";
        // Both numbers are 7, so the value cannot decide; the name with more zeros goes first.
        QTest::newRow("leading zeros, equal value") << "img 007" << "img 7";
        // The digit runs "00" and "0" are both worth zero, so what follows decides: the end of the
        // name goes before "a".
        QTest::newRow("zero and zeros") << "v00" << "v0a";
        // The first numbers are equal and the second ones decide, 2 before 10; the last ones are
        // not reached.
        QTest::newRow("two runs") << "1.2.10" << "1.10.2";
        QTest::newRow("shorter name first") << "file" << "file 2";
        QTest::newRow("digits before letters") << "2nd" << "a";
        QTest::newRow("mixed case") << "apple" << "Banana";
        // Case is ignored along the whole name, so b before c decides, although "P" has a lower
        // code than "p".
        QTest::newRow("mixed case inside") << "photoB" << "PHOTOc";
        QTest::newRow("equal but for case: capitals first") << "README" << "readme";
        // By its code é would follow every plain Latin letter; here it ranks as e, before f.
        QTest::newRow("accented Latin with its letter") << "école" << "fable";
        QTest::newRow("accented after plain") << "eagle" << "école";
        QTest::newRow("equal but for the accent") << "ecole" << "école";
        QTest::newRow("Cyrillic numbers") << QString::fromUtf8("Файл 2") << QString::fromUtf8("Файл 10");
        QTest::newRow("Cyrillic case") << QString::fromUtf8("абрикос") << QString::fromUtf8("Яблоко");
        // The code of ё lies after that of я, so comparing codes would put this name last.
        QTest::newRow("yo with ye") << QString::fromUtf8("ёлка") << QString::fromUtf8("жук");
        QTest::newRow("ye before yo") << QString::fromUtf8("елка") << QString::fromUtf8("ёлка");
        QTest::newRow("short i a letter of its own") << QString::fromUtf8("иволга") << QString::fromUtf8("йод");
        QTest::newRow("Latin before Cyrillic") << "zebra" << QString::fromUtf8("арбуз");
    }
    void naturalOrder()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QStringList order{first, second};
        // Adding the pair both ways round shows that the names really differ in rank; a stable
        // sort that took them for equal would keep the order given and fail one of the two.
        QCOMPARE(byName({first, second}), order);
        QCOMPARE(byName({second, first}), order);
        QCOMPARE(byName({first, second}, true), QStringList({second, first}));
    }

    // Ten names in an order no plain comparison of codes gives.
    void naturalOrderOfASeries()
    {
        const QStringList expected{"Photo 1.jpg", "photo 2.jpg", "Photo 3.jpg", "photo 9.jpg", "Photo 10.jpg",
                                   "photo 11.jpg", "Photo 20.jpg", "photo 99.jpg", "Photo 100.jpg", "photo 1000.jpg"};
        QStringList shuffled = expected;
        // Reversing and then swapping two names gives an input that is neither the expected order
        // nor its exact reverse.
        std::reverse(shuffled.begin(), shuffled.end());
        std::swap(shuffled[2], shuffled[7]);
        QCOMPARE(byName(shuffled), expected);
    }

    // Each key either way; ties in the key go by name, ascending both ways.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name") << int(ZSortOrder::Name) << false << QStringList{"a 2.txt", "a 10.jpg", "b.JPG", "c", "D.txt"};
        QTest::newRow("name, descending") << int(ZSortOrder::Name) << true
                                          << QStringList{"D.txt", "c", "b.JPG", "a 10.jpg", "a 2.txt"};
        // No extension comes first, then jpg, then txt. JPG counts as jpg, so "a 10.jpg" and
        // "b.JPG" tie and go by name.
        QTest::newRow("extension") << int(ZSortOrder::Extension) << false
                                   << QStringList{"c", "a 10.jpg", "b.JPG", "a 2.txt", "D.txt"};
        // The groups are reversed but not the names within them: "a 2.txt" still precedes "D.txt".
        QTest::newRow("extension, descending") << int(ZSortOrder::Extension) << true
                                               << QStringList{"a 2.txt", "D.txt", "a 10.jpg", "b.JPG", "c"};
        QTest::newRow("size") << int(ZSortOrder::Size) << false
                              << QStringList{"c", "a 10.jpg", "D.txt", "a 2.txt", "b.JPG"};
        // "a 10.jpg" and "D.txt" are both 300 long and stand in the same order here as in the
        // ascending row.
        QTest::newRow("size, descending") << int(ZSortOrder::Size) << true
                                          << QStringList{"b.JPG", "a 2.txt", "a 10.jpg", "D.txt", "c"};
        QTest::newRow("date") << int(ZSortOrder::Date) << false
                              << QStringList{"b.JPG", "a 2.txt", "c", "D.txt", "a 10.jpg"};
        QTest::newRow("date, descending") << int(ZSortOrder::Date) << true
                                          << QStringList{"a 10.jpg", "D.txt", "a 2.txt", "c", "b.JPG"};
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, descending);
        QFETCH(QStringList, expected);
        // Ties are built in: size 300 twice, time 4000 twice, and jpg and txt twice each. The
        // order given matches none of the expected lists.
        const QList<Entry> entries{
            {"D.txt", 300, 5000}, {"a 10.jpg", 300, 9000}, {"c", 0, 4000}, {"b.JPG", 9000, 1000}, {"a 2.txt", 700, 4000},
        };
        QCOMPARE(sorted(entries, ZSortOrder(ZSortOrder::Key(key), descending)), expected);
    }

    void unsortedKeepsTheOrderGiven()
    {
        // Sorting by name, size or date would move b from the front, in either direction.
        const QList<Entry> entries{{"b", 2, 2}, {"a", 1, 1}, {"c", 3, 3}};
        QCOMPARE(sorted(entries, ZSortOrder()), QStringList({"b", "a", "c"}));
    }

    // A hidden name has no extension; a name ending in "." an empty one.
    void extensions()
    {
        // Were ".a" taken for an extension, that name would stand next to "z.a" instead of ahead
        // of "w".
        const QList<Entry> entries{{"x.b", 0, 0}, {".a", 0, 0}, {"y.", 0, 0}, {"z.a", 0, 0}, {"w", 0, 0}};
        QCOMPARE(sorted(entries, ZSortOrder(ZSortOrder::Extension, false)),
                 QStringList({".a", "w", "y.", "z.a", "x.b"}));
    }

    void settingTexts()
    {
        // Each choice must survive two round trips, to its index and to its setting text, and
        // spaces around the text must not matter.
        for (int i = 0; i < ZSortOrder::Choices; ++i) {
            const ZSortOrder order = ZSortOrder::choice(i);
            QCOMPARE(order.choiceIndex(), i);
            QCOMPARE(ZSortOrder::fromSetting(order.setting()), order);
            QCOMPARE(ZSortOrder::fromSetting(QStringLiteral(" ") + order.setting() + QStringLiteral(" ")), order);
        }
        QCOMPARE(ZSortOrder::fromSetting("size-desc"), ZSortOrder(ZSortOrder::Size, true));
        QCOMPARE(ZSortOrder::fromSetting("extension"), ZSortOrder(ZSortOrder::Extension, false));
        QCOMPARE(ZSortOrder(ZSortOrder::Date, true).setting(), QStringLiteral("date-desc"));
        QCOMPARE(ZSortOrder().setting(), QString());
        // The text has to match as a whole and in lower case; anything else gives the default,
        // unsorted order rather than a partly understood one.
        for (const char *bad : {"", "Name", "size-up", "-desc", "sizedesc", "desc", "name-desc-desc"})
            QCOMPARE(ZSortOrder::fromSetting(QLatin1String(bad)), ZSortOrder());
    }
};

QTEST_GUILESS_MAIN(tst_ZEntrySorter)
#include "tst_ZEntrySorter.moc"
