#pragma once

#include "ZOperationScreen.h"
#include "ZPanelState.h"
#include "ZPanelActions.h"
#include "ZRunningDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringList>
#include <QTimer>

// The panel a command was started from: nothing to show here.
class QuietPanel : public ZPanelActions
{
public:
    QWidget *dialogParent() override { return nullptr; }
    ZOperationObserver &observer() override { return screen; }
    void listFolder(const QString &) override {}
    void listFolderKeepingRow(const QString &) override {}
    void refresh() override {}
    void leaveMultiSelect() override {}

private:
    ZOperationScreen screen{nullptr};
};

// The active panel on the entry at path, the other one in destination: where
// copy and move take their source and target from.
struct PanelPair
{
    PanelPair(const QString &path, const QString &destination)
    {
        source.index = 1;
        source.folder = QFileInfo(path).absolutePath();
        source.highlighted = path;
        target.index = 2;
        target.folder = destination;
    }
    ZPanelState source;
    ZPanelState target;
};

// Answers the command's question with the select key, as the user does; any
// other box that waits for a key (a notice) means the work failed. The
// progress box and the plain notice of a copy are left alone.
class Answerer : public QObject
{
public:
    explicit Answerer(const QStringList &questions = {QStringLiteral("dlgw"), QStringLiteral("dlg1")})
    {
        connect(&m_poll, &QTimer::timeout, this, [this, questions] {
            QWidget *top = ZRunningDialogs::top();
            if (!top || top->objectName() == QLatin1String("zpd") || top->objectName() == QLatin1String("znd"))
                return;
            if (!questions.contains(top->objectName()))
                failed = true;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            answered.start();
            QApplication::sendEvent(top, &press);
            QApplication::sendEvent(top, &release);
        });
        m_poll.start(0);
    }
    bool failed = false;
    QElapsedTimer answered; // since the last answer: the work the user waits for

private:
    QTimer m_poll;
};
