/*
 * Checks a field that shows one of several texts and is changed with Left and Right. Key presses
 * go in through KeyDriver, and the tests compare the index, the text and the number of change
 * signals. Up and Down belong to the form around the field and must leave its choice alone. The
 * text on screen may be shortened, while the one the program reads stays whole.
 */
#include "KeyDriver.h"
#include "ZChoiceModule.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class tst_ZChoiceModule : public QObject
{
    Q_OBJECT
private slots:
    // Left and Right go round the choices; each move is told once.
    void leftAndRightGoRound_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("moves");
        QTest::newRow("right") << QList<int>{Qt::Key_Right} << 1 << 1;
        // With three choices the index goes 0, 1, 2 and back to 0, so the start value returns but
        // three moves are told.
        QTest::newRow("right past the last") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 0 << 3;
        // One step back from 0 wraps to the last index, 2.
        QTest::newRow("left before the first") << QList<int>{Qt::Key_Left} << 2 << 1;
        QTest::newRow("a digit does nothing") << QList<int>{Qt::Key_5} << 0 << 0;
    }
    void leftAndRightGoRound()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, index);
        QFETCH(int, moves);
        ZChoiceModule choice({"one", "two", "three"});
        QCOMPARE(choice.currentIndex(), 0);
        QSignalSpy changed(&choice, &ZChoiceModule::changed);
        for (const int key : keys)
            KeyDriver::click(&choice, key);
        QCOMPARE(choice.currentIndex(), index);
        QCOMPARE(choice.currentText(), QStringList({"one", "two", "three"}).at(index));
        QCOMPARE(changed.count(), moves);
        // An index outside 0 to 2 is ignored and the current choice stays, not moved to the
        // nearest valid one.
        choice.setCurrentIndex(7);
        QCOMPARE(choice.currentIndex(), index);
    }

    void noChoices()
    {
        // An empty list has no valid index: -1 stands for no choice, the text is empty, and a key
        // press must not try to go round zero entries.
        ZChoiceModule choice({});
        QCOMPARE(choice.currentIndex(), -1);
        KeyDriver::click(&choice, Qt::Key_Right);
        QCOMPARE(choice.currentIndex(), -1);
        QCOMPARE(choice.currentText(), QString());
    }

    // Up and Down move between the fields of a form.
    void upAndDownMoveBetweenFields()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *box = new QCheckBox("box");
        auto *choice = new ZChoiceModule({"one", "two"});
        auto *last = new QCheckBox("last");
        // The widgets are made without a parent; adding them to the form's layout makes the form
        // their owner.
        layout->addWidget(box);
        layout->addWidget(choice);
        layout->addWidget(last);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        choice->setFocus();
        // The form's own focus widget is compared, not the application's, and the macro retries
        // until it matches or its time runs out.
        QTRY_COMPARE(form.focusWidget(), choice);
        KeyDriver::click(&form, Qt::Key_Down);
        QCOMPARE(form.focusWidget(), last);
        // The focus is put back in the middle so that Up starts from the same field as Down did.
        choice->setFocus();
        QTRY_COMPARE(form.focusWidget(), choice);
        KeyDriver::click(&form, Qt::Key_Up);
        QCOMPARE(form.focusWidget(), box);
        QCOMPARE(choice->currentIndex(), 0);
    }

    // A long text is cut in the middle, so its start and end stay readable.
    void longTextCutInTheMiddle()
    {
        // The name has 5 + 200 + 3 = 208 characters, far too many for the width of 200 pixels set
        // below.
        const QString name = QStringLiteral("Begin") + QString(200, QLatin1Char('x')) + QStringLiteral("End");
        ZChoiceModule choice({name});
        choice.resize(200, 40);
        choice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choice));
        const QString shown = choice.findChild<QLabel *>()->text();
        // U+2026 is the ellipsis that stands for the part cut out; together with both ends it
        // shows that the cut is in the middle.
        QVERIFY2(shown.contains(QStringLiteral("Begin")) && shown.contains(QStringLiteral("End"))
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        QCOMPARE(choice.currentText(), name);
    }
};

QTEST_MAIN(tst_ZChoiceModule)
#include "tst_ZChoiceModule.moc"
