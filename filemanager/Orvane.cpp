/*
 * Builds the two-panel window and sends keys, menu picks and panel signals to the panel that
 * activeBrowser points at. zUtils->activePanel holds the same choice as a number: layout and tab
 * picture read the number, commands read the pointer, and SwitchPage changes both together. Keys
 * and menu entries both end in ZCommandTable, which is given the active panel and this window. The
 * panels must exist before they are placed and bound, and the menus before the soft key that opens
 * them.
 */
#include "Orvane.h"

#include "FileBrowser.h"
#include "ZAboutDialog.h"
#include "ZAppInfoArea.h"
#include "ZApplication.h"
#include "ZBookmarks.h"
#include "ZDesktopKeys.h"
#include "ZFileName.h"
#include "ZHelpDialog.h"
#include "ZKeyTable.h"
#include "ZOperationDialogs.h"
#include "ZOptions.h"
#include "ZOptionsMenu.h"
#include "ZPanelStatus.h"
#include "ZPicture.h"
#include "ZPath.h"
#include "ZRunningDialogs.h"
#include "ZScrollView.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
const QString TextTag = QStringLiteral("name");
constexpr int TextArea = 1;
constexpr int IconArea = 3;

// A start folder that is gone (deleted, medium removed, a handset path on a
// desktop) opens the nearest folder above it that exists, so the panel always
// has entries and a way up.
QString existingFolder(QString path)
{
    // Cuts one level per round: if just /mnt is left of /mnt/card/music, two rounds give /mnt. The
    // test for "/" ends the loop where nothing is left to cut.
    while (!ZFileName::isFolder(path) && path != QLatin1String("/"))
        path = ZUtils::cutLastDir(path);
    return path;
}
}

Orvane::Orvane(QWidget *parent, const char *name, unsigned flags)
    : ZKbMainWidget(3, nullptr, "ZMainWidget")
{
    Q_UNUSED(name);
    Q_UNUSED(flags);
    // A filter on the application object sees events before their receivers do, those of dialogs
    // included. It is active before CreateWindow has made the panels, so eventFilter must not use
    // them.
    QCoreApplication::instance()->installEventFilter(this);
    CreateWindow(parent);
    auto *zapp = qobject_cast<ZApplication *>(QCoreApplication::instance());
    if (zapp)
        zapp->showMainWidget(this);
    else
        show();
}

// Defined here and not in the header because m_keys can be destroyed only where ZKeyTable is a
// complete type.
Orvane::~Orvane() = default;

void Orvane::CreateWindow(QWidget *parent)
{
    // Must agree with activeBrowser, set to panel1 below, since layoutPanels goes by this number.
    zUtils->activePanel = 1;
    setMainWidgetTitle(QStringLiteral("Orvane"));
    programDir = zUtils->programDir;

    infoArea = new ZAppInfoArea(this, nullptr, {}, 3);
    setTitleBarWidget(infoArea);
    infoArea->setActivityMode(1);
    const QPixmap tab = ZPicture::load(programDir + QStringLiteral("img/tab01.png"));
    infoArea->appendIcon(IconArea, tab, QStringLiteral("ico"));
    const bool lastPath = zUtils->UseLastPath == 1;
    const QString start1 = existingFolder(lastPath ? zUtils->Panel1LastPath : zUtils->Panel1Default);
    const QString start2 = existingFolder(lastPath ? zUtils->Panel2LastPath : zUtils->Panel2Default);
    infoArea->appendText(TextArea, start1, TextTag);
    infoArea->setStorageIcon(tab);

    scrollView = new ZScrollView(this);
    const QString itemType = QStringLiteral("%I%M");
    panel1 = new FileBrowser(QStringLiteral("*"), false, itemType, this, {}, 40, 1);
    panel2 = new FileBrowser(QStringLiteral("*"), false, itemType, this, {}, 40, 2);
    panel1->setDir(start1);
    // In one-panel mode the other panel is read when it is first shown.
    if (zUtils->TwoPanels != 0)
        panel2->setDir(start2);
    else
        panel2->setDirWhenShown(start2);
    activeBrowser = panel1;
    // With a status line the scroll view moves into a column, where its stretch of 1 gives it all
    // the height the line leaves over. Without one statusLine stays null, so updateStatus, which
    // uses it unchecked, may be called only in the first case.
    if (zUtils->StatusLine == 1) {
        auto *content = new QWidget(this);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        scrollView->setParent(content);
        column->addWidget(scrollView, 1);
        statusLine = new ZPanelStatus(content);
        column->addWidget(statusLine);
        for (FileBrowser *panel : {panel1, panel2}) {
            // Both panels are connected once and the active one is picked when the signal arrives,
            // so SwitchPage has nothing to reconnect.
            connect(panel, &FileBrowser::statusChanged, this, [this, panel] {
                if (panel == activeBrowser)
                    updateStatus();
            });
        }
        setContentWidget(content);
        updateStatus();
    } else {
        setContentWidget(scrollView);
    }

    connect(panel1, &FileBrowser::picked, this, &Orvane::updateAIA);
    connect(panel2, &FileBrowser::picked, this, &Orvane::updateAIA);
    for (FileBrowser *panel : {panel1, panel2})
        connect(panel, &FileBrowser::runTitleChanged, this, &Orvane::showRunTitle);
    if (auto *zapp = qobject_cast<ZApplication *>(QCoreApplication::instance())) {
        connect(zapp, &ZApplication::signalRaise, this, &Orvane::slot_Raise);
        connect(zapp, &ZApplication::askReturnToIdle, this, &Orvane::slot_ReturnToIdle);
    }

    placePanels();
    setupKeys();
    CreateMenu(parent);
    CreateSoftKey(parent);
}

