/*
 * Stacks rows in a vertical layout and keeps the same rows in a list, which count and item read.
 * Fonts are remembered by type, so a row added after setFont gets them in addItem, just as the
 * rows already present get them at once.
 */
#include "ZDetailView.h"

#include "ZDetailItem.h"

#include <QVBoxLayout>

ZDetailView::ZDetailView(QWidget *parent, Qt::WindowFlags flags, int classId)
    : QWidget(parent, flags)
    , m_rows(new QVBoxLayout(this))
{
    Q_UNUSED(classId);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(1);
    // The stretch stays the layout's last entry and takes the spare height, which holds the rows
    // at the top; addItem inserts before it.
    m_rows->addStretch(1);
}

void ZDetailView::addItem(ZDetailItem *item)
{
    // The parent tells a row already added, at no cost per row.
    if (!item || item->parent() == this)
        return;
    item->setParent(this);
    applyFonts(item);
    m_rows->insertWidget(m_rows->count() - 1, item);
    item->show();
    m_items.append(item);
}

int ZDetailView::count() const
{
    return m_items.size();
}

ZDetailItem *ZDetailView::item(int index) const
{
    // An index out of range gives null.
    return m_items.value(index);
}

void ZDetailView::setFont(const QFont &font, int fontType)
{
    m_fonts.insert(fontType, font);
    for (ZDetailItem *item : std::as_const(m_items))
        applyFonts(item);
}

void ZDetailView::applyFonts(ZDetailItem *item) const
{
    if (const auto title = m_fonts.constFind(TitleFont); title != m_fonts.constEnd())
        item->setTitleFont(*title);
    if (const auto text = m_fonts.constFind(TextFont); text != m_fonts.constEnd())
        item->setTextFont(*text);
}
