/*
 * Joins a tab bar and a page stack whose indexes match, because addTab() appends to both. The
 * bar's current index drives the rest: a click on a tab, setCurrentPage() and the Left and Right
 * keys change it. Its currentChanged signal then runs showPage(), which switches the stack, moves
 * the focus and emits the widget's own signal.
 */
#include "ZNavTabWidget.h"

#include <QHash>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

ZNavTabWidget::ZNavTabWidget(int style, bool wrap, bool showText, QWidget *parent, const char *name,
                             int skinClass)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
    , m_pages(new QStackedWidget(this))
{
    Q_UNUSED(style);
    Q_UNUSED(wrap);
    Q_UNUSED(showText);
    Q_UNUSED(skinClass);
    if (name)
        setObjectName(QString::fromUtf8(name));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    // The bar takes no focus, so arrow keys go to the page first and reach keyPressEvent() only
    // when the page ignores them.
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->setDrawBase(false);
    m_bar->setExpanding(true);
    m_bar->setUsesScrollButtons(false);
    connect(m_bar, &QTabBar::currentChanged, this, &ZNavTabWidget::showPage);
}

int ZNavTabWidget::addTab(QWidget *page, const QIcon &icon, const QString &label)
{
    if (!page)
        return -1;
    // The page goes in before its tab: the first tab makes the bar emit currentChanged at once,
    // and showPage(0) must already find the page.
    m_pages->addWidget(page);
    return m_bar->addTab(icon, label);
}

int ZNavTabWidget::count() const
{
    return m_bar->count();
}

int ZNavTabWidget::currentPageIndex() const
{
    return m_bar->currentIndex();
}

QWidget *ZNavTabWidget::currentPage() const
{
    return m_pages->currentWidget();
}

QWidget *ZNavTabWidget::page(int index) const
{
    return m_pages->widget(index);
}

void ZNavTabWidget::setCurrentPage(int index)
{
    if (index >= 0 && index < count())
        m_bar->setCurrentIndex(index);
}

QIcon ZNavTabWidget::tabIcon(int index) const
{
    return m_bar->tabIcon(index);
}

void ZNavTabWidget::showPage(int index)
{
    QWidget *shown = m_pages->widget(index);
    if (!shown)
        return;
    // The keys follow the page shown, unless the focus is elsewhere in the window.
    QWidget *focus = window()->focusWidget();
    // The focus is read before this call, since hiding the old page can itself move it.
    m_pages->setCurrentWidget(shown);
    if (!focus || focus == this || isAncestorOf(focus))
        shown->setFocus(Qt::TabFocusReason);
    emit currentChanged(shown);
}

void ZNavTabWidget::keyPressEvent(QKeyEvent *event)
{
    static const QHash<int, int> steps = {{Qt::Key_Left, -1}, {Qt::Key_Right, 1}};
    // A key missing from the table gives 0, which means no tab step.
    const int step = steps.value(event->key());
    const int next = currentPageIndex() + step;
    // There is no wrapping: Left on the first tab and Right on the last go on to the parent.
    if (step == 0 || next < 0 || next >= count()) {
        QWidget::keyPressEvent(event);
        return;
    }
    setCurrentPage(next);
}
