#pragma once

class QString;
class QWidget;
class ZOperationObserver;

// What a file command asks of the panel it was started from, once it has
// changed files: the panel answers with its own listing and cursor. The command
// itself works on plain state (ZPanelState), so any object can stand here.
class ZPanelActions
{
public:
    // The parent of the command's questions, notices and progress box.
    virtual QWidget *dialogParent() = 0;
    // Where copy, move and delete report their progress, questions and notices.
    virtual ZOperationObserver &observer() = 0;
    // Lists folder (the cursor goes where the list puts it).
    virtual void listFolder(const QString &folder) = 0;
    // Lists folder with the cursor on the same row, or on the last one.
    virtual void listFolderKeepingRow(const QString &folder) = 0;
    // Lists the panel's folder again, the cursor on the entry it was on.
    virtual void refresh() = 0;
    // Multi-select mode off, if it is on (the folder is listed again).
    virtual void leaveMultiSelect() = 0;

protected:
    ~ZPanelActions() = default;
};
