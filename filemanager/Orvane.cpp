#include "Orvane.h"

#include "FileBrowser.h"
#include "ZAppInfoArea.h"
#include "ZApplication.h"
#include "ZKeyTable.h"
#include "ZMessageDlg.h"
#include "ZScrollView.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace {
const QString TextTag = QStringLiteral("name");
constexpr int TextArea = 1;
constexpr int IconArea = 3;
}

Orvane::Orvane(QWidget *parent, const char *name, unsigned flags)
    : ZKbMainWidget(3, nullptr, "ZMainWidget")
{
    Q_UNUSED(name);
    Q_UNUSED(flags);
    CreateWindow(parent);
    auto *zapp = qobject_cast<ZApplication *>(QCoreApplication::instance());
    if (zapp)
        zapp->showMainWidget(this);
    else
        show();
}

Orvane::~Orvane()
{
    delete m_keys;
}

void Orvane::CreateWindow(QWidget *parent)
{
    zUtils->activePanel = 1;
    setMainWidgetTitle(QStringLiteral("Orvane"));
    programDir = zUtils->programDir;

    infoArea = new ZAppInfoArea(this, nullptr, {}, 3);
    setTitleBarWidget(infoArea);
    infoArea->setActivityMode(1);
    const QPixmap tab(programDir + QStringLiteral("img/tab01.png"));
    infoArea->appendIcon(IconArea, tab, QStringLiteral("ico"));
    const bool lastPath = zUtils->UseLastPath == 1;
    infoArea->appendText(TextArea, lastPath ? zUtils->Panel1LastPath : zUtils->Panel1Default, TextTag);
    infoArea->setStorageIcon(tab);

    scrollView = new ZScrollView(this);
    const QString itemType = QStringLiteral("%I%M");
    panel1 = new FileBrowser(QStringLiteral("*"), false, itemType, this, {}, 40);
    panel2 = new FileBrowser(QStringLiteral("*"), false, itemType, this, {}, 40);
    const QString start2 = lastPath ? zUtils->Panel2LastPath : zUtils->Panel2Default;
    panel1->setDir(lastPath ? zUtils->Panel1LastPath : zUtils->Panel1Default);
    panel2->setDir(start2);
    zUtils->panel2Path = start2;
    activeBrowser = panel1;
    setContentWidget(scrollView);

    connect(panel1, &FileBrowser::picked, this, &Orvane::updateAIA);
    connect(panel2, &FileBrowser::picked, this, &Orvane::updateAIA);
    if (auto *zapp = qobject_cast<ZApplication *>(QCoreApplication::instance())) {
        connect(zapp, &ZApplication::signalRaise, this, &Orvane::slot_Raise);
        connect(zapp, &ZApplication::askReturnToIdle, this, &Orvane::slot_ReturnToIdle);
    }

    const int w = zUtils->ActivePanelW;
    if (zUtils->TwoPanels != 0) {
        scrollView->addChild(panel1, 0, 0);
        scrollView->addChild(panel2, w, 0);
        layoutPanels();
        panel1->setEnabled(true);
        panel2->setEnabled(false);
    } else {
        scrollView->addChild(panel1, 0, 0);
        scrollView->addChild(panel2, 0, 0);
        layoutPanels();
        panel2->hide();
    }
    panel1->setFocus();
    // The content height is known only once the window is laid out (and it
    // changes with full-screen mode).
    connect(scrollView, &ZScrollView::resized, this, &Orvane::layoutPanels);

    setupKeys();
    CreateSoftKey(parent);
}

void Orvane::CreateSoftKey(QWidget *parent)
{
    Q_UNUSED(parent);
    softKey = getSoftKey(true);
    softKey->setText(ZSoftKey::RIGHT, zUtils->msg(IDS_EXIT));
    softKey->setClickedSlot(ZSoftKey::RIGHT, qApp, &QCoreApplication::quit);
}

void Orvane::setupKeys()
{
    m_keys = new ZKeyTable(this, zUtils->holdTimer, zUtils->keyHeld, zUtils->HoldTime);
    m_keys->onPress(Qt::Key_Left, [this] { SwitchPage(); });
    m_keys->onPress(Qt::Key_Right, [this] { SwitchPage(); });
    m_keys->onHold(Qt::Key_F1, [this] { switchToFullScreen(); }, [this] {
        if (ask(QStringLiteral("Orvane"), zUtils->msg(IDS_HIDEAPP_Q)))
            slot_hideApp();
    });
}

