#include "ZFormContainer.h"

#include "ZScrollKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

ZFormContainer::ZFormContainer(QWidget *parent, Qt::WindowFlags flags, int classId)
    : QScrollArea(parent)
{
    Q_UNUSED(classId);
    if (flags)
        setWindowFlags(windowFlags() | flags);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    auto *inner = new QWidget;
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->addStretch(1);
    setWidget(inner);
    // The form scrolls vertically only: a field that gets the focus must not
    // shift the whole form sideways.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0)
            horizontalScrollBar()->setValue(0);
    });
    // However the focus reaches a field (its own keys, the window's, a click),
    // the whole field comes into view, its focus frame included.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showWhole(now); });
}

ZFormContainer::~ZFormContainer()
{
    // The fields go only after this destructor; their focus changes must not
    // reach a form that is half gone.
    disconnect(m_focusWatch);
}

void ZFormContainer::showWhole(QWidget *focused)
{
    for (QWidget *field = focused; field; field = field->parentWidget()) {
        if (field->parentWidget() == widget()) {
            ensureWidgetVisible(field, 0, 0);
            return;
        }
    }
}

void ZFormContainer::addChild(QWidget *child, bool inFocusChain)
{
    Q_UNUSED(inFocusChain);
    if (!child)
        return;
    m_column->insertWidget(m_column->count() - 1, child);
    child->show();
}

void ZFormContainer::keyPressEvent(QKeyEvent *event)
{
    if (ZScrollKeys::scroll(verticalScrollBar(), event->key()))
        return;
    // Everything else (the soft keys above all) belongs to the window.
    event->ignore();
}
