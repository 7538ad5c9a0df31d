#include "ZListBoxDelegate.h"

#include "ZListBox.h"
#include "ZListBoxItem.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
constexpr int Margin = 2;
constexpr int CellGap = 3;
constexpr int CheckSize = 13;
}

ZListBoxDelegate::ZListBoxDelegate(ZListBox *list)
    : QStyledItemDelegate(list)
    , m_list(list)
{
}

QSize ZListBoxDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    return QSize(option.rect.width() > 0 ? option.rect.width() : m_list->viewport()->width(), m_list->rowHeight());
}

int ZListBoxDelegate::textWidth(int rowWidth, bool withCheckBox, bool withPixmap) const
{
    int used = 2 * Margin;
    if (withCheckBox)
        used += CheckSize + CellGap;
    if (withPixmap)
        used += m_list->pictureCell().width() + CellGap;
    return qMax(0, rowWidth - used);
}

QString ZListBoxDelegate::elide(const QFontMetrics &metrics, const QString &text, int width, const QString &ellipsis)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const int room = width - metrics.horizontalAdvance(ellipsis);
    if (room <= 0)
        return ellipsis;
    int low = 0;
    int high = int(text.size());
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low) + ellipsis;
}

void ZListBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ZListBoxItem *item = m_list->item(index.row());
    if (!item)
        return;
    const bool current = index.row() == m_list->currentItem();
    const int state = current ? 1 : 0;
    const QPalette &pal = option.palette;
    painter->save();
    if (current)
        painter->fillRect(option.rect, pal.brush(QPalette::Highlight));
    painter->setPen(pal.color(current ? QPalette::HighlightedText : QPalette::Text));

    const QRect row = option.rect.adjusted(Margin, 0, -Margin, 0);
    int x = row.left();
    for (int cell = 0; cell < item->cellCount(); ++cell) {
        if (cell == item->checkCell()) {
            QStyleOptionButton box;
            box.rect = QRect(x, row.top() + (row.height() - CheckSize) / 2, CheckSize, CheckSize);
            box.state = QStyle::State_Enabled | (item->isChecked() ? QStyle::State_On : QStyle::State_Off);
            m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_list);
            x += CheckSize + CellGap;
        } else if (cell == item->pixmapCell()) {
            const QPixmap pix = item->pixmap(cell);
            const QSize box = m_list->pictureCell();
            if (!pix.isNull()) {
                // At its own size, shape kept; only one larger than the cell is scaled down.
                const QSize size = pix.size().boundedTo(box) == pix.size() ? pix.size()
                                                                          : pix.size().scaled(box, Qt::KeepAspectRatio);
                const QRect target(x + (box.width() - size.width()) / 2, row.top() + (row.height() - size.height()) / 2,
                                   size.width(), size.height());
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                painter->drawPixmap(target, pix);
            }
            x += box.width() + CellGap;
        } else if (cell == item->textCell()) {
            const int width = row.right() + 1 - x;
            int y = row.top() + Margin;
            const int lines = item->subItemCount(cell);
            for (int line = 0; line < lines; ++line) {
                const int region = qMin(line, ZListBox::Regions - 1);
                const QFontMetrics &metrics = m_list->itemFontMetrics(region, state);
                painter->setFont(m_list->itemFont(region, state));
                const QString ellipsis = m_list->ellipsis(region);
                const ZListBoxItem::SubLine sub = item->subLine(cell, line);
                const QRect lineRect(x, y, width, metrics.height());
                if (!sub.twoPart) {
                    QString text = sub.left;
                    if (line == 0 && current)
                        text = text.mid(m_list->marqueeOffset(index.row()));
                    painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter, elide(metrics, text, width, ellipsis));
                } else {
                    int leftWidth = width * sub.widthPercent / 100;
                    const int needLeft = metrics.horizontalAdvance(sub.left);
                    const int needRight = metrics.horizontalAdvance(sub.right);
                    if (sub.priority == 2 && needRight > width - leftWidth)
                        leftWidth = qMax(0, width - needRight);
                    else if (sub.priority != 2 && needLeft > leftWidth)
                        leftWidth = qMin(width, needLeft);
                    painter->drawText(QRect(x, y, leftWidth, lineRect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                      elide(metrics, sub.left, leftWidth, ellipsis));
                    painter->drawText(QRect(x + leftWidth, y, width - leftWidth, lineRect.height()),
                                      Qt::AlignRight | Qt::AlignVCenter,
                                      elide(metrics, sub.right, width - leftWidth, ellipsis));
                }
                y += metrics.height();
            }
            x = row.right() + 1;
        }
    }
    painter->restore();
}
