#include "ZOperationScreen.h"

#include "ZMessageDlg.h"
#include "ZNoticeDlg.h"
#include "ZOperationControl.h"
#include "ZOperationDialogs.h"
#include "ZProgressDlg.h"
#include "ZSingleCaptureDlg.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QApplication>
#include <QLineEdit>

namespace {
int boxDelayMs = 200;
}

ZOperationScreen::ZOperationScreen(QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
{
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &ZOperationScreen::showBox);
}

ZOperationScreen::~ZOperationScreen() = default;

void ZOperationScreen::setBoxDelay(int ms)
{
    boxDelayMs = ms;
}

void ZOperationScreen::runStarted(ZOperationControl &control, const QString &title)
{
    m_control = &control;
    m_title = title;
    m_text.clear();
    m_percent = 0;
    m_fileStarted = false;
    if (boxDelayMs > 0)
        m_delay.start(boxDelayMs); // fires at one of the run's pulses
    else
        showBox();
}

void ZOperationScreen::showBox()
{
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
    if (!m_text.isEmpty())
        runText(m_text);
    if (m_progress && m_fileStarted) {
        m_progress->setProgressTotalStep(100);
        m_progress->setProgress(m_percent);
    }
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
    if (m_progress)
        m_progress->setProgressTotalStep(100);
}

void ZOperationScreen::filePercent(int percent)
{
    m_percent = percent;
    if (m_progress)
        m_progress->setProgress(percent);
}

void ZOperationScreen::runEnded()
{
    m_delay.stop();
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
    if (m_control)
        m_control->hide();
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
    return result != 0;
}

QString ZOperationScreen::fittedLine(const QString &line, const QString &after) const
{
    return ZMessageDlg::fittedLine(line, after);
}
