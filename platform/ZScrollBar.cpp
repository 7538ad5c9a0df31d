/*
 * Paints a vertical scroll bar with two fills, the groove first and the handle over it, in
 * Highlight while it is dragged. The style still supplies the handle's rectangle, though it draws
 * nothing.
 */
#include "ZScrollBar.h"

#include <QPainter>
#include <QStyleOptionSlider>

ZScrollBar::ZScrollBar(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    // Every pixel is drawn here: nothing beneath needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZScrollBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(handle, palette().color(isSliderDown() ? QPalette::Highlight : QPalette::Mid));
}
