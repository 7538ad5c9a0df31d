/*
 * Holds a native child window for the video and keeps it at the picture's shape, centred on black.
 * Both a new aspect and a resize lead to place(), which works out the window's rectangle afresh.
 */
#include "VideoArea.h"

#include <cmath>

namespace {
void paintBlack(QWidget *w)
{
    QPalette black = w->palette();
    black.setColor(QPalette::Window, Qt::black);
    w->setPalette(black);
    w->setAutoFillBackground(true);
}
}

VideoArea::VideoArea(QWidget *parent)
    : QWidget(parent)
    , m_window(new QWidget(this))
{
    setObjectName(QStringLiteral("VideoArea"));
    paintBlack(this);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_window->setObjectName(QStringLiteral("VideoWindow"));
    m_window->setAttribute(Qt::WA_NativeWindow);
    // Without this, Qt would turn the parent widgets into native windows as well.
    m_window->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_window->setFocusPolicy(Qt::NoFocus);
    paintBlack(m_window);
}

void VideoArea::setAspect(double aspect)
{
    // NaN, infinite and extreme ratios count as unknown, which also keeps the division in place()
    // within bounds.
    const double a = std::isfinite(aspect) && aspect > 0.01 && aspect < 100 ? aspect : 0;
    // A status update passes the aspect again each time; an unchanged one must not move the
    // window.
    if (a == m_aspect)
        return;
    m_aspect = a;
    place();
}

void VideoArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void VideoArea::place()
{
    const QRect area = rect();
    if (m_aspect <= 0 || area.isEmpty()) {
        m_window->setGeometry(area);
        return;
    }
    // Full width is tried first, then full height if that is too tall. In an area of 240 by 200,
    // aspect 1.5 gives 240 by 160, placed 20 down; aspect 1 would need a height of 240, so it
    // becomes 200 by 200, placed 20 in.
    QSize fit(area.width(), int(std::lround(area.width() / m_aspect)));
    if (fit.height() > area.height())
        fit = QSize(int(std::lround(area.height() * m_aspect)), area.height());
    m_window->setGeometry(QRect(QPoint(area.x() + (area.width() - fit.width()) / 2,
                                       area.y() + (area.height() - fit.height()) / 2),
                                fit));
}
