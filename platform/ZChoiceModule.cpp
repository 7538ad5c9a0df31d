/*
 * Keeps an index into a fixed list of texts and shows the chosen one in the field's label. Left
 * and Right go through step() to setCurrentIndex(), which stores the index, redraws the text and
 * emits changed() only when the index differs. The label is filled again on each resize, because
 * the cut depends on its width.
 */
#include "ZChoiceModule.h"

#include "ZFieldKeys.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
// Arrows either side of the text say that Left and Right change it.
const QString Arrows = QStringLiteral("\u25C2 %1 \u25B8");
}

ZChoiceModule::ZChoiceModule(const QStringList &choices, QWidget *parent, const char *name)
    : ZFormField(parent, name)
    , m_choices(choices)
{
    // The label never asks for the width of a long text: the field cuts it.
    display()->setMinimumWidth(1);
    display()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setCurrentIndex(m_choices.isEmpty() ? -1 : 0);
}

void ZChoiceModule::setCurrentIndex(int index)
{
    // -1 passes only while the list is empty, so with choices m_index is a valid position.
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
        ZFieldKeys::moveFocus(*next);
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
    // Adding n keeps the remainder from being negative: from 0 of 3 choices, -1 gives (-1 + 3) % 3
    // = 2.
    if (n > 0)
        setCurrentIndex(((m_index + by) % n + n) % n);
}

void ZChoiceModule::showCurrent()
{
    const QFontMetrics metrics(display()->font());
    const int room = qMax(0, display()->width() - metrics.horizontalAdvance(Arrows.arg(QString())));
    display()->setText(Arrows.arg(metrics.elidedText(currentText(), Qt::ElideMiddle, room)));
}

void ZChoiceModule::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showCurrent();
}
