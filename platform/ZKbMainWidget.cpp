/*
 * Passes everything to the base screen and accepts focus by Tab or click.
 */
#include "ZKbMainWidget.h"

ZKbMainWidget::ZKbMainWidget(int headerType, QWidget *parent, const char *name, Qt::WindowFlags flags)
    : ZMainWidget(headerType, parent, name, flags)
{
    setFocusPolicy(Qt::StrongFocus);
}
