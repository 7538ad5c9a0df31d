/*
 * Sets up a word-wrapping label with a two-pixel indent and an optional object name.
 */
#include "ZLabel.h"

ZLabel::ZLabel(const QString &text, QWidget *parent, const char *name, Qt::WindowFlags flags, int widgetClass)
    : QLabel(text, parent, flags)
{
    Q_UNUSED(widgetClass);
    if (name)
        setObjectName(QString::fromUtf8(name));
    setWordWrap(true);
    setIndent(2);
}
