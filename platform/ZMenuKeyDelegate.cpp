/*
 * Lets the style paint the row, then draws the key text over its right end. Both paint and
 * sizeHint take the text from KeyRole, so the room added matches what is drawn.
 */
#include "ZMenuKeyDelegate.h"

#include <QPainter>

ZMenuKeyDelegate::ZMenuKeyDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ZMenuKeyDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QString key = index.data(KeyRole).toString();
    if (key.isEmpty())
        return;
    const bool highlighted = option.state & QStyle::State_Selected;
    // The painter is shared with the view's other rows, so its pen and font are put back.
    painter->save();
    painter->setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(0, 0, -Margin, 0), Qt::AlignRight | Qt::AlignVCenter, key);
    painter->restore();
}

QSize ZMenuKeyDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString key = index.data(KeyRole).toString();
    // A key 20 pixels wide adds 12 + 20 + 4 = 36.
    if (!key.isEmpty())
        size.rwidth() += Gap + option.fontMetrics.horizontalAdvance(key) + Margin;
    return size;
}
