#pragma once

#include "ZBookmarkFile.h"
#include "ZListBoxSource.h"

#include <QList>
#include <QPixmap>

class ZListBox;

// The rows of the bookmarks window, made when the list box first draws them,
// so that a list of a million bookmarks opens at once and keeps no object per
// row it never shows. The pictures are loaded once by the window and shared
// by every row.
class ZBookmarkRows : public ZListBoxSource
{
public:
    struct Pictures
    {
        QPixmap row;   // the picture cell of every row
        QPixmap card;  // before the name of a bookmark on the memory card
        QPixmap phone; // before the name of any other
    };

    ZBookmarkRows(ZListBox *list, const QList<ZBookmarkFile::Bookmark> &bookmarks, const Pictures &pictures);

    int count() const override;
    ZListBoxItem *makeItem(int row) override;
    int lineCount() const override;
    bool hasCheckBox(int row) const override;

    // The memory card's picture for a path on it (one that holds "/mmc/mmc").
    static bool onMemoryCard(const QString &path);

private:
    ZListBox *m_list;
    QList<ZBookmarkFile::Bookmark> m_bookmarks;
    Pictures m_pictures;
};
