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
    // Puts text in the edit as one line with every character visible (a line
    // break as ↵, a bidi control as a mark, see ZOneLine); getResultText()
    // gives those characters back where their marks are left.
    void setText(const QString &text);
    QString getResultText() const;

private:
    QLineEdit *m_edit;
    QString m_original;
};
