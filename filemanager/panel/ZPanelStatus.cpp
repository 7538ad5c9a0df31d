/*
 * Builds the texts of the status line and paints those that fit. showPanel copies the panel's
 * figures into m_texts and asks for a repaint, so it has to be called again whenever the panel
 * changes. paintEvent and shownTexts both take their limit from fitting, which keeps the reported
 * texts the same as the drawn ones.
 */
#include "ZPanelStatus.h"

#include "FileBrowser.h"
#include "ZListFind.h"
#include "ZUtils.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int Margin = 3;
constexpr int Gap = 6;
const QColor Background(0xe4, 0xe4, 0xe4);
const QColor Rule(0xa0, 0xa0, 0xa0);
const QColor Ink(0x1a, 0x1a, 0x1a);
}

ZPanelStatus::ZPanelStatus(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusLine"));
    setFocusPolicy(Qt::NoFocus);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    // The width is ignored so that long texts cannot force the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize ZPanelStatus::sizeHint() const
{
    return QSize(0, fontMetrics().height() + 3);
}

void ZPanelStatus::showPanel(FileBrowser &panel)
{
    // While find by typing narrows the panel, the place among the rows shown.
    const ZListFind *find = panel.isFindOpen() ? panel.find() : nullptr;
    const int rows = find ? int(find->shownRows().size()) : panel.count();
    int place = rows > 0 ? panel.currentItem() + 1 : 0;
    if (find && rows > 0) {
        const std::vector<int> &shown = find->shownRows();
        // The binary search needs the shown rows in ascending order. With rows 2, 5 and 9 shown
        // and the cursor on 5, the place is 2 of 3.
        place = int(std::lower_bound(shown.cbegin(), shown.cend(), panel.currentItem()) - shown.cbegin()) + 1;
    }
    m_texts[Position] = QStringLiteral("%1/%2").arg(place).arg(rows);
    const bool checking = panel.checkedListBox;
    m_texts[Checked] = checking ? zUtils->msg(IDS_STATUS_CHECKED).arg(panel.checkedCount()) : QString();
    m_texts[Bytes] = checking && panel.checkedCount() > 0 ? sizeText(panel.checkedBytes()) : QString();
    // A negative free space leaves the text empty, and an empty text is skipped when measuring and
    // drawing.
    m_texts[Free] = panel.freeBytes() >= 0 ? zUtils->msg(IDS_STATUS_FREE).arg(sizeText(panel.freeBytes())) : QString();
    update();
}

QString ZPanelStatus::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 b").arg(bytes);
    static const char *const units[] = {"Kb", "Mb", "Gb", "Tb", "Pb"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Changes unit at 1000, not 1024, to stay within four figures: 1000 Kb becomes "1.0 Mb".
    while (value >= 1000.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', value < 100.0 ? 1 : 0).arg(QLatin1String(units[unit]));
}

// The result is the length of a prefix of the pieces, not a number of visible texts: empty pieces
// count because they take no room. With only Position and Free set and no room for Free, it is 3.
int ZPanelStatus::fitting() const
{
    const QFontMetrics &fm = fontMetrics();
    int used = 0;
    int shown = 0;
    for (int piece = Position; piece < Pieces; ++piece) {
        if (m_texts[piece].isEmpty()) {
            ++shown;
            continue;
        }
        const int width = fm.horizontalAdvance(m_texts[piece]) + (used > 0 ? Gap : 0);
        // The first piece that does not fit ends the walk, even if a later one is narrower.
        // Position is exempt, so it shows at any width.
        if (piece != Position && used + width > this->width() - 2 * Margin)
            break;
        used += width;
        ++shown;
    }
    return shown;
}

QStringList ZPanelStatus::texts() const
{
    QStringList texts;
    for (const QString &text : m_texts) {
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

QStringList ZPanelStatus::shownTexts() const
{
    QStringList texts;
    const int shown = fitting();
    for (int piece = Position; piece < shown; ++piece) {
        if (!m_texts[piece].isEmpty())
            texts.append(m_texts[piece]);
    }
    return texts;
}

void ZPanelStatus::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Background);
    p.setPen(Rule);
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(Ink);
    const QRect line = rect().adjusted(Margin, 1, -Margin, 0);
    const int shown = fitting();
    int x = line.left();
    // Free is left out of this loop because it is drawn against the right edge. The step of text
    // width plus Gap must match the sum in fitting, or texts could overlap.
    for (int piece = Position; piece < qMin<int>(shown, Free); ++piece) {
        if (m_texts[piece].isEmpty())
            continue;
        p.drawText(QRect(x, line.top(), line.right() - x + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   m_texts[piece]);
        x += fontMetrics().horizontalAdvance(m_texts[piece]) + Gap;
    }
    if (shown > Free && !m_texts[Free].isEmpty())
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, m_texts[Free]);
}
