/*
 * Turns a folder listing into list box rows and builds the item of a row only when it is asked
 * for. Once the listing is read, finish settles which entries are shown; it appends to m_entries,
 * so it may run only once. From then on entry and rowOf convert between row and entry numbers,
 * allowing for the synthetic parent row and the name filter. The lookups and makeItem all go
 * through these two, so a change to one needs the matching change in the other.
 */
#include "ZPanelRows.h"

#include "ZFileIcons.h"
#include "ZFileName.h"
#include "ZListBoxItem.h"
#include "ZUtils.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace {
const QString NormalLayout = QStringLiteral("%I%M");
const QString CheckedLayout = QStringLiteral("%C%I%M");
const QString ParentName = QStringLiteral("..");
const QString BackResource = QStringLiteral("gen_back_to_arrw_small.k");
const QString LinkResource = QStringLiteral("fm_invis_link_small.k");
const QString FolderResource = QStringLiteral("fm_folder_small.k");
}

ZPanelRows::ZPanelRows(ZListBox *list, ZFileIcons *icons, const Options &options, const QString &path)
    : m_list(list)
    , m_icons(icons)
    , m_options(options)
    , m_path(path)
{
    // Fetched once here and shared by the folder, link and parent rows. The icons must already
    // have had beginListing for this listing, since getPixmap reads its settings.
    const QString &dir = m_options.programDir;
    m_backIcon = m_icons->getPixmap(dir + QStringLiteral("img/back.png"), BackResource, ZFileIcons::FolderKind);
    m_linkIcon = m_icons->getPixmap(dir + QStringLiteral("img/link.png"), LinkResource, ZFileIcons::FolderKind);
    m_folderIcon = m_icons->getPixmap(dir + QStringLiteral("img/folder.png"), FolderResource, ZFileIcons::FolderKind);
}

void ZPanelRows::finish(bool syntheticParent)
{
    const int folders = m_listing.folderCount();
    const int all = m_options.foldersOnly ? folders : m_listing.count();
    // Folders come first in the listing, so showing folders only needs just a shorter count and no
    // list of entries.
    m_filtered = !m_options.foldersOnly && m_options.nameFilter != QLatin1String("*");
    if (m_filtered) {
        for (int e = 0; e < all; ++e) {
            // Folders pass whatever the filter says. Entries are added in ascending order, which
            // the binary search in rowOf relies on. With two folders and files 2, 3 and 4, of
            // which 3 does not match, m_entries is {0, 1, 2, 4}.
            if (e < folders || QDir::match(m_options.nameFilter, m_listing.name(e)))
                m_entries.push_back(e);
        }
    }
    const int entries = m_filtered ? int(m_entries.size()) : all;
    m_offset = syntheticParent ? 1 : 0;
    m_rowCount = entries + m_offset;
    m_parentEntry = m_listing.hasParentEntry() ? m_listing.find("..") : -1;
    // The parent row shows no date, so a listing whose only folder is ".." does not need a second
    // line for dates.
    const bool datedFolders = m_options.showDate && folders > (m_parentEntry >= 0 ? 1 : 0);
    // Every folder is among the entries, filtered or not, so a larger number means that at least
    // one file is shown.
    const bool sizedFiles = m_options.secondLine && entries > folders;
    m_lines = datedFolders || sizedFiles ? 2 : 1;
}

int ZPanelRows::count() const
{
    return m_rowCount;
}

int ZPanelRows::lineCount() const
{
    return m_lines;
}

int ZPanelRows::entry(int row) const
{
    // Needs a row from m_offset up to m_rowCount - 1; the synthetic parent row would give -1 here.
    // With that row present and m_entries {0, 1, 2, 4}, row 4 gives index 3 and so entry 4.
    const int e = row - m_offset;
    return m_filtered ? m_entries[size_t(e)] : e;
}

bool ZPanelRows::isParent(int row) const
{
    // The offset test must come first, because entry() cannot be asked about the synthetic row.
    return row < m_offset || entry(row) == m_parentEntry;
}

bool ZPanelRows::hasCheckBox(int row) const
{
    return m_options.multiSelect && row >= 0 && row < m_rowCount && !isParent(row);
}

QString ZPanelRows::name(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return QString();
    if (isParent(row))
        return m_options.multiSelect ? QString() : ParentName;
    return m_listing.name(entry(row));
}

