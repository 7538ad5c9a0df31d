#pragma once

#include <QString>
#include <QStringList>

// What one panel shows, as the rest of the file manager reads it: the main
// window, the other panel and the file commands. Each panel owns its state and
// is its only writer; zUtils reaches both by panel number. The file commands
// take it as plain data, so they never need the panel widget.
struct ZPanelState
{
    int index = 1;          // 1 is the left panel, 2 the right one
    QString folder;         // the folder the panel shows, normalised (ZPath)
    QString highlighted;    // full path of the entry under the cursor (or last opened)
    QString savedItem;      // the entry the cursor returns to after both panels were re-read
    QStringList history;    // folders visited in the panel, oldest first
    bool multiSelect = false;
    QStringList checked;    // in multi-select mode: the checked entries when the command began

    // What a command acts on: the checked entries in multi-select mode, else
    // the entry under the cursor. The parent row has no name in multi-select
    // mode: a cursor there selects nothing.
    QStringList selection() const
    {
        if (multiSelect)
            return checked;
        return isFolderItself(highlighted) ? QStringList() : QStringList{highlighted};
    }
    // The path stands for no entry of the folder but the folder itself: empty,
    // the parent row "..", or ending in "/" (the parent row of multi-select mode).
    static bool isFolderItself(const QString &path)
    {
        return path.isEmpty() || path.endsWith(QLatin1Char('/')) || path == QLatin1String("..")
            || path.endsWith(QLatin1String("/.."));
    }
};
