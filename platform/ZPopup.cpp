#include "ZPopup.h"

#include "ZSoftKey.h"
#include "ZMainWidget.h"
#include "ZSoftKeyTexts.h"
#include "ZWrapLabel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

ZPopup::ZPopup(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : ZModalDialog(parent, name)
    , m_title(new ZWrapLabel(QString(), this))
    , m_instruct(new ZWrapLabel(QString(), this))
    , m_content(new QVBoxLayout)
    , m_softKey(new ZSoftKey(nullptr, this, this))
{
    if (flags)
        setWindowFlags(windowFlags() | flags);
    setModal(modal);
    // A box is as wide as the screen and grows with its texts up to its height.
    setMinimumWidth(ZMainWidget::ScreenWidth);
    setMaximumHeight(ZMainWidget::ScreenHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->hide();
    m_instruct->hide();
    m_instructFont = m_instruct->font();
    layout->addWidget(m_title);
    layout->addWidget(m_instruct);
    layout->addLayout(m_content, 1);
    layout->addWidget(m_softKey);
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ZPopup::refreshNow);
}

ZPopup::~ZPopup() = default;

void ZPopup::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    setWindowTitle(title);
}

QString ZPopup::title() const
{
    return m_title->text();
}

void ZPopup::setInstructText(const QString &text)
{
    m_instructText = text;
    scheduleRefresh();
}

QString ZPopup::instructText() const
{
    return m_instructText;
}

void ZPopup::scheduleRefresh()
{
    // One is due already: a caller that sets a value thousands of times a
    // second does not read the clock each time.
    if (m_refreshTimer.isActive() && isVisible())
        return;
    if (!isVisible() || !m_lastRefresh.isValid() || m_lastRefresh.elapsed() >= RefreshMs) {
        refreshNow();
        return;
    }
    if (!m_refreshTimer.isActive())
        m_refreshTimer.start(int(RefreshMs - m_lastRefresh.elapsed()));
}

void ZPopup::refreshNow()
{
    m_refreshTimer.stop();
    if (isVisible())
        m_lastRefresh.restart();
    refresh();
    if (isVisible())
        growToContent();
}

void ZPopup::growToContent()
{
    if (!layout())
        return;
    // A text too long even for the whole screen takes a smaller font, down
    // to MinInstructPoints, starting each time from the caller's font.
    QFont font = m_instructFont;
    m_instruct->setFont(font);
    layout()->invalidate();
    while (layout()->totalHeightForWidth(width()) > ZMainWidget::ScreenHeight
           && font.pointSizeF() > MinInstructPoints) {
        font.setPointSizeF(qMax(MinInstructPoints, font.pointSizeF() - 1));
        m_instruct->setFont(font);
        layout()->invalidate();
    }
    // Still too long at the smallest font: the start and the end of each line
    // (a path's first folders and its file name) tell more than its first lines.
    if (layout()->totalHeightForWidth(width()) > ZMainWidget::ScreenHeight)
        cutInstructToFit();
    // Even past a height the caller fixed: a text that is cut helps nobody.
    const int need = layout()->totalHeightForWidth(width());
    if (need <= height())
        return;
    const int grown = qMin(need, ZMainWidget::ScreenHeight);
    setMaximumHeight(qMax(maximumHeight(), grown));
    resize(width(), grown);
    // A box that grew past the bottom of the screen moves up.
    if (const QScreen *s = screen()) {
        const QRect room = s->availableGeometry();
        if (frameGeometry().bottom() > room.bottom())
            move(x(), qMax(room.top(), room.bottom() + 1 - frameGeometry().height()));
    }
}

void ZPopup::cutInstructToFit()
{
    const QStringList lines = m_instructText.split(QLatin1Char('\n'));
    const QFontMetrics metrics(m_instruct->font());
    int longest = 0;
    for (const QString &line : lines)
        longest = qMax(longest, metrics.horizontalAdvance(line));
    const auto fitsAt = [&](int room) {
        QStringList cut;
        for (const QString &line : lines)
            cut << metrics.elidedText(line, Qt::ElideMiddle, room);
        m_instruct->setText(cut.join(QLatin1Char('\n')));
        layout()->invalidate();
        return layout()->totalHeightForWidth(width()) <= ZMainWidget::ScreenHeight;
    };
    // The widest room (in pixels of one unwrapped line) at which every line fits.
    int low = 4 * metrics.averageCharWidth();
    int high = longest;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (fitsAt(mid))
            low = mid;
        else
            high = mid - 1;
    }
    fitsAt(low);
}

void ZPopup::refresh()
{
    if (m_instruct->text() != m_instructText)
        m_instruct->setText(m_instructText);
    m_instruct->setVisible(!m_instructText.isEmpty());
}

void ZPopup::setInstructFont(const QFont &font)
{
    m_instructFont = font;
    m_instruct->setFont(font);
}

ZSoftKey *ZPopup::getSoftKey() const
{
    return m_softKey;
}

QVBoxLayout *ZPopup::contentLayout() const
{
    return m_content;
}

void ZPopup::setOkCancelKeys()
{
    m_softKey->setText(ZSoftKey::LEFT, ZSoftKeyTexts::text(ZSoftKeyTexts::Ok));
    m_softKey->setText(ZSoftKey::RIGHT, ZSoftKeyTexts::text(ZSoftKeyTexts::Cancel));
    m_softKey->setClickedSlot(ZSoftKey::LEFT, this, &ZPopup::accept);
    m_softKey->setClickedSlot(ZSoftKey::RIGHT, this, &ZPopup::reject);
}

int ZPopup::exec()
{
    m_inExec = true;
    const int result = ZModalDialog::exec();
    m_inExec = false;
    return result;
}

void ZPopup::keyPressEvent(QKeyEvent *event)
{
    ZSoftKey::KEY_IDX soft;
    if (ZSoftKey::softKeyOf(event->key(), ZSoftKey::SelectIsLeft, &soft))
        m_softKey->click(soft);
    else
        QDialog::keyPressEvent(event);
}

void ZPopup::showEvent(QShowEvent *event)
{
    if (!m_inExec && !m_shown)
        m_shown = std::make_unique<ZRunningDialogs::Guard>(this);
    refreshNow();
    ZModalDialog::showEvent(event);
}

void ZPopup::hideEvent(QHideEvent *event)
{
    m_shown.reset();
    ZModalDialog::hideEvent(event);
}
