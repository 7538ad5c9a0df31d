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

QColor ZListBoxDelegate::inactiveHighlight(const QPalette &palette)
{
    const QColor fill = palette.color(QPalette::Disabled, QPalette::Highlight);
    const QColor text = palette.color(QPalette::Disabled, QPalette::HighlightedText);
    // Away from the text's lightness, the first shade that reads well enough.
    const double target = text.lightnessF() > 0.5 ? 0.0 : 1.0;
    for (int step = 0; step <= 100; ++step) {
        const double t = step / 100.0;
        auto towards = [&](float v) { return float(v + (target - v) * t); };
        const QColor mix = QColor::fromRgbF(towards(fill.redF()), towards(fill.greenF()), towards(fill.blueF()));
        if (contrast(mix, text) >= MinContrast + 0.2)
            return mix;
    }
    return fill;
}

QString ZListBoxDelegate::elide(const QFontMetrics &metrics, const QString &text, int width, const QString &ellipsis,
                                Qt::TextElideMode mode)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const int room = width - metrics.horizontalAdvance(ellipsis);
    // Too narrow for a letter and the ellipsis: nothing rather than a stub.
    if (room < metrics.horizontalAdvance(text.left(1)))
        return QString();
    // The longest part of text (a start, or an end) within the given room.
    auto fitting = [&](int limit, bool fromEnd) {
        int low = 0;
        int high = int(text.size());
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (metrics.horizontalAdvance(fromEnd ? text.right(mid) : text.left(mid)) <= limit)
                low = mid;
            else
                high = mid - 1;
        }
        // Never half of a surrogate pair.
        if (low > 0 && low < text.size()) {
            if (!fromEnd && text.at(low - 1).isHighSurrogate())
                --low;
            if (fromEnd && text.at(text.size() - low).isLowSurrogate())
                --low;
        }
        return low;
    };
    if (mode != Qt::ElideMiddle) {
        return text.left(fitting(room, false)) + ellipsis;
    }
    // Names that begin alike differ at their end: the end keeps half the room,
    // and at least the extension with the two characters before it (where the
    // number of a series sits), before even a letter of the start.
    int tailRoom = room / 2;
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    const int ending = metrics.horizontalAdvance(text.mid(qMax(qsizetype(0), (dot > 0 ? dot : text.size()) - 2)));
    if (ending > tailRoom)
        tailRoom = qMin(ending, room);
    const QString tail = text.right(fitting(tailRoom, true));
    QString head = text.left(fitting(room - metrics.horizontalAdvance(tail), false));
    QString cut = head + ellipsis + tail;
    while (!head.isEmpty() && metrics.horizontalAdvance(cut) > width) {
        head.chop(head.size() > 1 && head.at(head.size() - 1).isLowSurrogate() ? 2 : 1);
        cut = head + ellipsis + tail;
    }
    return cut;
}

namespace {
// font at factor of its size, whether it was given in points or in pixels.
QFont scaled(QFont font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}
}

void ZListBoxDelegate::drawLine(QPainter *painter, const ZListBoxItem::SubLine &sub, QRect rect, int roomLeft,
                                 const QFontMetrics &metrics, const QString &ellipsis, int marquee,
                                 Qt::TextElideMode mode)
{
    if (!sub.twoPart) {
        // A scrolled line shows where it has got to; one at rest shows both ends.
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                          elide(metrics, ZOneLine::shown(sub.left).mid(marquee), rect.width(), ellipsis,
                                marquee > 0 ? Qt::ElideRight : mode));
        return;
    }
    const TwoPart parts = layOutTwoPart(sub, rect, roomLeft, painter->font(), painter->device());
    const QFont font = painter->font();
    if (!parts.left.isEmpty()) {
        painter->setFont(parts.leftFont);
        painter->drawText(parts.leftRect, Qt::AlignLeft | Qt::AlignVCenter, parts.left);
    }
    if (!parts.right.isEmpty()) {
        painter->setFont(parts.rightFont);
        painter->drawText(parts.rightRect, Qt::AlignRight | Qt::AlignVCenter, parts.right);
    }
    painter->setFont(font);
}

