/*
 * Checks which keys move between the fields of a form: Up to the previous one, Down to the next,
 * and the other keys tried not at all.
 */
#include "ZFieldKeys.h"

#include <QTest>

class tst_ZFieldKeys : public QObject
{
    Q_OBJECT
private slots:
    void step_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("step"); // -1 previous field, 1 next, 0 none
        QTest::newRow("Up") << int(Qt::Key_Up) << -1;
        QTest::newRow("Down") << int(Qt::Key_Down) << 1;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0;
    }
    void step()
    {
        QFETCH(int, key);
        QFETCH(int, step);
        // Empty means that the key does not move; otherwise true is next and false previous. Up
        // therefore has to give a value that is false, which is why presence and value are
        // compared separately.
        const std::optional<bool> next = ZFieldKeys::step(key);
        QCOMPARE(next.has_value(), step != 0);
        if (next)
            QCOMPARE(*next, step > 0);
    }
};

QTEST_APPLESS_MAIN(tst_ZFieldKeys)
#include "tst_ZFieldKeys.moc"
