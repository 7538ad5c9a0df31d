/*
 * Compares a language file with the built-in message table, first by number of entries, then key
 * by key on the loaded texts.
 */
#pragma once

#include "ZConfig.h"
#include "ZMessageTable.h"

#include <QRegularExpression>
#include <QTest>

// A program's shipped language file translates every key of its table, and each
// translation keeps the built-in text's placeholders and line count.
inline void checkLanguageFileTranslatesAll(const ZMessageTable &builtIn, const QString &programDir, const QString &lang)
{
    const QString path = programDir + QLatin1Char('/') + lang;
    const QMap<QString, QString> entries = ZConfig(path).getGroupEntriesKeyList(QStringLiteral("Strings"));
    QCOMPARE(entries.size(), builtIn.count());
    ZMessageTable translated = builtIn;
    translated.loadLang(programDir, lang);
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    auto marks = [&placeholder](const QString &text) {
        QStringList found;
        for (const auto &m : placeholder.globalMatch(text))
            found << m.captured();
        // Sorted because a translation may reorder its placeholders: "%2 of %1" and "%1: %2" both
        // give %1, %2, while a dropped or repeated one still differs.
        found.sort();
        return found;
    };
    for (int i = 0; i < builtIn.count(); ++i) {
        const QString key = QString::fromLatin1(builtIn.key(i));
        QVERIFY2(entries.contains(key), qPrintable(key));
        const QString text = translated.text(i), original = builtIn.text(i);
        // A text equal to the built-in one counts as untranslated, even where both languages would
        // spell it the same.
        QVERIFY2(!text.isEmpty() && text != original, qPrintable(key));
        QCOMPARE(marks(text), marks(original));
        QCOMPARE(text.count(QLatin1Char('\n')), original.count(QLatin1Char('\n')));
    }
}