void Orvane::CreateMenu(QWidget *parent)
{
    // Without a parent of their own the menus belong to the window, so they end with it.
    QWidget *owner = parent ? parent : this;
    optionsMenu = new ZOptionsMenu(QRect(), owner, nullptr, {}, 54);
    controlMenu = new ZOptionsMenu(QRect(), owner, nullptr, {}, 54);
    optionsMenu->setItemSpacing(10);
    controlMenu->setItemSpacing(10);
    // Ids equal positions.
    const bool desktop = ZDesktopKeys::onDesktop();
    // The position doubles as the id for the key text and the action. A separator therefore uses
    // up its position too; otherwise the entries after it would get the wrong ones. The Control
    // row opens controlMenu and runs no command, which is why both menus are made before either is
    // filled.
    auto fill = [this, desktop](ZOptionsMenu *menu, ZCommandTable::Menu which) {
        for (int pos = 0; pos < ZCommandTable::menuSize(which); ++pos) {
            const ZCommandTable::Row *item = ZCommandTable::menuItem(which, pos);
            if (!item) {
                menu->insertSeparator(pos, pos);
                continue;
            }
            const QPixmap picture = ZPicture::load(programDir + QLatin1String(item->picture));
            const bool sub = item->id == ZCommandTable::Control;
            menu->insertItem(zUtils->msg(item->menuText), sub ? controlMenu : nullptr, &picture, true, pos, pos);
            menu->setItemKey(pos, ZCommandTable::menuKey(*item, desktop));
            // The id is copied into the lambda because item belongs to this round of the loop.
            if (!sub)
                menu->connectItem(pos, this, [this, id = item->id] { run(id); });
        }
    };
    fill(optionsMenu, ZCommandTable::OptionsMenu);
    fill(controlMenu, ZCommandTable::ControlMenu);
}

void Orvane::placePanels()
{
    const bool two = zUtils->TwoPanels != 0;
    scrollView->addChild(panel1, 0, 0);
    scrollView->addChild(panel2, two ? zUtils->ActivePanelW : 0, 0);
    layoutPanels();
    // With two panels the enabled state marks the active one; with one panel visibility does.
    // SwitchPage keeps to the same scheme.
    if (two) {
        panel1->setEnabled(true);
        panel2->setEnabled(false);
    } else {
        panel2->hide();
    }
    panel1->setFocus();
    // The content height is known only once the window is laid out (and it
    // changes with full-screen mode).
    connect(scrollView, &ZScrollView::resized, this, &Orvane::layoutPanels);
}

