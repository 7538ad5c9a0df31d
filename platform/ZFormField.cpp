/*
 * Puts one centred label inside a focusable widget and frames it while it has the focus. Both
 * focus handlers only schedule a repaint; the paint handler decides from hasFocus() whether to
 * draw.
 */
#include "ZFormField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int FrameWidth = 2;
}

ZFormField::ZFormField(QWidget *parent, const char *name)
    : QWidget(parent)
    , m_display(new QLabel(this))
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QHBoxLayout(this);
    // Three pixels on each side: the label paints over its parent, so it must stay clear of the
    // two-pixel frame.
    layout->setContentsMargins(FrameWidth + 1, FrameWidth + 1, FrameWidth + 1, FrameWidth + 1);
    m_display->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_display);
}

void ZFormField::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), FrameWidth));
    painter.setBrush(Qt::NoBrush);
    const int half = FrameWidth / 2;
    // The pen straddles the rectangle's edge, so without this inset its outer half would be
    // clipped.
    painter.drawRect(rect().adjusted(half, half, -half - 1, -half - 1));
}

void ZFormField::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void ZFormField::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
