#include "ZOperationScreen.h"

#include "ZNoticeDlg.h"
#include "ZOperationControl.h"
#include "ZOperationDialogs.h"
#include "ZProgressDlg.h"
#include "ZSingleCaptureDlg.h"
#include "ZSoftKey.h"
#include "ZUtils.h"

#include <QApplication>
#include <QLineEdit>

ZOperationScreen::ZOperationScreen(QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
{
}

ZOperationScreen::~ZOperationScreen() = default;

void ZOperationScreen::runStarted(ZOperationControl &control, const QString &title)
{
    m_control = &control;
    if (zUtils->ProgressBar == 1) {
        m_progress = new ZProgressDlg(title, QStringLiteral(" "), 0, -1, m_dialogParent, "zpd", true, {});
        m_box.reset(m_progress);
        ZSoftKey *keys = m_progress->getSoftKey();
        keys->setClickedSlot(ZSoftKey::LEFT, this, &ZOperationScreen::hideRun);
        keys->setClickedSlot(ZSoftKey::RIGHT, this, &ZOperationScreen::stopRun);
        m_progress->setFixedHeight(280);
        m_progress->setMMAlign(4);
        m_progress->setAutoPercentFlag(true);
    } else {
        m_notice = new ZNoticeDlg(1, title, QString(), m_dialogParent, "znd", true, {}, false);
        m_box.reset(m_notice);
    }
    if (zUtils->FontSize != 0) {
        QFont font = QApplication::font();
        font.setPointSize(zUtils->FontSize);
        m_box->setInstructFont(font);
    }
    m_box->show();
}

void ZOperationScreen::runText(const QString &text)
{
    if (m_progress)
        m_progress->setInstructText(text);
    else if (m_notice)
        m_notice->setMessageText(text);
}

void ZOperationScreen::sourceStarted()
{
    if (m_progress)
        m_progress->reset();
}

void ZOperationScreen::fileStarted()
{
    if (m_progress)
        m_progress->setProgressTotalStep(100);
}

void ZOperationScreen::filePercent(int percent)
{
    if (m_progress)
        m_progress->setProgress(percent);
}

void ZOperationScreen::runEnded()
{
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
