#include "ZTreeWalk.h"

#include "ZFileName.h"

#include <QDebug>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

QByteArray identity(const struct stat &st)
{
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

struct Listed
{
    QByteArray name;
    QString key;
};

bool byName(const Listed &a, const Listed &b)
{
    const int c = QString::compare(a.key, b.key, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.name < b.name;
}

}

ZTreeWalk::ZTreeWalk(const QByteArray &top)
{
    struct stat st;
    if (::stat(top.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_complete = false;
        return;
    }
    struct stat lst;
    ZTreeEntry self;
    self.path = top;
    self.kind = ZTreeEntry::Folder;
    self.link = ::lstat(top.constData(), &lst) == 0 && S_ISLNK(lst.st_mode);
    m_entries.append(self);
    m_ancestors.append(identity(st));
    walk(top, QByteArray(), false);
}

void ZTreeWalk::walk(const QByteArray &path, const QByteArray &relative, bool belowLink)
{
    bool opened = false;
    QList<Listed> names;
    for (const QByteArray &name : childNames(path, &opened))
        names.append({name, ZFileName::decode(name)});
    if (!opened) {
        m_complete = false;
        return;
    }
    std::sort(names.begin(), names.end(), byName);

    QList<ZTreeEntry> files;
    for (const Listed &n : std::as_const(names)) {
        ZTreeEntry entry;
        entry.path = path + '/' + n.name;
        entry.relative = relative.isEmpty() ? n.name : relative + '/' + n.name;
        entry.belowLink = belowLink;
        struct stat lst;
        if (::lstat(entry.path.constData(), &lst) != 0) {
            // Gone since the listing: nothing left to copy of it.
            continue;
        }
        entry.link = S_ISLNK(lst.st_mode);
        struct stat st = lst;
        if (entry.link && ::stat(entry.path.constData(), &st) != 0) {
            files.append(entry); // a dangling link
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const QByteArray id = identity(st);
            if (m_ancestors.contains(id)) {
                m_complete = false; // a link back up the tree
                continue;
            }
            entry.kind = ZTreeEntry::Folder;
            m_entries.append(entry);
            m_ancestors.append(id);
            walk(entry.path, entry.relative, belowLink || entry.link);
            m_ancestors.removeLast();
            continue;
        }
        if (S_ISREG(st.st_mode)) {
            entry.kind = ZTreeEntry::File;
            entry.size = st.st_size;
            m_size += st.st_size;
        }
        files.append(entry);
    }
    m_entries.append(files);
}

qint64 ZTreeWalk::GetFolderSize(const QString &path)
{
    const qint64 total = ZTreeWalk(ZFileName::encode(path)).totalSize();
    traceSize(total);
    return total;
}

void ZTreeWalk::traceSize(qint64 total)
{
    qDebug().noquote() << QStringLiteral("FolderSize: %1").arg(total);
}

QStringList ZTreeWalk::GetFilesInFolder(const QString &path)
{
    QStringList list;
    const ZTreeWalk walk(ZFileName::encode(path));
    for (const ZTreeEntry &e : walk.entries())
        list.append(ZFileName::decode(e.kind == ZTreeEntry::Folder ? e.path + "/.." : e.path));
    return list;
}

QList<QByteArray> ZTreeWalk::childNames(const QByteArray &path, bool *opened)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(path.constData());
    if (opened)
        *opened = dir != nullptr;
    if (!dir)
        return names;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}
