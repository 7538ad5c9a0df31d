/*
 * Wraps a plain widget, the canvas, in a scroll area without bars or frame; children are parented
 * to that canvas and placed by coordinates. The owner learns of a new size through resized() and
 * gets the keys the view declines.
 */
#include "ZScrollView.h"

#include <QKeyEvent>

ZScrollView::ZScrollView(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QScrollArea(parent)
{
    Q_UNUSED(flags);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    auto *canvas = new QWidget;
    canvas->setFocusPolicy(Qt::NoFocus);
    setWidget(canvas);
}

void ZScrollView::addChild(QWidget *child, int x, int y)
{
    if (!child)
        return;
    child->setParent(widget());
    child->move(x, y);
    child->show();
}

void ZScrollView::moveChild(QWidget *child, int x, int y)
{
    // A child that is not directly on the canvas is left where it is.
    if (child && child->parentWidget() == widget())
        child->move(x, y);
}

int ZScrollView::visibleWidth() const
{
    return viewport()->width();
}

int ZScrollView::visibleHeight() const
{
    return viewport()->height();
}

void ZScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    emit resized();
}

void ZScrollView::keyPressEvent(QKeyEvent *event)
{
    // An ignored key event is passed by Qt to the parent widget.
    event->ignore();
}
