/*
 * Draws a check box whose label can wrap, and adapts its size, clicks and keys to that.
 * ZWrapLabel::layOut serves both the height reported to the parent layout and the painting, so
 * textHeight() and paintEvent() must pass it the same width or lines would fall outside the box.
 * Keys are offered first to the form's focus movement, then to Return, and the rest goes to
 * QCheckBox.
 */
#include "ZCheckBox.h"

#include "ZFieldKeys.h"
#include "ZWrapLabel.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

ZCheckBox::ZCheckBox(const QString &text, QWidget *parent, const char *name, int widgetClass)
    : QCheckBox(text, parent)
{
    Q_UNUSED(widgetClass);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Any value but On clears the box, NoChange included, so state() reads back only On or Off.
void ZCheckBox::setState(int state)
{
    setChecked(state == On);
}

int ZCheckBox::state() const
{
    return isChecked() ? On : Off;
}

void ZCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (const auto next = ZFieldKeys::step(event->key())) {
        ZFieldKeys::moveFocus(*next);
        return;
    }
    if (event->key() == Qt::Key_Return) {
        // A held Return toggles once, as its repeats are swallowed here. toggle() emits toggled()
        // but not clicked().
        if (!event->isAutoRepeat())
            toggle();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

namespace {
constexpr int Pad = 2; // room for the focus frame
}

int ZCheckBox::textLeft() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
           + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this) + Pad;
}

int ZCheckBox::textHeight(int width) const
{
    QTextLayout layout;
    return ZWrapLabel::layOut(&layout, text(), font(), qMax(1, width - textLeft() - Pad));
}

int ZCheckBox::heightForWidth(int width) const
{
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return qMax(indicator, textHeight(width)) + 2 * Pad;
}

QSize ZCheckBox::sizeHint() const
{
    const int width = textLeft() + fontMetrics().horizontalAdvance(text()) + 2 * Pad;
    // The maximum width caps the one-line width, and the height then follows from the capped
    // width, so a long label asks for more lines.
    const int bounded = qMin(width, maximumWidth());
    return QSize(bounded, heightForWidth(bounded));
}

QSize ZCheckBox::minimumSizeHint() const
{
    return QSize(textLeft() + fontMetrics().averageCharWidth() + Pad, heightForWidth(width()));
}

bool ZCheckBox::hitButton(const QPoint &pos) const
{
    // The whole widget takes clicks, wrapped lines and the empty space beside them included.
    return rect().contains(pos);
}

void ZCheckBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicatorW = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int indicatorH = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    const int firstLine = fontMetrics().height();
    QStyleOptionButton indicator = option;
    // Centred on the first text line, not on the whole label: with a font height of 20 and an
    // indicator of 14 the top is 2 + 3 = 5. A taller indicator stays at Pad.
    indicator.rect = QRect(Pad, Pad + qMax(0, (firstLine - indicatorH) / 2), indicatorW, indicatorH);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const int left = textLeft();
    QTextLayout layout;
    const int height = ZWrapLabel::layOut(&layout, text(), font(), qMax(1, width() - left - Pad));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    layout.draw(&painter, QPointF(left, Pad));
    if (hasFocus()) {
        // The same mark as the other fields of a form: a frame in the highlight colour.
        painter.setPen(palette().color(QPalette::Highlight));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(left - Pad, 0, width() - left + Pad - 1, qMax(height, indicatorH) + 2 * Pad - 1));
    }
}
