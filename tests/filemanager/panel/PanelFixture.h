#pragma once

#include "FileBrowser.h"
#include "TempTree.h"
#include "ZOperationScreen.h"
#include "ZUtils.h"

#include <QStringList>
#include <QTest>

// A fresh zUtils with built-in settings and a program folder inside a temporary
// folder, plus helpers to lay out file trees.
struct PanelFixture : TempTree
{
    void reset()
    {
        ZOperationScreen::setBoxDelay(0); // the tests look at the boxes of runs of a few files
        delete zUtils;
        zUtils = new ZUtils(tmp.path() + QStringLiteral("/prog/orvane"));
        zUtils->LoadSettings(tmp.path() + QStringLiteral("/prog/Selvant.cfg"));
    }
    ~PanelFixture()
    {
        delete zUtils;
        zUtils = nullptr;
    }

    static QStringList names(const FileBrowser &panel)
    {
        QStringList out;
        for (int i = 0; i < panel.count(); ++i)
            out << panel.itemName(i);
        return out;
    }
};
