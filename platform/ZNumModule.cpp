#include "ZNumModule.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>

#include <functional>

ZNumModule::ZNumModule(QWidget *parent, const char *name)
    : QWidget(parent)
    , m_display(new QLabel(this))
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QFont big = m_display->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_display->setFont(big);
    m_display->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_display);
    show(m_value);
}

void ZNumModule::setMaxValue(int value)
{
    m_max = value;
    if (m_min > m_max)
        m_min = m_max;
    setValue(m_value);
}

void ZNumModule::setMinValue(int value)
{
    m_min = value;
    if (m_max < m_min)
        m_max = m_min;
    setValue(m_value);
}

void ZNumModule::setValue(int value)
{
    m_typing = false;
    show(qBound(m_min, value, m_max));
}

void ZNumModule::keyPressEvent(QKeyEvent *event)
{
    using Action = std::function<void(ZNumModule *)>;
    static const QHash<int, Action> actions = {
        {Qt::Key_Up, [](ZNumModule *m) { m->step(1); }},
        {Qt::Key_Right, [](ZNumModule *m) { m->step(1); }},
        {Qt::Key_Down, [](ZNumModule *m) { m->step(-1); }},
        {Qt::Key_Left, [](ZNumModule *m) { m->step(-1); }},
        {Qt::Key_F3, [](ZNumModule *m) { m->dropDigit(); }},
        {Qt::Key_Backspace, [](ZNumModule *m) { m->dropDigit(); }},
    };
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        typeDigit(key - Qt::Key_0);
        return;
    }
    if (const auto it = actions.constFind(key); it != actions.constEnd()) {
        (*it)(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZNumModule::typeDigit(int digit)
{
    const qint64 appended = qint64(m_value) * 10 + digit;
    // A number that no longer fits starts over with the digit just typed.
    const int next = m_typing && appended <= m_max ? int(appended) : digit;
    m_typing = true;
    show(qBound(m_min, next, m_max));
}

void ZNumModule::step(int by)
{
    m_typing = false;
    show(qBound(m_min, m_value + by, m_max));
}

void ZNumModule::dropDigit()
{
    m_typing = true;
    show(qBound(m_min, m_value / 10, m_max));
}

void ZNumModule::show(int value)
{
    const bool changed = value != m_value;
    m_value = value;
    m_display->setText(QString::number(value));
    if (changed)
        emit valueChanged(value);
}
