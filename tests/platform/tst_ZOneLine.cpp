/*
 * Checks how a text is made fit for one line. text() swaps each character that would not show for
 * a mark, one UTF-16 unit for one, and restored() uses the original to put the characters back
 * after an edit. marked() does the same as text() but leaves line breaks alone, cut() shortens in
 * the middle, and shown() has to equal cutting first and marking after.
 */
#include "ZOneLine.h"

#include <QTest>

class tst_ZOneLine : public QObject
{
    Q_OBJECT
private slots:
    // Every character that would draw nothing, break the line or turn the
    // text round shows as a mark; the text keeps its length.
    void marksWhatWouldNotShow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString mark(ZOneLine::InvisibleMark);
        const QString lineBreak(ZOneLine::LineBreakMark);
        QTest::newRow("plain") << QStringLiteral("Отпуск 2024.jpg") << QStringLiteral("Отпуск 2024.jpg");
        // Drawn as it is, the override would turn the rest round and the name would read
        // photoexe.jpg.
        QTest::newRow("right-to-left override") << QStringLiteral("photo\u202Egpj.exe")
                                                << QStringLiteral("photo") + mark + QStringLiteral("gpj.exe");
        for (char16_t c : {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u2066', u'\u2067', u'\u2068', u'\u2069',
                           u'\u200B', u'\u200F', u'\uFEFF', u'\u061C'})
            QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0'))))
                << QStringLiteral("a") + QChar(c) + QStringLiteral("b") << QStringLiteral("a") + mark + QStringLiteral("b");
        QTest::newRow("escape") << QStringLiteral("a\x1b[31mb") << QStringLiteral("a") + mark + QStringLiteral("[31mb");
        QTest::newRow("tab stays") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
        // Each break character gets a mark of its own, \r and U+2028 included, so three breaks
        // give three marks.
        QTest::newRow("line breaks") << QStringLiteral("a\nb\r\u2028") << QStringLiteral("a") + lineBreak + "b" + lineBreak + lineBreak;
        // U+E0041 takes two UTF-16 units and so gets two marks; a single one would shorten the
        // text and shift what follows.
        QTest::newRow("tag outside the basic plane") << QStringLiteral("a\U000E0041b") << QStringLiteral("a") + mark + mark + "b";
        QTest::newRow("emoji stays") << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0001F600b");
        // A lone low surrogate is kept, though it is half of no pair.
        QTest::newRow("escaped byte stays") << QStringLiteral("a") + QChar(0xDCFF) << QStringLiteral("a") + QChar(0xDCFF);
    }
    void marksWhatWouldNotShow()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ZOneLine::text(text), shown);
        QCOMPARE(ZOneLine::text(text).size(), text.size());
        QString multiLine = shown;
        // Puts a null character for each mark, as the loop below does for the real breaks in
        // marked(). Both strings keep their length and can be compared position by position.
        multiLine.replace(ZOneLine::LineBreakMark, QChar()); // compare the rest only
        QString marked = ZOneLine::marked(text);
        for (QChar &c : marked)
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator)
                c = QChar();
        QCOMPARE(marked, multiLine);
    }

    // An edited text gets back what its marks stood for, in order.
    void restoredGivesTheMarkedCharactersBack_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("edit"); // applied to the shown text: "append:x" or "prepend:x"
        QTest::addColumn<QString>("result");
        QTest::newRow("unchanged") << QStringLiteral("a\nb\u202Ec") << QString() << QStringLiteral("a\nb\u202Ec");
        QTest::newRow("appended") << QStringLiteral("a\nb\u202Ec") << QStringLiteral("append:.txt")
                                  << QStringLiteral("a\nb\u202Ec.txt");
        // The original has one break, so only the first mark turns back into \n; the appended one
        // has nothing to stand for.
        QTest::newRow("typed mark stays") << QStringLiteral("a\nb") << QStringLiteral("append:\u21B5")
                                          << QStringLiteral("a\nb\u21B5");
        QTest::newRow("outside the basic plane") << QStringLiteral("a\U000E0041b") << QStringLiteral("prepend:x")
                                                 << QStringLiteral("xa\U000E0041b");
        QTest::newRow("no marks") << QStringLiteral("name") << QStringLiteral("append:2") << QStringLiteral("name2");
    }
    void restoredGivesTheMarkedCharactersBack()
    {
        QFETCH(QString, original);
        QFETCH(QString, edit);
        QFETCH(QString, result);
        QString edited = ZOneLine::text(original);
        // The numbers skip the prefixes: 7 characters for append: and 8 for prepend:. An empty
        // edit matches neither and leaves the text as shown.
        if (edit.startsWith(QLatin1String("append:")))
            edited += edit.mid(7);
        else if (edit.startsWith(QLatin1String("prepend:")))
            edited.prepend(edit.mid(8));
        QCOMPARE(ZOneLine::restored(edited, original), result);
    }

    // What no screen can show is cut before layout, in the middle, never
    // through a character: the start and the extension stay.
    void longTextsAreCutInTheMiddle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("limit");
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("short") << QStringLiteral("name.txt") << qsizetype(16);
        QTest::newRow("at the limit") << QString(16, QLatin1Char('a')) << qsizetype(16);
        QTest::newRow("20 MB") << QStringLiteral("start") + QString(20 << 20, QLatin1Char('x')) + QStringLiteral("end.txt")
                               << ZOneLine::MaxLine;
        // Each emoji is a surrogate pair, so this text has 80 units, and a cut at an odd offset
        // would split a pair.
        QTest::newRow("surrogates at the cut") << QString(emoji).repeated(40) << qsizetype(17);
    }
    void longTextsAreCutInTheMiddle()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, limit);
        const QString cut = ZOneLine::cut(text, limit);
        if (text.size() <= limit) {
            QCOMPARE(cut, text);
            return;
        }
        QVERIFY(cut.size() <= limit);
        // The result may fall up to 4 units short of the limit, as a cut that keeps pairs whole
        // cannot always fill it.
        QVERIFY(cut.size() >= limit - 4);
        // None of the texts holds an ellipsis itself, so the first one found is the cut.
        const qsizetype mark = cut.indexOf(QChar(0x2026));
        QVERIFY(mark > 0);
        QVERIFY(text.startsWith(cut.left(mark)));
        QVERIFY(text.endsWith(cut.mid(mark + 1)));
        QVERIFY(!cut.at(mark - 1).isHighSurrogate());
        QVERIFY(!cut.at(mark + 1).isLowSurrogate());
        QCOMPARE(ZOneLine::shown(text), ZOneLine::text(ZOneLine::cut(text)));
    }
};

QTEST_MAIN(tst_ZOneLine)
#include "tst_ZOneLine.moc"
