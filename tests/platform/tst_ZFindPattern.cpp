// What find by typing finds: letters in any case, keypad digits for the
// letters printed on their keys.
#include "ZFindPattern.h"

#include <QTest>

// foundIn() is tried on whole names and keyOf() on single characters, with the keypad layout
// written out in full as the reference.
class tst_ZFindPattern : public QObject
{
    Q_OBJECT
private slots:
    void foundIn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("nothing typed") << "" << "a.txt" << true;
        QTest::newRow("nothing typed, no name") << "" << "" << true;
        QTest::newRow("letters anywhere") << "ida" << "Holiday.jpg" << true;
        QTest::newRow("capitals") << "JPG" << "holiday.jpg" << true;
        // All three letters are in the name, but not side by side in this order; "ida" above is.
        QTest::newRow("in order only") << "adi" << "Holiday.jpg" << false;
        QTest::newRow("longer than the name") << "photos" << "photo" << false;
        QTest::newRow("Cyrillic capitals") << QString::fromUtf8("ЛЕТО") << QString::fromUtf8("лето.mp3") << true;
        QTest::newRow("a plain letter finds an accented one") << "cafe" << QString::fromUtf8("Café.txt") << true;
        // The reverse of the row above: an accent that was typed has to be matched, while one that
        // was not typed is overlooked.
        QTest::newRow("an accented letter only itself") << QString::fromUtf8("é") << "cafe" << false;
        QTest::newRow("other characters stand for themselves") << "*#" << "a*#b" << true;
        // S is on 7, U on 8, M on 6 twice and E on 3.
        QTest::newRow("2 to 9 spell Latin names") << "78663" << "SUMMER 2.jpg" << true;
        // The first four digits fit "summ", but e is on 3, not on 2.
        QTest::newRow("a digit is no other key's letter") << "78662" << "summer.jpg" << false;
        // л is on 4, е on 3, т on 6 and о on 5.
        QTest::newRow("2 to 9 spell Cyrillic names") << "4365" << QString::fromUtf8("Лето.mp3") << true;
        QTest::newRow("ё is on 3") << "3" << QString::fromUtf8("ё") << true;
        QTest::newRow("a digit finds itself") << "2024" << "photo 2024.png" << true;
        // Matches "o t" in the middle of the name: 6 is o, 0 the space and 8 t.
        QTest::newRow("0 is a space") << "608" << "no tv" << true;
        // 1 stands for the dot, then 5, 7 and 4 for j, p and g.
        QTest::newRow("1 is a punctuation mark") << "1574" << "a.jpg" << true;
        QTest::newRow("1 is no letter") << "1" << "abc" << false;
        QTest::newRow("7 is s, 9 is z") << "79" << "Sz" << true;
        QTest::newRow("a letter of no key") << "2" << QString::fromUtf8("α") << false;
        // Once the text holds letters, the digit still finds itself.
        QTest::newRow("digits and letters mixed") << "file 1" << "file 10" << true;
    }
    void foundIn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QCOMPARE(ZFindPattern(typed).foundIn(name), found);
    }

    // Every letter of both alphabets is on the key printed with it.
    void keysOfTheAlphabets()
    {
        const QStringList latin{"abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};
        // Eight groups for keys 2 to 9, like the Latin list, so key - 2 picks the group in both.
        const QStringList cyrillic = QString::fromUtf8("абвг деёжз ийкл мноп рсту фхцч шщъы ьэюя").split(' ');
        for (int key = 2; key <= 9; ++key) {
            for (const QString &letters : {latin.at(key - 2), cyrillic.at(key - 2)}) {
                for (const QChar c : letters) {
                    QCOMPARE(ZFindPattern::keyOf(c), key);
                    QCOMPARE(ZFindPattern::keyOf(c.toUpper()), key);
                }
            }
        }
        // Characters outside the alphabets: a space is on 0, punctuation on 1, and a digit on its
        // own key.
        QCOMPARE(ZFindPattern::keyOf(' '), 0);
        QCOMPARE(ZFindPattern::keyOf('_'), 1);
        QCOMPARE(ZFindPattern::keyOf('7'), 7);
    }
};

QTEST_APPLESS_MAIN(tst_ZFindPattern)
#include "tst_ZFindPattern.moc"