int ZPanelRows::find(const QString &name) const
{
    // Both the empty name and ".." are taken for the parent, but the final comparison accepts only
    // the spelling name() gives in the current mode: empty with multi-select, ".." without.
    const bool parent = name.isEmpty() || name == ParentName;
    const int row = parent && m_offset ? 0 : rowOf(parent ? m_parentEntry : m_listing.find(ZFileName::encode(name)));
    return row >= 0 && this->name(row) == name ? row : -1;
}

qint64 ZPanelRows::fileSize(int row) const
{
    if (row < 0 || row >= m_rowCount || isParent(row) || m_listing.isFolder(entry(row)))
        return 0;
    ZDirListing::Facts facts;
    return m_listing.facts(entry(row), facts) ? facts.size : 0;
}

int ZPanelRows::rowOf(int e) const
{
    if (e < 0)
        return -1;
    // An entry past the shown ones has no row, such as a file when only folders are listed.
    if (!m_filtered)
        return e < m_rowCount - m_offset ? e + m_offset : -1;
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), e);
    return at != m_entries.end() && *at == e ? int(at - m_entries.begin()) + m_offset : -1;
}

// Keeps the text of the last minute asked for. Times before the epoch are rounded down, not toward
// zero: -1 and -60 both give minute -1, and -61 gives -2.
QString ZPanelRows::dateText(qint64 secs)
{
    // Entries made together share a minute (the text shows minutes), and local
    // time is whole minutes off UTC, so one UTC minute is one local minute.
    const qint64 minute = secs >= 0 ? secs / 60 : (secs - 59) / 60;
    // Minute 0 is a real minute as well as the starting value, so the null text marks that nothing
    // has been formatted yet.
    if (minute != m_minute || m_dateText.isNull()) {
        m_minute = minute;
        m_dateText = ZUtils::formatDateTime(QDateTime::fromSecsSinceEpoch(secs));
    }
    return m_dateText;
}

ZListBoxItem *ZPanelRows::makeItem(int row)
{
    const bool parentRow = isParent(row);
    const bool checked = m_options.multiSelect && !parentRow;
    const QString shown = parentRow ? ParentName : m_listing.name(entry(row));
    auto *item = new ZListBoxItem(m_list, checked ? CheckedLayout : NormalLayout);
    auto withIcon = [&](const QPixmap &icon) {
        if (!(m_options.multiSelect && parentRow))
            item->setPixmap(item->pixmapCell(), icon);
        item->appendSubItem(item->textCell(), shown);
    };
    // The synthetic row has no entry behind it, so it must return before entry() and facts() are
    // used.
    if (row < m_offset) {
        withIcon(m_backIcon);
        return item;
    }
    const int e = entry(row);
    ZDirListing::Facts facts;
    // A row whose entry went away since the listing keeps its name only.
    const bool known = m_listing.facts(e, facts);
    if (m_listing.isFolder(e)) {
        withIcon(parentRow ? m_backIcon : m_listing.kind(e) == ZDirListing::FolderLink ? m_linkIcon : m_folderIcon);
        if (m_options.showDate && !parentRow)
            item->appendSubItem(item->textCell(), known ? dateText(facts.mtime) : QString(), QStringLiteral(" "), 100,
                                2);
        return item;
    }
    // A link to a file keeps the link picture even when custom icons are on.
    if (m_listing.kind(e) == ZDirListing::FileLink) {
        withIcon(m_linkIcon);
    } else {
        const QString own = m_options.programDir
                            + (facts.executable ? QStringLiteral("img/exec.png") : QStringLiteral("img/file.png"));
        // The full path lets getPixmap see a file on disk and use the custom table; the empty name
        // makes it return the program's own picture.
        withIcon(m_options.customFiles
                     ? m_icons->getPixmap(own, m_path + QLatin1Char('/') + shown, ZUtils::GetExt(shown))
                     : m_icons->getPixmap(own, QString(), QString()));
    }
    if (m_options.secondLine) {
        const QString size = known ? ZDirListing::sizeText(facts.size) : QString();
        // With dates on, date and size are passed together as one sub-item; otherwise the size is
        // the text itself.
        if (m_options.showDate)
            item->appendSubItem(item->textCell(), known ? dateText(facts.mtime) : QString(), size, 70, 2);
        else
            item->appendSubItem(item->textCell(), size);
    }
    return item;
}
