/*
 * Stores the content of one list row: a picture, a check mark and an ordered run of text lines,
 * the picture and the lines addressed by cell number. The numbers come from a layout string that
 * is parsed once and shared by the rows using it. Setters drop a call that does not fit the
 * layout, then store the value and end in changed(), which tells the list. The first plain line is
 * kept inline and others in a vector; subLine() joins both into one numbering.
 */
#include "ZListBoxItem.h"

#include "ZListBox.h"

#include <QHash>

// The parsed form of a layout string; an index stays -1 when the layout has no cell of that kind.
struct ZListBoxItem::Layout
{
    QString text;
    int cells = 0;
    int check = -1;
    int pixmap = -1;
    int textCell = -1;
};

const ZListBoxItem::Layout *ZListBoxItem::layoutFor(const QString &itemType)
{
    // Layouts are few and shared by every row that uses them; they live as long
    // as the process (the table is never destroyed, so they stay reachable).
    static auto &layouts = *new QHash<QString, const Layout *>;
    if (const Layout *known = layouts.value(itemType))
        return known;
    auto *layout = new Layout;
    layout->text = itemType;
    // "%C%I%M" gives check 0, pixmap 1, textCell 2 and cells 3. An unknown letter still takes a
    // number, the first cell of a kind wins, and a lone '%' at the end is ignored.
    for (int i = 0; i + 1 < itemType.size(); ++i) {
        if (itemType.at(i) != QLatin1Char('%'))
            continue;
        const QChar kind = itemType.at(++i);
        if (kind == QLatin1Char('C') && layout->check < 0)
            layout->check = layout->cells;
        else if (kind == QLatin1Char('I') && layout->pixmap < 0)
            layout->pixmap = layout->cells;
        else if (kind == QLatin1Char('M') && layout->textCell < 0)
            layout->textCell = layout->cells;
        ++layout->cells;
    }
    layouts.insert(itemType, layout);
    return layout;
}

ZListBoxItem::ZListBoxItem(ZListBox *container, const QString &itemType)
    : m_listBox(container)
    , m_layout(layoutFor(itemType))
{
}

ZListBoxItem::~ZListBoxItem() = default;

QString ZListBoxItem::itemType() const
{
    return m_layout->text;
}

int ZListBoxItem::cellCount() const
{
    return m_layout->cells;
}

int ZListBoxItem::checkCell() const
{
    return m_layout->check;
}

int ZListBoxItem::pixmapCell() const
{
    return m_layout->pixmap;
}

int ZListBoxItem::textCell() const
{
    return m_layout->textCell;
}

void ZListBoxItem::setPixmap(int cell, const QPixmap &pixmap)
{
    if (cell != m_layout->pixmap)
        return;
    m_pixmap = pixmap;
    changed();
}

QPixmap ZListBoxItem::pixmap(int cell) const
{
    return cell == m_layout->pixmap ? m_pixmap : QPixmap();
}

void ZListBoxItem::appendSubItem(int cell, const QString &text, bool cut, const QPixmap *pixmap)
{
    Q_UNUSED(cut);
    if (cell != m_layout->textCell)
        return;
    const bool withPixmap = pixmap && !pixmap->isNull();
    // The inline first line has no room for a picture.
    if (!m_hasFirst && !m_more && !withPixmap) {
        m_first = text;
        m_hasFirst = true;
    } else {
        if (!m_more)
            m_more = std::make_unique<std::vector<SubLine>>();
        SubLine line;
        line.left = text;
        if (withPixmap)
            line.pixmap = *pixmap;
        m_more->push_back(line);
    }
    changed();
}

void ZListBoxItem::appendSubItem(int cell, const QString &left, const QString &right, int widthPercent,
                                 int priority)
{
    if (cell != m_layout->textCell)
        return;
    // Even a first line goes to m_more here, as the inline one holds nothing but a text.
    if (!m_more)
        m_more = std::make_unique<std::vector<SubLine>>();
    SubLine line;
    line.left = left;
    line.right = right;
    line.widthPercent = qBound(0, widthPercent, 100);
    line.priority = priority;
    line.twoPart = true;
    m_more->push_back(line);
    changed();
}

int ZListBoxItem::subItemCount(int cell) const
{
    if (cell != m_layout->textCell)
        return 0;
    return (m_hasFirst ? 1 : 0) + (m_more ? int(m_more->size()) : 0);
}

ZListBoxItem::SubLine ZListBoxItem::subLine(int cell, int line) const
{
    if (cell != m_layout->textCell || line < 0 || line >= subItemCount(cell))
        return {};
    if (m_hasFirst && line == 0)
        return SubLine{m_first, QString(), 100, 1, false, QPixmap()};
    return (*m_more)[size_t(line - (m_hasFirst ? 1 : 0))];
}

QString ZListBoxItem::getSubItemText(int cell, int line, bool plainText) const
{
    Q_UNUSED(plainText);
    if (m_hasFirst && line == 0 && cell == m_layout->textCell)
        return m_first;
    return subLine(cell, line).left;
}

bool ZListBoxItem::hasCheckBox() const
{
    return m_layout->check >= 0;
}

void ZListBoxItem::setChecked(bool checked)
{
    if (!hasCheckBox() || m_checked == checked)
        return;
    m_checked = checked;
    changed();
}

void ZListBoxItem::changed()
{
    // A row that is not in a list yet can be filled without notifying anyone.
    if (m_listBox && m_inList)
        m_listBox->itemChanged(this);
}
