#include "MediaFilePicker.h"

#include "PlayerOptions.h"
#include "VantorTexts.h"
#include "ZMainWidget.h"
#include "ZMessageDlg.h"
#include "ZOneLine.h"
#include "ZSingleSelectDlg.h"

#include <QListWidget>
#include <QList>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray upEntry = "../";

// The entries of one folder as the dialog lists them, each as its bytes: "../"
// first, then the sub-folders (with a final "/") and regular files in the order
// the file system lists them.
using Listing = QList<QByteArray>;

// Enters folder and lists it; hidden entries, entries whose status cannot be
// read and special files are left out. False, with errno set and the working
// directory unchanged, when the folder cannot be opened or entered.
bool enterAndList(const QByteArray &folder, Listing *listing)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR *dir = fdopendir(fd);
    if (!dir || fchdir(fd) != 0) {
        const int error = errno;
        if (dir)
            closedir(dir);
        else
            close(fd);
        errno = error;
        return false;
    }
    Listing entries{upEntry};
    while (const dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        if (fstatat(fd, e->d_name, &st, 0) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            entries.append(QByteArray(e->d_name) + '/');
        else if (S_ISREG(st.st_mode))
            entries.append(QByteArray(e->d_name));
    }
    closedir(dir);
    *listing = entries;
    return true;
}

QStringList shown(const Listing &listing)
{
    QStringList texts;
    for (const QByteArray &name : listing)
        texts.append(QString::fromUtf8(name));
    return texts;
}

void tellCannotOpen(const QByteArray &folder, int error)
{
    ZMessageDlg notice(QStringLiteral("Vantor"),
                       VantorTexts::text(IDS_CANNOT_OPEN_FOLDER)
                           .arg(QString::fromUtf8(folder), QString::fromLocal8Bit(std::strerror(error))),
                       ZMessageDlg::TypeOK);
    notice.exec();
}

// The folder above: everything before the last "/" ("/" when that leaves
// nothing; unchanged without a "/"). A final "/" is all a first step removes.
QByteArray parentFolder(const QByteArray &folder)
{
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash < 0)
        return folder;
    return slash == 0 ? QByteArray("/") : folder.left(slash);
}
}

QByteArray pickMediaFile(const char *startFolder)
{
    QByteArray current = PlayerOptions::absolute(startFolder);
    Listing listing;
    if (!enterAndList(current, &listing)) {
        std::fprintf(stderr, "vantor: cannot open the folder %s: %s\n", current.constData(), std::strerror(errno));
        std::fflush(nullptr);
        std::exit(1);
    }
    int cursor = 0;
    for (;;) {
        ZSingleSelectDlg dlg("Vantor", ZOneLine::text(QString::fromUtf8(current)), nullptr, "ZSingleSelectDlg", true, {},
                             0);
        dlg.addItemsList(shown(listing));
        dlg.setFindByTyping(true);
        dlg.getListBox()->setCurrentRow(cursor);
        // A full-screen dialog, as every other one: the same size in every folder.
        dlg.setFixedSize(ZMainWidget::ScreenWidth, ZMainWidget::ScreenHeight);
        if (dlg.exec() != 1)
            return {};
        const int chosen = dlg.getCheckedItemIndex();
        if (chosen < 0 || chosen >= listing.size())
            return {};
        const QByteArray &name = listing.at(chosen);
        QByteArray next = chosen == 0 ? parentFolder(current) : current + '/' + name;
        if (chosen != 0 && !name.endsWith('/'))
            return next;
        if (chosen != 0)
            next.chop(1);
        Listing nextListing;
        if (enterAndList(next, &nextListing)) {
            // Up, the cursor rests on the folder just left; down, on "../".
            QByteArray left = chosen == 0 ? current.mid(next.size()) : QByteArray();
            while (left.startsWith('/'))
                left.remove(0, 1);
            current = next;
            listing = nextListing;
            cursor = left.isEmpty() ? 0 : int(qMax<qsizetype>(0, listing.indexOf(left + '/')));
            continue;
        }
        tellCannotOpen(next, errno);
        cursor = chosen;
        // Back where it was, with what is there now.
        enterAndList(current, &listing);
    }
}
