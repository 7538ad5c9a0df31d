/*
 * Shows a menu as a framed list laid over the host's window, with m_items and the rows of the list
 * kept at the same indexes. popup() picks the first choosable item, places the menu and takes the
 * focus, so keys arrive at the menu and not at its list. An open submenu is linked both ways
 * through m_openSub and m_parentMenu, and choosing or closing walks that chain. A choice closes
 * the whole chain before activated() is emitted, and close() passes the focus back step by step.
 */
#include "ZOptionsMenu.h"

#include "ZInWindowDialogs.h"
#include "ZMainWidget.h"
#include "ZMenuKeyDelegate.h"
#include "ZSoftKey.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int separatorHeight = 7;
constexpr int narrowest = 120;
constexpr int subMenuIndent = 24;
}

ZOptionsMenu::ZOptionsMenu(const QRect &rect, QWidget *parent, const char *name, Qt::WindowFlags flags,
                           int skinClass)
    : QFrame(parent, flags)
    , m_view(new QListWidget(this))
{
    Q_UNUSED(rect);
    Q_UNUSED(skinClass);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // An explicit hide() keeps the menu from appearing along with its parent; popup() is what
    // shows it.
    hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);
    // Without focus in the list, keys reach the menu's own keyPressEvent().
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setFrameStyle(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setIconSize(QSize(16, 16));
    m_view->setItemDelegate(new ZMenuKeyDelegate(m_view));
    connect(m_view, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseAt(m_view->row(item)); });
}

void ZOptionsMenu::setItemSpacing(int spacing)
{
    m_spacing = qMax(0, spacing);
    applySpacing(m_spacing);
}

void ZOptionsMenu::applySpacing(int spacing)
{
    // An odd spacing puts the extra pixel below: 5 gives 2 above and 3 below.
    const int top = spacing / 2;
    const QString sheet = QStringLiteral("QListWidget::item { padding-top: %1px; padding-bottom: %2px; }")
                              .arg(top)
                              .arg(spacing - top);
    // A new style sheet makes the view work out its style again, so an unchanged one is not set.
    if (m_view->styleSheet() != sheet)
        m_view->setStyleSheet(sheet);
}

int ZOptionsMenu::rowsHeight() const
{
    int rows = 0;
    // A separator is as tall as its row says, whatever its line widget asks for.
    for (int i = 0; i < m_view->count(); ++i)
        rows += m_items.at(i).separator ? separatorHeight : m_view->sizeHintForRow(i);
    return rows;
}

int ZOptionsMenu::insertItem(const QString &text, ZOptionsMenu *subMenu, const QPixmap *pixmap, bool enabled,
                             int id, int index)
{
    return insert({id, text, pixmap ? *pixmap : QPixmap(), subMenu, enabled, false}, index);
}

int ZOptionsMenu::insertSeparator(int id, int index)
{
    return insert({id, QString(), QPixmap(), nullptr, false, true}, index);
}

int ZOptionsMenu::insert(Item item, int index)
{
    // A negative id asks for a free one, one above the largest in use: 0 in an empty menu, 8 after
    // the ids 3 and 7.
    if (item.id < 0) {
        item.id = 0;
        for (const Item &i : std::as_const(m_items))
            item.id = qMax(item.id, i.id + 1);
    }
    // An index out of range, such as -1, appends.
    if (index < 0 || index > m_items.size())
        index = m_items.size();
    // The list row below goes in at this same index; lookups by id and clicks both rely on the two
    // orders being equal.
    m_items.insert(index, item);

    auto *row = new QListWidgetItem;
    if (item.separator) {
        row->setFlags(Qt::NoItemFlags);
        row->setSizeHint(QSize(1, separatorHeight));
        m_view->insertItem(index, row);
        auto *line = new QFrame;
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        m_view->setItemWidget(row, line);
    } else {
        // An item that opens a submenu shows an arrow after its text.
        row->setText(item.subMenu ? item.text + QStringLiteral("  \u25B8") : item.text);
        if (!item.pixmap.isNull())
            row->setIcon(QIcon(item.pixmap));
        row->setFlags(item.enabled ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
        m_view->insertItem(index, row);
    }
    // The first choosable item to arrive gets the highlight; a menu holding only separators or
    // disabled items has none.
    if (currentIndex() < 0)
        setCurrentIndex(0);
    return item.id;
}

int ZOptionsMenu::getActiveItemId() const
{
    return m_activeId;
}

int ZOptionsMenu::count() const
{
    return m_items.size();
}

int ZOptionsMenu::idAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).id : -1;
}

