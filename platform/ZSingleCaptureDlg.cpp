#include "ZSingleCaptureDlg.h"

#include "ZOneLine.h"

#include <QLineEdit>
#include <QVBoxLayout>

ZSingleCaptureDlg::ZSingleCaptureDlg(const QString &title, const QString &prompt, int captureType,
                                     QWidget *parent, const char *name, bool modal,
                                     Qt::WindowFlags flags, int extra)
    : ZPopup(parent, name, modal, flags)
    , m_edit(new QLineEdit(this))
{
    Q_UNUSED(captureType);
    Q_UNUSED(extra);
    setTitle(title);
    setInstructText(prompt);
    contentLayout()->addWidget(m_edit);
    // The Menu key is the left soft key here, not the desktop's edit menu
    // (which would also spill outside the 240 x 320 window).
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    setOkCancelKeys();
    m_edit->setFocus();
}

QLineEdit *ZSingleCaptureDlg::getLineEdit() const
{
    return m_edit;
}

void ZSingleCaptureDlg::setText(const QString &text)
{
    m_original = text;
    m_edit->setText(ZOneLine::text(text));
}

QString ZSingleCaptureDlg::getResultText() const
{
    return ZOneLine::restored(m_edit->text(), m_original);
}
