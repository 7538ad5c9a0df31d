#pragma once

#include "ZCallSlot.h"

#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QVector>


class QListWidget;

// The handset's options menu: a column of items (picture and text), opened over
// the lower part of its window, normally from the left soft key (ZSoftKey::setOptMenu).
// While it is open it has the keys: Up/Down move the highlight, Return, keypad
// Enter and the left soft key (F10 / Menu) choose, Escape and the right soft key
// close; an item with a submenu opens it when chosen (or with Right), and Escape or
// Left in a submenu goes back to the menu it came from. Choosing an item closes
// every open menu, then records its id (getActiveItemId) and calls what was
// connected to that id.
class ZOptionsMenu : public QFrame
{
    Q_OBJECT
public:
    // The rectangle, flags and skin class only meant something to the handset's
    // window system; the menu places itself when it opens.
    explicit ZOptionsMenu(const QRect &rect = QRect(), QWidget *parent = nullptr,
                          const char *name = nullptr, Qt::WindowFlags flags = {}, int skinClass = 0);

    void setItemSpacing(int spacing);

    // Inserts an item at position index (-1 or past the end: at the end) and
    // returns its id: the given one, or when id is negative the next free one.
    // The picture is copied; a null pointer or null picture gives no picture.
    int insertItem(const QString &text, ZOptionsMenu *subMenu = nullptr, const QPixmap *pixmap = nullptr,
                   bool enabled = true, int id = -1, int index = -1);
    int insertSeparator(int id = -1, int index = -1);

    // Calls slot (a member function of receiver, a static function, or a functor)
    // when the item with this id is chosen, for as long as receiver lives. False
    // when there is no such item.
    template <typename Receiver, typename Slot>
    bool connectItem(int id, Receiver *receiver, Slot slot)
    {
        if (indexOf(id) < 0)
            return false;
        connect(this, &ZOptionsMenu::activated, receiver, [receiver, slot, id](int chosen) {
            if (chosen != id)
                return;
            zCallSlot(receiver, slot);
        });
        return true;
    }

    // Id of the item chosen last (-1 before the first choice).
    int getActiveItemId() const;

    int count() const;
    int idAt(int index) const;   // -1 when index is out of range
    int indexOf(int id) const;   // -1 when there is no such item
    QString text(int id) const;
    QPixmap pixmap(int id) const;
    // The name of the key that runs the item's command, drawn at the row's
    // right end (empty: none, as an item starts).
    void setItemKey(int id, const QString &key);
    QString itemKey(int id) const;
    ZOptionsMenu *subMenu(int id) const;
    bool isSeparator(int id) const;

    // Position of the highlighted item, -1 when the menu has no choosable item.
    int currentIndex() const;
    void setCurrentIndex(int index);

    // Opens the menu, on its first item, over the lower left of host's window:
    // above host when it is a soft-key bar, else above the window's soft keys.
    void popup(QWidget *host);
    // True while this menu (or one of its submenus) is open.
    bool isOpen() const;

public slots:
    // What the left and right soft keys do while the menu is open: they act on the
    // innermost open submenu.
    void chooseHighlighted();
    void closeInnermost();
    // Closes this menu and every submenu opened from it.
    void closeAll();

signals:
    void aboutToShow();
    void aboutToHide();
    // An item was chosen; emitted by the menu the item belongs to, after every
    // menu has closed.
    void activated(int id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Item
    {
        int id;
        QString text;
        QPixmap pixmap;
        QPointer<ZOptionsMenu> subMenu;
        bool enabled;
        bool separator;
    };

    int insert(Item item, int index);
    bool choosable(int index) const;
    void moveHighlight(int step);
    void highlightPrevious();
    void highlightNext();
    void leaveSubMenu();
    void openSubMenu();
    void chooseAt(int index);
    void close();
    void placeOver(QWidget *host);
    void applySpacing(int spacing);
    int rowsHeight() const;
    ZOptionsMenu *innermost();
    ZOptionsMenu *root();

    QListWidget *m_view;
    QVector<Item> m_items;
    int m_spacing = 0;
    int m_activeId = -1;
    ZOptionsMenu *m_parentMenu = nullptr; // set while open as a submenu
    QPointer<ZOptionsMenu> m_openSub;
    QPointer<QWidget> m_focusBefore;
};
