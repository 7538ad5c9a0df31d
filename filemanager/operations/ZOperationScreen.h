#pragma once

#include "ZOperationObserver.h"

#include <QObject>

#include <memory>

class QWidget;
class ZNoticeDlg;
class ZPopup;
class ZProgressDlg;

// The screen of the file operations: the progress box of a run (or, with the
// progress bar turned off in the settings, a plain notice), the questions and
// the notices, all as the platform's modal boxes over the panel's window.
class ZOperationScreen : public QObject, public ZOperationObserver
{
public:
    explicit ZOperationScreen(QWidget *dialogParent, QObject *parent = nullptr);
    ~ZOperationScreen() override;

    void runStarted(ZOperationControl &control, const QString &title) override;
    void runText(const QString &text) override;
    void sourceStarted() override;
    void fileStarted() override;
    void filePercent(int percent) override;
    void runEnded() override;

    bool ask(const QString &title, const QString &text, const char *name) override;
    void tell(const QString &title, const QString &text, const char *name) override;
    bool askName(const QString &title, const QString &prompt, QString *name) override;

private:
    void stopRun();
    void hideRun();

    QWidget *m_dialogParent;
    ZOperationControl *m_control = nullptr;
    std::unique_ptr<ZPopup> m_box;
    ZProgressDlg *m_progress = nullptr;
    ZNoticeDlg *m_notice = nullptr;
};
