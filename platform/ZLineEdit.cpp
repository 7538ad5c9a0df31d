/*
 * Stacks a title label and a QLineEdit in a box layout and presents the pair to a form as one
 * field. Focus given to the outer widget lands in the edit through the focus proxy. Text set by
 * code or typed by hand leaves by the same route, the edit's textChanged, re-emitted as the
 * widget's own signal.
 */
#include "ZLineEdit.h"

#include "ZFieldKeys.h"
#include "ZMainWidget.h"
#include "ZOneLine.h"
#include "ZWrapLabel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

ZLineEdit::ZLineEdit(QWidget *parent, const char *name, int widgetClass)
    : ZLineEdit(QString(), parent, name, widgetClass)
{
}

ZLineEdit::ZLineEdit(const QString &text, QWidget *parent, const char *name, int widgetClass)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_title(new ZWrapLabel(QString(), this))
    , m_edit(new QLineEdit(text, this))
{
    Q_UNUSED(widgetClass);
    if (name)
        setObjectName(QString::fromUtf8(name));
    m_layout->setContentsMargins(2, 1, 2, 1);
    m_layout->setSpacing(1);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_edit);
    m_title->hide();
    setFocusProxy(m_edit);
    // The Menu key is the left soft key here, not the desktop's edit menu
    // (which would also spill outside the 240 x 320 window).
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    // The size request is refreshed before the signal goes out, so a slot that lays out the form
    // already finds the new hint.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_autoResize)
            updateGeometry();
        emit textChanged(t);
    });
}

void ZLineEdit::setTitle(const QString &title)
{
    m_title->setText(title);
    // A hidden label takes no room in the layout, so an untitled field is only as high as its
    // edit.
    m_title->setVisible(!title.isEmpty());
}

QString ZLineEdit::title() const
{
    return m_title->text();
}

void ZLineEdit::setTitlePosition(int position)
{
    m_layout->setDirection(position == TitleLeft ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void ZLineEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

QString ZLineEdit::text() const
{
    return m_edit->text();
}

void ZLineEdit::setAutoResize(bool on)
{
    m_autoResize = on;
    updateGeometry();
}

QLineEdit *ZLineEdit::lineEdit() const
{
    return m_edit;
}

QSize ZLineEdit::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_autoResize) {
        const QMargins m = m_layout->contentsMargins();
        const int textWidth = m_edit->fontMetrics().horizontalAdvance(ZOneLine::cut(m_edit->text())) + 16;
        // Text 100 pixels wide gives 116, and the side margins of 2 + 2 make it 120, unless a
        // visible title is wider.
        int width = qMax(textWidth, m_title->isVisible() ? m_title->sizeHint().width() : 0);
        hint.setWidth(qMin(width + m.left() + m.right(), int(ZMainWidget::ScreenWidth)));
    }
    return hint;
}

void ZLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (const auto next = ZFieldKeys::step(event->key())) {
        ZFieldKeys::moveFocus(*next);
    } else {
        // QWidget ignores the key, which lets it travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}
