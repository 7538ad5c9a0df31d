#include "MediaFilePicker.h"

#include "FolderEntries.h"
#include "PlayerOptions.h"
#include "PlayerSettings.h"
#include "VantorTexts.h"
#include "ZMainWidget.h"
#include "ZMessageDlg.h"
#include "ZOneLine.h"
#include "ZSingleSelectDlg.h"
#include "ZSortTexts.h"
#include "ZSystemTexts.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QList>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray upEntry = "../";

// The entries of one folder as the dialog lists them, each as its bytes: "../"
// first, then the sub-folders (with a final "/") and regular files in the order
// the file system lists them, or in the order chosen.
using Listing = QList<QByteArray>;

// Enters folder and lists it (FolderEntries). False, with errno set and the
// working directory unchanged, when the folder cannot be opened or entered.
bool enterAndList(const QByteArray &folder, ZSortOrder order, Listing *listing)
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
    for (const FolderEntries::Entry &e : FolderEntries::read(dir, order))
        entries.append(e.folder ? e.name + '/' : e.name);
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
                           .arg(QString::fromUtf8(folder), ZSystemTexts::error(error)),
                       ZMessageDlg::TypeOK);
    notice.exec();
}

// The result of a picker run that ended for a new order.
constexpr int Reordered = 2;

// Asks for the picker's order in a full-screen choice list; a new one is
// kept in the settings. False when the order stays as it was.
bool chooseOrder(ZSortOrder *order)
{
    ZSingleSelectDlg dlg("Vantor", VantorTexts::text(IDS_SORT_PROMPT), nullptr, "ZSingleSelectDlg", true, {}, 0);
    dlg.addItemsList(ZSortTexts::choiceNames(VantorTexts::text(IDS_SORT_UNSORTED)));
    dlg.getListBox()->setCurrentRow(order->choiceIndex());
    dlg.setFixedSize(ZMainWidget::ScreenWidth, ZMainWidget::ScreenHeight);
    if (dlg.exec() != 1)
        return false;
    const ZSortOrder chosen = ZSortOrder::choice(dlg.getCheckedItemIndex());
    if (chosen == *order)
        return false;
    *order = chosen;
    if (!PlayerSettings::saveSortOrder(chosen))
        std::fprintf(stderr, "vantor: the sort order could not be saved in %s\n",
                     qPrintable(PlayerSettings::folder()));
    return true;
}

// The picker's key for the order: star, which the list itself does not use.
class OrderKey : public QObject
{
public:
    OrderKey(QWidget *list, std::function<void()> action)
        : QObject(list)
        , m_action(std::move(action))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Asterisk)
            return QObject::eventFilter(watched, event);
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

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

QByteArray pickMediaFile(const char *startFolder, ZSortOrder *orderInUse)
{
    QByteArray current = PlayerOptions::absolute(startFolder);
    ZSortOrder &order = *orderInUse;
    Listing listing;
    if (!enterAndList(current, order, &listing)) {
        std::fprintf(stderr, "vantor: cannot open the folder %s: %s\n", current.constData(), std::strerror(errno));
        std::fflush(nullptr);
        std::exit(1);
    }
    int cursor = 0;
    for (;;) {
        ZSingleSelectDlg dlg("Vantor", ZOneLine::text(QString::fromUtf8(current)), nullptr, "ZSingleSelectDlg", true, {},
                             0);
        dlg.addItemsList(shown(listing));
        dlg.getListBox()->setCurrentRow(cursor);
        // A full-screen dialog, as every other one: the same size in every folder.
        dlg.setFixedSize(ZMainWidget::ScreenWidth, ZMainWidget::ScreenHeight);
        OrderKey orderKey(dlg.getListBox(), [&] {
            if (chooseOrder(&order))
                dlg.done(Reordered);
        });
        // After the order key: the last filter sees keys first, so an open
        // find line types the star.
        dlg.setFindByTyping(true);
        const int result = dlg.exec();
        if (result == Reordered) {
            const QByteArray at = listing.value(dlg.getListBox()->currentRow());
            enterAndList(current, order, &listing);
            cursor = int(qMax<qsizetype>(0, listing.indexOf(at)));
            continue;
        }
        if (result != 1)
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
        if (enterAndList(next, order, &nextListing)) {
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
        enterAndList(current, order, &listing);
    }
}
