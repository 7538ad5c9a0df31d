#pragma once

#include "ZKbMainWidget.h"

#include <QMap>
#include <QStringList>

#include <array>

class LauncherConfig;
class QLabel;
class ZListBox;
class ZNavTabWidget;
class ZOptionsMenu;
class ZSoftKey;

// The launcher's window, built entirely from its configuration file: up to five
// icon tabs of entry lists, a title, a right soft key that ends the program and a
// left soft key with an options menu. Selecting an entry or a menu item runs its
// command; "Refresh" = "YES" reloads a list after one of its entries has run.
// While a command runs, the soft-key bar shows "Running: " and the entry's text,
// and input is dropped, but the right soft key offers to stop the command.
// Counts read from the file are bounded: a list has at most maxEntries entries
// and a menu at most maxMenuItems items. What the user should know (entries
// left out, a configuration that could not be read, a command that could not
// run) shows in a notice above the soft keys.
class ZGui : public ZKbMainWidget
{
    Q_OBJECT
public:
    // firstArgument: the path the program was started by; its folder is the
    // program folder.
    explicit ZGui(const QString &firstArgument);
    ~ZGui() override;

    static constexpr int maxEntries = 1000;
    static constexpr int maxMenuItems = 1000;

    // The first argument up to and including its last "/" ("" when there is none).
    static QString getProgramDir(const QString &firstArgument);

public slots:
    void MenuClick();
    void CargarMenu1();
    void CargarMenu2();
    void CargarMenu3();
    void CargarMenu4();
    void CargarMenu5();
    void appClicked1();
    void appClicked2();
    void appClicked3();
    void appClicked4();
    void appClicked5();
#if TABLAUNCH_NAVMENUS
    void slotCurrentChanged(QWidget *page);
#endif

public:
    // The notice's lines, for tests.
    QStringList notes() const { return m_notes.values(); }

    QString programDir;
#if TABLAUNCH_NAVMENUS
    int currentTab = 1;
#endif
    ZListBox *list1 = nullptr;
    ZListBox *list2 = nullptr;
    ZListBox *list3 = nullptr;
    ZListBox *list4 = nullptr;
    ZListBox *list5 = nullptr;
    ZNavTabWidget *tabWidget = nullptr;
    ZSoftKey *softKey = nullptr;
    ZOptionsMenu *optionsMenu = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int maxTabs = 5;

    std::array<ZListBox **, maxTabs> lists();
    void buildWindow();
    void buildOptionsMenu();
    void setUpSoftKeys();
    QString menuGroup(const LauncherConfig &config) const;
    // n counts from 1.
    void loadList(int n);
    void runEntry(int n);
    // Runs command with the running mark showing text.
    void runCommand(const QString &command, const QString &text);
    void showNotes();
    void placeNotice();

    QLabel *m_running = nullptr;
    QLabel *m_stop = nullptr;
    QLabel *m_notice = nullptr;
    // What the window tells the user, in this order: the configuration file not
    // read, the lists cut short (keyed by list number), the last command's problem.
    static constexpr int configNote = 0;
    static constexpr int commandNote = 6;
    QMap<int, QString> m_notes;
};
