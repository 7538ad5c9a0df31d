#include "ZModalDialog.h"

#include "ZMainWidget.h"
#include "ZRunningDialogs.h"

#include <QKeyEvent>

ZModalDialog::ZModalDialog(QWidget *parent, const char *name)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(true);
    setMaximumWidth(ZMainWidget::ScreenWidth);
}

int ZModalDialog::exec()
{
    ZRunningDialogs::Guard running(this);
    return QDialog::exec();
}

void ZModalDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F10:
    case Qt::Key_Menu:
    case Qt::Key_Return:
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
