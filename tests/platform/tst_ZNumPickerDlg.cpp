/*
 * Feeds digit, step, clear and answer keys to a number picker, alone and inside its dialog, and
 * checks the value that comes out. Digits may leave the range while an entry is being typed, yet
 * getValue() has to give a number within the bounds. The _data functions supply the rows for the
 * table tests. Two tests put a pair of pickers on a form, since what the display and the frame
 * show depends on which picker has the focus.
 */
#include "KeyDriver.h"
#include "ZNumModule.h"
#include "ZNumPickerDlg.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

class tst_ZNumPickerDlg : public QObject
{
    Q_OBJECT

    // The picker for min..max, at max, gets these keys.
    static void typeInto(ZNumModule &module, int min, int max, const QList<int> &keys)
    {
        module.setMaxValue(max);
        module.setMinValue(min);
        // Starting from max means that the first digit typed has to replace a number, not extend
        // it.
        module.setValue(max);
        for (int key : keys)
            KeyDriver::click(&module, key);
    }

private slots:
    void keysMakeTheNumber_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("value");
        const int ok = Qt::Key_F10;
        QTest::newRow("typed replaces") << 644 << QList<int>{Qt::Key_7, Qt::Key_5, Qt::Key_5} << ok << 1 << 755;
        QTest::newRow("return is ok") << 644 << QList<int>{Qt::Key_6, Qt::Key_0, Qt::Key_0} << int(Qt::Key_Return) << 1 << 600;
        // A fourth digit would make 7551, past 999, so the entry starts again with the last key:
        // 1.
        QTest::newRow("too long restarts") << 0 << QList<int>{Qt::Key_7, Qt::Key_5, Qt::Key_5, Qt::Key_1} << ok << 1 << 1;
        QTest::newRow("up steps") << 644 << QList<int>{Qt::Key_Up} << ok << 1 << 645;
        QTest::newRow("no step past max") << 999 << QList<int>{Qt::Key_Up} << ok << 1 << 999;
        QTest::newRow("no step below min") << 0 << QList<int>{Qt::Key_Down} << ok << 1 << 0;
        QTest::newRow("clear drops digit") << 644 << QList<int>{Qt::Key_F3} << ok << 1 << 64;
        // Escape makes exec() return 0, but the typed 7 stays in the dialog, so a caller must look
        // at the result before using the value.
        QTest::newRow("cancel") << 644 << QList<int>{Qt::Key_7} << int(Qt::Key_Escape) << 0 << 7;
    }
    void keysMakeTheNumber()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, keys);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(int, value);
        ZNumPickerDlg dlg(10, nullptr, "ZNumPickerDlg", {});
        // The bounds go in before the value, because setValue() holds it to the bounds in force.
        dlg.getNumModule()->setMaxValue(999);
        dlg.getNumModule()->setMinValue(0);
        dlg.getNumModule()->setValue(start);
        // This has to come before exec(), which blocks until the dialog closes. The callback types
        // the keys and then the answer that ends the dialog.
        KeyDriver::whenDialogRuns([&](QWidget *d) {
            for (int key : keys)
                KeyDriver::click(d, key);
            KeyDriver::click(d, answer);
        });
        QCOMPARE(dlg.exec(), result);
        QCOMPARE(dlg.getNumValue(), value);
    }

    void typingPassesBelowMinimum_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("value");
        // The 1 is below 10. Were it raised to 10 at once, the 4 would make 104 instead of 14.
        QTest::newRow("14 in 10..20") << 10 << 20 << QList<int>{Qt::Key_1, Qt::Key_4} << 14;
        QTest::newRow("160 in 50..200") << 50 << 200 << QList<int>{Qt::Key_1, Qt::Key_6, Qt::Key_0} << 160;
        QTest::newRow("one digit held to min") << 10 << 20 << QList<int>{Qt::Key_1} << 10;
        // 14 loses its 4, and the 1 left over is again kept though below 10, so the 8 gives 18.
        QTest::newRow("clear after typing") << 10 << 20 << QList<int>{Qt::Key_1, Qt::Key_4, Qt::Key_F3, Qt::Key_8} << 18;
    }
    void typingPassesBelowMinimum()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QList<int>, keys);
        QFETCH(int, value);
        ZNumModule module;
        typeInto(module, min, max, keys);
        QCOMPARE(module.getValue(), value);
    }

    void valueStaysInRange()
    {
        ZNumModule module;
        module.setMaxValue(999);
        module.setValue(5000);
        QCOMPARE(module.getValue(), 999);
        module.setMinValue(10);
        module.setValue(3);
        QCOMPARE(module.getValue(), 10);
    }

    // The screen shows the digits as typed; leaving the picker shows the value
    // it keeps, the nearest bound for a number outside the range.
    void showsTheDigitsTyped_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("value");
        // The list has one more text than there are keys: the last is what the display shows once
        // the focus has left.
        QTest::newRow("160 for 50..200") << 50 << 200 << QList<int>{Qt::Key_1, Qt::Key_6, Qt::Key_0}
                                         << QStringList{"1", "16", "160", "160"} << 160;
        QTest::newRow("250 for 50..200") << 50 << 200 << QList<int>{Qt::Key_2, Qt::Key_5, Qt::Key_0}
                                         << QStringList{"2", "25", "250", "200"} << 200;
        QTest::newRow("9 for 50..200") << 50 << 200 << QList<int>{Qt::Key_9} << QStringList{"9", "50"} << 50;
        QTest::newRow("25 for 10..20") << 10 << 20 << QList<int>{Qt::Key_2, Qt::Key_5} << QStringList{"2", "25", "20"}
                                       << 20;
        // From 20, one clear leaves 2 and the next leaves nothing; an empty entry ends as the
        // lower bound, 10.
        QTest::newRow("all cleared") << 10 << 20 << QList<int>{Qt::Key_F3, Qt::Key_F3} << QStringList{"2", "", "10"}
                                     << 10;
    }
    void showsTheDigitsTyped()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, shown);
        QFETCH(int, value);
        QWidget form;
        auto *module = new ZNumModule(&form);
        auto *next = new ZNumModule(&form);
        next->move(0, 60);
        form.resize(240, 120);
        form.show();
        QApplication::setActiveWindow(&form);
        // A widget has the focus only in an active window; without this wait the picker might
        // never gain it, and so never lose it to the second one.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        module->setFocus();
        QTRY_VERIFY(module->hasFocus());
        module->setMaxValue(max);
        module->setMinValue(min);
        module->setValue(max);
        const QLabel *display = module->findChild<QLabel *>();
        for (int i = 0; i < keys.size(); ++i) {
            KeyDriver::click(module, keys[i]);
            QCOMPARE(display->text(), shown[i]);
        }
        // The value is already within the bounds while the display still shows the raw digits,
        // such as 200 against 250.
        QCOMPARE(module->getValue(), value);
        next->setFocus();
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(display->text(), shown.last());
        QCOMPARE(module->getValue(), value);
    }

    // The picker with the focus wears a frame in the highlight colour.
    void focusIsMarked()
    {
        QWidget form;
        auto *first = new ZNumModule(&form);
        auto *second = new ZNumModule(&form);
        second->move(0, 60);
        form.resize(240, 120);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Counts the pixels of the highlight colour in the top row of the picker's rendering, with
        // the alpha byte masked off. A marked picker needs more than half its width, an unmarked
        // one none.
        auto highlighted = [](ZNumModule *m) {
            const QImage image = m->grab().toImage();
            const QRgb mark = m->palette().color(QPalette::Highlight).rgb();
            int count = 0;
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, 0) & 0xffffff) == (mark & 0xffffff);
            return count;
        };
        first->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return first->hasFocus(); }));
        QVERIFY(highlighted(first) > first->width() / 2);
        QCOMPARE(highlighted(second), 0);
        second->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return second->hasFocus(); }));
        QCOMPARE(highlighted(first), 0);
        QVERIFY(highlighted(second) > second->width() / 2);
    }

    void deletedModuleGivesZero()
    {
        ZNumPickerDlg dlg(10);
        dlg.getNumModule()->setValue(7);
        // The dialog must notice that its picker is gone: 0 comes back, not the 7 set before.
        delete dlg.getNumModule();
        QCOMPARE(dlg.getNumValue(), 0);
    }
};

QTEST_MAIN(tst_ZNumPickerDlg)
#include "tst_ZNumPickerDlg.moc"
