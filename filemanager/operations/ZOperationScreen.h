#pragma once

#include "ZOperationObserver.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QWidget;
class ZNoticeDlg;
class ZPopup;
class ZProgressDlg;

// The screen of the file operations: the progress box of a run (or, with the
// progress bar turned off in the settings, a plain notice), the questions and
// the notices, all as the platform's modal boxes over the panel's window. The
// box of a run is built only once the run has gone on for a while: a rename
// or a small copy is over before a box could be read, and building one costs
// more than the work.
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
    QString fittedLine(const QString &line, const QString &after) const override;

    // How long a run goes on before its box shows (200 ms; tests that look at
    // the box of a run of a few files set 0).
    static void setBoxDelay(int ms);

private:
    void showBox();
    void stopRun();
    void hideRun();

    QWidget *m_dialogParent;
    ZOperationControl *m_control = nullptr;
    QTimer m_delay;
    // What the box shows once it is up.
    QString m_title;
    QString m_text;
    int m_percent = 0;
    bool m_fileStarted = false;
    std::unique_ptr<ZPopup> m_box;
    ZProgressDlg *m_progress = nullptr;
    ZNoticeDlg *m_notice = nullptr;
};
