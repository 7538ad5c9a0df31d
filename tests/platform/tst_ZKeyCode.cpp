/*
 * Checks two key translations: from Qt's key codes to the handset's, and from desktop keys to the
 * handset keys they stand in for.
 */
#include "ZKeyCode.h"

#include <QTest>

class tst_ZKeyCode : public QObject
{
    Q_OBJECT
private slots:
    void handsetCodes_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("handset");
        // Printable keys keep their character code, 0x31 being "1".
        QTest::newRow("1") << int(Qt::Key_1) << 0x31;
        QTest::newRow("star") << int(Qt::Key_Asterisk) << 0x2a;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0x1004;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 0x1005;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0x1012;
        // Qt's code is 0x01000015; the low part 0x15 stays and the high part becomes 0x1000.
        QTest::newRow("Down") << int(Qt::Key_Down) << 0x1015;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0x1017;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0x1030;
        // Function keys run on without a gap: F11 is ten after F1, 0x1030 + 0xa, and F25 is 24
        // after it, 0x1048.
        QTest::newRow("F11") << int(Qt::Key_F11) << 0x103a;
        QTest::newRow("F25") << int(Qt::Key_F25) << 0x1048;
    }
    void handsetCodes()
    {
        QFETCH(int, qtKey);
        QFETCH(int, handset);
        QCOMPARE(ezxKeyCode(qtKey), handset);
    }

    // Desktop stand-ins for handset keys that a desktop keyboard does not name.
    void standIns_data()
    {
        QTest::addColumn<int>("desktopKey");
        QTest::addColumn<int>("handsetKey");
        QTest::newRow("mute media key") << int(Qt::Key_VolumeMute) << int(Qt::Key_F25);
        QTest::newRow("M") << int(Qt::Key_M) << int(Qt::Key_F25);
        // A key that is already a handset key must come through unchanged.
        QTest::newRow("F25 itself") << int(Qt::Key_F25) << int(Qt::Key_F25);
        QTest::newRow("Return itself") << int(Qt::Key_Return) << int(Qt::Key_Return);
        QTest::newRow("5 itself") << int(Qt::Key_5) << int(Qt::Key_5);
    }
    void standIns()
    {
        QFETCH(int, desktopKey);
        QFETCH(int, handsetKey);
        // The leading :: is needed because the local variable of the same name hides the function.
        QCOMPARE(::handsetKey(desktopKey), handsetKey);
    }
};

QTEST_APPLESS_MAIN(tst_ZKeyCode)
#include "tst_ZKeyCode.moc"
