#pragma once

// The file commands over plain state, without a panel widget: the state of the
// panel a command starts from, the other panel's state, and a record of what
// the command asked of its panel afterwards. What the command reports goes to a
// record: no dialog is made.

#include "RecordingObserver.h"
#include "ZPanelActions.h"
#include "ZPanelState.h"

#include <QStringList>

struct PlainPanel : ZPanelActions
{
    ZPanelState source;
    ZPanelState destination;
    QStringList asked;
    RecordingObserver record;

    PlainPanel(const QString &sourceFolder, const QString &destinationFolder)
    {
        source.index = 1;
        source.folder = sourceFolder;
        destination.index = 2;
        destination.folder = destinationFolder;
    }
    // The cursor on name, or these names checked in multi-select mode.
    void select(const QString &name) { source.highlighted = source.folder + '/' + name; }
    void check(const QStringList &names)
    {
        source.multiSelect = true;
        source.checked.clear();
        for (const QString &n : names)
            source.checked << source.folder + '/' + n;
    }

    QWidget *dialogParent() override { return nullptr; }
    ZOperationObserver &observer() override { return record; }
    void listFolder(const QString &folder) override { asked << "list " + folder; }
    void listFolderKeepingRow(const QString &folder) override { asked << "list keeping the row " + folder; }
    void refresh() override { asked << "refresh"; }
    void leaveMultiSelect() override { asked << "leave multi-select"; }
};
