#pragma once

#include "ZKbMainWidget.h"

class FileBrowser;
class ZAppInfoArea;
class ZKeyTable;
class ZScrollView;
class ZSoftKey;

// The file manager's main window: the information area (the active panel's
// folder and tab picture) as title bar, the two panels in a scroll view, the
// soft keys. It decides which panel is active and lays the panels out for one
// or two panels and for full screen; the keypad's window keys come here through
// a key table once the focused panel has left them.
class Orvane : public ZKbMainWidget
{
    Q_OBJECT
public:
    // The window itself has no parent, whatever parent says; parent is handed on
    // to the options menus.
    explicit Orvane(QWidget *parent = nullptr, const char *name = nullptr, unsigned flags = 0);
    ~Orvane() override;

    void SwitchPage();

    FileBrowser *panel1 = nullptr;
    FileBrowser *panel2 = nullptr;
    FileBrowser *activeBrowser = nullptr;
    ZAppInfoArea *infoArea = nullptr;
    ZSoftKey *softKey = nullptr;
    QString programDir;
    ZScrollView *scrollView = nullptr;

public slots:
    void updateAIA(const QString &path);
    void switchToFullScreen();
    void slot_hideApp();
    void slot_Raise();
    void slot_ReturnToIdle(int reason);
    void slot_setSamePanel();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void CreateWindow(QWidget *parent);
    void CreateSoftKey(QWidget *parent);
    void setupKeys();
    void layoutPanels();
    void setTabPicture();
    bool ask(const QString &title, const QString &text);

    ZKeyTable *m_keys = nullptr;
};
