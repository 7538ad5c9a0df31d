#pragma once

#include "ZMessages.h"
#include "ZSortOrder.h"

#include <QString>
#include <QStringList>

class QDateTime;
struct ZPanelState;

// The file manager's one utility object (global zUtils, made and destroyed by
// main): the program folder, every setting of Selvant.cfg, the state the main
// window and the panels share, the message table and helpers used everywhere.
//
// Settings members carry their settings-file key as name; the keys of the panel
// groups are Panel1Default (Panel1/Default), Panel1LastPath (Panel1/LastPath),
// Panel2Default and Panel2LastPath. Switch settings hold 0 or 1, but any value
// read from the file is kept as it is.
class ZUtils
{
public:
    // The program folder comes from the application's first argument.
    ZUtils();
    // The same for a given program path (the path the program was started by).
    explicit ZUtils(const QString &programPath);
    ~ZUtils();
    ZUtils(const ZUtils &) = delete;
    ZUtils &operator=(const ZUtils &) = delete;

    // ---- Program folder -------------------------------------------------------
    // The program path up to and including its last "/". A bare name (started
    // through PATH) gives the folder of the running executable instead of the
    // file-system root, so the program never reads or writes /Selvant.cfg.
    QString getProgramDir() const;

    // ---- Settings file ----------------------------------------------------------
    // Reads every setting, missing ones get their defaults; FontSize is clamped to
    // 0 or 8..20 and a LastPath that names no folder falls back to its folder or
    // to the panel's built-in start folder.
    void LoadSettings(const QString &path);
    // Writes the settings the options dialog can change plus the normalised last
    // folders and the panels' orders (an order only where one was chosen or the
    // file names one); every other line of the file (HoldTime, TextViewerPath, Lang,
    // CustomIconConfig, comments, unknown keys) stays as it was.
    void SaveSettings(const QString &path);

    // Ours: writes Lang (the options dialog's language choice) into the file at path.
    void SaveLang(const QString &path);

    // ---- Message table -----------------------------------------------------------
    void LoadLang(const QString &path);
    // The decoded text of a message; fill placeholders on the result.
    QString msg(MessageId id) const { return messages.text(id); }

    // ---- Path and text helpers (pure string functions; "/" is the only separator
    // and nothing is normalised) --------------------------------------------------
    // Text before the last "/"; "/" when there is none or it is the first character.
    static QString cutLastDir(const QString &path);
    // Text before the last "/"; the whole string when there is none.
    static QString ExtractFilePath(const QString &path);
    // Text after the last "/"; empty when there is none.
    static QString ExtractFileName(const QString &path);
    // Text after the last "."; the whole string when there is none.
    static QString GetExt(const QString &name);
    // "dd.MM.yy hh:mm", independent of locale.
    static QString formatDateTime(const QDateTime &dateTime);
    // Every "/n" becomes a line feed.
    static QString replaceCRLF(const QString &text);

    // ---- The panels' shared state ------------------------------------------------
    // Each panel owns its state (ZPanelState) and registers it here under its
    // number, 1 or 2; the names below read it. A number no panel registered
    // reads as an empty state.
    void setPanelState(int index, ZPanelState *state);
    const ZPanelState &panelState(int index) const;
    // The folder panel 1 (2) shows: the destination of copy and move from the other panel.
    QString panel1Path() const;
    QString panel2Path() const;
    // The entry under the panel's cursor, as a one-entry list.
    QStringList panel1Highlighted() const;
    QStringList panel2Highlighted() const;
    // The entry the panel's cursor returns to after a switch re-read both panels.
    QString panel1SavedItem() const;

    // ---- Data (declaration order as the settings file describes them) ---------
    QString programDir;
    int CustomIcons = 0;
    int CustomFolder = 0;
    QString CustomIconConfig;
    int activePanel = 1; // the panel that has the keys
    QString Panel1Default;
    QString Panel2Default;
    QString Panel1LastPath;
    QString Panel2LastPath;
    int UseLastPath = 0;
    int TwoPanels = 0;
    int ActivePanelW = 0;
    int FontSize = 0;
    int ScrollBar = 0;
    int AutoUpdate = 0;
    int SecondLine = 0;
    int ShowDate = 0;
    int ProgressBar = 0;
    int HistoryCount = 0;
    int HoldTime = 0;
    QString TextViewerPath;
    QString Lang;
    // Ours: each panel's order (Panel1/SortOrder, Panel2/SortOrder; absent: the
    // handset's order) and the status line under the panels (StatusLine; absent: 0).
    ZSortOrder Panel1SortOrder;
    ZSortOrder Panel2SortOrder;
    int StatusLine = 0;
    ZMessages messages;

    // ---- File-type icons, copying and tree walks, deletion, new folders -------
    // (their members follow in sections of their own)

private:
    QString m_programPath;
    ZPanelState *m_panels[2] = {nullptr, nullptr};
};

extern ZUtils *zUtils;
