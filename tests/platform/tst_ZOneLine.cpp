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
        QTest::newRow("right-to-left override") << QStringLiteral("photo\u202Egpj.exe")
                                                << QStringLiteral("photo") + mark + QStringLiteral("gpj.exe");
        for (char16_t c : {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u2066', u'\u2067', u'\u2068', u'\u2069',
                           u'\u200B', u'\u200F', u'\uFEFF', u'\u061C'})
            QTest::newRow(qPrintable(QStringLiteral("U+%1").arg(int(c), 4, 16, QLatin1Char('0'))))
                << QStringLiteral("a") + QChar(c) + QStringLiteral("b") << QStringLiteral("a") + mark + QStringLiteral("b");
        QTest::newRow("escape") << QStringLiteral("a\x1b[31mb") << QStringLiteral("a") + mark + QStringLiteral("[31mb");
        QTest::newRow("tab stays") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
        QTest::newRow("line breaks") << QStringLiteral("a\nb\r\u2028") << QStringLiteral("a") + lineBreak + "b" + lineBreak + lineBreak;
        QTest::newRow("tag outside the basic plane") << QStringLiteral("a\U000E0041b") << QStringLiteral("a") + mark + mark + "b";
        QTest::newRow("emoji stays") << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0001F600b");
        QTest::newRow("escaped byte stays") << QStringLiteral("a") + QChar(0xDCFF) << QStringLiteral("a") + QChar(0xDCFF);
    }
    void marksWhatWouldNotShow()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ZOneLine::text(text), shown);
        QCOMPARE(ZOneLine::text(text).size(), text.size());
        QString multiLine = shown;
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
        if (edit.startsWith(QLatin1String("append:")))
            edited += edit.mid(7);
        else if (edit.startsWith(QLatin1String("prepend:")))
            edited.prepend(edit.mid(8));
        QCOMPARE(ZOneLine::restored(edited, original), result);
    }
};

QTEST_MAIN(tst_ZOneLine)
#include "tst_ZOneLine.moc"
