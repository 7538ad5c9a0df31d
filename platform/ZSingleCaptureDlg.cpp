#include "ZSingleCaptureDlg.h"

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
    setOkCancelKeys();
    m_edit->setFocus();
}

QLineEdit *ZSingleCaptureDlg::getLineEdit() const
{
    return m_edit;
}

QString ZSingleCaptureDlg::getResultText() const
{
    return m_edit->text();
}
