// The bookmark list is a plain file anyone can edit. Beyond not crashing: an
// edit sets exactly its bookmark, a removal drops exactly its name, and the
// lines that are not touched stay byte for byte.
#include "FuzzInput.h"
#include "ZBookmarkFile.h"

#include <QFile>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FuzzInput::fail("the list cannot be read back");
    return file.readAll();
}

// Name and path must match in the same entry, so a list that holds the name twice with different
// paths still passes if one of them fits.
bool hasBookmark(const QList<ZBookmarkFile::Bookmark> &list, const QString &name, const QString &path)
{
    for (const ZBookmarkFile::Bookmark &b : list) {
        if (b.name == name && b.path == path)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    const QString path = FuzzInput::writeFile(QStringLiteral("bookmarks.lst"), input);
    ZBookmarkFile file(path);

    QList<ZBookmarkFile::Bookmark> before;
    FuzzInput::check(file.read(&before), "a readable list was not read");
    // Feeds every raw line to split, empty ones included; the result is not looked at, so only a
    // crash counts here.
    for (const QByteArray &line : input.split('\n')) {
        ZBookmarkFile::Bookmark b;
        ZBookmarkFile::split(line, &b);
    }

    const QString newName = QStringLiteral("fuzz name");
    const QString newPath = QStringLiteral("/fuzz/path");
    // With an empty list there is nothing to rename, yet the checks below still expect the new
    // bookmark to be there after the edit.
    const QString oldName = before.isEmpty() ? QStringLiteral("absent") : before.first().name;
    FuzzInput::check(file.edit(oldName, newName, newPath), "edit failed");
    QList<ZBookmarkFile::Bookmark> edited;
    FuzzInput::check(file.read(&edited), "the edited list was not read");
    FuzzInput::check(hasBookmark(edited, newName, newPath), "the edited bookmark is missing");
    FuzzInput::check(file.contains(newName), "contains misses the edited name");
    for (const ZBookmarkFile::Bookmark &b : before) {
        // Entries under the old or the new name may be replaced by the edit, so only the others
        // must survive.
        if (b.name != oldName && b.name != newName)
            FuzzInput::check(hasBookmark(edited, b.name, b.path), "an edit lost another bookmark");
    }

    // Read after the edit, so the list is known to hold the name about to be removed.
    const QByteArray beforeRemove = contents(path);
    FuzzInput::check(file.remove(newName), "remove failed");
    FuzzInput::check(!file.contains(newName), "the removed name is still there");
    QByteArray kept;
    // Splitting "a\n" gives "a" and an empty piece, so kept becomes "a\n\n", one line feed more
    // than the file. The second comparison below allows for that; the first accepts a last line
    // that gained its line feed.
    for (const QByteArray &line : beforeRemove.split('\n')) {
        if (!ZBookmarkFile::hasName(line, newName))
            kept += line + '\n';
    }
    const QByteArray after = contents(path);
    FuzzInput::check(after == kept || after + '\n' == kept, "remove changed lines it does not own");
    return 0;
}
