/*
 * Gives modal boxes a common width limit, a running mark held for as long as exec() lasts, and
 * soft keys that accept or reject.
 */
#include "ZModalDialog.h"

#include "ZInWindowDialogs.h"
#include "ZMainWidget.h"
#include "ZRunningDialogs.h"
#include "ZSoftKey.h"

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
    // Held until QDialog::exec() returns, however the box is closed.
    ZRunningDialogs::Guard running(this);
    return QDialog::exec();
}

void ZModalDialog::setVisible(bool visible)
{
    // The lambda names QDialog's version, as a plain setVisible() would come back into this
    // override.
    ZInWindowDialogs::setVisible(this, visible, [this, visible] { QDialog::setVisible(visible); });
}

void ZModalDialog::keyPressEvent(QKeyEvent *event)
{
    ZSoftKey::KEY_IDX soft;
    if (!ZSoftKey::softKeyOf(event->key(), ZSoftKey::SelectIsLeft, &soft)) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (soft == ZSoftKey::LEFT)
        accept();
    else
        reject();
}
