/*
 * Installs the platform helpers as the application object is built, and hands the event loop's
 * exit code to the teardown guard when it is destroyed.
 */
#include "ZApplication.h"

#include "QCopChannel.h"
#include "ZDialogWindows.h"
#include "ZFrameFit.h"
#include "ZFrameProbe.h"
#include "ZKeyFeed.h"
#include "ZWaylandWindows.h"

#include <QWidget>

// beforeApplication() sits in the base initializer so that it runs before QApplication is
// constructed.
ZApplication::ZApplication(int &argc, char **argv, int type)
    : QApplication(ZWaylandWindows::beforeApplication(argc), argv)
{
    Q_UNUSED(type);
    new ZDialogWindows(this);
    ZWaylandWindows::installOn(this);
    ZFrameFit::installOn(this);
    QCopChannel::takeSocketFromEnvironment();
    ZKeyFeed::startFromEnvironment(this);
    ZFrameProbe::startFromEnvironment(this);
}

// Stays 0 when exec() never returned a code.
int ZApplication::s_exitCode = 0;

ZApplication::~ZApplication()
{
    ZWaylandWindows::guardTeardown(s_exitCode);
}

int ZApplication::exec()
{
    s_exitCode = QApplication::exec();
    return s_exitCode;
}

void ZApplication::showMainWidget(QWidget *widget)
{
    if (!widget)
        return;
    m_mainWidget = widget;
    widget->show();
    widget->raise();
    widget->activateWindow();
}

QWidget *ZApplication::mainWidget() const
{
    return m_mainWidget;
}
