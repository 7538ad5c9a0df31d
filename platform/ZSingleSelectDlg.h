#pragma once

#include "ZModalDialog.h"

#include <QStringList>

class ZWrapLabel;
class QListWidget;

// A modal single-choice list: a title, a prompt and a list of entries. Return or
// the left soft key (F10 / Menu) chooses the highlighted entry and ends the run
// with result 1; Escape (right soft key) cancels with result 0. Double-clicking a
// row chooses it too.
class ZSingleSelectDlg : public ZModalDialog
{
    Q_OBJECT
public:
    // modal, flags and the last argument only meant something to the handset's
    // dialog; the box is always modal.
    ZSingleSelectDlg(const QString &title, const QString &text, QWidget *parent = nullptr,
                     const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {},
                     int reserved = 0);

    // Appends the entries; the first one is highlighted when nothing is yet.
    void addItemsList(const QStringList &items);

    // Index of the entry chosen by the last run, -1 when none was chosen.
    int getCheckedItemIndex() const;

    // The list itself, for callers that style it (font, eliding).
    QListWidget *getListBox() const;

public slots:
    // Chooses the highlighted entry; without one there is nothing to choose.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    ZWrapLabel *m_title;
    ZWrapLabel *m_prompt;
    QListWidget *m_list;
    int m_checked = -1;
};
