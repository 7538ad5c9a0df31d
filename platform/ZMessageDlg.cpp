/*
 * Builds a box of fixed width from a bold title, a scrollable text and the soft keys, and sets its
 * height to suit the text. The soft keys end it through accept and reject, the time-out through
 * done, and exec returns the result. fitText does the measuring: once in the constructor and again
 * at each show, when the screen or fonts may have changed.
 */
#include "ZMessageDlg.h"

#include "ZMainWidget.h"
#include "ZScrollKeys.h"
#include "ZSoftKey.h"
#include "ZSoftKeyTexts.h"
#include "ZWrapLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int Margin = 6;
}

// Any type other than TypeConfirm becomes a notice, and a negative timeout counts as 0, which is
// no timeout.
ZMessageDlg::ZMessageDlg(const QString &title, const QString &text, int type, int timeout, QWidget *parent,
                         const char *name, bool modal, Qt::WindowFlags flags)
    : ZModalDialog(parent, name)
    , m_type(type == TypeConfirm ? TypeConfirm : TypeOK)
    , m_timeout(qMax(0, timeout))
    , m_title(new ZWrapLabel(title, this))
    , m_text(new ZWrapLabel(text))
    , m_scroll(new QScrollArea(this))
    , m_softKey(new ZSoftKey(nullptr, this, this))
{
    Q_UNUSED(modal);
    Q_UNUSED(flags);
    setWindowTitle(title);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Without focus here, keys reach the dialog, whose keyPressEvent does the scrolling.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text follows the viewport's width, so it wraps instead of running off the side.
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_text);
    m_scroll->setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margin, Margin, Margin, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_softKey);
    if (m_type == TypeConfirm) {
        m_softKey->setText(ZSoftKey::LEFT, ZSoftKeyTexts::text(ZSoftKeyTexts::Yes));
        m_softKey->setText(ZSoftKey::RIGHT, ZSoftKeyTexts::text(ZSoftKeyTexts::No));
    } else {
        // The right key gets no text in a notice but still closes it, through reject.
        m_softKey->setText(ZSoftKey::LEFT, ZSoftKeyTexts::text(ZSoftKeyTexts::Ok));
    }
    m_softKey->setClickedSlot(ZSoftKey::LEFT, this, &QDialog::accept);
    m_softKey->setClickedSlot(ZSoftKey::RIGHT, this, &QDialog::reject);
    setFixedWidth(ZMainWidget::ScreenWidth);
    fitText();
}

QString ZMessageDlg::title() const
{
    return m_title->text();
}

QString ZMessageDlg::text() const
{
    return m_text->text();
}

int ZMessageDlg::exec()
{
    // The clock starts with exec, so a box opened by show() does not time out. With the box as
    // context, the timer is dropped if the box is deleted first.
    if (m_timeout > 0)
        QTimer::singleShot(m_timeout * 1000, this, [this] { done(m_type == TypeOK ? Accepted : Rejected); });
    return ZModalDialog::exec();
}

QString ZMessageDlg::fittedLine(const QString &line, const QString &after)
{
    // Static, so there is no label to ask: the application's font for QLabel stands in for it.
    const QFontMetrics metrics(QApplication::font("QLabel"));
    // With after 30 pixels wide, 240 - 12 - 30 leaves 198 for line.
    const int room = ZMainWidget::ScreenWidth - 2 * Margin - metrics.horizontalAdvance(after);
    return metrics.elidedText(line, Qt::ElideMiddle, room);
}

void ZMessageDlg::fitText()
{
    const int inner = ZMainWidget::ScreenWidth - 2 * Margin;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : ZMainWidget::ScreenHeight;
    const int most = qMin(ZMainWidget::ScreenHeight, screenHeight);
    const int spacing = layout()->spacing();
    // The top margin, the title, the gaps above and below the text, and the soft keys; the bottom
    // margin is 0.
    const int around = Margin + m_title->heightForWidth(inner) + spacing + spacing + m_softKey->sizeHint().height();
    int textHeight = m_text->heightForWidth(inner);
    // With a title of 20, spacing of 6 and keys of 24, around is 62, which leaves 258 of 320 for
    // the text; a text of 300 then scrolls. A very tall title still leaves one line.
    const int room = qMax(m_text->lineHeight(), most - around);
    if (textHeight > room) {
        // The scroll bar takes its width from the text, which grows once more.
        textHeight = m_text->heightForWidth(inner - m_scroll->verticalScrollBar()->sizeHint().width());
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // A short text gets just its own height, a long one the room there is.
    m_scroll->setFixedHeight(qMin(textHeight, room));
    m_scroll->verticalScrollBar()->setSingleStep(m_text->lineHeight());
    // The layout's own sum, whatever the style's spacing and the soft keys' height.
    layout()->invalidate();
    // The cap holds even when the one-line minimum asks for more than the screen has.
    setFixedHeight(qMin(most, layout()->totalHeightForWidth(ZMainWidget::ScreenWidth)));
}

void ZMessageDlg::showEvent(QShowEvent *event)
{
    // Measured before the base class handles the show, so the box already has its final size by
    // then.
    fitText();
    ZModalDialog::showEvent(event);
}

void ZMessageDlg::keyPressEvent(QKeyEvent *event)
{
    // Scrolling keys are used up here; the rest go on to ZModalDialog.
    if (ZScrollKeys::scroll(m_scroll->verticalScrollBar(), event->key()))
        return;
    ZModalDialog::keyPressEvent(event);
}
