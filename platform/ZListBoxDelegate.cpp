#include "ZListBoxDelegate.h"

#include "ZListBox.h"
#include "ZListBoxItem.h"
#include "ZOneLine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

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

double ZListBoxDelegate::contrast(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor ZListBoxDelegate::inactiveText(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
    // From the base towards the text, the first mix that reads well enough.
    for (int step = 40; step <= 100; ++step) {
        const double t = step / 100.0;
        const QColor mix = QColor::fromRgbF(float(base.redF() + (text.redF() - base.redF()) * t),
                                            float(base.greenF() + (text.greenF() - base.greenF()) * t),
                                            float(base.blueF() + (text.blueF() - base.blueF()) * t));
        if (contrast(mix, base) >= MinContrast + 0.2)
            return mix;
    }
    return text;
}

QString ZListBoxDelegate::elide(const QFontMetrics &metrics, const QString &text, int width, const QString &ellipsis)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const int room = width - metrics.horizontalAdvance(ellipsis);
    // Too narrow for a letter and the ellipsis: nothing rather than a stub.
    if (room < metrics.horizontalAdvance(text.left(1)))
        return QString();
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

void ZListBoxDelegate::drawLine(QPainter *painter, const ZListBoxItem::SubLine &sub, QRect rect, int rowLeft,
                                 const QFontMetrics &metrics, const QString &ellipsis, int marquee)
{
    if (!sub.twoPart) {
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                          elide(metrics, ZOneLine::text(sub.left).mid(marquee), rect.width(), ellipsis));
        return;
    }
    const QString left = ZOneLine::text(sub.left);
    const QString right = ZOneLine::text(sub.right);
    const bool rightFirst = sub.priority == 2;
    const QString &kept = rightFirst ? right : left;
    // The part with the priority keeps its whole text: where the row is too
    // narrow it takes the room under the picture, then a smaller font (down to
    // MinScale). The other part gives way, a blank apart from it.
    QFont keptFont = painter->font();
    int needKept = metrics.horizontalAdvance(kept);
    if (needKept > rect.width())
        rect.setLeft(qMin(rect.left(), rowLeft));
    if (needKept > rect.width() && keptFont.pointSizeF() > 0) {
        keptFont.setPointSizeF(keptFont.pointSizeF() * qMax(MinScale, qreal(rect.width()) / needKept));
        needKept = QFontMetrics(keptFont, painter->device()).horizontalAdvance(kept);
    }
    const int width = rect.width();
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    int leftWidth = width * sub.widthPercent / 100;
    if (rightFirst && needKept > width - leftWidth)
        leftWidth = qMax(0, width - needKept - gap);
    else if (!rightFirst && needKept > leftWidth)
        leftWidth = qMin(width, needKept + gap);
    const QFont font = painter->font();
    if (leftWidth > 0) {
        painter->setFont(rightFirst ? font : keptFont);
        painter->drawText(QRect(rect.x(), rect.y(), leftWidth, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          rightFirst ? elide(metrics, left, leftWidth, ellipsis) : left);
    }
    const int rightWidth = width - leftWidth;
    if (rightWidth > 0) {
        painter->setFont(rightFirst ? keptFont : font);
        painter->drawText(QRect(rect.x() + leftWidth, rect.y(), rightWidth, rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, rightFirst ? right : elide(metrics, right, rightWidth, ellipsis));
    }
    painter->setFont(font);
}

void ZListBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ZListBoxItem *item = m_list->item(index.row());
    if (!item)
        return;
    const bool current = index.row() == m_list->currentItem();
    const int state = current ? 1 : 0;
    const QPalette &pal = option.palette;
    const bool enabled = m_list->isEnabled();
    painter->save();
    if (current)
        painter->fillRect(option.rect, pal.brush(QPalette::Highlight));
    const QColor ink = current ? pal.color(QPalette::HighlightedText) : enabled ? pal.color(QPalette::Text)
                                                                                : inactiveText(pal);
    painter->setPen(ink);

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
            int y = row.top() + Margin;
            const int lines = item->subItemCount(cell);
            for (int line = 0; line < lines; ++line) {
                const int region = qMin(line, ZListBox::Regions - 1);
                const QFontMetrics &metrics = m_list->itemFontMetrics(region, state);
                painter->setFont(m_list->itemFont(region, state));
                const ZListBoxItem::SubLine sub = item->subLine(cell, line);
                int lineX = x;
                if (!sub.pixmap.isNull()) {
                    const QSize size = sub.pixmap.size().boundedTo(QSize(metrics.height(), metrics.height()));
                    painter->drawPixmap(QRect(QPoint(lineX, y + (metrics.height() - size.height()) / 2), size),
                                        sub.pixmap);
                    lineX += size.width() + CellGap;
                }
                drawLine(painter, sub, QRect(lineX, y, row.right() + 1 - lineX, metrics.height()), row.left(), metrics,
                         m_list->ellipsis(region), line == 0 && current ? m_list->marqueeOffset(index.row()) : 0);
                y += metrics.height();
            }
            x = row.right() + 1;
        }
    }
    painter->restore();
}
