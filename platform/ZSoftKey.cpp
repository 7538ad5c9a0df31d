/*
 * Shows two flat buttons as the soft key labels and decides what a press means. click() gives an
 * open menu the press first, then opens the key's own menu, and only without either emits
 * clicked(). The menus' show and hide signals swap the labels and put them back. The static
 * methods map keyboard keys to the two soft keys from one table.
 */
#include "ZSoftKey.h"

#include "ZOptionsMenu.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

ZSoftKey::ZSoftKey(const char *name, QWidget *parent, QObject *owner)
    : QWidget(parent)
{
    Q_UNUSED(owner);
    if (name)
        setObjectName(QString::fromUtf8(name));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    for (int i = 0; i < 2; ++i) {
        m_keys[i] = new QPushButton(this);
        // A click on a label must not take the focus from the widget being worked with.
        m_keys[i]->setFocusPolicy(Qt::NoFocus);
        m_keys[i]->setFlat(true);
        connect(m_keys[i], &QPushButton::clicked, this, [this, i] { click(i); });
    }
    layout->addWidget(m_keys[LEFT]);
    layout->addStretch();
    layout->addWidget(m_keys[RIGHT]);
}

void ZSoftKey::setText(KEY_IDX key, const QString &text, int priority)
{
    Q_UNUSED(priority);
    m_keys[key]->setText(text);
}

QString ZSoftKey::text(KEY_IDX key) const
{
    return m_keys[key]->text();
}

void ZSoftKey::setOptMenu(KEY_IDX key, ZOptionsMenu *menu)
{
    // Setting the same menu again would otherwise connect its signals a second time, and
    // menuShown() would run twice and save the menu's own labels as the ones to put back.
    if (m_menus[key] == menu)
        return;
    if (m_menus[key]) {
        disconnect(m_menus[key], nullptr, this, nullptr);
        if (m_menus[key]->isOpen())
            m_menus[key]->closeAll();
    }
    m_menus[key] = menu;
    if (menu) {
        connect(menu, &ZOptionsMenu::aboutToShow, this, &ZSoftKey::menuShown);
        connect(menu, &ZOptionsMenu::aboutToHide, this, &ZSoftKey::menuHidden);
    }
}

ZOptionsMenu *ZSoftKey::getOptMenu(KEY_IDX key) const
{
    return m_menus[key];
}

void ZSoftKey::setTextForOptMenuHide(const QString &left)
{
    m_hideText = left;
}

void ZSoftKey::setTextForOptMenuShow(const QString &left, const QString &right)
{
    m_showTexts[LEFT] = left;
    m_showTexts[RIGHT] = right;
}

ZOptionsMenu *ZSoftKey::openMenu() const
{
    for (const auto &menu : m_menus) {
        if (menu && menu->isOpen())
            return menu;
    }
    return nullptr;
}

void ZSoftKey::menuShown()
{
    // A bar hidden in full screen comes back while its menu is open: the menu's
    // keys need their labels.
    if (isHidden() && parentWidget()) {
        // Remembered so that menuHidden() hides only a bar that was brought back for the menu, not
        // one that was visible anyway.
        m_shownForMenu = true;
        show();
        // Gives the bar its place at once instead of at the next pass of the event loop.
        if (QLayout *layout = parentWidget()->layout())
            layout->activate();
    }
    for (int i = 0; i < 2; ++i) {
        // Saved before the label is replaced; a null show text leaves that label as it is.
        m_textsBeforeMenu[i] = m_keys[i]->text();
        if (!m_showTexts[i].isNull())
            m_keys[i]->setText(m_showTexts[i]);
    }
}

void ZSoftKey::menuHidden()
{
    // The left label takes the hide text if one is set, whatever it read before; the right one
    // always gets its old text back.
    m_keys[LEFT]->setText(m_hideText.isNull() ? m_textsBeforeMenu[LEFT] : m_hideText);
    m_keys[RIGHT]->setText(m_textsBeforeMenu[RIGHT]);
    if (m_shownForMenu) {
        m_shownForMenu = false;
        hide();
    }
}

void ZSoftKey::click(int key)
{
    if (key != LEFT && key != RIGHT)
        return;
    // An open menu takes both keys, whichever of them it belongs to: left chooses, right closes
    // one level.
    if (ZOptionsMenu *open = openMenu()) {
        if (key == LEFT)
            open->chooseHighlighted();
        else
            open->closeInnermost();
        return;
    }
    if (m_menus[key]) {
        m_menus[key]->popup(this);
        return;
    }
    emit clicked(key);
}

namespace {
struct SoftKeyOf
{
    int key;
    ZSoftKey::KEY_IDX soft;
    ZSoftKey::SelectKey from; // the least select mode in which the key counts
};
const SoftKeyOf softKeys[] = {
    {Qt::Key_F10, ZSoftKey::LEFT, ZSoftKey::SelectApart},
    {Qt::Key_Menu, ZSoftKey::LEFT, ZSoftKey::SelectApart},
    {Qt::Key_Escape, ZSoftKey::RIGHT, ZSoftKey::SelectApart},
    {Qt::Key_Return, ZSoftKey::LEFT, ZSoftKey::SelectIsLeft},
    {Qt::Key_Enter, ZSoftKey::LEFT, ZSoftKey::SelectAndEnterAreLeft},
};
}

bool ZSoftKey::softKeyOf(int key, SelectKey select, KEY_IDX *soft)
{
    for (const SoftKeyOf &k : softKeys) {
        if (k.key == key) {
            *soft = k.soft;
            // This needs the SelectKey values to rise with the number of keys that count. soft is
            // filled in for a key in the table even when the mode makes the result false.
            return select >= k.from;
        }
    }
    return false;
}

QList<int> ZSoftKey::keysOf(KEY_IDX soft)
{
    QList<int> keys;
    for (const SoftKeyOf &k : softKeys) {
        // Only keys that count in every mode are listed: F10 and Menu for LEFT, Escape for RIGHT,
        // but not Return or Enter.
        if (k.soft == soft && k.from == SelectApart)
            keys << k.key;
    }
    return keys;
}