void Orvane::CreateSoftKey(QWidget *parent)
{
    Q_UNUSED(parent);
    softKey = getSoftKey(true);
    softKey->setOptMenu(ZSoftKey::LEFT, optionsMenu);
    softKey->setTextForOptMenuHide(zUtils->msg(IDS_FUNCTIONS));
    softKey->setTextForOptMenuShow(zUtils->msg(IDS_CHOISE), zUtils->msg(IDS_CANCEL));
    softKey->setText(ZSoftKey::LEFT, zUtils->msg(IDS_FUNCTIONS));
    softKey->setText(ZSoftKey::RIGHT, zUtils->msg(IDS_EXIT));
    // This key quits without asking; the question in eventFilter is for the close key.
    softKey->setClickedSlot(ZSoftKey::RIGHT, qApp, &QCoreApplication::quit);
}

void Orvane::setupKeys()
{
    m_keys = std::make_unique<ZKeyTable>(this);
    // The panel is looked up through a function at the time of use, so the bindings stay right
    // after SwitchPage changes activeBrowser.
    ZCommandTable::bindKeys(ZCommandTable::WindowKeys, *m_keys, [this]() -> FileBrowser & { return *activeBrowser; },
                            this);
}

void Orvane::run(ZCommandTable::Id command)
{
    ZCommandTable::run(command, *activeBrowser, this);
}

bool Orvane::ask(const QString &title, const QString &text)
{
    return ZOperationDialogs::ask(this, title, text, "dlgw");
}

bool Orvane::eventFilter(QObject *watched, QEvent *event)
{
    const bool closeKey = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2;
    // An open find line takes the close key as Escape: it closes the line only.
    const auto *list = qobject_cast<const ZListBox *>(QApplication::focusWidget());
    // The stored pointer is compared, never followed. Any event other than an F2 press clears it,
    // because a later press could be created at the same address and would then pass without the
    // question.
    if (!closeKey || event == m_closeKeyPassed || (list && list->isFindOpen())) {
        if (!closeKey)
            m_closeKeyPassed = nullptr;
        return ZKbMainWidget::eventFilter(watched, event);
    }
    // Declining swallows the press, so no widget receives it.
    if (!ask(QStringLiteral("Orvane"), zUtils->msg(IDS_CLOSE_APP)))
        return true;
    // quit() returns here before the program has ended, and the press still travels on to its
    // receiver. Remembering it keeps the question from being asked again on that way.
    QCoreApplication::quit();
    m_closeKeyPassed = event;
    return false;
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

// The active panel gets the share w of the 240 columns. With w = 160 and panel 1 active, panel 1
// covers columns 0 to 158 and panel 2 columns 160 to 238, column 159 staying free between them.
// With panel 2 active, panel 1 covers 0 to 78 and panel 2 covers 80 to 238. In one-panel mode both
// get the full area, so the hidden one already fits when it is shown.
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
    // Saved for both panels before anything is reread, since AutoUpdate calls setDir on both and
    // the active one's saved item is put back afterwards.
    panel1->saveCurrentItem();
    panel2->saveCurrentItem();
    // Changed before layoutPanels, which decides by this number which panel is the wide one.
    zUtils->activePanel = zUtils->activePanel == 1 ? 2 : 1;
    FileBrowser *active = zUtils->activePanel == 1 ? panel1 : panel2;
    FileBrowser *other = active == panel1 ? panel2 : panel1;
    layoutPanels();
    if (zUtils->TwoPanels == 0) {
        active->show();
        other->hide();
    }
    activeBrowser = active;
    const QString shown = active->state().folder;
    const bool autoUpdate = zUtils->AutoUpdate == 1;
    if (autoUpdate) {
        panel1->setDir(zUtils->panel1Path());
        panel2->setDir(zUtils->panel2Path());
    }
    // Focus is set after both enable calls: Qt gives no focus to a disabled widget, and disabling
    // the focused one takes its focus away.
    other->setEnabled(false);
    active->setEnabled(true);
    if (autoUpdate)
        active->setPrevCurrentItem(active->state().savedItem);
    active->setFocus();
    updateAIA(shown);
    setTabPicture();
    if (statusLine)
        active->readFreeSpace(); // the other panel's folder may have changed meanwhile
}

