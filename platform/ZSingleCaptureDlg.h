#pragma once

#include "ZPopup.h"

class QLineEdit;

// A text-entry box: a prompt above one line edit; the left soft key (Return)
// is OK and makes exec() return 1, the right one (Escape) Cancel.
class ZSingleCaptureDlg : public ZPopup
{
    Q_OBJECT
public:
    // The capture type, the flags and the last value chose the handset's skin; they are ignored.
    ZSingleCaptureDlg(const QString &title, const QString &prompt, int captureType = 0,
                      QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
                      Qt::WindowFlags flags = {}, int extra = 0);

    QLineEdit *getLineEdit() const;
    QString getResultText() const;

private:
    QLineEdit *m_edit;
};
