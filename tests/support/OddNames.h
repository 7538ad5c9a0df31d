#pragma once

#include <QByteArray>
#include <QTest>

// The file names every test of exact names runs over: bytes that are not UTF-8
// (Latin-1 from an old card, a cut sequence), a line break, shell characters.
namespace OddNames {
inline void addRows()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("plain") << QByteArray("plain.txt");
    QTest::newRow("bad\\xff\\xfe") << QByteArray("bad\xff\xfe.txt");
    QTest::newRow("\\xc3(") << QByteArray("\xc3(");
    QTest::newRow("Latin-1 caf\\xe9") << QByteArray("caf\xe9");
    QTest::newRow("line break") << QByteArray("two\nlines");
    QTest::newRow("shell characters") << QByteArray("it's \"q\" $(x) `y`;&");
}
}
