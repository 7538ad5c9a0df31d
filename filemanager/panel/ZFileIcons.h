#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>

// The small icons in front of panel entries: the program's own pictures, the
// themed icons, and the pictures of the custom icon file. Every picture is
// loaded and scaled once and then shared by all rows that show it; the custom
// icon file and its pictures are read once per listing (beginListing), so
// edits to them show at the next listing.
class ZFileIcons
{
public:
    static constexpr int Size = 16;
    static inline const QString FolderKind = QStringLiteral("folder_back");

    struct Settings
    {
        bool customIcons = false;   // CustomIcons is 1
        bool customFolder = false;  // CustomFolder is 1
        QString customIconConfig;   // CustomIconConfig
        QString programDir;         // with its trailing "/"
    };

    void beginListing(const Settings &settings);

    // ownPicture: the program's picture for the entry; name: a themed resource
    // name (folders, links, the parent entry) or the file's full path; kind:
    // FolderKind, or the file's extension.
    QPixmap getPixmap(const QString &ownPicture, const QString &name, const QString &kind);
    QPixmap getFilePixmap(const QString &path);
    QPixmap getResPixmap(const QString &name, const QString &ext);

private:
    QPixmap picture(QHash<QString, QPixmap> &cache, const QString &file);
    static QPixmap fitted(const QPixmap &pixmap);

    Settings m_settings;
    QHash<QString, QString> m_custom;    // lower-case extension -> picture file
    QHash<QString, QPixmap> m_ownPictures;    // picture file -> fitted picture
    QHash<QString, QPixmap> m_customPictures; // the same, for this listing
    QHash<QString, QPixmap> m_themed;    // resource name -> fitted picture
};
