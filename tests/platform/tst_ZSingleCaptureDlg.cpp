/*
 * Types into the input box while it runs and checks the text, the prompt and the title after
 * exec() has returned. The typing is queued with whenDialogRuns first, because exec() blocks until
 * a key closes the box. Return, F10 and Menu accept with 1, Escape cancels with 0.
 */
#include "KeyDriver.h"
#include "ZSingleCaptureDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

class tst_ZSingleCaptureDlg : public QObject
{
    Q_OBJECT
private slots:
    void typedTextIsTheResult_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("return") << int(Qt::Key_Return) << 1;
        QTest::newRow("left soft key") << int(Qt::Key_F10) << 1;
        QTest::newRow("menu key") << int(Qt::Key_Menu) << 1;
        QTest::newRow("cancel") << int(Qt::Key_Escape) << 0;
    }
    void typedTextIsTheResult()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        ZSingleCaptureDlg dlg("Renaming...", "Enter a file name:", 0, nullptr, "ZSingleCaptureDlg", true, {}, 0);
        dlg.getLineEdit()->setText("old");
        KeyDriver::whenDialogRuns([answer](QWidget *d) {
            auto *edit = d->findChild<QLineEdit *>();
            // With everything selected, the typed text replaces "old" instead of being added to
            // it.
            edit->selectAll();
            // Blanks at both ends and characters special to a shell have to come back unchanged.
            QTest::keyClicks(edit, " new $(x) ");
            // What a desktop sends for the Menu key before the key itself.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
            QApplication::sendEvent(edit, &menu);
            // An open context menu would be the active popup and could take the key meant for the
            // dialog.
            QVERIFY(!QApplication::activePopupWidget());
            KeyDriver::click(d, answer);
        });
        QCOMPARE(dlg.exec(), result);
        // The typed text can be read after a cancel too, so a caller has to go by the result of
        // exec().
        QCOMPARE(dlg.getResultText(), QString(" new $(x) "));
        QCOMPARE(dlg.instructText(), QString("Enter a file name:"));
        QCOMPARE(dlg.title(), QString("Renaming..."));
    }
};

QTEST_MAIN(tst_ZSingleCaptureDlg)
#include "tst_ZSingleCaptureDlg.moc"
