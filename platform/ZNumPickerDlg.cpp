#include "ZNumPickerDlg.h"

#include "ZNumModule.h"
#include "ZSoftKey.h"

#include <QVBoxLayout>

ZNumPickerDlg::ZNumPickerDlg(int style, QWidget *parent, const char *name, Qt::WindowFlags flags)
    : ZPopup(parent, name, true, flags)
    , m_module(new ZNumModule(this))
{
    Q_UNUSED(style);
    contentLayout()->addWidget(m_module);
    ZSoftKey *keys = getSoftKey();
    keys->setText(ZSoftKey::LEFT, tr("OK"));
    keys->setText(ZSoftKey::RIGHT, tr("Cancel"));
    keys->setClickedSlot(ZSoftKey::LEFT, this, &ZNumPickerDlg::accept);
    keys->setClickedSlot(ZSoftKey::RIGHT, this, &ZNumPickerDlg::reject);
    m_module->setFocus();
}

ZNumModule *ZNumPickerDlg::getNumModule() const
{
    return m_module;
}

int ZNumPickerDlg::getNumValue() const
{
    return m_module ? m_module->getValue() : 0;
}
