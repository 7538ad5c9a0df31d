/*
 * Builds the launcher window from the configuration file and runs the command behind a chosen list
 * entry or menu item. Lists and menus are numbered from 1 in the configuration but from 0 in the
 * widgets, so the code shifts by one at each crossing. A choice goes through runEntry or MenuClick
 * to runCommand, which blocks in LauncherCommand::run until the command ends. Problems collect in
 * m_notes under a key for their source, and showNotes puts them in a label above the soft keys.
 */
#include "ZGui.h"

#include "EntryIcon.h"
#include "LauncherCommand.h"
#include "LauncherConfig.h"
#include "LauncherTexts.h"
#include "RES_ICON_Reader.h"
#include "TabLaunchBuild.h"
#include "ZApplication.h"
#include "ZListBox.h"
#include "ZListBoxItem.h"
#include "ZNavTabWidget.h"
#include "ZOptionsMenu.h"
#include "ZPicture.h"
#include "ZProgramDir.h"
#include "ZSoftKey.h"

#include <QApplication>
#include <QLabel>

namespace {
const QString itemType = QStringLiteral("%I%M");
constexpr int listWidth = 240;
constexpr int tabSkin = 52;
constexpr int listSkin = 40;
constexpr int menuSkin = 54;
constexpr int menuSpacing = 10;
constexpr int pictureCell = 0;
constexpr int textCell = 1;

QString listGroup(int n)
{
    return QStringLiteral("LIST%1").arg(n);
}

// A picture shared by a row of tabs or menu items: a file that cannot be loaded
// leaves the previous one.
void loadKeepingPrevious(QPixmap &picture, const QString &path)
{
    ZPicture::load(picture, path);
}

// The label starts hidden and belongs to the window; runCommand shows it only while a command
// runs.
QLabel *barLabel(QWidget *parent, const char *name, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Highlight);
    label->setForegroundRole(QPalette::HighlightedText);
    label->hide();
    return label;
}
}

#if !TABLAUNCH_NAVMENUS
// "SETTINGS"/"Refresh" as read while the window was built.
QString refreshSetting;
#endif

ZGui::ZGui(const QString &firstArgument)
    : ZKbMainWidget(3, nullptr, "ZMainWidget")
    , programDir(getProgramDir(firstArgument))
{
    // Must come first: building the lists and asking for the configuration problem can both
    // produce messages, which would otherwise appear in the built-in language.
    LauncherTexts::load(programDir);
    buildWindow();
    const QString problem = LauncherConfig::problem(programDir);
    if (!problem.isEmpty())
        m_notes.insert(configNote, problem);
    // Waits until the window is built, since the notes from loading the lists and the soft key
    // used for placing the label exist only then.
    showNotes();
    if (auto *app = qobject_cast<ZApplication *>(qApp))
        app->showMainWidget(this);
    // The keys go to the first list, whatever showing the window did with the focus.
    list1->setFocus();
}

ZGui::~ZGui()
{
    for (ZListBox **list : lists())
        delete *list;
}

QString ZGui::getProgramDir(const QString &firstArgument)
{
    return ZProgramDir::of(firstArgument);
}

// Gives the addresses of the members rather than their values, so that buildWindow can store new
// lists through it. List n is at index n - 1.
std::array<ZListBox **, ZGui::maxTabs> ZGui::lists()
{
    return {&list1, &list2, &list3, &list4, &list5};
}

