/*
 * Turns the reports of a file operation into a progress box, detail lines and a title text. Texts
 * and figures are kept in members whether or not a box exists, so that a box built late by the
 * delay timer can be filled from them. Between runStarted() and runEnded() m_control is set, and
 * that marks a run as active. Once runCounted() has come, progress is measured over the bytes of
 * the whole run instead of the current file. Hiding swaps the box for a title text and an
 * application-wide event filter, and both showRunAgain() and runEnded() must undo that pair
 * together.
 */
#include "ZOperationScreen.h"

#include "ZAmounts.h"
#include "ZMessageDlg.h"
#include "ZNoticeDlg.h"
#include "ZOperationControl.h"
#include "ZOperationDialogs.h"
#include "ZProgressDlg.h"
#include "ZSingleCaptureDlg.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
int boxDelayMs = 200;

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    // Started once and never restarted, since a restart would make later readings smaller than
    // earlier ones and give the rate meter negative intervals.
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

std::function<qint64()> &testClock()
{
    static std::function<qint64()> c;
    return c;
}

qint64 nowMs()
{
    // The replacement is looked up at each call, so a clock set after a screen was built still
    // reaches its rate meter.
    return testClock() ? testClock()() : monotonicMs();
}

// How often the detail lines are made anew: text a person reads, not once for
// each of thousands of small files.
constexpr qint64 DetailsMs = 100;
}

ZOperationScreen::ZOperationScreen(QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
    , m_rate(nowMs)
{
    // One timeout per run is enough: the box is built once and then updated in place.
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &ZOperationScreen::showBox);
}

ZOperationScreen::~ZOperationScreen() = default;

void ZOperationScreen::setBoxDelay(int ms)
{
    boxDelayMs = ms;
}

void ZOperationScreen::setClock(std::function<qint64()> clockMs)
{
    testClock() = std::move(clockMs);
}

void ZOperationScreen::runStarted(ZOperationControl &control, const QString &title)
{
    m_control = &control;
    m_title = title;
    m_text.clear();
    m_percent = 0;
    m_fileStarted = false;
    m_counted = false;
    m_files = m_bytes = m_fileNo = m_doneBefore = m_fileDone = 0;
    if (boxDelayMs > 0)
        m_delay.start(boxDelayMs); // fires at one of the run's pulses
    else
        showBox();
}

void ZOperationScreen::showBox()
{
    // Without a control there is no run to show, and a box already up must not be replaced, as
    // m_progress or m_notice points into it.
    if (!m_control || m_box)
        return;
    if (zUtils->ProgressBar == 1) {
        m_progress = new ZProgressDlg(m_title, QStringLiteral(" "), 0, -1, m_dialogParent, "zpd", true, {});
        m_box.reset(m_progress);
        ZSoftKey *keys = m_progress->getSoftKey();
        keys->setClickedSlot(ZSoftKey::LEFT, this, &ZOperationScreen::hideRun);
        keys->setClickedSlot(ZSoftKey::RIGHT, this, &ZOperationScreen::stopRun);
        m_progress->setFixedHeight(280);
        m_progress->setMMAlign(4);
        m_progress->setAutoPercentFlag(true);
    } else {
        m_notice = new ZNoticeDlg(1, m_title, QString(), m_dialogParent, "znd", true, {}, false);
        m_box.reset(m_notice);
    }
    if (zUtils->FontSize != 0) {
        QFont font = QApplication::font();
        font.setPointSize(zUtils->FontSize);
        m_box->setInstructFont(font);
    }
    // Text and percent that arrived during the delay had no box to go to, so they are replayed
    // here before it is shown.
    if (!m_text.isEmpty())
        runText(m_text);
    if (m_progress && m_fileStarted) {
        m_progress->setProgressTotalStep(100);
        m_progress->setProgress(m_percent);
    }
    showDetails(true);
    m_box->show();
}

void ZOperationScreen::runText(const QString &text)
{
    m_text = text;
    if (m_progress)
        m_progress->setInstructText(text);
    else if (m_notice)
        m_notice->setMessageText(text);
}

void ZOperationScreen::sourceStarted()
{
    m_percent = 0;
    m_fileStarted = false;
    if (m_progress)
        m_progress->reset();
}

void ZOperationScreen::fileStarted()
{
    m_fileStarted = true;
    if (m_counted) {
        // The previous file's bytes move into the sum before its counter is cleared. After a file
        // of 300 bytes, 200 bytes into the next one give 300 + 200 = 500 done.
        m_doneBefore += m_fileDone;
        m_fileDone = 0;
        ++m_fileNo;
        showDetails();
    }
    if (m_progress)
        m_progress->setProgressTotalStep(100);
}

void ZOperationScreen::filePercent(int percent)
{
    m_percent = percent;
    if (m_progress)
        m_progress->setProgress(percent);
    // Before the count this is what moves the title's percent; afterwards fileBytes() does it.
    if (m_hidden && !m_counted)
        showDetails();
}

void ZOperationScreen::runCounted(qint64 files, qint64 bytes)
{
    m_counted = true;
    m_files = files;
    m_bytes = bytes;
    m_rate.start(bytes);
    showDetails(true);
}

