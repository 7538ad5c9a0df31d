/*
 * Keeps a copy of the checked state that follows the toggled signal, and sets the font again after
 * each focus change, once the base class has handled the event.
 */
#include "ZMyCheckBox.h"

#include <QApplication>

namespace {
constexpr int boxPointSize = 15;
constexpr int boxWidth = 238;
}

ZMyCheckBox::ZMyCheckBox(const QString &text, QWidget *parent, const char *name, bool state)
    : ZCheckBox(text, parent, name)
    , boxState(state)
{
    setBoxFont();
    // At most this wide, and narrower beside the form's scroll bar: the label wraps.
    setMaximumWidth(boxWidth);
    setState(state ? On : Off);
    connect(this, &ZCheckBox::toggled, this, &ZMyCheckBox::SetChecked);
}

bool ZMyCheckBox::GetChecked() const
{
    return boxState;
}

void ZMyCheckBox::SetChecked(bool state)
{
    boxState = state;
}

void ZMyCheckBox::focusInEvent(QFocusEvent *event)
{
    ZCheckBox::focusInEvent(event);
    setBoxFont();
}

void ZMyCheckBox::focusOutEvent(QFocusEvent *event)
{
    ZCheckBox::focusOutEvent(event);
    setBoxFont();
}

// Starts from the application's font, so only the size is fixed here and the family follows the
// application.
void ZMyCheckBox::setBoxFont()
{
    QFont font = QApplication::font();
    font.setPointSize(boxPointSize);
    setFont(font);
}
