#pragma once

#include "ZOperationObserver.h"
#include "ZRateMeter.h"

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
// more than the work. Once a copy has counted what it is to copy, the box
// also says which file of how many it is at, the bytes done of all, and (after
// its first second) the speed and the time left. Hide puts the box away while
// the run goes on: the window's title then tells of the run (runTitleChanged),
// and the next key brings the box back.
class ZOperationScreen : public QObject, public ZOperationObserver
{
    Q_OBJECT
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
    void runCounted(qint64 files, qint64 bytes) override;
    void fileBytes(qint64 done, qint64 size) override;

    // How long a run goes on before its box shows (200 ms; tests that look at
    // the box of a run of a few files set 0).
    static void setBoxDelay(int ms);
    // The clock of the speed and the time left (monotonic milliseconds); tests
    // give one of their own, an empty function the real one.
    static void setClock(std::function<qint64()> clockMs);

    // The box's detail lines as they are now (empty before the count).
    QString detailText() const;

signals:
    // While the box is hidden: what the title bar shows of the run ("Copying... 42%");
    // empty once the box is back or the run has ended.
    void runTitleChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBox();
    void stopRun();
    void hideRun();
    void showRunAgain();
    // The detail lines in the box (now: whenever they were last made).
    void showDetails(bool now = false);
    // The share of the run done, by bytes once counted, else the file's.
    int runPercent() const;

    QWidget *m_dialogParent;
    ZOperationControl *m_control = nullptr;
    QTimer m_delay;
    // What the box shows once it is up.
    QString m_title;
    QString m_text;
    int m_percent = 0;
    bool m_fileStarted = false;
    // The copy's totals and how far it got: files started, bytes of the
    // files before this one and of this one.
    bool m_counted = false;
    qint64 m_files = 0;
    qint64 m_bytes = 0;
    qint64 m_fileNo = 0;
    qint64 m_doneBefore = 0;
    qint64 m_fileDone = 0;
    ZRateMeter m_rate;
    qint64 m_detailsAt = 0; // when the box's detail lines were made
    bool m_hidden = false;
    QString m_shownTitle;
    std::unique_ptr<ZPopup> m_box;
    ZProgressDlg *m_progress = nullptr;
    ZNoticeDlg *m_notice = nullptr;
};
