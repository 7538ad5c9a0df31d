/*
 * Drives a titled text field with simulated keys and checks its text, its change signal and its
 * width hint. The tests that send keys show a window, make it active and wait until the inner
 * QLineEdit holds the focus, so that the keys have a settled target. Form is the window around the
 * fields: a key its children leave alone travels up to it and lands in a list that the test
 * compares.
 */
#include "KeyDriver.h"
#include "ZCheckBox.h"
#include "ZLineEdit.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Records the keys that reach the window holding the fields.
class Form : public QWidget
{
public:
    QList<int> unused;

protected:
    // The base class is not called and the event stays accepted, so a key recorded here goes no
    // further.
    void keyPressEvent(QKeyEvent *e) override { unused << e->key(); }
};
}

class tst_ZLineEdit : public QObject
{
    Q_OBJECT
private slots:
    void titleAndText()
    {
        ZLineEdit edit(QStringLiteral("/ezxlocal"), nullptr, "zleDefault1", 39);
        QSignalSpy changed(&edit, &ZLineEdit::textChanged);
        edit.setTitle(QStringLiteral("Panel 1"));
        edit.setTitlePosition(ZLineEdit::TitleTop);
        QCOMPARE(edit.objectName(), QStringLiteral("zleDefault1"));
        QCOMPARE(edit.title(), QStringLiteral("Panel 1"));
        QCOMPARE(edit.text(), QStringLiteral("/ezxlocal"));
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
        QVERIFY(QTest::qWaitFor([&] { return edit.lineEdit()->hasFocus(); }));
        KeyDriver::click(&edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCOMPARE(edit.text(), QStringLiteral("/ezxlocala"));
        // The spy was set up before the title, so a count of 1 also shows that a title change
        // sends no textChanged.
        QCOMPARE(changed.count(), 1);
    }

    void keysOfTheFormAndTheWindow()
    {
        Form form;
        auto *layout = new QVBoxLayout(&form);
        auto *box = new ZCheckBox(QStringLiteral("box"), &form);
        auto *edit = new ZLineEdit(QStringLiteral("text"), &form, "zleName");
        layout->addWidget(box);
        layout->addWidget(edit);
        form.show();
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return edit->lineEdit()->hasFocus(); }));
        KeyDriver::click(&form, Qt::Key_Up);
        QVERIFY(box->hasFocus());
        KeyDriver::click(&form, Qt::Key_Down);
        QVERIFY(edit->lineEdit()->hasFocus());
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(edit->lineEdit(), &menu);
        QVERIFY(!QApplication::activePopupWidget());
        for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_F10, Qt::Key_Menu})
            KeyDriver::click(&form, key);
        // The whole list is compared: Up and Down are absent because they moved the focus instead
        // of reaching the form.
        QCOMPARE(form.unused, (QList<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_F10, Qt::Key_Menu}));
        QCOMPARE(edit->text(), QStringLiteral("text"));
    }

    void autoResizeFollowsTheText()
    {
        ZLineEdit edit(QStringLiteral("ab"), nullptr);
        edit.setAutoResize(true);
        const int shortWidth = edit.sizeHint().width();
        edit.setText(QStringLiteral("a much longer bookmark name"));
        QVERIFY(edit.sizeHint().width() > shortWidth);
        edit.setText(QString(400, QLatin1Char('w')));
        // The hint stops growing at 240; 400 letters would ask for far more.
        QCOMPARE(edit.sizeHint().width(), 240);
    }
};

QTEST_MAIN(tst_ZLineEdit)
#include "tst_ZLineEdit.moc"
