/*
 * Sends keys to a main widget and a modal dialog and checks the soft key signals, the height full
 * screen gives the content and the result of the dialog. The widgets are built anew in each test,
 * and a dialog's answer is arranged before exec(), which blocks until the dialog ends.
 */
#include "KeyDriver.h"
#include "ZKbMainWidget.h"
#include "ZModalDialog.h"
#include "ZSoftKey.h"

#include <QSignalSpy>
#include <QTest>

class tst_ZMainWidget : public QObject
{
    Q_OBJECT
private slots:
    void softKeysFollowDesktopKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("softKey");
        QTest::newRow("F10") << int(Qt::Key_F10) << int(ZSoftKey::LEFT);
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(ZSoftKey::LEFT);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(ZSoftKey::RIGHT);
    }
    void softKeysFollowDesktopKeys()
    {
        QFETCH(int, key);
        QFETCH(int, softKey);
        ZKbMainWidget w(3, nullptr, "ZMainWidget");
        ZSoftKey *keys = w.getSoftKey(true);
        QSignalSpy spy(keys, &ZSoftKey::clicked);
        w.show();
        KeyDriver::click(&w, key);
        // One key must give one signal; the count comes first because at(0) needs an entry.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), softKey);
    }

    void fullScreenHidesTitleBar()
    {
        ZKbMainWidget w;
        auto *content = new QWidget;
        w.setContentWidget(content);
        w.getSoftKey(true);
        w.show();
        QCOMPARE(w.size(), QSize(240, 320));
        // Measured with the title bar showing; leaving full screen must restore exactly this
        // height.
        const int normal = content->height();
        w.setFullScreenMode(true);
        QVERIFY(w.getFullScreenMode());
        QVERIFY(content->height() > normal);
        w.setFullScreenMode(false);
        QCOMPARE(content->height(), normal);
    }

    void runningDialogIsAnsweredByKeys()
    {
        ZModalDialog dlg;
        KeyDriver::answerNextDialog(Qt::Key_F10);
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!KeyDriver::topDialog());
        // The same dialog runs again, so the earlier Accepted must not stick.
        KeyDriver::answerNextDialog(Qt::Key_Escape);
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(tst_ZMainWidget)
#include "tst_ZMainWidget.moc"