void Orvane::setTabPicture()
{
    const QString name = zUtils->activePanel == 1 ? QStringLiteral("img/tab01.png") : QStringLiteral("img/tab02.png");
    infoArea->setStorageIcon(ZPicture::load(programDir + name));
}

void Orvane::updateStatus()
{
    statusLine->showPanel(*activeBrowser);
}

void Orvane::switchToFullScreen()
{
    setFullScreenMode(!getFullScreenMode(), true);
    layoutPanels();
}

void Orvane::updateAIA(const QString &path)
{
    infoArea->removeText(TextArea);
    infoArea->appendText(TextArea, ZPath::normalised(path), TextTag);
}

void Orvane::showRunTitle(const QString &text)
{
    if (text.isEmpty()) {
        updateAIA(activeBrowser->state().folder);
        return;
    }
    // A run title is not a path, so it is shown as it comes, without the normalising in updateAIA.
    infoArea->removeText(TextArea);
    infoArea->appendText(TextArea, text, TextTag);
}

void Orvane::slot_hideApp()
{
    hide();
}

void Orvane::slot_Raise()
{
    show();
    raise();
    // With no window manager the raised window would cover its open dialogs,
    // which still have the keys: they go back on top, innermost last.
    QWidget *top = this;
    for (QWidget *dialog : ZRunningDialogs::all()) {
        if (dialog->isVisible()) {
            dialog->raise();
            top = dialog;
        }
    }
    // The last visible dialog of the list gets the keys; with none visible, top is still this
    // window.
    top->activateWindow();
}

void Orvane::slot_ReturnToIdle(int reason)
{
    Q_UNUSED(reason);
    hide();
}

void Orvane::slot_setSamePanel()
{
    // Finds the folder to show from the current entry. On "/home/me/.." one cut gives "/home/me",
    // the folder being listed and not its parent; a file gives the folder it lies in; a folder is
    // used as it is. If the result is no folder, for instance because it was deleted meanwhile,
    // the other panel stays unchanged.
    const QString entry = activeBrowser->currentItemPath;
    QString path = entry;
    if (path.endsWith(QLatin1String("/..")))
        path = ZUtils::cutLastDir(path);
    if (ZFileName::isFile(entry))
        path = ZUtils::ExtractFilePath(entry);
    if (!ZFileName::isFolder(path))
        return;
    otherBrowser()->showFromOtherPanel(path);
}

FileBrowser *Orvane::otherBrowser() const
{
    return activeBrowser == panel1 ? panel2 : panel1;
}

namespace {
// The dialog lives on the stack: each call builds a fresh one, and it is destroyed as soon as
// exec() has returned.
template <typename Dialog>
void runDialog()
{
    Dialog dlg;
    dlg.exec();
}
}

void Orvane::about()
{
    runDialog<ZAboutDialog>();
}

void Orvane::slot_showhelp()
{
    runDialog<ZHelpDialog>();
}

void Orvane::slot_options()
{
    runDialog<ZOptions>();
}

void Orvane::slot_bookmarks()
{
    // The path is copied out of an inner block so that the dialog is destroyed before the panel
    // starts reading the folder.
    QString path;
    {
        ZBookmarks bookmarks(true);
        if (bookmarks.exec() == 0)
            return;
        path = bookmarks.selectedPath;
    }
    // A bookmark whose folder no longer exists changes nothing. Otherwise the panel's last path is
    // set too, which CreateWindow reads when UseLastPath is 1.
    if (ZFileName::isFolder(path)) {
        activeBrowser->setDir(path);
        (activeBrowser->panelIndex() == 1 ? zUtils->Panel1LastPath : zUtils->Panel2LastPath) = path;
        updateAIA(path);
    }
}

void Orvane::slot_addbookmark()
{
    // The dialog is not run with exec() here; its adding method is called directly with the active
    // panel's folder.
    ZBookmarks bookmarks(false);
    bookmarks.addBookmarkByButton(QString(), activeBrowser->state().folder);
}
