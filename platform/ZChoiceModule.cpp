#include "ZChoiceModule.h"

#include "ZFieldKeys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int FrameWidth = 2;
// Arrows either side of the text say that Left and Right change it.
const QString Arrows = QStringLiteral("\u25C2 %1 \u25B8");
}

ZChoiceModule::ZChoiceModule(const QStringList &choices, QWidget *parent, const char *name)
    : QWidget(parent)
    , m_choices(choices)
    , m_display(new QLabel(this))
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(FrameWidth + 1, FrameWidth + 1, FrameWidth + 1, FrameWidth + 1);
    m_display->setAlignment(Qt::AlignCenter);
    // The label never asks for the width of a long text: the field cuts it.
    m_display->setMinimumWidth(1);
    m_display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_display);
    setCurrentIndex(m_choices.isEmpty() ? -1 : 0);
}

void ZChoiceModule::setCurrentIndex(int index)
{
    if (index < -1 || index >= m_choices.size() || (index < 0 && !m_choices.isEmpty()))
        return;
    const bool moved = index != m_index;
    m_index = index;
    showCurrent();
    if (moved)
        emit changed(index);
}

QString ZChoiceModule::currentText() const
{
    return m_choices.value(m_index);
}

void ZChoiceModule::keyPressEvent(QKeyEvent *event)
{
    if (const auto next = ZFieldKeys::step(event->key())) {
        if (!ZFieldKeys::leavesForm(*next))
            focusNextPrevChild(*next);
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        step(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZChoiceModule::step(int by)
{
    const int n = int(m_choices.size());
    if (n > 0)
        setCurrentIndex(((m_index + by) % n + n) % n);
}

void ZChoiceModule::showCurrent()
{
    const QFontMetrics metrics(m_display->font());
    const int room = qMax(0, m_display->width() - metrics.horizontalAdvance(Arrows.arg(QString())));
    m_display->setText(Arrows.arg(metrics.elidedText(currentText(), Qt::ElideMiddle, room)));
}

void ZChoiceModule::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showCurrent();
}

void ZChoiceModule::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), FrameWidth));
    painter.setBrush(Qt::NoBrush);
    const int half = FrameWidth / 2;
    painter.drawRect(rect().adjusted(half, half, -half - 1, -half - 1));
}

void ZChoiceModule::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void ZChoiceModule::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
