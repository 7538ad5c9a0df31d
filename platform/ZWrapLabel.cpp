/*
 * Lays out plain text itself with QTextLayout, so that measuring and painting break lines alike.
 * heightForWidth() and paintEvent() both go through layOut(), and sizeHint() marks and cuts the
 * text in the same way before it measures the width. Measured values stay in cached() until the
 * text changes.
 */
#include "ZWrapLabel.h"

#include "ZOneLine.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

ZWrapLabel::ZWrapLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // Text starts at the top, however tall a layout makes the label.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Layouts ask heightForWidth() only when the size policy says that the height depends on the
    // width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ZWrapLabel::lineHeight() const
{
    return fontMetrics().lineSpacing();
}

int ZWrapLabel::textWidth(int width) const
{
    const QMargins m = contentsMargins();
    // At least 1, so a label narrower than its margins still has a width to lay out in, and no
    // real width meets the -1 that sizeHint() uses as a key.
    return qMax(1, width - m.left() - m.right() - 2 * margin());
}

int ZWrapLabel::layOut(QTextLayout *layout, const QString &text, const QFont &font, int width,
                       Qt::Alignment alignment)
{
    QTextOption option(alignment);
    // A word longer than the line is broken inside, where plain word wrapping would let it run
    // past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setFont(font);
    int height = 0;
    const int leading = QFontMetrics(font).leading();
    // Line breaks of the text start new lines, as in any label; characters that
    // would draw nothing or turn the text round are shown as marks.
    QString shown = ZOneLine::marked(ZOneLine::cut(text, ZOneLine::MaxText));
    // QTextLayout starts a new line at a line separator, not at a newline character.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout->setText(shown);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += qCeil(line.height()) + leading;
    }
    layout->endLayout();
    // Leading belongs between lines only, so the last one is taken off: three lines of 15 with
    // leading 2 make 3 * 17 - 2 = 49.
    return qMax(0, height - leading);
}

int ZWrapLabel::cached(int width, const std::function<int()> &measure) const
{
    // Compares the shared buffer, not the characters, which is quick. m_measuredText keeps a
    // reference to it, so the buffer cannot be freed and its address reused for another text.
    if (!m_measuredText.isSharedWith(text())) {
        m_measuredText = text();
        m_measured.clear();
    }
    const QString key = font().key() + QLatin1Char('@') + QString::number(width) + QLatin1Char('@')
        + QString::number(int(alignment()));
    const auto found = m_measured.constFind(key);
    if (found != m_measured.constEnd())
        return *found;
    const int value = measure();
    m_measured.insert(key, value);
    return value;
}

int ZWrapLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Only the height of the text is cached; the margins are added outside, so they are current on
    // each call.
    return cached(textWidth(width), [this, width] {
               QTextLayout layout;
               return layOut(&layout, text(), font(), textWidth(width), alignment());
           })
        + m.top() + m.bottom() + 2 * margin();
}

QSize ZWrapLabel::sizeHint() const
{
    // The width the longest line would take unwrapped.
    int natural = cached(-1, [this] {
        int widest = 0;
        for (const QString &line : ZOneLine::marked(ZOneLine::cut(text(), ZOneLine::MaxText)).split(QLatin1Char('\n')))
            widest = qMax(widest, fontMetrics().horizontalAdvance(line));
        return widest;
    });
    natural += 2 * margin() + contentsMargins().left() + contentsMargins().right();
    // A line wider than maximumWidth() has to wrap, so the height is taken for the narrowed width.
    const int width = qMin(natural, maximumWidth());
    return QSize(width, heightForWidth(width));
}

QSize ZWrapLabel::minimumSizeHint() const
{
    // Any width will do: the text wraps into it, and layouts ask heightForWidth()
    // for the height that width needs.
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().averageCharWidth(), lineHeight() + m.top() + m.bottom() + 2 * margin());
}

void ZWrapLabel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout;
    const int height = layOut(&layout, text(), font(), box.width(), alignment());
    int y = box.top();
    // When the text is taller than the box, qMax() keeps its start at the top, so the first lines
    // stay in sight.
    if (alignment() & Qt::AlignVCenter)
        y += qMax(0, (box.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        y += qMax(0, box.height() - height);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(box.left(), y));
}
