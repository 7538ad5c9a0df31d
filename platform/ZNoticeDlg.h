#pragma once

#include "ZPopup.h"

class ZWrapLabel;

// A notice box: a title and a message text. Shown without waiting while a long
// operation runs, or run with exec() until the left soft key closes it.
class ZNoticeDlg : public ZPopup
{
    Q_OBJECT
public:
    // The notice type and the last flag only chose the handset's skin; they are ignored.
    ZNoticeDlg(int noticeType, const QString &title, const QString &text, QWidget *parent = nullptr,
               const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {},
               bool last = false);

    void setMessageText(const QString &text);
    QString messageText() const;

protected:
    void refresh() override;

private:
    ZWrapLabel *m_message;
    QString m_messageText;
};
