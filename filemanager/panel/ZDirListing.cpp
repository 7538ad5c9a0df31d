#include "ZDirListing.h"

#include "ZFileName.h"

#include <QDir>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool byCodes(const ZDirListing::Entry &a, const ZDirListing::Entry &b)
{
    return a.name < b.name;
}

// Execute permission for this process; access() only where a mode bit allows it.
bool executable(int dirFd, const char *name, mode_t mode)
{
    return (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) && faccessat(dirFd, name, X_OK, AT_EACCESS) == 0;
}
}

bool ZDirListing::read(const QString &path, bool withTimes)
{
    m_folders.clear();
    m_files.clear();
    m_hasParent = false;
    const QByteArray encoded = ZFileName::encode(path);
    DIR *dir = opendir(encoded.constData());
    if (!dir)
        return false;
    const int fd = dirfd(dir);
    while (const dirent *de = readdir(dir)) {
        const char *name = de->d_name;
        if (name[0] == '.' && name[1] == '\0')
            continue;
        unsigned char type = de->d_type;
        struct stat st;
        bool haveStat = false;
        if (type == DT_UNKNOWN) {
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            haveStat = true;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
        }
        Entry entry;
        if (type == DT_DIR) {
            entry.kind = Folder;
            if (withTimes && !haveStat && fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                haveStat = true;
            if (haveStat)
                entry.mtime = st.st_mtime;
        } else if (type == DT_REG || type == DT_LNK) {
            if ((type == DT_LNK || !haveStat) && fstatat(fd, name, &st, 0) != 0)
                continue; // dangling link, or gone meanwhile
            if (S_ISDIR(st.st_mode) && type == DT_LNK) {
                entry.kind = FolderLink;
            } else if (S_ISREG(st.st_mode)) {
                entry.kind = type == DT_LNK ? FileLink : executable(fd, name, st.st_mode) ? Executable : File;
                entry.size = qint64(st.st_size);
            } else {
                continue;
            }
            entry.mtime = st.st_mtime;
        } else {
            continue;
        }
        entry.name = ZFileName::decode(QByteArray(name));
        if (entry.kind == Folder || entry.kind == FolderLink) {
            if (entry.name == QLatin1String(".."))
                m_hasParent = true;
            m_folders.append(std::move(entry));
        } else {
            m_files.append(std::move(entry));
        }
    }
    closedir(dir);
    std::sort(m_folders.begin(), m_folders.end(), byCodes);
    std::sort(m_files.begin(), m_files.end(), byCodes);
    return true;
}

bool ZDirListing::readable(const QString &path)
{
    DIR *dir = opendir(ZFileName::encode(path).constData());
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

QString ZDirListing::absolutePath(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString ZDirListing::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 b").arg(bytes);
    if (bytes < 1048576)
        return QString::asprintf("%.2f Kb", double(float(bytes) / 1024.0f));
    return QString::asprintf("%.2f Mb", double(float(bytes) / 1048576.0f));
}
