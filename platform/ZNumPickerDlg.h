#pragma once

#include "ZPopup.h"

#include <QPointer>

class ZNumModule;

// A number-entry box around a ZNumModule; the left soft key (Return) is OK
// and makes exec() return 1, the right one (Escape) Cancel.
class ZNumPickerDlg : public ZPopup
{
    Q_OBJECT
public:
    // style chose the handset's picker look; it is ignored.
    explicit ZNumPickerDlg(int style = 0, QWidget *parent = nullptr, const char *name = nullptr,
                           Qt::WindowFlags flags = {});

    ZNumModule *getNumModule() const;
    int getNumValue() const;

private:
    QPointer<ZNumModule> m_module;
};
