#pragma once

// A real panel over real folders for the file commands, with zUtils set up
// the way the main window leaves it (panel 1 active, panel 2 elsewhere). The
// other panel is only its state: the commands need no more of it.

#include "../panel/PanelFixture.h"
#include "OpsFixture.h"
#include "ZFileName.h"

#include <memory>

struct OpsPanel
{
    PanelFixture fx;
    std::unique_ptr<FileBrowser> panel;
    ZPanelState other;

    void reset(const QString &folder, const QString &otherFolder)
    {
        panel.reset();
        fx.reset();
        zUtils->activePanel = 1;
        zUtils->ProgressBar = 1;
        other = ZPanelState();
        other.index = 2;
        other.folder = otherFolder;
        zUtils->setPanelState(2, &other);
        panel = std::make_unique<FileBrowser>(QStringLiteral("*"), false, QStringLiteral("%I%M"), nullptr,
                                              Qt::WindowFlags{}, 40, 1);
        panel->resize(240, 280);
        panel->show();
        panel->setDir(folder);
    }
    // The temporary folder goes by its bytes: QTemporaryDir cannot remove
    // names that are not valid UTF-8.
    ~OpsPanel()
    {
        panel.reset();
        ops::removeAll(QFile::encodeName(fx.tmp.path()));
    }

    // An empty "src" folder for the next test function, whatever the last one left.
    QString freshSource()
    {
        fx.reset();
        ops::removeAll(QFile::encodeName(fx.path(QStringLiteral("src"))));
        return fx.mkdir(QStringLiteral("src"));
    }

    int row(const QString &name) const
    {
        for (int i = 0; i < panel->count(); ++i) {
            if (panel->itemName(i) == name)
                return i;
        }
        return -1;
    }
    // Puts the cursor on name, as the joystick would.
    bool select(const QString &name)
    {
        const int r = row(name);
        if (r < 0)
            return false;
        panel->setCurrentItem(r, true);
        return true;
    }
    // The same for a name given as the file system's bytes.
    bool selectBytes(const QByteArray &name) { return select(ZFileName::decode(name)); }
    void multiSelect(const QStringList &names)
    {
        if (!panel->checkedListBox)
            panel->setCheckedListBox();
        for (const QString &n : names)
            panel->checkItem(row(n), true);
    }
};
