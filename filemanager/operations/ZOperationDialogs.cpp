#include "ZOperationDialogs.h"

#include "ZMessageDlg.h"

bool ZOperationDialogs::ask(QWidget *parent, const QString &title, const QString &text, const char *name)
{
    auto *dlg = new ZMessageDlg(title, text, ZMessageDlg::TypeConfirm, 0, parent, name, true);
    const bool yes = dlg->exec() != 0;
    delete dlg;
    return yes;
}

int ZOperationDialogs::tell(QWidget *parent, const QString &title, const QString &text, const char *name)
{
    auto *dlg = new ZMessageDlg(title, text, ZMessageDlg::TypeOK, 0, parent, name, true);
    const int result = dlg->exec();
    delete dlg;
    return result;
}
