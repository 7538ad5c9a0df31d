#pragma once

#include "ZModalDialog.h"

class QScrollArea;
class ZSoftKey;
class ZWrapLabel;

// The handset's message box: type 1 asks a yes/no question, type 2 shows a
// notice. exec() returns 1 for yes (left soft key, Return) and 0 for no (right
// soft key); a notice returns when it is closed by either soft key or Return.
// The box grows with its text up to the height of the screen; a longer text
// scrolls with the joystick (Up / Down by a line, Page Up / Page Down by a page).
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

    // line cut in the middle (an ellipsis for what is left out) so that,
    // followed by after, it fits one line of a box's text.
    static QString fittedLine(const QString &line, const QString &after = QString());

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Sizes the box to its text, at most the screen's height.
    void fitText();

    int m_type;
    int m_timeout;
    ZWrapLabel *m_title;
    ZWrapLabel *m_text;
    QScrollArea *m_scroll;
    ZSoftKey *m_softKey;
};
