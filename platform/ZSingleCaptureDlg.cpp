#include "ZSingleCaptureDlg.h"

#include "ZSoftKey.h"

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
    ZSoftKey *keys = getSoftKey();
    keys->setText(ZSoftKey::LEFT, tr("OK"));
    keys->setText(ZSoftKey::RIGHT, tr("Cancel"));
    keys->setClickedSlot(ZSoftKey::LEFT, this, &ZSingleCaptureDlg::accept);
    keys->setClickedSlot(ZSoftKey::RIGHT, this, &ZSingleCaptureDlg::reject);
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
