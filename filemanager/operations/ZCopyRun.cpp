#include "ZCopyRun.h"

#include "ZFileCopier.h"
#include "ZFileId.h"
#include "ZFileName.h"
#include "ZNoticeDlg.h"
#include "ZProgressDlg.h"
#include "ZRemover.h"
#include "ZSoftKey.h"
#include "ZTreeWalk.h"

#include <QApplication>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace {

QByteArray lastComponent(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isFolder(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isLink(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Creates path and every missing folder above it.
bool makePath(const QByteArray &path)
{
    if (isFolder(path))
        return true;
    for (int at = path.indexOf('/', 1); ; at = path.indexOf('/', at + 1)) {
        const QByteArray part = at < 0 ? path : path.left(at);
        if (::mkdir(part.constData(), 0777) != 0 && !(errno == EEXIST && isFolder(part)))
            return false;
        if (at < 0)
            return true;
    }
}

}

ZCopyRun::ZCopyRun(QWidget *dialogParent, const QStringList &sources, const QString &destination,
                   QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
    , m_sources(sources)
    , m_destination(destination)
{
    m_results.resize(sources.size());
}

ZCopyRun::~ZCopyRun() = default;

void ZCopyRun::slotStopButtClicked()
{
    m_stop = true;
    QCoreApplication::processEvents();
}

ZCopyRun::Start ZCopyRun::run()
{
    if (m_destination == QLatin1String("..") || (m_sources.size() == 1 && m_sources.first() == QLatin1String("..")))
        return NothingToDo;
    const QByteArray destination = ZFileName::encode(m_destination);
    struct statfs fs;
    if (::statfs(destination.constData(), &fs) != 0)
        return FreeSpaceUnknown;
    const quint64 freeBytes = quint64(fs.f_bfree) * quint64(fs.f_bsize);
    m_stop = false;
    createDialog();

    for (int i = 0; i < m_sources.size() && !m_stop; ++i) {
        if (m_progress)
            m_progress->reset();
        const QByteArray source = ZFileName::encode(m_sources.at(i));
        const QByteArray name = m_newName.isEmpty() ? lastComponent(source) : ZFileName::encode(m_newName);
        const QByteArray target = destination + '/' + name;
        Result &result = m_results[i];
        if (!isFolder(source)) {
            showCopying(source, target);
            if (m_stop)
                break;
            copyOne(source, target, &result);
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
    m_progress = nullptr;
    m_notice = nullptr;
    m_dialog.reset();
    return Ran;
}

QStringList ZCopyRun::removeCompletedSources() const
{
    QStringList kept;
    for (int i = 0; i < m_sources.size(); ++i) {
        const Result &r = m_results.at(i);
        if (r.outcome != Complete || !ZRemover::removeCopied(r.entries))
            kept.append(m_sources.at(i));
    }
    return kept;
}

void ZCopyRun::createDialog()
{
    if (m_useProgress) {
        m_progress = new ZProgressDlg(m_title, QStringLiteral(" "), 0, -1, m_dialogParent, "zpd", true, {});
        m_dialog.reset(m_progress);
        ZSoftKey *keys = m_progress->getSoftKey();
        keys->setClickedSlot(ZSoftKey::LEFT, this, &ZCopyRun::hideRequested);
        keys->setClickedSlot(ZSoftKey::RIGHT, this, &ZCopyRun::slotStopButtClicked);
        m_progress->setFixedHeight(280);
        m_progress->setMMAlign(4);
        m_progress->setAutoPercentFlag(true);
    } else {
        m_notice = new ZNoticeDlg(1, m_title, QString(), m_dialogParent, "znd", true, {}, false);
        m_dialog.reset(m_notice);
    }
    if (m_fontSize != 0) {
        QFont font = QApplication::font();
        font.setPointSize(m_fontSize);
        m_dialog->setInstructFont(font);
    }
    m_dialog->show();
    emit dialogShown(m_dialog.get());
    QCoreApplication::processEvents();
}

void ZCopyRun::showCopying(const QByteArray &from, const QByteArray &to)
{
    // Both names at once, so that a "%2" inside the first cannot be replaced again.
    const QString text = m_copyTo.arg(ZFileName::shown(ZFileName::decode(from)), ZFileName::shown(ZFileName::decode(to)));
    if (m_progress)
        m_progress->setInstructText(text);
    else if (m_notice)
        m_notice->setMessageText(text);
    QCoreApplication::processEvents();
}

void ZCopyRun::copyOne(const QByteArray &source, const QByteArray &target, Result *result)
{
    ZTreeEntry entry;
    entry.path = source;
    entry.kind = ZTreeEntry::File;
    entry.link = isLink(source);
    result->entries = {entry};
    switch (ZFileCopier::copy(source, target, m_progress)) {
    case ZFileCopier::Copied:
        result->outcome = Complete;
        return;
    case ZFileCopier::SameFile:
        result->outcome = SameFile;
        return;
    case ZFileCopier::Failed:
        break;
    }
    result->outcome = Partial;
}

void ZCopyRun::copyFolder(const QByteArray &source, const QByteArray &target, quint64 freeBytes,
                          Result *result)
{
    const ZTreeWalk walk(source);
    const qint64 size = walk.totalSize();
    ZTreeWalk::traceSize(size);
    if (size < 0 || quint64(size) >= freeBytes) {
        result->outcome = NoSpace;
        return;
    }
    bool whole = walk.complete();
    const QList<ZTreeEntry> &entries = walk.entries();
    int done = 0;
    for (; done < entries.size(); ++done) {
        const ZTreeEntry &e = entries.at(done);
        const QByteArray to = e.relative.isEmpty() ? target : target + '/' + e.relative;
        if (e.kind == ZTreeEntry::Folder) {
            whole = makePath(to) && whole;
            continue;
        }
        showCopying(e.path, to);
        if (m_stop)
            break;
        whole = ZFileCopier::copy(e.path, to, m_progress) == ZFileCopier::Copied && whole;
        if (m_stop) {
            ++done;
            break;
        }
    }
    result->entries = entries;
    result->outcome = whole && done == entries.size() ? Complete : Partial;
}
