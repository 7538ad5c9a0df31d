#pragma once

class QString;

// The commands of the main window that the command table (ZCommandTable) runs:
// the dialogs, the window's own modes and its yes/no question. The main window
// implements them; the table lies below it and knows it only through this.
class ZWindowCommands
{
public:
    virtual void about() = 0;
    virtual void slot_showhelp() = 0;
    virtual void slot_options() = 0;
    virtual void switchToFullScreen() = 0;
    virtual void slot_bookmarks() = 0;
    virtual void slot_addbookmark() = 0;
    virtual void slot_hideApp() = 0;
    virtual void slot_setSamePanel() = 0;
    virtual void SwitchPage() = 0;
    // A yes/no question over the window; true on yes.
    virtual bool ask(const QString &title, const QString &text) = 0;

protected:
    ~ZWindowCommands() = default;
};
