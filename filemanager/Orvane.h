#pragma once

#include "ZCommandTable.h"
#include "ZKbMainWidget.h"
#include "ZWindowCommands.h"

#include <memory>

class FileBrowser;
class ZAppInfoArea;
class ZKeyTable;
class ZOptionsMenu;
class ZPanelStatus;
class ZScrollView;
class ZSoftKey;

// The file manager's main window: the information area (the active panel's
// folder and tab picture) as title bar, the two panels in a scroll view, the
// soft keys. It decides which panel is active and lays the panels out for one
// or two panels and for full screen; the keypad's window keys come here through
// a key table once the focused panel has left them. The options menus and the
// window's key table are made from the command table (ZCommandTable), whose
// rows run on the active panel or on the window's own commands; the close key
// is caught for every window of the program by the window's application-wide
// event filter.
class Orvane : public ZKbMainWidget, public ZWindowCommands
{
    Q_OBJECT
public:
    // The window itself has no parent, whatever parent says; parent is handed on
    // to the options menus.
    explicit Orvane(QWidget *parent = nullptr, const char *name = nullptr, unsigned flags = 0);
    ~Orvane() override;

    void SwitchPage() override;
    // Runs the command of the table on the active panel.
    void run(ZCommandTable::Id command);

    FileBrowser *panel1 = nullptr;
    FileBrowser *panel2 = nullptr;
    FileBrowser *activeBrowser = nullptr;
    ZAppInfoArea *infoArea = nullptr;
    ZOptionsMenu *optionsMenu = nullptr;
    ZOptionsMenu *controlMenu = nullptr;
    ZSoftKey *softKey = nullptr;
    QString programDir;
    ZScrollView *scrollView = nullptr;
    // The status line under the panels (setting StatusLine); null without it.
    ZPanelStatus *statusLine = nullptr;

public slots:
    void about() override;
    void updateAIA(const QString &path);
    // A run under a hidden box tells of itself in the title bar; empty gives
    // the bar back to the active panel's folder.
    void showRunTitle(const QString &text);
    void switchToFullScreen() override;
    // The file commands by their slot names: each runs its row of the command table.
    void slot_copy() { run(ZCommandTable::Copy); }
    void slot_move() { run(ZCommandTable::Move); }
    void slot_mkdir() { run(ZCommandTable::MakeFolder); }
    void slot_remove() { run(ZCommandTable::Delete); }
    void slot_rename() { run(ZCommandTable::Rename); }
    void slot_attrs() { run(ZCommandTable::Attributes); }
    void slot_properties() { run(ZCommandTable::Properties); }
    void slot_freespaces() { run(ZCommandTable::FileSystems); }
    void slot_history() { run(ZCommandTable::History); }
    void slot_options() override;
    void slot_bookmarks() override;
    void slot_addbookmark() override;
    void slot_showhelp() override;
    void slot_hideApp() override;
    void slot_Raise();
    void slot_ReturnToIdle(int reason);
    void slot_setSamePanel() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void CreateWindow(QWidget *parent);
    void CreateMenu(QWidget *parent);
    void CreateSoftKey(QWidget *parent);
    void placePanels();
    void setupKeys();
    void layoutPanels();
    void setTabPicture();
    void updateStatus();
    bool ask(const QString &title, const QString &text) override;
    FileBrowser *otherBrowser() const;

    std::unique_ptr<ZKeyTable> m_keys;
    // The close-key press that was let through: the same event passes the filter
    // again on its way from the window to the focused widget and its parents.
    const QEvent *m_closeKeyPassed = nullptr;
};
