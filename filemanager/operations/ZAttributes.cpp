/*
 * Lets the user change an entry's mode with a number picker and shows its properties as text. Both
 * start from target(), whose empty result means there is nothing to act on. The mode goes through
 * ZModeSetter, for a folder with an observer under a progress box whose Stop sets a flag that the
 * progress callback reads. The properties text comes from stat() results, so a link is described
 * by what it points to.
 */
#include "ZAttributes.h"

#include "ZFileName.h"
#include "ZModeSetter.h"
#include "ZNumModule.h"
#include "ZNumPickerDlg.h"
#include "ZOperationControl.h"
#include "ZOperationDialogs.h"
#include "ZOperationObserver.h"
#include "ZPanelState.h"
#include "ZUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// The entry at path, links followed; all zero when there is none.
struct Status
{
    struct stat st {};
    bool found = false;
};

Status status(const QString &path)
{
    Status s;
    s.found = ::stat(ZFileName::encode(path).constData(), &s.st) == 0;
    // A failed stat() leaves the buffer unspecified; zeroed, a missing entry reads as a file of
    // size 0 with the rights "---- --- ---".
    if (!s.found)
        s.st = {};
    return s;
}

}

namespace {

// The Stop of the progress box while a tree gets its mode.
struct StopFlag : ZOperationControl
{
    bool stopped = false;
    void stop() override { stopped = true; }
    void hide() override {}
};

}

ZAttributes::ZAttributes(const QString &entry, QWidget *dialogParent, ZOperationObserver *observer)
    : m_entry(entry)
    , m_dialogParent(dialogParent)
    , m_observer(observer)
{
}

QString ZAttributes::target() const
{
    const QString &path = m_entry;
    if (ZPanelState::isFolderItself(path) || ZUtils::ExtractFileName(path) == QLatin1String(".."))
        return QString();
    return path;
}

void ZAttributes::attrs()
{
    const QString path = target();
    if (path.isEmpty())
        return;
    ZNumPickerDlg dlg(10, nullptr, "ZNumPickerDlg", {});
    dlg.setTitle(zUtils->msg(IDS_ATTRS));
    ZNumModule *module = dlg.getNumModule();
    module->setMaxValue(999);
    module->setMinValue(0);
    // A negative value from pickerValue() would lie below the picker's minimum, so the picker
    // starts at 0 then.
    module->setValue(qMax(0, ZModeSetter::pickerValue(path)));
    if (dlg.exec() == 0)
        return;
    if (!m_observer || !ZFileName::isFolder(path)) {
        ZModeSetter::apply(path, dlg.getNumValue());
        return;
    }
    // A tree may take long: the box is up and events are answered between
    // entries, every few milliseconds, as in a copy.
    StopFlag flag;
    m_observer->runStarted(flag, zUtils->msg(IDS_ATTRS));
    m_observer->runText(ZFileName::shown(path));
    QElapsedTimer since;
    since.start();
    // Gives the box a chance to be painted before the first entry is worked on.
    QCoreApplication::processEvents();
    ZModeSetter::apply(path, dlg.getNumValue(), [&] {
        if (since.nsecsElapsed() >= 5 * 1000 * 1000) {
            QCoreApplication::processEvents();
            // Restarted after the events, so the time spent on them does not count towards the
            // next 5 ms.
            since.restart();
        }
        return !flag.stopped;
    });
    m_observer->runEnded();
}

QString ZAttributes::sizeText(qint64 bytes)
{
    // Below 1024 the number stands alone, without a unit; 1536 gives "1.5 Kb" and 1572864 gives
    // "1.5 Mb".
    if (bytes < 1024)
        return QString::number(bytes);
    // The C library's %g: six significant digits, ties to even (976.5625 -> 976.562).
    const bool kilo = bytes < 1048576;
    char text[64];
    std::snprintf(text, sizeof text, kilo ? "%g Kb" : "%g Mb", double(bytes) / (kilo ? 1024.0 : 1048576.0));
    return QString::fromLatin1(text);
}

QString ZAttributes::rightsText(const QString &path)
{
    const Status s = status(path);
    QString rights = S_ISDIR(s.st.st_mode) ? QStringLiteral("d") : QStringLiteral("-");
    for (int who = 0; who < 3; ++who) {
        // The shift is 6, 3, 0 for owner, group and others: mode 0754 gives 7, 5, 4 and so "rwx
        // r-x r--". The set-id and sticky bits are masked off.
        const unsigned bits = (s.st.st_mode >> (6 - 3 * who)) & 7;
        if (who > 0)
            rights += QLatin1Char(' ');
        rights += QLatin1Char(bits & 4 ? 'r' : '-');
        rights += QLatin1Char(bits & 2 ? 'w' : '-');
        rights += QLatin1Char(bits & 1 ? 'x' : '-');
    }
    return rights;
}

QString ZAttributes::propertiesText(const QString &path)
{
    const Status s = status(path);
    const bool folder = S_ISDIR(s.st.st_mode);
    const qint64 bytes = qint64(s.st.st_size);
    const QString size = folder ? QString::number(bytes) : sizeText(bytes);
    const QString date = s.found ? QDateTime::fromSecsSinceEpoch(qint64(s.st.st_mtime)).toString() : QString();
    // An id without an account gives null, shown as an empty name below.
    const struct passwd *owner = s.found ? ::getpwuid(s.st.st_uid) : nullptr;
    const struct group *group = s.found ? ::getgrgid(s.st.st_gid) : nullptr;
    // All six texts go into one arg() call, so a "%1" within a file name is not replaced by a
    // later text.
    const QString text = zUtils->msg(IDS_PROPERTIES_CONTENT)
                             .arg(ZFileName::shown(path), size, date, zUtils->msg(folder ? IDS_FOLDER : IDS_FILE),
                                  owner ? QString::fromLocal8Bit(owner->pw_name) : QString(),
                                  group ? QString::fromLocal8Bit(group->gr_name) : QString());
    return text + zUtils->msg(IDS_RIGHTS) + rightsText(path);
}

void ZAttributes::properties()
{
    const QString path = target();
    if (path.isEmpty())
        return;
    ZOperationDialogs::tell(m_dialogParent, zUtils->msg(IDS_PROPERTIES), propertiesText(path), "dlgw");
}
