#pragma once

#include "ZDirListing.h"
#include "ZListBoxSource.h"

#include <QPixmap>
#include <QString>

#include <vector>

class ZFileIcons;
class ZListBox;

// The rows of one panel listing, made when the list box first needs them:
// names and kinds come from the listing at once, sizes, dates and the
// executable picture are read from the disk when a row is made, so a row shows
// the file as it is when first drawn. Row 0 may be the synthetic parent entry.
class ZPanelRows : public ZListBoxSource
{
public:
    struct Options
    {
        bool multiSelect = false;
        bool showDate = false;
        bool secondLine = false;
        bool customFiles = false;   // CustomIcons is 1
        bool foldersOnly = false;
        QString nameFilter;         // "*" lists every file
        QString programDir;
    };

    // path: the folder as given to the panel; read listing() next, then finish().
    ZPanelRows(ZListBox *list, ZFileIcons *icons, const Options &options, const QString &path);

    ZDirListing &listing() { return m_listing; }
    // Call once the listing is read: picks the rows, adds the synthetic parent
    // entry when asked.
    void finish(bool syntheticParent);

    int count() const override;
    ZListBoxItem *makeItem(int row) override;
    int lineCount() const override;
    bool hasCheckBox(int row) const override;
    std::optional<QString> firstLine(int row) const override { return name(row); }

    // The name of row as the panel reads it: the first text line of the row's
    // text cell (empty for the ".." row in multi-select mode).
    QString name(int row) const;
    // The first row of that name, or -1.
    int find(const QString &name) const;
    // The size of the file of row as it is now; 0 for a folder, the parent
    // row and an entry that went away.
    qint64 fileSize(int row) const;

private:
    int entry(int row) const;
    int rowOf(int entry) const;
    bool isParent(int row) const;
    QString dateText(qint64 secs);

    ZListBox *m_list;
    ZFileIcons *m_icons;
    Options m_options;
    QString m_path;
    ZDirListing m_listing;
    std::vector<int> m_entries; // the listed entries when some are left out
    bool m_filtered = false;
    int m_rowCount = 0;
    int m_offset = 0; // 1 with the synthetic parent entry
    int m_parentEntry = -1;
    int m_lines = 1;
    QPixmap m_backIcon, m_linkIcon, m_folderIcon;
    qint64 m_minute = 0; // the date text of the last minute asked for
    QString m_dateText;
};
