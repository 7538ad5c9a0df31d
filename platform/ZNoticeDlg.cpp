/*
 * Builds a popup from one wrapped message and a left soft key that accepts it. A later
 * setMessageText() stores the text and asks for a refresh, and refresh() copies it into the label.
 */
#include "ZNoticeDlg.h"

#include "ZSoftKey.h"
#include "ZSoftKeyTexts.h"
#include "ZWrapLabel.h"

#include <QVBoxLayout>

ZNoticeDlg::ZNoticeDlg(int noticeType, const QString &title, const QString &text, QWidget *parent,
                       const char *name, bool modal, Qt::WindowFlags flags, bool last)
    : ZPopup(parent, name, modal, flags)
    , m_message(new ZWrapLabel(QString(), this))
{
    Q_UNUSED(noticeType);
    Q_UNUSED(last);
    setTitle(title);
    m_messageText = text;
    m_message->setText(text);
    contentLayout()->addWidget(m_message);
    getSoftKey()->setText(ZSoftKey::LEFT, ZSoftKeyTexts::text(ZSoftKeyTexts::Ok));
    getSoftKey()->setClickedSlot(ZSoftKey::LEFT, this, &ZNoticeDlg::accept);
}

void ZNoticeDlg::setMessageText(const QString &text)
{
    // messageText() answers with the new text from here on, even while the label still shows the
    // old one.
    m_messageText = text;
    scheduleRefresh();
}

QString ZNoticeDlg::messageText() const
{
    return m_messageText;
}

void ZNoticeDlg::refresh()
{
    ZPopup::refresh();
    // Leaves the label alone when a refresh comes for another reason.
    if (m_message->text() != m_messageText)
        m_message->setText(m_messageText);
}