int ZOptionsMenu::indexOf(int id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        // If an id occurs twice, the first item in menu order answers.
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

QString ZOptionsMenu::text(int id) const
{
    const int i = indexOf(id);
    return i < 0 ? QString() : m_items.at(i).text;
}

void ZOptionsMenu::setItemKey(int id, const QString &key)
{
    const int i = indexOf(id);
    // The key text lives in the row's data, where the delegate can read it, and not in m_items.
    if (i >= 0 && !m_items.at(i).separator)
        m_view->item(i)->setData(ZMenuKeyDelegate::KeyRole, key);
}

QString ZOptionsMenu::itemKey(int id) const
{
    const int i = indexOf(id);
    return i < 0 ? QString() : m_view->item(i)->data(ZMenuKeyDelegate::KeyRole).toString();
}

QPixmap ZOptionsMenu::pixmap(int id) const
{
    const int i = indexOf(id);
    return i < 0 ? QPixmap() : m_items.at(i).pixmap;
}

ZOptionsMenu *ZOptionsMenu::subMenu(int id) const
{
    const int i = indexOf(id);
    return i < 0 ? nullptr : m_items.at(i).subMenu.data();
}

bool ZOptionsMenu::isSeparator(int id) const
{
    const int i = indexOf(id);
    return i >= 0 && m_items.at(i).separator;
}

int ZOptionsMenu::currentIndex() const
{
    const int row = m_view->currentRow();
    // The list may have a current row that cannot be chosen; callers see that as no highlight.
    return choosable(row) ? row : -1;
}

void ZOptionsMenu::setCurrentIndex(int index)
{
    if (!choosable(index)) {
        // Land on the first choosable item at or after index.
        const int from = index;
        index = -1;
        for (int i = qMax(0, from); i < m_items.size() && index < 0; ++i) {
            if (choosable(i))
                index = i;
        }
        // Nothing choosable from index on: the highlight stays where it was.
        if (index < 0)
            return;
    }
    m_view->setCurrentRow(index);
}

bool ZOptionsMenu::choosable(int index) const
{
    return index >= 0 && index < m_items.size() && m_items.at(index).enabled && !m_items.at(index).separator;
}

void ZOptionsMenu::moveHighlight(int step)
{
    const int n = m_items.size();
    int i = currentIndex();
    // At most one round, so a menu without choosable items ends the loop too.
    for (int tried = 0; tried < n; ++tried) {
        // The second modulo lifts a negative remainder: with 5 items, one step up from 0 gives -1,
        // then 4, the last item.
        i = ((i + step) % n + n) % n;
        if (choosable(i)) {
            m_view->setCurrentRow(i);
            return;
        }
    }
}

void ZOptionsMenu::highlightPrevious()
{
    moveHighlight(-1);
}

void ZOptionsMenu::highlightNext()
{
    moveHighlight(1);
}

void ZOptionsMenu::leaveSubMenu()
{
    // Left does nothing in a top menu; only a submenu closes on it.
    if (m_parentMenu)
        close();
}

void ZOptionsMenu::popup(QWidget *host)
{
    if (!host || isOpen())
        return;
    // Taken before the menu grabs the focus, so close() can return it. The application has no
    // focus widget while its window is inactive; the window still remembers its own.
    m_focusBefore = QApplication::focusWidget();
    if (!m_focusBefore)
        m_focusBefore = host->window()->focusWidget();
    // A menu always opens on its first item.
    setCurrentIndex(0);
    // Comes before placeOver(), so items that a slot inserts still count in the measured size.
    emit aboutToShow();
    placeOver(host);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void ZOptionsMenu::placeOver(QWidget *host)
{
    // The host's dialog, also when it is drawn inside the main window.
    QWidget *window = ZInWindowDialogs::screenOf(host);
    // The geometry below is in this window's coordinates, so the menu has to be its child.
    // Re-parenting also hides a widget, which is why it happens before show().
    if (parentWidget() != window)
        setParent(window);

    // Above the soft keys that opened the menu, or those of the main window.
    auto *keys = qobject_cast<ZSoftKey *>(host);
    // A soft key bar that is itself the host wins over the main window's.
    if (auto *main = qobject_cast<ZMainWidget *>(window); !keys && main)
        keys = main->getSoftKey(false);
    int bottom = window->height();
    if (keys && keys->isVisible())
        bottom = keys->mapTo(window, QPoint(0, 0)).y();
    // Below the title bar: a menu over it would leave a cut line of it above.
    int top = 0;
    if (auto *main = qobject_cast<ZMainWidget *>(window); main && main->titleBarWidget()
                                                          && main->titleBarWidget()->isVisible()) {
        const QWidget *title = main->titleBarWidget();
        top = title->mapTo(window, QPoint(0, title->height())).y();
    }
    int left = 0;
    // A submenu is indented from its parent menu and shares its bottom edge. QRect::bottom() is
    // the last pixel inside, hence the 1 added.
    if (m_parentMenu) {
        left = m_parentMenu->x() + subMenuIndent;
        bottom = m_parentMenu->geometry().bottom() + 1;
    }

    // Frame and the layout's 1-pixel margin on both sides: a frame width of 1 gives 4.
    const int frame = 2 * (frameWidth() + 1);
    // An earlier opening in a lower window may have squeezed the spacing, so measuring starts from
    // the full one.
    applySpacing(m_spacing);
    int rows = rowsHeight();
    // Items a few pixels too tall for the room give up some of their spacing
    // rather than make the menu scroll.
    const auto items = std::count_if(m_items.cbegin(), m_items.cend(), [](const Item &i) { return !i.separator; });
    const int room = qMax(0, bottom - top);
    if (rows + frame > room && items > 0) {
        // Rounded up so the items together give enough: rows 200, frame 4, room 190 and 8 items
        // are 14 too many, so each gives 2, which frees 16.
        const int less = int((rows + frame - room + items - 1) / items);
        // When even the whole spacing would not do, it is kept and the list scrolls.
        if (less <= m_spacing) {
            applySpacing(m_spacing - less);
            rows = rowsHeight();
        }
    }
    const int height = qMin(room, rows + frame);
    const int maxWidth = window->width() - left;
    int width = m_view->sizeHintForColumn(0) + frame;
    // The menu will scroll, so the bar gets width of its own instead of covering the texts.
    if (rows + frame > height)
        width += m_view->verticalScrollBar()->sizeHint().width();
    // A submenu reaches at least the right end of its menu, so none of that
    // menu's rows (their keys) shows beside it.
    const int least = m_parentMenu ? qMax(narrowest, m_parentMenu->geometry().right() + 1 - left) : narrowest;
    // The window's room beats the least width, which also keeps the bounds of qBound() in order. A
    // menu at 0 that is 200 wide gives its submenu at 24 a least width of 176.
    width = qBound(qMin(least, maxWidth), width, maxWidth);
    // The bottom edge is fixed and the menu grows upwards from it.
    setGeometry(left, bottom - height, width, height);
    // Only after the geometry is set does the list know which rows fit.
    m_view->scrollToItem(m_view->currentItem());
}

bool ZOptionsMenu::isOpen() const
{
    return isVisible();
}

void ZOptionsMenu::chooseHighlighted()
{
    // Works when called on any menu of an open chain: the choice is made in the deepest one.
    ZOptionsMenu *menu = innermost();
    menu->chooseAt(menu->currentIndex());
}

void ZOptionsMenu::closeInnermost()
{
    innermost()->close();
}

void ZOptionsMenu::closeAll()
{
    // The submenu's close() clears m_openSub here, so the close() below finds no submenu left.
    if (m_openSub)
        m_openSub->closeAll();
    close();
}

void ZOptionsMenu::openSubMenu()
{
    const int i = currentIndex();
    // Right on an item without a submenu does nothing, and neither does a second request while one
    // is open.
    if (i < 0 || !m_items.at(i).subMenu || m_openSub)
        return;
    m_openSub = m_items.at(i).subMenu;
    // Set before popup(), because placeOver() takes the position from the parent menu.
    m_openSub->m_parentMenu = this;
    m_openSub->popup(parentWidget());
}

void ZOptionsMenu::chooseAt(int index)
{
    if (!choosable(index))
        return;
    // openSubMenu() works on the highlighted row, so a clicked item has to be highlighted first.
    m_view->setCurrentRow(index);
    if (m_items.at(index).subMenu) {
        openSubMenu();
        return;
    }
    // Copied first, as slots of aboutToHide() run during closing and may change the items.
    const int id = m_items.at(index).id;
    root()->closeAll();
    m_activeId = id;
    // Emitted by the menu that holds the item, not by the root. Every menu of the chain is closed
    // by now, so a slot may open a box or another menu.
    emit activated(id);
}

void ZOptionsMenu::close()
{
    if (!isVisible())
        return;
    // The deepest menu closes first and hands its focus to its parent, so each parent in turn
    // finds itself focused and passes it on.
    if (m_openSub)
        m_openSub->close();
    emit aboutToHide();
    // window()->focusWidget() also answers while the window is not the active one.
    const bool hadFocus = window()->focusWidget() == this;
    // hadFocus is read before this, since hiding a focused widget takes its focus away.
    hide();
    ZOptionsMenu *parent = m_parentMenu;
    // Unlinked from the parent, so the next popup() can place it as a top menu again.
    m_parentMenu = nullptr;
    if (parent) {
        parent->m_openSub = nullptr;
        if (hadFocus)
            parent->setFocus(Qt::PopupFocusReason);
    } else if (hadFocus && m_focusBefore) {
        // Only a menu that still had the focus returns it; after a click elsewhere, the clicked
        // widget keeps it.
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    }
}

ZOptionsMenu *ZOptionsMenu::innermost()
{
    ZOptionsMenu *menu = this;
    // Follows the open submenus down; a menu without one answers with itself.
    while (menu->m_openSub)
        menu = menu->m_openSub;
    return menu;
}

ZOptionsMenu *ZOptionsMenu::root()
{
    ZOptionsMenu *menu = this;
    while (menu->m_parentMenu)
        menu = menu->m_parentMenu;
    return menu;
}

void ZOptionsMenu::keyPressEvent(QKeyEvent *event)
{
    using Action = void (ZOptionsMenu::*)();
    static const QHash<int, Action> actions = {
        {Qt::Key_Up, &ZOptionsMenu::highlightPrevious},
        {Qt::Key_Down, &ZOptionsMenu::highlightNext},
        {Qt::Key_Right, &ZOptionsMenu::openSubMenu},
        {Qt::Key_Left, &ZOptionsMenu::leaveSubMenu},
    };
    // An open menu has every key: none may reach the window below it.
    event->accept();
    ZSoftKey::KEY_IDX soft;
    // Soft keys are tested before the table, so a key that counts as one never reaches the arrow
    // actions. Other keys find a null action and are swallowed.
    if (ZSoftKey::softKeyOf(event->key(), ZSoftKey::SelectAndEnterAreLeft, &soft))
        soft == ZSoftKey::LEFT ? chooseHighlighted() : closeInnermost();
    else if (const Action action = actions.value(event->key()))
        (this->*action)();
}

// Submenus take and return the focus with PopupFocusReason, so moving along the chain does not
// close it. A click that focuses another ZOptionsMenu leaves it open as well.
void ZOptionsMenu::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    // A click elsewhere in the window leaves the menu.
    if (event->reason() == Qt::MouseFocusReason && isOpen()
        && !qobject_cast<ZOptionsMenu *>(QApplication::focusWidget()))
        root()->closeAll();
}