ZListBoxDelegate::TwoPart ZListBoxDelegate::layOutTwoPart(const ZListBoxItem::SubLine &sub, QRect rect, int roomLeft,
                                                          const QFont &font, QPaintDevice *device)
{
    const QFontMetrics metrics(font, device);
    TwoPart parts;
    parts.left = ZOneLine::shown(sub.left);
    parts.right = ZOneLine::shown(sub.right);
    parts.leftFont = font;
    parts.rightFont = font;
    const bool rightFirst = sub.priority == 2;
    QString &kept = rightFirst ? parts.right : parts.left;
    QString &other = rightFirst ? parts.left : parts.right;
    QFont &keptFont = rightFirst ? parts.rightFont : parts.leftFont;
    // The part with the priority keeps its whole text: where the row is too
    // narrow it takes the free room left of the line (under the picture), then
    // a smaller font (down to MinScale); where even that is too little it is
    // left out rather than drawn cut or over the picture. The other part is
    // shown whole or not at all: a cut date or size misleads.
    int needKept = metrics.horizontalAdvance(kept);
    if (needKept > rect.width())
        rect.setLeft(qMin(rect.left(), roomLeft));
    if (needKept > rect.width()) {
        keptFont = scaled(keptFont, qMax(MinScale, qreal(rect.width()) / needKept));
        needKept = QFontMetrics(keptFont, device).horizontalAdvance(kept);
    }
    if (needKept > rect.width()) {
        kept.clear();
        needKept = 0;
    }
    const int width = rect.width();
    const int gap = metrics.horizontalAdvance(QLatin1Char(' '));
    int leftWidth = width * sub.widthPercent / 100;
    if (rightFirst && needKept > width - leftWidth)
        leftWidth = qMax(0, width - needKept - gap);
    else if (!rightFirst && needKept > leftWidth)
        leftWidth = qMin(width, needKept + gap);
    if (metrics.horizontalAdvance(other) > (rightFirst ? leftWidth : width - leftWidth))
        other.clear();
    parts.leftRect = QRect(rect.x(), rect.y(), leftWidth, rect.height());
    parts.rightRect = QRect(rect.x() + leftWidth, rect.y(), width - leftWidth, rect.height());
    return parts;
}

bool ZListBoxDelegate::hasTwoPartLine(const ZListBoxItem *item)
{
    const int cell = item->textCell();
    for (int line = 1; line < item->subItemCount(cell); ++line) {
        if (item->subLine(cell, line).twoPart)
            return true;
    }
    return false;
}

void ZListBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int listRow = m_list->rowOf(index);
    const ZListBoxItem *item = m_list->item(listRow);
    if (!item)
        return;
    const bool current = listRow == m_list->currentItem();
    const int state = current ? 1 : 0;
    const QPalette &pal = option.palette;
    const bool enabled = m_list->isEnabled();
    painter->save();
    if (current)
        painter->fillRect(option.rect, enabled ? pal.color(QPalette::Highlight) : inactiveHighlight(pal));
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    const QColor ink = current ? pal.color(group, QPalette::HighlightedText) : enabled ? pal.color(QPalette::Text)
                                                                                    : inactiveText(pal);
    painter->setPen(ink);

    const QRect row = option.rect.adjusted(Margin, 0, -Margin, 0);
    int x = row.left();
    // A row with a two-part line (a file's date and size) keeps its check box
    // and picture level with the first line, so the room below them is free
    // for a part that has to be shown whole.
    const bool atTop = hasTwoPartLine(item);
    auto top = [&](int height) { return atTop ? row.top() + Margin : row.top() + (row.height() - height) / 2; };
    int coveredTo = row.top(); // the bottom of what is drawn left of the text

    for (int cell = 0; cell < item->cellCount(); ++cell) {
        if (cell == item->checkCell()) {
            QStyleOptionButton box;
            box.rect = QRect(x, top(CheckSize), CheckSize, CheckSize);
            coveredTo = qMax(coveredTo, box.rect.bottom() + 1);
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
                const QRect target(x + (box.width() - size.width()) / 2, top(size.height()), size.width(),
                                   size.height());
                coveredTo = qMax(coveredTo, target.bottom() + 1);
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
                drawLine(painter, sub, QRect(lineX, y, row.right() + 1 - lineX, metrics.height()),
                         y >= coveredTo ? row.left() : lineX, metrics, m_list->ellipsis(region),
                         current ? m_list->marqueeOffset(listRow, line) : 0, m_list->textElideMode());
                y += metrics.height();
            }
            x = row.right() + 1;
        }
    }
    painter->restore();
}
