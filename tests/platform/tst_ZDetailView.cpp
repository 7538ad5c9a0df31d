/*
 * Builds detail views from rows of different types and checks what comes back: the order and count
 * of the items, markup shown as plain text, pictures, and scrolling by the arrow keys inside a
 * form container. Items reach a view in two ways here, either through addItem() after being made
 * without a parent, or by being made with the view as their parent.
 */
#include "ZDetailItem.h"
#include "ZDetailView.h"
#include "ZFormContainer.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

class tst_ZDetailView : public QObject
{
    Q_OBJECT
private slots:
    void rowsKeepInsertionOrder()
    {
        ZDetailView view(nullptr, {}, 72);
        const QList<QPair<int, QString>> rows = {{10, "Header"}, {0, "ItemTypeSeparator"}, {5, "/dev/sda1"}, {2, "ext4"}};
        for (const auto &[type, text] : rows) {
            // Made with a null parent, so it is addItem() that ties the item to the view.
            auto *item = new ZDetailItem(type, type == 5 ? "Device: " : "", QChar(), nullptr);
            item->appendTextIconRow(text);
            view.addItem(item);
        }
        QCOMPARE(view.count(), 4);
        QCOMPARE(view.item(0)->type(), 10);
        QCOMPARE(view.item(0)->text(), QString("Header"));
        QCOMPARE(view.item(2)->title(), QString("Device: "));
        QCOMPARE(view.item(2)->text(), QString("/dev/sda1"));
        QCOMPARE(view.item(3)->text(), QString("ext4"));
        // Four items end at index 3; one past the end must give null.
        QVERIFY(!view.item(4));
    }

    void unparsedTextIsLiteral()
    {
        ZDetailView view;
        auto *item = new ZDetailItem(5, "Label", QChar(), &view);
        item->appendTextIconRow("<b>bold</b>");
        // Parsing is switched off after the row was added, so the switch has to reach text already
        // in the item.
        item->enableStructureDataParse(false);
        QCOMPARE(view.count(), 1);
        const auto labels = item->findChildren<QLabel *>();
        bool literal = false;
        // QLabel::text() returns the markup unchanged even when it is drawn as bold, so the format
        // has to be checked as well.
        for (QLabel *l : labels)
            literal |= l->text() == "<b>bold</b>" && l->textFormat() == Qt::PlainText;
        QVERIFY(literal);
    }

    void iconRowHasPicture()
    {
        ZDetailView view;
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        auto *withIcon = new ZDetailItem(1, "", QChar(), &view);
        withIcon->appendTextIconRow("      Orvane 2.1", picture, true);
        // Same text and flag as above; just the null pixmap differs.
        auto *without = new ZDetailItem(1, "", QChar(), &view);
        without->appendTextIconRow("      Orvane 2.1", QPixmap(), true);
        QVERIFY(withIcon->hasPicture());
        QVERIFY(!without->hasPicture());
    }

    void containerScrollsByKeys()
    {
        ZFormContainer form(nullptr, {}, 23);
        auto *view = new ZDetailView(&form, {}, 72);
        // Sixty rows are far taller than the 225 pixels given to the form below, so there is
        // something to scroll.
        for (int i = 0; i < 60; ++i)
            (new ZDetailItem(2, QString("Row %1").arg(i), QChar(), view))->appendTextIconRow("text");
        form.addChild(view, false);
        form.resize(240, 225);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.verticalScrollBar()->value(), 0);
        QTest::keyClick(&form, Qt::Key_Down);
        QVERIFY(form.verticalScrollBar()->value() > 0);
        QTest::keyClick(&form, Qt::Key_Up);
        QCOMPARE(form.verticalScrollBar()->value(), 0);
    }
};

QTEST_MAIN(tst_ZDetailView)
#include "tst_ZDetailView.moc"