void ZGui::buildWindow()
{
    LauncherConfig config(programDir);
    // A count above maxTabs is cut to it. Zero or a negative count gives no tab widget, yet the
    // loop below still makes one list, which then fills the window alone.
    const int tabs = qMin(config.number(QStringLiteral("MAIN"), QStringLiteral("Tabs")), maxTabs);
#if !TABLAUNCH_NAVMENUS
    // Read once here, so a later edit of Refresh has no effect until the launcher is started
    // again.
    refreshSetting = config.raw(QStringLiteral("SETTINGS"), QStringLiteral("Refresh"));
#endif
    if (tabs >= 1)
        tabWidget = new ZNavTabWidget(1, false, false, this, nullptr, tabSkin);

    using Slot = void (ZGui::*)();
    static const Slot runners[maxTabs] = {&ZGui::appClicked1, &ZGui::appClicked2, &ZGui::appClicked3,
                                          &ZGui::appClicked4, &ZGui::appClicked5};
    const auto all = lists();
    for (int n = 1; n <= qMax(tabs, 1); ++n) {
        ZListBox *list = new ZListBox(itemType, this, {}, listSkin);
        *all[n - 1] = list;
        list->setFixedWidth(listWidth);
        list->setFindByTyping(true);
        loadList(n); // what CargarMenu<n>() does
        connect(list, &ZListBox::returnPressed, this, runners[n - 1]);
    }

    // Lives outside the loop on purpose: if the file for tab 2 cannot be loaded, tab 2 shows the
    // picture of tab 1.
    QPixmap tabPicture;
    for (int n = 1; n <= tabs; ++n) {
        loadKeepingPrevious(tabPicture,
                            programDir + QLatin1Char('/')
                                + config.fileName(QStringLiteral("NAVTAB"), QStringLiteral("Tab%1").arg(n)));
        tabWidget->addTab(*all[n - 1], QIcon(tabPicture), QString());
    }

    setMainWidgetTitle(config.text(QStringLiteral("MAIN"), QStringLiteral("Title")));
    if (tabWidget)
        setContentWidget(tabWidget);
    else
        setContentWidget(list1);
    // Needed before buildOptionsMenu, which hands it to the menu, and before setUpSoftKeys, which
    // joins the two.
    softKey = new ZSoftKey(nullptr, this, this);
#if TABLAUNCH_NAVMENUS
    // Connected only after the tabs are added, so a change signalled while adding them cannot
    // reach slotCurrentChanged before the soft key and menu exist.
    if (tabWidget)
        connect(tabWidget, &ZNavTabWidget::currentChanged, this, &ZGui::slotCurrentChanged);
#endif
    buildOptionsMenu();
    setUpSoftKeys();
    setSoftKey(softKey);
}

// Used both to build the menu and to find the command of a clicked item, so the two read the same
// group as long as currentTab matches the menu on show.
QString ZGui::menuGroup(const LauncherConfig &config) const
{
#if TABLAUNCH_NAVMENUS
    return config.raw(QStringLiteral("NAVTAB"), QStringLiteral("Tab%1Menu").arg(currentTab));
#else
    Q_UNUSED(config);
    return QStringLiteral("MENU");
#endif
}

// Overwrites optionsMenu without deleting the old one; a caller that replaces a menu must keep the
// old pointer and dispose of it.
void ZGui::buildOptionsMenu()
{
    LauncherConfig config(programDir);
    QPixmap picture;
    optionsMenu = new ZOptionsMenu(QRect(0, 0, -1, -1), softKey, nullptr, {}, menuSkin);
    optionsMenu->setItemSpacing(menuSpacing);
    const QString group = menuGroup(config);
    for (int k = 1; k <= maxMenuItems; ++k) {
        loadKeepingPrevious(picture, programDir + QLatin1Char('/') + config.fileName(group, QStringLiteral("Icon%1").arg(k)));
        const QString text = config.text(group, QStringLiteral("Item%1").arg(k));
        // The item's id is k - 1, from which MenuClick gets back the key number: Item3 has id 2
        // and runs Exec3.
        optionsMenu->insertItem(text, nullptr, &picture, true, k - 1, k - 1);
        optionsMenu->connectItem(k - 1, this, &ZGui::MenuClick);
        // Item 1 is always there; the first empty or missing text ends the menu.
        if (text.isEmpty() || config.raw(group, QStringLiteral("Item%1").arg(k + 1)).isEmpty())
            break;
    }
}

void ZGui::setUpSoftKeys()
{
    LauncherConfig config(programDir);
    const QString main = QStringLiteral("MAIN");
    softKey->setOptMenu(ZSoftKey::LEFT, optionsMenu);
    softKey->setText(ZSoftKey::LEFT, config.text(main, QStringLiteral("Soft1")), 0);
    softKey->setTextForOptMenuHide(config.text(main, QStringLiteral("Soft1")));
    softKey->setTextForOptMenuShow(config.text(main, QStringLiteral("Soft1s")), config.text(main, QStringLiteral("Soft2s")));
    softKey->setText(ZSoftKey::RIGHT, config.text(main, QStringLiteral("Soft2")), 0);
    softKey->setClickedSlot(ZSoftKey::RIGHT, qApp, &QCoreApplication::quit);
}

