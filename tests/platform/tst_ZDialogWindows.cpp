// Where the platform's dialogs open and where the keyboard focus goes when they
// close, with the program's window away from the screen's corner.
#include "KeyDriver.h"
#include "ZApplication.h"
#include "ZKbMainWidget.h"
#include "ZLabel.h"
#include "ZMessageDlg.h"
#include "ZPopup.h"
#include "ZRunningDialogs.h"
#include "ZSingleCaptureDlg.h"
#include "ZSingleSelectDlg.h"
#include "ZSoftKey.h"

#include <QBoxLayout>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {
const QPoint windowAt(310, 140);

struct Seen
{
    QRect geometry;
    QWindow *transientParent = nullptr;
};

// Runs the dialog that make() builds, notes where it opened and ends it by Escape.
Seen runAndNote(const std::function<std::unique_ptr<QDialog>()> &make)
{
    Seen seen;
    KeyDriver::whenDialogRuns([&seen](QWidget *top) {
        seen.geometry = top->geometry();
        seen.transientParent = top->windowHandle() ? top->windowHandle()->transientParent() : nullptr;
        KeyDriver::click(top, Qt::Key_Escape);
    });
    make()->exec();
    return seen;
}

// A full-screen dialog the way the programs build theirs: a screen window of its own.
class FullScreenDialog : public ZKbMainWidget
{
public:
    FullScreenDialog()
        : ZKbMainWidget(0, nullptr, "ZMainWidget", Qt::Window)
    {
        setMainWidgetTitle(QStringLiteral("Full screen"));
        setContentWidget(new ZLabel(QStringLiteral("content")));
    }
};
}

class tst_ZDialogWindows : public QObject
{
    Q_OBJECT
    ZKbMainWidget *m_main = nullptr;
    QWidget *m_content = nullptr;

    QRect mainArea() const { return m_main->geometry(); }
    int titleBottom() const { return m_main->titleBarWidget()->geometry().bottom() + mainArea().top(); }

    void checkBox(const Seen &seen, QWidget *below)
    {
        const QRect area = below->geometry();
        QVERIFY2(area.contains(seen.geometry), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(seen.geometry.x())
                                                              .arg(seen.geometry.y())
                                                              .arg(seen.geometry.width())
                                                              .arg(seen.geometry.height())));
        QCOMPARE(seen.geometry.left(), area.left());
        QCOMPARE(seen.geometry.right(), area.right());
        QCOMPARE(seen.geometry.bottom(), area.bottom());
        QCOMPARE(seen.transientParent, below->windowHandle());
    }

private slots:
    void initTestCase()
    {
        m_main = new ZKbMainWidget(0, nullptr, "ZMainWidget");
        m_main->setMainWidgetTitle(QStringLiteral("Program"));
        m_content = new ZLabel(QStringLiteral("panels"));
        m_content->setFocusPolicy(Qt::StrongFocus);
        m_main->setContentWidget(m_content);
        m_main->getSoftKey()->setText(ZSoftKey::LEFT, QStringLiteral("Menu"));
        m_main->move(windowAt);
        static_cast<ZApplication *>(qApp)->showMainWidget(m_main);
        QVERIFY(QTest::qWaitForWindowActive(m_main));
        m_content->setFocus();
    }

    void cleanupTestCase() { delete m_main; }

    void boxesOpenAtTheWindowsBottom_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("question without a parent") << 0;
        QTest::newRow("text entry on a widget inside the window") << 1;
        QTest::newRow("long list") << 2;
    }
    void boxesOpenAtTheWindowsBottom()
    {
        QFETCH(int, kind);
        const Seen seen = runAndNote([this, kind]() -> std::unique_ptr<QDialog> {
            switch (kind) {
            case 0:
                return std::make_unique<ZMessageDlg>(QStringLiteral("Orvane"), QStringLiteral("Copy?"), 1);
            case 1:
                return std::make_unique<ZSingleCaptureDlg>(QStringLiteral("New folder"), QStringLiteral("Name:"), 0,
                                                           m_content);
            default: {
                auto dlg = std::make_unique<ZSingleSelectDlg>(QStringLiteral("History"), QStringLiteral("Choose"));
                QStringList rows;
                for (int i = 0; i < 60; ++i)
                    rows << QStringLiteral("/a/folder/%1").arg(i);
                dlg->addItemsList(rows);
                return dlg;
            }
            }
        });
        checkBox(seen, m_main);
        // The title bar stays in sight.
        QVERIFY2(seen.geometry.top() > titleBottom(), qPrintable(QString::number(seen.geometry.top())));
    }

    void aFullScreenDialogCoversTheWindow()
    {
        FullScreenDialog dlg;
        ZRunningDialogs::Guard running(&dlg);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.geometry(), mainArea());
        QCOMPARE(dlg.windowHandle()->transientParent(), m_main->windowHandle());

        // A box over it belongs to it, below its own title bar.
        const Seen seen = runAndNote(
            [] { return std::make_unique<ZMessageDlg>(QStringLiteral("Orvane"), QStringLiteral("Sure?"), 1); });
        checkBox(seen, &dlg);
        dlg.hide();
    }

    // A box that needs more than the space below the title bar covers the
    // title bar, and still not more than the window.
    void aTallBoxStaysInsideTheWindow()
    {
        const Seen seen = runAndNote([]() -> std::unique_ptr<QDialog> {
            auto box = std::make_unique<ZSingleCaptureDlg>(QStringLiteral("Tall"), QStringLiteral("Name:"));
            auto *tall = new QWidget(box.get());
            tall->setMinimumHeight(ZMainWidget::ScreenHeight - 125);
            static_cast<QBoxLayout *>(box->layout())->insertWidget(2, tall);
            return box;
        });
        checkBox(seen, m_main);
        QVERIFY(seen.geometry.top() <= titleBottom());
    }

    // A box shown while work goes on keeps its place when its text grows.
    void aGrowingBoxKeepsItsBottomEdge()
    {
        ZPopup box;
        box.setTitle(QStringLiteral("Copying"));
        box.setInstructText(QStringLiteral("one line"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const int before = box.height();
        box.setInstructText(QStringLiteral("a text long enough to take several lines in a box only as wide as the "
                                           "handset's screen, and then some more of it"));
        QTRY_VERIFY(box.height() > before);
        QTRY_COMPARE(box.geometry().bottom(), mainArea().bottom());
        QVERIFY(mainArea().contains(box.geometry()));
        box.hide();
    }

    // The window is the handset's screen, with its own title bar: on Wayland
    // Qt is not to draw one more (the tests' Wayland programs draw none anyway,
    // without a GPU buffer integration).
    void waylandWindowsGetNoDecorations()
    {
        QCOMPARE(qgetenv("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QByteArray("1"));
    }

    void theFocusComesBackWhenADialogCloses()
    {
        runAndNote([] { return std::make_unique<ZMessageDlg>(QStringLiteral("Orvane"), QStringLiteral("Copy?"), 1); });
        QTRY_VERIFY(m_main->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), m_content);
    }
};

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    tst_ZDialogWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ZDialogWindows.moc"
