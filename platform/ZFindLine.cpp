/*
 * Draws the prompt, the typed text and a closing underscore as one line, shortened at the front
 * when it is too wide. The wording sits in one table shared by all such lines, while the typed
 * text belongs to the widget. shownText joins the pieces for both the size hint and the painting.
 */
#include "ZFindLine.h"

#include "ZOneLine.h"

#include <QPainter>

#include <array>

namespace {
constexpr int Margin = 2;

std::array<QString, ZFindLine::Count> &texts()
{
    static std::array<QString, ZFindLine::Count> all = {
        QStringLiteral("Find:"),
        QStringLiteral("Nothing found"),
    };
    return all;
}
}

QString ZFindLine::text(Text which)
{
    return which >= 0 && which < Count ? texts()[which] : QString();
}

void ZFindLine::setText(Text which, const QString &text)
{
    // Only the table changes: a line already on screen shows the new wording at its next repaint.
    if (which >= 0 && which < Count && !text.isEmpty())
        texts()[which] = text;
}

ZFindLine::ZFindLine(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("findLine"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(false);
}

void ZFindLine::setTyped(const QString &typed)
{
    m_typed = typed;
    update();
}

QString ZFindLine::shownText() const
{
    return text(Prompt) + QLatin1Char(' ') + ZOneLine::shown(m_typed) + QLatin1Char('_');
}

QSize ZFindLine::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(shownText()) + 2 * Margin, fontMetrics().height() + 2 * Margin};
}

QSize ZFindLine::minimumSizeHint() const
{
    // A minimum width of zero lets a layout squeeze the line however long the text is.
    return {0, sizeHint().height()};
}

void ZFindLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(palette().color(QPalette::Text));
    const QRect room = rect().adjusted(Margin, Margin, -Margin, -Margin / 2);
    // The end of what was typed matters most: a long text is cut at its start.
    const QString shown = fontMetrics().elidedText(shownText(), Qt::ElideLeft, room.width());
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
}