void ZOperationScreen::fileBytes(qint64 done, qint64 size)
{
    Q_UNUSED(size);
    if (!m_counted)
        return;
    m_fileDone = done;
    m_rate.sample(m_doneBefore + m_fileDone);
    showDetails();
}

int ZOperationScreen::runPercent() const
{
    if (!m_counted)
        return m_percent;
    // With nothing but empty files there are no bytes to divide by, so the files started are used:
    // the second of four gives 50.
    if (m_bytes <= 0)
        return m_files > 0 ? int(qMin(m_fileNo, m_files) * 100 / m_files) : 0;
    // 500 of 800 bytes give 62, rounded down. The bound holds the result at 100 when a file has
    // grown since it was counted.
    return int(qBound<qint64>(0, (m_doneBefore + m_fileDone) * 100 / m_bytes, qint64(100)));
}

QString ZOperationScreen::detailText() const
{
    if (!m_counted)
        return QString();
    const qint64 done = qMin(m_doneBefore + m_fileDone, m_bytes);
    // Before the first file starts the number is already shown as 1, and with no files at all as 0
    // of 0.
    QString text = zUtils->msg(IDS_PROGRESS_FILE_OF).arg(qBound<qint64>(qMin<qint64>(1, m_files), m_fileNo, m_files)).arg(m_files)
        + QLatin1Char('\n') + zUtils->msg(IDS_PROGRESS_BYTES_OF).arg(ZAmounts::size(done), ZAmounts::size(m_bytes));
    if (m_rate.known()) {
        const QString rate = ZAmounts::rate(m_rate.bytesPerSecond());
        const qint64 left = m_rate.secondsLeft();
        text += QLatin1Char('\n')
            + (left < 0 ? rate : zUtils->msg(IDS_PROGRESS_TIME_LEFT).arg(rate, ZAmounts::duration(left)));
    }
    return text;
}

void ZOperationScreen::showDetails(bool now)
{
    // The run's last file is always told, so that the box ends on it.
    if (m_progress && (now || m_fileNo >= m_files || nowMs() - m_detailsAt >= DetailsMs)) {
        m_detailsAt = nowMs();
        m_progress->setDetailText(detailText());
    }
    if (!m_hidden)
        return;
    // The title is not held back by DetailsMs; comparing it with the last one sent limits the
    // signal to changes of the whole percent.
    const QString title = QStringLiteral("%1 %2%").arg(m_title).arg(runPercent());
    if (title != m_shownTitle)
        emit runTitleChanged(m_shownTitle = title);
}

void ZOperationScreen::runEnded()
{
    // A run shorter than the delay ends here with the timer pending, which would otherwise fire
    // later for nothing.
    m_delay.stop();
    if (m_hidden) {
        m_hidden = false;
        QCoreApplication::instance()->removeEventFilter(this);
        m_shownTitle.clear();
        emit runTitleChanged(QString());
    }
    // Both are plain pointers to the object m_box owns, so they are cleared before it is
    // destroyed.
    m_progress = nullptr;
    m_notice = nullptr;
    m_box.reset();
    m_control = nullptr;
}

void ZOperationScreen::stopRun()
{
    if (m_control)
        m_control->stop();
}

void ZOperationScreen::hideRun()
{
    if (!m_control)
        return;
    m_control->hide();
    // Checked again after the call: had the run ended inside it, the filter installed below would
    // have no runEnded() left to remove it.
    if (!m_box || m_hidden || !m_control)
        return;
    // The run goes on under the window; any key brings its box back, so no
    // command can start over a copy that is still running.
    m_hidden = true;
    m_box->hide();
    QCoreApplication::instance()->installEventFilter(this);
    showDetails();
}

void ZOperationScreen::showRunAgain()
{
    m_hidden = false;
    QCoreApplication::instance()->removeEventFilter(this);
    m_shownTitle.clear();
    emit runTitleChanged(QString());
    if (m_box)
        m_box->show();
}

bool ZOperationScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The close key goes on to the window's own question.
    if (m_hidden && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent *>(event)->key() != Qt::Key_F2) {
        // Only a press brings the box back; a release, perhaps of a key pressed before hiding, is
        // swallowed without effect.
        if (event->type() == QEvent::KeyPress)
            showRunAgain();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ZOperationScreen::ask(const QString &title, const QString &text, const char *name)
{
    return ZOperationDialogs::ask(m_dialogParent, title, text, name);
}

void ZOperationScreen::tell(const QString &title, const QString &text, const char *name)
{
    ZOperationDialogs::tell(m_dialogParent, title, text, name);
}

bool ZOperationScreen::askName(const QString &title, const QString &prompt, QString *name)
{
    ZSingleCaptureDlg dlg(title, prompt, 0, m_dialogParent, nullptr, true, {}, 0);
    dlg.setText(*name);
    dlg.getLineEdit()->setModified(true);
    const int result = dlg.exec();
    *name = dlg.getResultText();
    // The name has been overwritten even on cancel, so callers must go by the result.
    return result != 0;
}

QString ZOperationScreen::fittedLine(const QString &line, const QString &after) const
{
    return ZMessageDlg::fittedLine(line, after);
}
