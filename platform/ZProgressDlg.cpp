/*
 * Keeps the state of a progress box in plain members and copies it to the widgets separately. The
 * setters store a value and call scheduleRefresh(), which decides when refresh() runs; the getters
 * read the members, so they may be ahead of the screen. The setters keep the total at 1 or more
 * and the step between 0 and the total, which percentText() and the meter rely on.
 */
#include "ZProgressDlg.h"

#include "ZSoftKey.h"
#include "ZSoftKeyTexts.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <iterator>

ZProgressDlg::ZProgressDlg(const QString &title, const QString &text, int style, int extra,
                           QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : ZPopup(parent, name, modal, flags)
    , m_meter(new QProgressBar(this))
    , m_percent(new QLabel(this))
    , m_detail(new QLabel(this))
{
    Q_UNUSED(style);
    Q_UNUSED(extra);
    setTitle(title);
    setInstructText(text);
    m_meter->setRange(0, m_total);
    m_meter->setValue(0);
    m_meter->setTextVisible(false);
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->hide();
    contentLayout()->addWidget(m_meter);
    contentLayout()->addWidget(m_percent);
    m_detail->hide();
    contentLayout()->addWidget(m_detail);
    contentLayout()->addStretch(1);
    getSoftKey()->setText(ZSoftKey::LEFT, ZSoftKeyTexts::text(ZSoftKeyTexts::Hide));
    getSoftKey()->setText(ZSoftKey::RIGHT, ZSoftKeyTexts::text(ZSoftKeyTexts::Stop));
}

void ZProgressDlg::setProgressTotalStep(int total)
{
    // At least 1, since percentText() divides by it and a meter ranging from 0 to 0 shows a busy
    // indicator.
    m_total = qMax(total, 1);
    m_step = qMin(m_step, m_total);
    scheduleRefresh();
}

int ZProgressDlg::progressTotalStep() const
{
    return m_total;
}

void ZProgressDlg::setProgress(int step)
{
    // Sent before clamping: with a total of 100, setProgress(150) signals 150 but stores 100.
    emit progressSet(step);
    const int bounded = qBound(0, step, m_total);
    if (bounded == m_step)
        return;
    m_step = bounded;
    scheduleRefresh();
}

int ZProgressDlg::progress() const
{
    return m_step;
}

void ZProgressDlg::reset()
{
    m_step = 0;
    scheduleRefresh();
}

void ZProgressDlg::setMMAlign(int align)
{
    // Codes 0 and 1 give left, 2 and 3 right, 4 centre; anything else is centred too.
    static const Qt::Alignment byCode[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
                                           Qt::AlignRight, Qt::AlignHCenter};
    const bool known = align >= 0 && align < int(std::size(byCode));
    m_percent->setAlignment(known ? byCode[align] : Qt::AlignHCenter);
}

void ZProgressDlg::setAutoPercentFlag(bool on)
{
    m_autoPercent = on;
    m_percent->setVisible(on);
    scheduleRefresh();
}

QString ZProgressDlg::percentText() const
{
    if (!m_autoPercent)
        return QString();
    // 64-bit, as 30,000,000 * 100 overflows an int. Division rounds down: 2 of 3 gives 66%, and
    // 100% appears only at the full total.
    return QStringLiteral("%1%").arg(qint64(m_step) * 100 / m_total);
}

void ZProgressDlg::setDetailText(const QString &text)
{
    m_detailText = text;
    scheduleRefresh();
}

void ZProgressDlg::refresh()
{
    ZPopup::refresh();
    // The range goes first, because the meter ignores a value outside its current range.
    if (m_meter->maximum() != m_total)
        m_meter->setRange(0, m_total);
    if (m_meter->value() != m_step)
        m_meter->setValue(m_step);
    const QString percent = percentText();
    if (m_percent->text() != percent)
        m_percent->setText(percent);
    if (m_detail->text() != m_detailText) {
        m_detail->setText(m_detailText);
        m_detail->setVisible(!m_detailText.isEmpty());
    }
}
