#include "ZCopyRun.h"

#include "ZAtomicFile.h"
#include "ZExtendedAttributes.h"
#include "ZFileCopier.h"
#include "ZFileId.h"
#include "ZFileName.h"
#include "ZFolderChain.h"
#include "ZOperationObserver.h"
#include "ZRemover.h"
#include "ZTreeWalk.h"

#include <QCoreApplication>
#include <QStringBuilder>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// Pending events are processed at most this often while the run works.
constexpr qint64 PulseNs = 5 * 1000 * 1000;

QByteArray lastComponent(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The longest name the box shows whole: a deeper path is cut in the middle,
// keeping where it starts and its last names. At 240 pixels nobody reads more,
// and a box would spend its time fitting thousands of characters in.
constexpr int MaxShown = 200;

QString shortened(const QString &path)
{
    if (path.size() <= MaxShown)
        return path;
    int head = MaxShown / 4;
    int tail = path.size() - (MaxShown - head - 1);
    // Never between the two halves of a character outside the basic plane.
    if (path.at(head).isLowSurrogate())
        --head;
    if (path.at(tail).isLowSurrogate())
        ++tail;
    return path.left(head) + QChar(0x2026) + path.mid(tail);
}

// The link at source made again at target, replacing what is there unless it
// is a folder.
bool copyLink(const ZPlace &source, const ZPlace &target)
{
    char text[4096];
    const ssize_t n = ::readlinkat(source.folder, source.path(), text, sizeof text);
    if (n <= 0 || n == ssize_t(sizeof text))
        return false;
    text[n] = '\0';
    struct stat st;
    if (::fstatat(target.folder, target.path(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return ::symlinkat(text, target.folder, target.path()) == 0;
    if (S_ISDIR(st.st_mode))
        return false;
    const QByteArray temporary = ZAtomicFile::temporaryIn(ZPlace::folderOf(target.name));
    if (::symlinkat(text, target.folder, temporary.constData()) != 0)
        return false;
    if (::renameat(target.folder, temporary.constData(), target.folder, target.path()) == 0)
        return true;
    ::unlinkat(target.folder, temporary.constData(), 0);
    return false;
}

// Gives the folder filled under a temporary name its own name, unless
// something has taken that name meanwhile.
bool reveal(const QByteArray &filled, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, filled.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    struct stat st;
    // A file system that cannot be asked not to replace: the name must still be free.
    return errno == EINVAL && ::lstat(target.constData(), &st) != 0 && errno == ENOENT
        && ::rename(filled.constData(), target.constData()) == 0;
}

}

ZCopyRun::ZCopyRun(ZOperationObserver &observer, const QStringList &sources, const QString &destination,
                   QObject *parent)
    : QObject(parent)
    , m_observer(observer)
    , m_sources(sources)
    , m_destination(destination)
    , m_hardLinks(ZFileName::encode(destination))
{
    m_results.resize(sources.size());
}

ZCopyRun::~ZCopyRun() = default;

void ZCopyRun::stop()
{
    m_stop = true;
    QCoreApplication::processEvents();
}

void ZCopyRun::hide()
{
    emit hideRequested();
}

bool ZCopyRun::eventFilter(QObject *watched, QEvent *event)
{
    // The close key was answered yes: the program ends once the run is left.
    if (event->type() == QEvent::Quit)
        m_quit = true;
    return QObject::eventFilter(watched, event);
}

ZCopyRun::Start ZCopyRun::run()
{
    if (m_destination == QLatin1String("..") || (m_sources.size() == 1 && m_sources.first() == QLatin1String("..")))
        return NothingToDo;
    const QByteArray destination = ZFileName::encode(m_destination);
    struct statfs fs;
    if (::statfs(destination.constData(), &fs) != 0)
        return FreeSpaceUnknown;
    // What the user may fill, not the blocks kept for root; a file system that
    // counts no blocks at all (ramfs) is limited by memory only.
    const quint64 freeBytes = fs.f_blocks == 0 ? ~quint64(0) : quint64(fs.f_bavail) * quint64(fs.f_bsize);
    m_stop = false;
    m_copyStopped = false;
    m_quit = false;
    m_copiedEntries = 0;
    m_countedFiles = 0;
    m_countedBytes = 0;
    // What a killed copy left: its files and the folders it was filling.
    for (const QByteArray &folder : ZAtomicFile::removeLeftovers(destination))
        ZRemover::DeleteFile(ZFileName::decode(destination + '/' + folder));
    begin();
    QCoreApplication::instance()->installEventFilter(this);

    if (m_move && m_renameFirst)
        renameSources(destination);
    // Every source is walked before anything is written, so that no target
    // can be written that resolves to a source still to come.
    QSet<ZFileId> walked;
    for (int i = 0; i < m_sources.size() && !m_stop && !m_quit; ++i) {
        if (m_results.at(i).outcome != Renamed)
            prepare(i, ZFileName::encode(m_sources.at(i)), &walked);
    }
    if (m_move) {
        qint64 entries = 0;
        for (const Result &r : std::as_const(m_results))
            entries += r.count;
        m_prints = ZCopiedPrints(entries);
    }
    if (!m_stop && !m_quit)
        m_observer.runCounted(m_countedFiles, m_countedBytes);

    for (int i = 0; i < m_sources.size() && !m_stop && !m_quit; ++i) {
        m_observer.sourceStarted();
        const QByteArray source = ZFileName::encode(m_sources.at(i));
        const QByteArray name = m_newName.isEmpty() ? lastComponent(source) : ZFileName::encode(m_newName);
        const QByteArray target = destination + '/' + name;
        Result &result = m_results[i];
        if (result.outcome == Renamed)
            continue;
        m_source = i;
        if (!result.folder) {
            showCopying(source, target, true);
            if (m_stop)
                break;
            copyOne(target, &result);
            continue;
        }
        if (name == "..")
            break;
        if (ZFileId::of(target) == ZFileId::of(source))
            result.outcome = SameFile;
        else if (ZFileId::isWithin(destination, source))
            result.outcome = IntoItself;
        else
            copyFolder(source, target, freeBytes, &result);
    }
    m_madePaths.clear();
    m_lastFolder = QByteArray();
    m_hardLinks.clear();
    QCoreApplication::instance()->removeEventFilter(this);
    m_observer.runEnded();
    return Ran;
}

void ZCopyRun::renameSources(const QByteArray &destination)
{
    for (int i = 0; i < m_sources.size() && !m_stop && !m_quit; ++i) {
        const QByteArray source = ZFileName::encode(m_sources.at(i));
        const QByteArray name = m_newName.isEmpty() ? lastComponent(source) : ZFileName::encode(m_newName);
        if (name == ".." && ZFileName::isFolder(m_sources.at(i)))
            return; // the run ends there; the copy pass says so
        const QByteArray target = destination + '/' + name;
        showCopying(source, target, false);
        if (renameInto(source, target, destination)) {
            m_results[i].outcome = Renamed;
            ++m_copiedEntries;
        }
    }
}

bool ZCopyRun::renameInto(const QByteArray &source, const QByteArray &target, const QByteArray &destination) const
{
    struct stat from;
    if (::lstat(source.constData(), &from) != 0)
        return false;
    // The refusals (onto itself, into itself) are the copy pass's to tell.
    if (ZFileId::of(target) == ZFileId::of(source))
        return false;
    if (S_ISDIR(from.st_mode) && ZFileId::isWithin(destination, source))
        return false;
    struct stat there;
    if (::lstat(target.constData(), &there) != 0)
        return ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
    // A folder there is merged into by the copy; over anything else only where
    // the user could write it, as the copy would.
    if (S_ISDIR(there.st_mode) || S_ISDIR(from.st_mode))
        return false;
    if (S_ISREG(there.st_mode)) {
        const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return ::rename(source.constData(), target.constData()) == 0;
}

void ZCopyRun::prepare(int index, const QByteArray &source, QSet<ZFileId> *walked)
{
    Result &result = m_results[index];
    ZTreeEntry top;
    top.path = source;
    struct stat lst;
    struct stat st;
    if (::lstat(source.constData(), &lst) == 0) {
        top.describe(lst);
        top.link = S_ISLNK(lst.st_mode);
        const bool followed = ::stat(source.constData(), &st) == 0;
        top.mode = followed ? (st.st_mode & 07777) : 0;
        if (top.link && m_move)
            top.kind = ZTreeEntry::Link;
        else if (!followed)
            top.kind = ZTreeEntry::Other;
        else if (S_ISDIR(st.st_mode))
            top.kind = ZTreeEntry::Folder;
        else if (S_ISREG(st.st_mode)) {
            top.kind = ZTreeEntry::File;
            top.size = st.st_size;
        }
        else if (S_ISFIFO(st.st_mode))
            top.kind = ZTreeEntry::Fifo;
        else
            top.kind = ZTreeEntry::Special;
    }
    result.folder = top.kind == ZTreeEntry::Folder;
    if (!result.folder || lastComponent(source) == "..") {
        result.entries = {top};
        noteSource(top);
        count(top);
        return;
    }
    // A tree is only counted here and walked again as it is written
    // (copyFolder), holding the names of one folder per level however large
    // it is; a move notes what it copied in fixed room (m_prints).
    const ZTreeWalk::Pulse goOn = [this] { return pulse() && !m_stop; };
    const ZTreeWalk::Links links = m_move ? ZTreeWalk::KeepLinks : ZTreeWalk::FollowLinks;
    const ZTreeWalk walk(source, links, goOn, walked, [this, &result](ZTreeEntry &e) {
        noteSource(e);
        count(e);
        ++result.count;
        return true;
    });
    if (walk.stopped()) {
        m_stop = true;
        return;
    }
    result.size = walk.totalSize();
    result.allocated = walk.allocatedSize();
    result.walkedWhole = walk.complete();
    for (const QByteArray &missed : walk.missed())
        reportNotCopied(missed);
}

void ZCopyRun::count(const ZTreeEntry &entry)
{
    if (entry.kind != ZTreeEntry::File)
        return;
    ++m_countedFiles;
    m_countedBytes += entry.size;
}

void ZCopyRun::noteSource(const ZTreeEntry &entry)
{
    if (entry.link) {
        struct stat st;
        if (::stat(entry.path.constData(), &st) == 0)
            m_sourceIds.insert(ZFileId::of(st));
        return;
    }
    // A file of one name is known by its folder (targetIsSource), so that what
    // is kept grows with the folders, not with the files.
    if (entry.kind == ZTreeEntry::Folder || entry.relative.isEmpty() || entry.names != 1)
        m_sourceIds.insert(ZFileId::of(entry.dev, entry.ino));
}

bool ZCopyRun::targetIsSource(const ZPlace &target) const
{
    struct stat st;
    if (::fstatat(target.folder, target.path(), &st, 0) != 0)
        return false;
    if (m_sourceIds.contains(ZFileId::of(st)))
        return true;
    if (S_ISDIR(st.st_mode) || st.st_nlink != 1)
        return false;
    // The one name of the file it resolves to lies in a source folder?
    const QByteArray reached = target.folder == AT_FDCWD
        ? target.name
        : "/proc/self/fd/" + QByteArray::number(target.folder) + '/' + target.name;
    char real[PATH_MAX];
    if (!::realpath(reached.constData(), real))
        return false;
    struct stat holder;
    return ::stat(ZPlace::folderOf(QByteArray(real)).constData(), &holder) == 0
        && m_sourceIds.contains(ZFileId::of(holder));
}

QStringList ZCopyRun::removeCompletedSources()
{
    // The copies are on the disk before any source goes.
    qint64 total = 0;
    qint64 sources = 0;
    for (const Result &r : m_results) {
        total += r.outcome == Complete ? (r.entries.isEmpty() ? r.count : r.entries.size()) : 0;
        sources += r.outcome == Complete ? 1 : 0;
    }
    const int fd = total > 0 ? ::open(ZFileName::encode(m_destination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    // A tree's delete has a box of its own, and its own Stop: what is not
    // deleted by then stays, copied. Single entries go at once, with no box.
    m_copyStopped = m_stop;
    m_stop = false;
    const bool box = total > sources && !m_quit;
    m_pendingFrom = QByteArray(); // the copy's last text is not this box's
    if (box) {
        m_observer.runStarted(*this, m_deleteTitle);
        m_observer.sourceStarted();
        m_observer.fileStarted();
        pulse(true);
    }
    qint64 done = 0;
    int shown = -1;
    const ZRemover::GoOn goOn = [&] {
        const int percent = int(done++ * 100 / total);
        if (percent != shown)
            m_observer.filePercent(shown = percent);
        return pulse() && !m_stop;
    };
    QStringList kept;
    for (int i = 0; i < m_sources.size(); ++i) {
        const Result &r = m_results.at(i);
        if (r.outcome == Renamed)
            continue; // nothing left of it here
        if (r.outcome == Complete && box && !m_stop && !m_quit)
            showCopying(ZFileName::encode(m_sources.at(i)), QByteArray(), true);
        if (r.outcome != Complete || m_stop || m_quit || !removeSource(i, goOn))
            kept.append(m_sources.at(i));
    }
    if (box)
        m_observer.runEnded();
    return kept;
}

bool ZCopyRun::removeSource(int index, const ZRemover::GoOn &goOn)
{
    const Result &r = m_results.at(index);
    if (!r.entries.isEmpty())
        return ZRemover::removeCopied(r.entries, {}, goOn);
    const QByteArray source = ZFileName::encode(m_sources.at(index));
    const QByteArray name = m_newName.isEmpty() ? lastComponent(source) : ZFileName::encode(m_newName);
    const QByteArray target = ZFileName::encode(m_destination) + '/' + name;
    return ZRemover::removeCopiedTree(
        source, target,
        [this, index](const QByteArray &relative, const struct stat &now) {
            return m_prints.contains(index, relative, now);
        },
        goOn);
}

void ZCopyRun::noteCopied(const ZTreeEntry &entry)
{
    if (m_move)
        m_prints.add(m_source, entry);
}

void ZCopyRun::begin()
{
    m_observer.runStarted(*this, m_title);
    pulse(true);
}

bool ZCopyRun::pulseDue() const
{
    return !m_sincePulse.isValid() || m_sincePulse.nsecsElapsed() >= PulseNs;
}

bool ZCopyRun::pulse(bool now)
{
    if (now || pulseDue()) {
        showPending();
        QCoreApplication::processEvents();
        m_sincePulse.restart();
    }
    return !m_quit;
}

void ZCopyRun::showCopying(const QByteArray &from, const QByteArray &to, bool now, const QByteArray &below)
{
    // The text, and the target's path, are made only when the box can show
    // them: at the next pulse.
    m_pendingFrom = from;
    m_pendingTo = to;
    m_pendingBelow = below;
    pulse(now);
}

void ZCopyRun::showPending()
{
    if (m_pendingFrom.isNull())
        return;
    // Both names at once, so that a "%2" inside the first cannot be replaced
    // again; a source being deleted alone.
    const QString from = shortened(ZFileName::shown(ZFileName::decode(m_pendingFrom)));
    const QString text = m_pendingTo.isNull()
        ? from
        : m_copyTo.arg(from, shortened(ZFileName::shown(ZFileName::decode(
              m_pendingBelow.isEmpty() ? m_pendingTo : QByteArray(m_pendingTo % '/' % m_pendingBelow)))));
    m_pendingFrom = QByteArray();
    m_observer.runText(text);
}

void ZCopyRun::reportNotCopied(const QByteArray &path)
{
    m_notCopied.append(ZFileName::decode(path));
}

bool ZCopyRun::inMadeFolder(const QByteArray &target)
{
    // The files of one folder come one after the other: its answer is kept.
    const qsizetype slash = target.lastIndexOf('/');
    if (slash <= 0 || m_lastFolder.isNull() || QByteArrayView(target).first(slash) != QByteArrayView(m_lastFolder)) {
        m_lastFolder = ZPlace::folderOf(target);
        m_lastFolderMade = m_madePaths.contains(m_lastFolder);
    }
    return m_lastFolderMade;
}

ZFileCopier::Result ZCopyRun::copyFile(ZTreeEntry *entry, const QByteArray &target, const ZPlace &from,
                                      const ZPlace &to)
{
    const bool isNew = inMadeFolder(target);
    if (!isNew && targetIsSource(to) && ZFileId::of(target) != ZFileId::of(entry->path)) {
        // Written, its bytes would replace a source's: neither is touched.
        reportNotCopied(entry->path);
        return ZFileCopier::Failed;
    }
    m_observer.fileStarted();
    // Each percentage once, not once for each of its blocks; the bytes of a
    // file not yet done only as often as events are processed, and then by
    // the size of the file opened.
    struct stat state;
    struct Told
    {
        ZOperationObserver &observer;
        const struct stat &state;
        int percent = -1;
        int bytesAt = -1; // the percentage the bytes were last told at
    } told{m_observer, state};
    ZFileCopier::Progress progress;
    progress.step = [&told](int percent) {
        if (percent != told.percent)
            told.observer.filePercent(told.percent = percent);
    };
    progress.goOn = [this, &told] {
        if (!pulseDue())
            return !m_quit;
        if (told.bytesAt != told.percent) {
            told.bytesAt = told.percent;
            told.observer.fileBytes(told.state.st_size * told.percent / 100, told.state.st_size);
        }
        return pulse(true);
    };
    const ZFileCopier::Target place = m_unseen ? ZFileCopier::InUnseenFolder
        : isNew                                 ? ZFileCopier::InNewFolder
                                                : ZFileCopier::AnyTarget;
    bool lost = false;
    // The walk has just listed or looked at a file that is no link: it is not looked at again.
    const ZFileId walked = ZFileId::of(entry->dev, entry->ino);
    const ZFileCopier::Result result = ZFileCopier::copy(from, to, progress,
                                                         m_move ? ZFileCopier::KeepModes : ZFileCopier::NewModes, &state,
                                                         place, &lost, entry->link ? nullptr : &walked);
    if (result == ZFileCopier::Copied)
        m_observer.fileBytes(state.st_size, state.st_size);
    if (result == ZFileCopier::Copied && lost)
        m_lostAttributes.append(ZFileName::decode(entry->path));
    if (result == ZFileCopier::Copied && !entry->link)
        entry->describe(state);
    if (result == ZFileCopier::Failed || result == ZFileCopier::Changed)
        reportNotCopied(entry->path);
    return result;
}

bool ZCopyRun::copyEntry(ZTreeEntry *entry, const QByteArray &target, const ZPlace &from, const ZPlace &to)
{
    bool done = false;
    switch (entry->kind) {
    case ZTreeEntry::File:
        done = copyFile(entry, target, from, to) == ZFileCopier::Copied;
        m_copiedEntries += done ? 1 : 0;
        return done;
    case ZTreeEntry::Link:
        done = copyLink(from, to);
        if (done && m_move)
            (void)::fchownat(to.folder, to.path(), entry->uid, entry->gid, AT_SYMLINK_NOFOLLOW);
        break;
    case ZTreeEntry::Fifo:
        // Made anew, never opened: a FIFO has no bytes of its own to copy.
        done = ::mkfifoat(to.folder, to.path(), entry->mode & 0777) == 0
            && (!m_move || ::fchmodat(to.folder, to.path(), keptMode(entry->uid, entry->gid, entry->mode, to), 0) == 0);
        break;
    case ZTreeEntry::Folder:
    case ZTreeEntry::Special:
    case ZTreeEntry::Other:
        break;
    }
    if (done && m_move) {
        // As mv: a link and a FIFO keep their time too.
        const struct timespec times[2] = {{0, UTIME_OMIT},
                                          {time_t(entry->mtimeNs / 1000000000), long(entry->mtimeNs % 1000000000)}};
        (void)::utimensat(to.folder, to.path(), times, AT_SYMLINK_NOFOLLOW);
    }
    if (!done)
        reportNotCopied(entry->path);
    m_copiedEntries += done ? 1 : 0;
    return done;
}

mode_t ZCopyRun::keptMode(uid_t uid, gid_t gid, mode_t mode, const ZPlace &made)
{
    // As mv: owner and group where the process may give them, and a set-ID
    // bit only with the owner or group it was for.
    const int flags = AT_SYMLINK_NOFOLLOW | (made.name.isEmpty() ? AT_EMPTY_PATH : 0);
    if (::fchownat(made.folder, made.path(), uid, gid, flags) != 0)
        (void)::fchownat(made.folder, made.path(), uid_t(-1), gid, flags);
    struct stat st;
    if (::fstatat(made.folder, made.path(), &st, flags) != 0)
        return mode & ~mode_t(S_ISUID | S_ISGID);
    if (st.st_uid != uid)
        mode &= ~mode_t(S_ISUID);
    if (st.st_gid != gid)
        mode &= ~mode_t(S_ISGID);
    return mode;
}

bool ZCopyRun::makeFolder(const ZTreeEntry &entry, const QByteArray &target, const ZPlace &to,
                          ZFolderChain::Finish *finish)
{
    // Made open for the copy to write into; its own bits are set once it is filled.
    const mode_t first = m_move ? S_IRWXU : ((entry.mode & 0777) | S_IRWXU);
    if (::mkdirat(to.folder, to.path(), first) == 0) {
        struct stat st;
        const mode_t got = ::fstatat(to.folder, to.path(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? (st.st_mode & 07777) : first;
        if ((got & S_IRWXU) != S_IRWXU)
            ::fchmodat(to.folder, to.path(), got | S_IRWXU, 0); // a umask that shuts out the owner
        // As cp: the source's bits less the umask (what mkdir left of them).
        const mode_t mode = m_move ? entry.mode : mode_t(got & ~(S_IRWXU & ~entry.mode));
        const bool keep = m_move;
        const uid_t uid = entry.uid;
        const gid_t gid = entry.gid;
        const struct timespec times[2] = {{0, UTIME_OMIT},
                                          {time_t(entry.mtimeNs / 1000000000), long(entry.mtimeNs % 1000000000)}};
        const QByteArray source = entry.path;
        *finish = [this, mode, keep, uid, gid, times, source](int from, int fd) {
            // Owner before bits, as a change of owner clears the set-ID bits;
            // the access lists after them.
            ::fchmod(fd, keep        ? keptMode(uid, gid, mode, ZPlace(fd, QByteArray()))
                         : from >= 0 ? ZExtendedAttributes::narrowed(from, mode)
                                     : mode);
            if (keep && (from < 0 || !ZExtendedAttributes::copy(from, fd)))
                m_lostAttributes.append(ZFileName::decode(source));
            if (keep)
                ::futimens(fd, times);
        };
        m_madePaths.insert(target);
        m_lastFolder = QByteArray();
        ++m_copiedEntries;
        return true;
    }
    struct stat st;
    // Merged into a folder that is there, never into one a link leads to.
    if (errno == EEXIST && ::fstatat(to.folder, to.path(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        if (!targetIsSource(to))
            return true;
    }
    reportNotCopied(entry.path);
    return false;
}

void ZCopyRun::copyOne(const QByteArray &target, Result *result)
{
    if (result->entries.isEmpty()) {
        result->outcome = NotReached;
        return;
    }
    ZTreeEntry &entry = result->entries.first();
    if (entry.kind != ZTreeEntry::File) {
        result->outcome = copyEntry(&entry, target, entry.path, target) ? Complete : Partial;
        return;
    }
    const bool linkable = m_move && entry.links > 1;
    if (linkable && m_hardLinks.linkAgain(entry, target)) {
        ++m_copiedEntries;
        result->outcome = Complete;
        return;
    }
    switch (copyFile(&entry, target, entry.path, target)) {
    case ZFileCopier::Copied:
        ++m_copiedEntries;
        if (linkable) {
            m_hardLinks.setTop(m_source, lastComponent(target));
            m_hardLinks.noteCopied(m_source, entry, target);
        }
        result->outcome = Complete;
        return;
    case ZFileCopier::SameFile:
        result->outcome = SameFile;
        return;
    case ZFileCopier::Failed:
    case ZFileCopier::Stopped:
    case ZFileCopier::Changed:
        break;
    }
    result->outcome = Partial;
}

void ZCopyRun::copyFolder(const QByteArray &source, const QByteArray &target, quint64 freeBytes,
                          Result *result)
{
    ZTreeWalk::traceSize(result->size);
    if (result->size < 0 || quint64(result->allocated) >= freeBytes) {
        reportNotCopied(source);
        result->outcome = NoSpace;
        return;
    }
    bool whole = result->walkedWhole;
    QList<QByteArray> failedFolders;
    auto belowFailed = [&failedFolders](const QByteArray &relative) {
        for (const QByteArray &f : std::as_const(failedFolders)) {
            if (f.isEmpty() || relative.startsWith(f + '/'))
                return true;
        }
        return false;
    };
    // A new folder is filled under a temporary name and named once it is
    // complete, so that a copy killed on the way never leaves a tree that looks
    // whole, and its files need not be made unnamed one by one.
    struct stat there;
    const bool unseen = ::lstat(target.constData(), &there) != 0 && errno == ENOENT;
    const QByteArray filled = unseen ? ZAtomicFile::temporaryIn(ZPlace::folderOf(target)) : target;
    ZFolderChain chain;
    m_unseen = unseen;
    bool cut = false; // the run ended with entries still to copy
    bool stopAfter = false;
    auto copy = [&](ZTreeEntry &e) {
        if (stopAfter) {
            cut = true;
            return false;
        }
        const QByteArray to = e.relative.isEmpty() ? filled : QByteArray(filled % '/' % e.relative);
        if (!e.relative.isEmpty() && belowFailed(e.relative)) {
            whole = false; // its folder is reported already
            return true;
        }
        chain.reach(e);
        const ZPlace from = chain.source(e);
        const ZPlace into = chain.target(e, to);
        if (e.kind == ZTreeEntry::Folder) {
            ZFolderChain::Finish finish;
            if (makeFolder(e, to, into, &finish)) {
                if (e.relative.isEmpty())
                    m_hardLinks.setTop(m_source, lastComponent(filled));
                chain.enter(e, from, into, finish);
                noteCopied(e);
            } else {
                failedFolders.append(e.relative);
                whole = false;
            }
            return true;
        }
        if (unseen)
            showCopying(e.path, target, false, e.relative);
        else
            showCopying(e.path, to, false);
        if (m_stop || m_quit) {
            cut = true;
            return false;
        }
        const bool linkable = m_move && e.kind == ZTreeEntry::File && e.links > 1;
        if (linkable && m_hardLinks.linkAgain(e, into)) {
            ++m_copiedEntries;
            noteCopied(e);
            return true;
        }
        const bool copied = copyEntry(&e, to, from, into);
        if (linkable && copied)
            m_hardLinks.noteCopied(m_source, e, into);
        if (copied)
            noteCopied(e);
        whole = copied && whole;
        stopAfter = m_stop || m_quit;
        return true;
    };
    {
        // The second walk, in the order of the first.
        const ZTreeWalk::Links links = m_move ? ZTreeWalk::KeepLinks : ZTreeWalk::FollowLinks;
        // A copy opens every file it lists anyway; a move notes each file's
        // names and state as it walks.
        const ZTreeWalk walk(source, links, [this] { return pulse() && !m_stop; }, &m_copyWalked, copy,
                             m_move ? ZTreeWalk::LookAtFiles : ZTreeWalk::ListedFiles);
        cut = cut || walk.stopped();
    }
    m_unseen = false;
    chain.leaveAll(); // every folder made gets its bits and time
    if (unseen && m_madePaths.contains(filled)) {
        const bool revealed = reveal(filled, target);
        m_hardLinks.setTop(m_source, revealed ? lastComponent(target) : QByteArray());
        if (!revealed) {
            ZRemover::DeleteFile(ZFileName::decode(filled));
            reportNotCopied(source);
            whole = false;
        }
    }
    result->outcome = whole && !cut ? Complete : Partial;
}
