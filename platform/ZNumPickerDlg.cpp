/*
 * Puts a ZNumModule into a popup with OK and Cancel keys and passes its value on to the caller.
 */
#include "ZNumPickerDlg.h"

#include "ZNumModule.h"

#include <QVBoxLayout>

ZNumPickerDlg::ZNumPickerDlg(int style, QWidget *parent, const char *name, Qt::WindowFlags flags)
    : ZPopup(parent, name, true, flags)
    , m_module(new ZNumModule(this))
{
    Q_UNUSED(style);
    contentLayout()->addWidget(m_module);
    setOkCancelKeys();
    m_module->setFocus();
}

ZNumModule *ZNumPickerDlg::getNumModule() const
{
    return m_module;
}

int ZNumPickerDlg::getNumValue() const
{
    // The guarded pointer turns null once the module is destroyed; the answer is then 0.
    return m_module ? m_module->getValue() : 0;
}