// Appends to the list without clearing it, so a reload has to empty it first. A zero or negative
// Items count adds nothing.
void ZGui::loadList(int n)
{
    ZListBox *list = *lists()[n - 1];
    if (!list)
        return;
    LauncherConfig config(programDir, TabLaunchBuild::navMenus);
    const RES_ICON_Reader reader;
    const QString group = listGroup(n);
    // Passed as a function so that the setting is read only for pictures that are scaled.
    const auto iconSize = [&config] { return config.number(QStringLiteral("SETTINGS"), QStringLiteral("SysIconSize")); };
    const int items = config.number(group, QStringLiteral("Items"));
    const int entries = qMin(items, int(maxEntries));
    if (items > maxEntries)
        m_notes.insert(n, LauncherTexts::text(IDS_ENTRIES_LEFT_OUT).arg(n).arg(qint64(items) - maxEntries).arg(maxEntries));
    else
        m_notes.remove(n);
    for (int k = 1; k <= entries; ++k) {
        auto *item = new ZListBoxItem(list, itemType);
        item->setPixmap(pictureCell, EntryIcon::resolve(config.fileName(group, QStringLiteral("Icon%1").arg(k)),
                                                        programDir, reader, iconSize));
        item->appendSubItem(textCell, config.text(group, QStringLiteral("Option%1").arg(k)), true, nullptr);
        // Both texts go into the same cell. runEntry takes sub-item 0, the first one, as the name
        // shown while the command runs.
        item->appendSubItem(textCell, config.text(group, QStringLiteral("Option%1b").arg(k)), true, nullptr);
        list->insertItem(item, -1, true);
    }
}

void ZGui::runEntry(int n)
{
    ZListBox *list = *lists()[n - 1];
    if (!list)
        return;
    // Pending events are handled before the current row is read, so the row is the one they leave
    // selected.
    QApplication::processEvents();
    const int current = list->currentItem();
    if (current < 0)
        return;
    LauncherConfig config(programDir);
    const ZListBoxItem *item = list->item(current);
    // Row 0 runs Exec1. The call returns only when the command has ended, so the refresh below can
    // show what the command changed.
    runCommand(config.raw(listGroup(n), QStringLiteral("Exec%1").arg(current + 1)),
               item ? item->getSubItemText(textCell, 0) : QString());
#if TABLAUNCH_NAVMENUS
    const QString refresh = config.raw(QStringLiteral("SETTINGS"), QStringLiteral("Refresh"));
#else
    const QString refresh = refreshSetting;
#endif
    // The comparison is exact: "yes" or "1" leaves the list as it is.
    if (refresh != QLatin1String("YES"))
        return;
    while (list->count() != 0)
        list->removeItem(0);
    loadList(n);
    // The selection comes back by row number, so after a reload that reorders entries it may rest
    // on a different one.
    list->setCurrentItem(current, true);
}

void ZGui::MenuClick()
{
    QApplication::processEvents();
    LauncherConfig config(programDir);
    const int id = optionsMenu->getActiveItemId();
    runCommand(config.raw(menuGroup(config), QStringLiteral("Exec%1").arg(id + 1)), optionsMenu->text(id));
}

