#include "ZProgressDlg.h"

#include "ZSoftKey.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <iterator>

ZProgressDlg::ZProgressDlg(const QString &title, const QString &text, int style, int extra,
                           QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : ZPopup(parent, name, modal, flags)
    , m_meter(new QProgressBar(this))
    , m_percent(new QLabel(this))
{
    Q_UNUSED(style);
    Q_UNUSED(extra);
    setTitle(title);
    setInstructText(text);
    m_meter->setRange(0, 100);
    m_meter->setValue(0);
    m_meter->setTextVisible(false);
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->hide();
    contentLayout()->addWidget(m_meter);
    contentLayout()->addWidget(m_percent);
    contentLayout()->addStretch(1);
    getSoftKey()->setText(ZSoftKey::LEFT, tr("Hide"));
    getSoftKey()->setText(ZSoftKey::RIGHT, tr("Stop"));
}

void ZProgressDlg::setProgressTotalStep(int total)
{
    m_meter->setRange(0, qMax(total, 1));
    updatePercent();
}

int ZProgressDlg::progressTotalStep() const
{
    return m_meter->maximum();
}

void ZProgressDlg::setProgress(int step)
{
    emit progressSet(step);
    if (step == m_meter->value())
        return;
    m_meter->setValue(qBound(0, step, m_meter->maximum()));
    updatePercent();
}

int ZProgressDlg::progress() const
{
    return m_meter->value();
}

void ZProgressDlg::reset()
{
    m_meter->setValue(0);
    updatePercent();
}

void ZProgressDlg::setMMAlign(int align)
{
    static const Qt::Alignment byCode[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
                                           Qt::AlignRight, Qt::AlignHCenter};
    const bool known = align >= 0 && align < int(std::size(byCode));
    m_percent->setAlignment(known ? byCode[align] : Qt::AlignHCenter);
}

void ZProgressDlg::setAutoPercentFlag(bool on)
{
    m_autoPercent = on;
    m_percent->setVisible(on);
    updatePercent();
}

QString ZProgressDlg::percentText() const
{
    return m_autoPercent ? m_percent->text() : QString();
}

void ZProgressDlg::updatePercent()
{
    if (!m_autoPercent)
        return;
    const qint64 done = qint64(m_meter->value()) * 100 / qMax(m_meter->maximum(), 1);
    m_percent->setText(QStringLiteral("%1%").arg(done));
}
