#include "ZCheckBox.h"

#include <QKeyEvent>

ZCheckBox::ZCheckBox(const QString &text, QWidget *parent, const char *name, int widgetClass)
    : QCheckBox(text, parent)
{
    Q_UNUSED(widgetClass);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setFocusPolicy(Qt::StrongFocus);
}

void ZCheckBox::setState(int state)
{
    setChecked(state == On);
}

int ZCheckBox::state() const
{
    return isChecked() ? On : Off;
}

void ZCheckBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
        if (!event->isAutoRepeat())
            toggle();
        return;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    default:
        QCheckBox::keyPressEvent(event);
    }
}