bool Orvane::ask(const QString &title, const QString &text)
{
    auto *dlg = new ZMessageDlg(title, text, ZMessageDlg::TypeConfirm, 0, this, "dlgw", true);
    const bool yes = dlg->exec() != 0;
    delete dlg;
    return yes;
}

void Orvane::keyPressEvent(QKeyEvent *event)
{
    if (m_keys->keyPress(event))
        return;
    ZKbMainWidget::keyPressEvent(event);
}

void Orvane::keyReleaseEvent(QKeyEvent *event)
{
    if (m_keys->keyRelease(event))
        return;
    QWidget::keyReleaseEvent(event);
}

void Orvane::layoutPanels()
{
    const int h = scrollView->visibleHeight();
    const int w = zUtils->ActivePanelW;
    if (zUtils->TwoPanels == 0) {
        panel1->setGeometry(0, 0, ZMainWidget::ScreenWidth, h);
        panel2->setGeometry(0, 0, ZMainWidget::ScreenWidth, h);
    } else if (zUtils->activePanel == 1) {
        panel1->setGeometry(0, 0, w - 1, h);
        panel2->setGeometry(w, 0, 239 - w, h);
    } else {
        panel1->setGeometry(0, 0, 239 - w, h);
        panel2->setGeometry(240 - w, 0, w - 1, h);
    }
}

void Orvane::SwitchPage()
{
    auto savedItem = [](FileBrowser *panel) {
        return panel->currentItemPath.isEmpty()
            ? panel->currentDir + QLatin1Char('/') + panel->itemName(0)
            : panel->currentItemPath;
    };
    zUtils->panel1SavedItem = savedItem(panel1);
    zUtils->panel2SavedItem = savedItem(panel2);
    zUtils->activePanel = zUtils->activePanel == 1 ? 2 : 1;
    FileBrowser *active = zUtils->activePanel == 1 ? panel1 : panel2;
    FileBrowser *other = active == panel1 ? panel2 : panel1;
    layoutPanels();
    if (zUtils->TwoPanels == 0) {
        active->show();
        other->hide();
    }
    activeBrowser = active;
    const QString shown = active->currentDir;
    zUtils->panel1Path = panel1->currentDir;
    zUtils->panel2Path = panel2->currentDir;
    const bool autoUpdate = zUtils->AutoUpdate == 1;
    if (autoUpdate) {
        panel1->setDir(zUtils->panel1Path);
        panel2->setDir(zUtils->panel2Path);
    }
    other->setEnabled(false);
    active->setEnabled(true);
    if (autoUpdate)
        active->setPrevCurrentItem(active == panel1 ? zUtils->panel1SavedItem : zUtils->panel2SavedItem);
    active->setFocus();
    updateAIA(shown);
    setTabPicture();
}

void Orvane::setTabPicture()
{
    const QString name = zUtils->activePanel == 1 ? QStringLiteral("img/tab01.png") : QStringLiteral("img/tab02.png");
    infoArea->setStorageIcon(QPixmap(programDir + name));
}

void Orvane::switchToFullScreen()
{
    setFullScreenMode(!getFullScreenMode(), true);
    layoutPanels();
}

void Orvane::updateAIA(const QString &path)
{
    infoArea->removeText(TextArea);
    infoArea->appendText(TextArea, QDir::cleanPath(path), TextTag);
}

void Orvane::slot_hideApp()
{
    hide();
}

void Orvane::slot_Raise()
{
    show();
    raise();
    activateWindow();
}

void Orvane::slot_ReturnToIdle(int reason)
{
    Q_UNUSED(reason);
    hide();
}

void Orvane::slot_setSamePanel()
{
    const QString entry = activeBrowser->currentItemPath;
    QString path = entry;
    if (path.endsWith(QLatin1String("/..")))
        path = ZUtils::cutLastDir(path);
    if (QFileInfo(entry).isFile())
        path = ZUtils::ExtractFilePath(entry);
    if (!QFileInfo(path).isDir())
        return;
    FileBrowser *other = activeBrowser == panel1 ? panel2 : panel1;
    other->addToHistory(other->currentDir);
    other->slot_setSamePanel(path);
    if (other == panel2) {
        zUtils->Panel2LastPath = path;
        zUtils->panel2SavedItem = path;
        zUtils->panel2Path = path;
    } else {
        zUtils->Panel1LastPath = path;
        zUtils->panel1SavedItem = path;
        zUtils->panel1Path = path;
    }
}
