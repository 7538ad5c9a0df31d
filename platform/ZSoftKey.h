#pragma once

#include "ZCallSlot.h"

#include <QList>
#include <QPointer>
#include <QWidget>


class QPushButton;
class ZOptionsMenu;

// The soft-key bar at the bottom of a main window: a left and a right key, each
// with a text and an action. The desktop keys F10 / Menu (left) and Escape
// (right) press them when the window does not use those keys itself.
// A key with an options menu attached opens it instead of reporting a click;
// while a menu is open the left key chooses its highlighted item and the right
// key closes it, and the keys show the texts set for an open menu.
class ZSoftKey : public QWidget
{
    Q_OBJECT
public:
    enum KEY_IDX { LEFT = 0, RIGHT = 1 };
    // Whether the select key counts as the left soft key where a key is read:
    // not in a main window (its content has the select key), yes in a box, and
    // in an open menu keypad Enter as well.
    enum SelectKey { SelectApart, SelectIsLeft, SelectAndEnterAreLeft };

    // The one mapping of keyboard keys to soft keys that every window and box
    // uses: F10 and the Menu key press the left one, Escape the right one.
    // The soft key goes into *soft; false for any other key.
    static bool softKeyOf(int key, SelectKey select, KEY_IDX *soft);
    // The keys that press soft in a main window (the select key apart), from
    // the same mapping: what the help names beside the handset's soft keys.
    static QList<int> keysOf(KEY_IDX soft);

    // The handset passes a resource name and two widgets; the first widget is the
    // parent, the rest is accepted and ignored.
    explicit ZSoftKey(const char *name = nullptr, QWidget *parent = nullptr, QObject *owner = nullptr);

    void setText(KEY_IDX key, const QString &text, int priority = 0);
    QString text(KEY_IDX key) const;

    // Calls slot (a member function of receiver, or a static one) whenever the
    // key is clicked, for as long as receiver lives.
    template <typename Receiver, typename Slot>
    void setClickedSlot(KEY_IDX key, Receiver *receiver, Slot slot)
    {
        connect(this, &ZSoftKey::clicked, receiver, [receiver, slot, key](int which) {
            if (which != key)
                return;
            zCallSlot(receiver, slot);
        });
    }

    // Attaches menu to key (null detaches). The bar does not take the menu over.
    void setOptMenu(KEY_IDX key, ZOptionsMenu *menu);
    ZOptionsMenu *getOptMenu(KEY_IDX key) const;

    // The left key's text once a menu has closed.
    void setTextForOptMenuHide(const QString &left);
    // The keys' texts while a menu is open.
    void setTextForOptMenuShow(const QString &left, const QString &right);

public slots:
    // Acts as if the key had been pressed on the keypad or clicked.
    void click(int key);

signals:
    void clicked(int key);

private:
    ZOptionsMenu *openMenu() const;
    void menuShown();
    void menuHidden();

    QPushButton *m_keys[2];
    QPointer<ZOptionsMenu> m_menus[2];
    QString m_hideText;
    QString m_showTexts[2];
    QString m_textsBeforeMenu[2];
    bool m_shownForMenu = false; // hidden in full screen, shown while a menu is open
};