void ZGui::runCommand(const QString &command, const QString &text)
{
    // Handled before the bar is made, as quitting starts no shell and there is nothing to wait for
    // or stop.
    if (LauncherCommand::isQuit(command)) {
        LauncherCommand::run(command, programDir);
        return;
    }
    // Both labels are made together on first use and kept, so testing one covers the other.
    if (!m_running) {
        m_running = barLabel(this, "commandRunning", Qt::AlignCenter);
        m_stop = barLabel(this, "commandStop", Qt::AlignRight | Qt::AlignVCenter);
        m_stop->setText(LauncherTexts::text(IDS_STOP));
        m_stop->setContentsMargins(0, 0, 6, 0);
    }
    // Over the soft keys, which do nothing until the command has ended but for
    // the right one: it offers to stop the command.
    const QRect bar = softKey && softKey->isVisible() ? softKey->geometry() : QRect(0, height() - 28, width(), 28);
    // The 12 extra pixels leave 6 on either side of the word; the right-hand 6 are the contents
    // margin set above.
    const int stopWidth = m_stop->fontMetrics().horizontalAdvance(m_stop->text()) + 12;
    m_running->setGeometry(bar.adjusted(0, 0, -stopWidth, 0));
    // QRect::right() is the last pixel inside, hence the + 1. With a bar 240 wide and a stopWidth
    // of 52, the stop label covers 188 to 239 and the running label 0 to 187.
    m_stop->setGeometry(QRect(bar.right() - stopWidth + 1, bar.top(), stopWidth, bar.height()));
    const QString shown = text.isEmpty() ? LauncherTexts::text(IDS_RUNNING) : LauncherTexts::text(IDS_RUNNING_NAMED).arg(text);
    m_running->setText(m_running->fontMetrics().elidedText(shown, Qt::ElideRight, m_running->width() - 8));
    m_running->raise();
    m_stop->raise();
    m_running->show();
    m_stop->show();
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    // Runs its own event loop, so the labels are painted while input is dropped. The override
    // cursor is a stack, so the restore below must be reached once for each set.
    const QString problem = LauncherCommand::run(command, programDir, text);
    QGuiApplication::restoreOverrideCursor();
    m_running->hide();
    m_stop->hide();
    if (problem.isEmpty())
        m_notes.remove(commandNote);
    else
        m_notes.insert(commandNote, problem);
    showNotes();
}

void ZGui::showNotes()
{
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("launcherNotice"));
        m_notice->setWordWrap(true);
        m_notice->setAutoFillBackground(true);
        m_notice->setBackgroundRole(QPalette::ToolTipBase);
        m_notice->setForegroundRole(QPalette::ToolTipText);
        m_notice->setMargin(4);
        // Notes can contain configured names and system messages; plain text keeps markup
        // characters in them visible as typed.
        m_notice->setTextFormat(Qt::PlainText);
    }
    m_notice->setText(notes().join(QLatin1Char('\n')));
    m_notice->setVisible(!m_notes.isEmpty());
    // Comes after setVisible, because placeNotice leaves a hidden label alone.
    placeNotice();
}

void ZGui::placeNotice()
{
    // isHidden rather than isVisible: a label set visible before the window is on screen is not
    // yet visible, but still has to be placed.
    if (!m_notice || m_notice->isHidden())
        return;
    // Just above the soft keys, over the bottom of the list.
    const int bottom = softKey && softKey->isVisible() ? softKey->geometry().top() : height();
    // Wrapped text needs more height in a narrow window; the cap at bottom keeps the label's top
    // from going above the window.
    const int h = qMin(m_notice->heightForWidth(width()), bottom);
    m_notice->setGeometry(0, bottom - h, width(), h);
    m_notice->raise();
}

void ZGui::resizeEvent(QResizeEvent *event)
{
    ZKbMainWidget::resizeEvent(event);
    // The wrapped height depends on the window's width, so a label on show is measured again after
    // a resize.
    placeNotice();
}

#if TABLAUNCH_NAVMENUS
void ZGui::slotCurrentChanged(QWidget *page)
{
    Q_UNUSED(page);
    // Detached before anything else, so the left key never holds the old menu while its successor
    // is built. With an index out of range it stays without a menu.
    softKey->setOptMenu(ZSoftKey::LEFT, nullptr);
    const int index = tabWidget->currentPageIndex();
    if (index < 0 || index >= maxTabs)
        return;
    // Set before buildOptionsMenu, which reaches it through menuGroup; the other order would build
    // the menu of the tab just left.
    currentTab = index + 1;
    ZOptionsMenu *previous = optionsMenu;
    buildOptionsMenu();
    softKey->setOptMenu(ZSoftKey::LEFT, optionsMenu);
    // Nothing refers to the replaced menu any more.
    previous->deleteLater();
}
#endif

void ZGui::CargarMenu1() { loadList(1); }
void ZGui::CargarMenu2() { loadList(2); }
void ZGui::CargarMenu3() { loadList(3); }
void ZGui::CargarMenu4() { loadList(4); }
void ZGui::CargarMenu5() { loadList(5); }
// returnPressed is connected without a list number, so each slot supplies the number of its own
// list.
void ZGui::appClicked1() { runEntry(1); }
void ZGui::appClicked2() { runEntry(2); }
void ZGui::appClicked3() { runEntry(3); }
void ZGui::appClicked4() { runEntry(4); }
void ZGui::appClicked5() { runEntry(5); }
