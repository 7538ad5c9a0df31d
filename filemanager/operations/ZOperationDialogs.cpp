/*
 * Runs a message box to its end and hands back the user's answer.
 */
#include "ZOperationDialogs.h"

#include "ZMessageDlg.h"

bool ZOperationDialogs::ask(QWidget *parent, const QString &title, const QString &text, const char *name)
{
    ZMessageDlg dlg(title, text, ZMessageDlg::TypeConfirm, 0, parent, name, true);
    return dlg.exec() != 0;
}

int ZOperationDialogs::tell(QWidget *parent, const QString &title, const QString &text, const char *name)
{
    ZMessageDlg dlg(title, text, ZMessageDlg::TypeOK, 0, parent, name, true);
    // The raw result, so callers can compare it with 1.
    return dlg.exec();
}
