#pragma once

#include "ZFindTarget.h"
#include "ZModalDialog.h"

#include <QStringList>

#include <vector>

class ZWrapLabel;
class QListWidget;
class ZListFind;

// A modal single-choice list: a title, a prompt and a list of entries. Return or
// the left soft key (F10 / Menu) chooses the highlighted entry and ends the run
// with result 1; Escape (right soft key) cancels with result 0. Double-clicking a
// row chooses it too. With find by typing on (ZListFind), key 4 or a typed
// letter narrows the entries shown; their indexes stay those of all entries.
class ZSingleSelectDlg : public ZModalDialog, private ZFindTarget
{
    Q_OBJECT
public:
    // modal, flags and the last argument only meant something to the handset's
    // dialog; the box is always modal.
    ZSingleSelectDlg(const QString &title, const QString &text, QWidget *parent = nullptr,
                     const char *name = nullptr, bool modal = true, Qt::WindowFlags flags = {},
                     int reserved = 0);
    ~ZSingleSelectDlg() override;

    // Appends the entries; the first one is highlighted when nothing is yet.
    void addItemsList(const QStringList &items);

    // Index of the entry chosen by the last run, -1 when none was chosen.
    int getCheckedItemIndex() const;

    // The list itself, for callers that style it (font, eliding).
    QListWidget *getListBox() const;

    // Off at first.
    void setFindByTyping(bool on);
    ZListFind *find() const { return m_find; }

public slots:
    // Chooses the highlighted entry; without one there is nothing to choose.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // ZFindTarget
    int findRowCount() const override;
    QString findRowText(int row) const override;
    void findShowRows(const std::vector<int> *rows) override;
    int findCurrentRow() const override;
    void findSetCurrentRow(int row) override;
    bool findMoveKey(QKeyEvent *event) override;
    void findLineShown(ZFindLine *line, bool shown) override;
    // The first or the last entry shown.
    int endRow(bool last) const;

    ZWrapLabel *m_title;
    ZWrapLabel *m_prompt;
    QListWidget *m_list;
    int m_checked = -1;
    ZListFind *m_find = nullptr;
    std::vector<bool> m_hidden; // rows the find leaves out, as told to the list
};
