#pragma once

#include <QString>

class QWidget;

// The questions and notices of the file commands: the platform's message box,
// modal, without time-out, created and destroyed around its exec().
class ZOperationDialogs
{
public:
    // A yes/no question; true when it was accepted.
    static bool ask(QWidget *parent, const QString &title, const QString &text, const char *name);
    // A notice; the box's result (1 when it was closed with the left soft key).
    static int tell(QWidget *parent, const QString &title, const QString &text, const char *name);
};
