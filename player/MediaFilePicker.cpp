#include "MediaFilePicker.h"

#include "ZSingleSelectDlg.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString upEntry = QStringLiteral("../");

// "../" first, then the sub-folders (with a final "/") and regular files of the
// working directory in the order the file system lists them; hidden entries,
// entries whose status cannot be read and special files are left out.
QStringList listWorkingDirectory()
{
    QStringList entries{upEntry};
    DIR *dir = opendir(".");
    if (!dir) {
        std::fflush(nullptr);
        std::exit(1);
    }
    while (const dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        if (stat(e->d_name, &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            entries.append(QString::fromUtf8(e->d_name) + '/');
        else if (S_ISREG(st.st_mode))
            entries.append(QString::fromUtf8(e->d_name));
    }
    closedir(dir);
    return entries;
}

// The folder above: everything before the last "/" ("/" when that leaves
// nothing; unchanged without a "/"). A final "/" is all a first step removes.
QByteArray parentFolder(const QByteArray &folder)
{
    const int slash = folder.lastIndexOf('/');
    if (slash < 0)
        return folder;
    return slash == 0 ? QByteArray("/") : folder.left(slash);
}
}

QByteArray pickMediaFile(const char *startFolder)
{
    QByteArray current(startFolder);
    for (;;) {
        // A folder that cannot be entered is listed from where we are.
        const bool entered = chdir(current.constData()) == 0;
        Q_UNUSED(entered);
        const QStringList entries = listWorkingDirectory();

        ZSingleSelectDlg dlg("Vantor", QString::fromUtf8(current), nullptr, "ZSingleSelectDlg", true, {}, 0);
        dlg.addItemsList(entries);
        if (dlg.exec() != 1)
            return {};
        const int chosen = dlg.getCheckedItemIndex();
        if (chosen < 0 || chosen >= entries.size())
            return {};
        if (chosen == 0) {
            current = parentFolder(current);
            continue;
        }
        const QByteArray name = entries.at(chosen).toUtf8();
        QByteArray path = current + '/' + name;
        if (!name.endsWith('/'))
            return path;
        path.chop(1);
        current = path;
    }
}
