#include "ZCheckBox.h"

#include "ZFieldKeys.h"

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
    if (const auto next = ZFieldKeys::step(event->key())) {
        focusNextPrevChild(*next);
        return;
    }
    if (event->key() == Qt::Key_Return) {
        if (!event->isAutoRepeat())
            toggle();
        return;
    }
    QCheckBox::keyPressEvent(event);
}
