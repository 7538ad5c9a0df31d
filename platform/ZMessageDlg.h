#pragma once

#include "ZModalDialog.h"

class QLabel;
class ZSoftKey;

// The handset's message box: type 1 asks a yes/no question, type 2 shows a
// notice. exec() returns 1 for yes (left soft key, Return) and 0 for no (right
// soft key); a notice returns when it is closed by either soft key or Return.
class ZMessageDlg : public ZModalDialog
{
    Q_OBJECT
public:
    enum MessageDlgType { TypeConfirm = 1, TypeOK = 2 };

    // timeout in seconds closes a notice or answers a question "no" on its own;
    // 0 waits for the user. modal and flags are accepted for the handset's sake.
    ZMessageDlg(const QString &title, const QString &text, int type, int timeout = 0, QWidget *parent = nullptr,
                const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

    QString title() const;
    QString text() const;
    int type() const { return m_type; }

    int exec() override;

private:
    int m_type;
    int m_timeout;
    QLabel *m_title;
    QLabel *m_text;
    ZSoftKey *m_softKey;
};
