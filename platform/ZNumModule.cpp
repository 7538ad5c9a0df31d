/*
 * Edits a bounded number in two states. Outside typing, m_value is what the display shows; while
 * m_typing is set, the display shows the raw digits in m_typed and m_value holds them bounded to
 * the range. Digits and dropDigit() go through showTyped() and enter the typing state, while
 * step(), setValue() and the loss of focus leave it.
 */
#include "ZNumModule.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>

#include <functional>

ZNumModule::ZNumModule(QWidget *parent, const char *name)
    : ZFormField(parent, name)
{
    QFont big = display()->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    display()->setFont(big);
    show(m_value);
}

void ZNumModule::setMaxValue(int value)
{
    m_max = value;
    // The other bound follows, so qBound() in setValue() gets an ordered range: 10 to 99 with a
    // new maximum of 5 becomes 5 to 5.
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
    // The digits typed so far are kept as typed, so a number can pass through
    // values below the minimum on its way ("1" before "14" when 10 is the least).
    QString typed = (m_typing ? m_typed : QString()) + QChar(u'0' + digit);
    // More digits than the largest value has starts over with the digit just typed.
    if (typed.size() > digitsOfMax())
        typed = QString(QChar(u'0' + digit));
    showTyped(typed);
}

void ZNumModule::step(int by)
{
    m_typing = false;
    show(qBound(m_min, m_value + by, m_max));
}

void ZNumModule::dropDigit()
{
    // A value that was not typed is shortened as if it had been: 125 becomes 12, then 1, then an
    // empty display.
    QString typed = m_typing ? m_typed : QString::number(m_value);
    typed.chop(1);
    showTyped(typed);
}

void ZNumModule::showTyped(const QString &typed)
{
    m_typing = true;
    m_typed = typed;
    // An empty text counts as 0 before bounding. The 64-bit form holds ten typed digits such as
    // 9999999999, which would overflow an int.
    m_value = int(qBound(qint64(m_min), typed.toLongLong(), qint64(m_max)));
    display()->setText(typed);
}

int ZNumModule::digitsOfMax() const
{
    // Widened before qAbs(), as the smallest int has no positive int counterpart. The range 0 to
    // 999 gives 3, so typing 1, 2, 3, 4 leaves "4".
    return int(QString::number(qMax(qAbs(qint64(m_max)), qAbs(qint64(m_min)))).size());
}

void ZNumModule::focusOutEvent(QFocusEvent *event)
{
    ZFormField::focusOutEvent(event);
    // With a minimum of 10, a typed "5" turns into 10 on the screen here.
    if (m_typing)
        setValue(m_value);
}

void ZNumModule::show(int value)
{
    m_value = value;
    display()->setText(QString::number(value));
}
