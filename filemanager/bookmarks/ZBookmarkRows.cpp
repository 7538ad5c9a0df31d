/*
 * Supplies the list box with one two-line item per bookmark, built on demand by makeItem. The
 * bookmarks and pictures are held by value, so later changes to the window's own list do not show
 * until it sets a new source.
 */
#include "ZBookmarkRows.h"

#include "ZListBoxItem.h"

namespace {
constexpr int textCell = 1;
}

ZBookmarkRows::ZBookmarkRows(ZListBox *list, const QList<ZBookmarkFile::Bookmark> &bookmarks,
                             const Pictures &pictures)
    : m_list(list)
    , m_bookmarks(bookmarks)
    , m_pictures(pictures)
{
}

int ZBookmarkRows::count() const
{
    return int(m_bookmarks.size());
}

int ZBookmarkRows::lineCount() const
{
    // The name and the path, which makeItem appends to the same cell.
    return 2;
}

bool ZBookmarkRows::hasCheckBox(int) const
{
    return false;
}

bool ZBookmarkRows::onMemoryCard(const QString &path)
{
    return path.contains(QLatin1String("/mmc/mmc"));
}

ZListBoxItem *ZBookmarkRows::makeItem(int row)
{
    // The row must lie within 0 to count() - 1, as at() does not accept others.
    const ZBookmarkFile::Bookmark &b = m_bookmarks.at(row);
    auto *item = new ZListBoxItem(m_list, QStringLiteral("%I%M"));
    item->setPixmap(0, m_pictures.row);
    const QPixmap &icon = onMemoryCard(b.path) ? m_pictures.card : m_pictures.phone;
    item->appendSubItem(textCell, b.name, true, &icon);
    item->appendSubItem(textCell, b.path, true);
    return item;
}
