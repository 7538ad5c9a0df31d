#pragma once

#include <QApplication>
#include <QPointer>

// The handset's application object. The handset's application type argument is
// accepted and ignored. It keeps the program's dialog windows with its main
// window (ZDialogWindows), keeps Wayland windows on screen (ZWaylandWindows)
// and connects the keypad socket of tests (ZKeyFeed).
class ZApplication : public QApplication
{
    Q_OBJECT
public:
    ZApplication(int &argc, char **argv, int type = 1);
    ~ZApplication() override;

    // QApplication::exec, keeping the exit code for the end of the process.
    static int exec();

    // Shows the program's main window and makes it the one that receives keys.
    void showMainWidget(QWidget *widget);
    // The widget last shown with showMainWidget (null when none is alive).
    QWidget *mainWidget() const;

signals:
    // The handset asks the program to come to the front.
    void signalRaise();
    // The handset asks the program to hide itself (return to the idle screen).
    void askReturnToIdle(int reason);

private:
    static int s_exitCode;
    QPointer<QWidget> m_mainWidget;
};
