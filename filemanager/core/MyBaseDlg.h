#pragma once

#include "ZKbMainWidget.h"

class QEventLoop;

// A full-screen window (title bar, content, soft keys) run as a modal dialog:
// exec() shows it and returns the code given to done() once done() ends its
// nested event loop. Derived dialogs build their content in their constructor.
class MyBaseDlg : public ZKbMainWidget
{
    Q_OBJECT
public:
    MyBaseDlg();
    ~MyBaseDlg() override;

    int exec();
    bool isRunning() const { return inLoop; }
    int result() const { return resultCode; }

protected slots:
    virtual void done(int r);
    virtual void accept();
    virtual void reject();

private:
    bool inLoop = false;
    int resultCode = 0;
    QEventLoop *m_loop = nullptr;
};
