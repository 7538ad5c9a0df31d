/*
 * Runs a window as a modal dialog: exec blocks in a nested event loop until done, reached through
 * accept (1) or reject (0), hides the window and ends that loop.
 */
#include "MyBaseDlg.h"

#include "ZApplication.h"
#include "ZRunningDialogs.h"

#include <QEventLoop>

MyBaseDlg::MyBaseDlg()
    : ZKbMainWidget(3, nullptr, "ZMainWidget", Qt::Window)
{
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

MyBaseDlg::~MyBaseDlg() = default;

int MyBaseDlg::exec()
{
    // A call while the dialog is running starts no second loop.
    if (inLoop)
        return resultCode;
    resultCode = 0;
    ZRunningDialogs::Guard running(this);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    inLoop = true;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return resultCode;
}

void MyBaseDlg::done(int r)
{
    hide();
    if (inLoop) {
        inLoop = false;
        if (m_loop)
            m_loop->exit(0);
    }
    // Still in time for exec, as exit only asks the loop to end and exec returns later.
    resultCode = r;
    auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance());
    if (app && app->mainWidget() == this)
        QCoreApplication::quit();
}

void MyBaseDlg::accept()
{
    done(1);
}

void MyBaseDlg::reject()
{
    done(0);
}
