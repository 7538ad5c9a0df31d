#pragma once

#include "ZKbMainWidget.h"

#include <memory>

class FileBrowser;
class ZAppInfoArea;
class ZFileCommands;
class ZKeyTable;
class ZOptionsMenu;
class ZScrollView;
class ZSoftKey;

// The file manager's main window: the information area (the active panel's
// folder and tab picture) as title bar, the two panels in a scroll view, the
// soft keys. It decides which panel is active and lays the panels out for one
// or two panels and for full screen; the keypad's window keys come here through
// a key table once the focused panel has left them. The options menu and the
// window keys reach the active panel through the command slots; the close key
// is caught for every window of the program by the window's application-wide
// event filter.
class Orvane : public ZKbMainWidget
{
    Q_OBJECT
public:
    // The window itself has no parent, whatever parent says; parent is handed on
    // to the options menus.
    explicit Orvane(QWidget *parent = nullptr, const char *name = nullptr, unsigned flags = 0);
    ~Orvane() override;

    void SwitchPage();
    // Starts timing a hold of a window key.
    void prepareTimer();

    FileBrowser *panel1 = nullptr;
    FileBrowser *panel2 = nullptr;
    FileBrowser *activeBrowser = nullptr;
    ZAppInfoArea *infoArea = nullptr;
    ZOptionsMenu *optionsMenu = nullptr;
    ZOptionsMenu *controlMenu = nullptr;
    ZSoftKey *softKey = nullptr;
    QString programDir;
    ZScrollView *scrollView = nullptr;

public slots:
    void about();
    void updateAIA(const QString &path);
    void switchToFullScreen();
    void slot_copy();
    void slot_move();
    void slot_mkdir();
    void slot_remove();
    void slot_rename();
    void slot_attrs();
    void slot_properties();
    void slot_freespaces();
    void slot_options();
    void slot_bookmarks();
    void slot_addbookmark();
    void slot_showhelp();
    void slot_history();
    void slot_hideApp();
    void slot_Raise();
    void slot_ReturnToIdle(int reason);
    void slot_setSamePanel();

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
    bool ask(const QString &title, const QString &text);
    FileBrowser *otherBrowser() const;
    ZFileCommands commands() const;
    void copyWithNewName();

    std::unique_ptr<ZKeyTable> m_keys;
    // The close-key press that was let through: the same event passes the filter
    // again on its way from the window to the focused widget and its parents.
    const QEvent *m_closeKeyPassed = nullptr;
};
