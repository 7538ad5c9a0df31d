/*
 * Checks a check box that is set by number and worked by keys. The first test sets states from a
 * table, the second presses the select key on a single box, and the third moves the focus between
 * two boxes in a form. Signals are counted next to the state, so a press that toggles more than
 * once shows up.
 */
#include "KeyDriver.h"
#include "ZCheckBox.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class tst_ZCheckBox : public QObject
{
    Q_OBJECT
private slots:
    void handsetStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("checked");
        // The numbers are those of Qt::CheckState, where 0 is unchecked and 2 is checked; 1 would
        // be the partial state.
        QTest::newRow("off") << 0 << false;
        QTest::newRow("on") << 2 << true;
    }
    void handsetStates()
    {
        QFETCH(int, state);
        QFETCH(bool, checked);
        ZCheckBox box(QStringLiteral("Scroll bar"), nullptr, "zcb");
        // Starting from the opposite value makes setState() do a real change; otherwise a call
        // without effect could pass.
        box.setChecked(!checked);
        box.setState(state);
        QCOMPARE(box.isChecked(), checked);
        QCOMPARE(box.state(), state);
        QCOMPARE(box.objectName(), QStringLiteral("zcb"));
    }

    void selectKeyToggles()
    {
        ZCheckBox box(QStringLiteral("Two panels"));
        QSignalSpy toggled(&box, &ZCheckBox::toggled);
        box.show();
        KeyDriver::click(&box, Qt::Key_Return);
        QVERIFY(box.isChecked());
        KeyDriver::click(&box, Qt::Key_Return);
        QVERIFY(!box.isChecked());
        // Three toggles in one press would leave the same state as one, and the count tells them
        // apart.
        QCOMPARE(toggled.count(), 2);
    }

    void joystickMovesThroughTheForm()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *first = new ZCheckBox(QStringLiteral("one"), &form);
        auto *second = new ZCheckBox(QStringLiteral("two"), &form);
        layout->addWidget(first);
        layout->addWidget(second);
        form.show();
        // A widget has the keyboard focus only while its window is active, so the window is
        // activated first and the focus then waited for.
        QApplication::setActiveWindow(&form);
        first->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return first->hasFocus(); }));
        KeyDriver::click(&form, Qt::Key_Down);
        QVERIFY(second->hasFocus());
        KeyDriver::click(&form, Qt::Key_Up);
        QVERIFY(first->hasFocus());
        // Moving through the form must change the focus alone, never a box on the way.
        QVERIFY(!first->isChecked() && !second->isChecked());
    }
};

QTEST_MAIN(tst_ZCheckBox)
#include "tst_ZCheckBox.moc"
