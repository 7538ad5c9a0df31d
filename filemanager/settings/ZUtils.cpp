/*
 * Holds the program's settings, its message table and pointers to the two panels' states, reached
 * elsewhere through the global zUtils. LoadSettings reads the settings file into the members,
 * correcting values that would not work, and SaveSettings writes part of them back, with SaveLang
 * handling the language alone. Paths pass through a byte-preserving pair of helpers in both
 * directions, so the file has to be opened with ByteChars wherever they are used. The static
 * functions at the end are plain string operations on paths, names and dates and touch no state.
 */
#include "ZUtils.h"

#include "ZConfig.h"
#include "ZFileName.h"
#include "ZHoldKey.h"
#include "ZPanelState.h"
#include "ZPath.h"
#include "ZProgramDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

// Null until it is set, which the hold-time source below allows for by answering 1000.
ZUtils *zUtils = nullptr;

namespace {

// The key tables time a hold by the setting of whichever zUtils is current.
[[maybe_unused]] const bool holdTimeSet =
    (ZHoldKey::setHoldTimeSource([] { return zUtils ? zUtils->HoldTime : 1000; }), true);

const QString General = QStringLiteral("General");
const QString Panel1 = QStringLiteral("Panel1");
const QString Panel2 = QStringLiteral("Panel2");
const QString DefaultPath1 = QStringLiteral("/ezxlocal");
const QString DefaultPath2 = QStringLiteral("/mmc/mmca1");

bool isFolder(const QString &path)
{
    return ZFileName::isFolder(path);
}

// Paths in the settings file are the file system's bytes, which need not be
// UTF-8: the file is read byte for byte and the values decoded as names are.
QString readPath(const ZConfig &cfg, const QString &group, const QString &key, const QString &def)
{
    // With ByteChars each byte of the file is one character, so toLatin1 gives the original bytes
    // back and decode sees the name as the disk has it. A UTF-8 "é" is read as two characters,
    // becomes the bytes C3 A9 and decodes to one letter.
    return ZFileName::decode(cfg.readEntry(group, key, def).toLatin1());
}

void writePath(ZConfig &cfg, const QString &group, const QString &key, const QString &path)
{
    // The exact reverse of readPath; changing one without the other would alter non-ASCII paths at
    // each save.
    cfg.writeEntry(group, key, QString::fromLatin1(ZFileName::encode(path)));
}

// A last folder as read: a file's path becomes its folder; an empty value or a
// folder that no longer exists (deleted, card removed) becomes the default.
QString validLastPath(QString path, const QString &def)
{
    // Only an existing file is cut to its folder: "/a/b.txt" gives "/a". A missing "/a/gone" is
    // not cut and ends as the default.
    if (ZFileName::exists(path) && !isFolder(path))
        path = ZUtils::cutLastDir(path);
    return !path.isEmpty() && isFolder(path) ? path : def;
}

// A last folder as written: "/a/b/.." -> "/a", then a file's path -> its folder.
void normaliseLastPath(QString &path)
{
    path = ZPath::normalised(path);
    // Unlike validLastPath this also cuts a path that no longer exists, by one level: "/a/gone" is
    // written as "/a".
    if (!isFolder(path))
        path = ZUtils::cutLastDir(path);
}

const QString SortOrderKey = QStringLiteral("SortOrder");

// A file that never named an order keeps naming none while the panel keeps the
// handset's order.
void writeSortOrder(ZConfig &cfg, const QString &group, ZSortOrder order)
{
    // A value read from a line-based file cannot hold a line break, so getting this one back means
    // the key is absent, not merely empty.
    const QString absent = QStringLiteral("\n");
    if (order.isSorted() || cfg.readEntry(group, SortOrderKey, absent) != absent)
        cfg.writeEntry(group, SortOrderKey, order.setting());
}

// 0 is let through as a value of its own; others are forced into range, so 5 and -3 become 8 and
// 30 becomes 20.
int clampFontSize(int size)
{
    if (size == 0)
        return 0;
    return qBound(8, size, 20);
}

} // namespace

ZUtils::ZUtils()
    : ZUtils(QCoreApplication::arguments().value(0))
{
}

ZUtils::ZUtils(const QString &programPath)
    : m_programPath(programPath)
{
    programDir = getProgramDir();
}

ZUtils::~ZUtils() = default;

QString ZUtils::getProgramDir() const
{
    qDebug() << m_programPath;
    const QString own = ZProgramDir::of(m_programPath);
    // applicationDirPath ends without a slash, so one is added.
    const QString dir = own.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') : own;
    qDebug() << dir;
    return dir;
}

void ZUtils::LoadSettings(const QString &path)
{
    const ZConfig cfg(path, true, ZConfig::ByteChars);
    CustomIcons = cfg.readNumEntry(General, QStringLiteral("CustomIcons"), 0);
    CustomFolder = cfg.readNumEntry(General, QStringLiteral("CustomFolder"), 0);
    CustomIconConfig = readPath(cfg, General, QStringLiteral("CustomIconConfig"),
                                QStringLiteral("/ezxlocal/download/appwrite/setup/pe_extentions.cfg"));
    UseLastPath = cfg.readNumEntry(General, QStringLiteral("UseLastPath"), 0);
    TwoPanels = cfg.readNumEntry(General, QStringLiteral("TwoPanels"), 0);
    // The options dialog's range: 0 would hide the active panel, 300 push one off the screen.
    ActivePanelW = qBound(50, cfg.readNumEntry(General, QStringLiteral("ActivePanelW"), 120), 200);
    FontSize = clampFontSize(cfg.readNumEntry(General, QStringLiteral("FontSize"), 16));
    ScrollBar = cfg.readNumEntry(General, QStringLiteral("ScrollBar"), 1);
    AutoUpdate = cfg.readNumEntry(General, QStringLiteral("AutoUpdate"), 0);
    SecondLine = cfg.readNumEntry(General, QStringLiteral("SecondLine"), 0);
    ShowDate = cfg.readNumEntry(General, QStringLiteral("ShowDate"), 0);
    ProgressBar = cfg.readNumEntry(General, QStringLiteral("ProgressBar"), 1);
    HistoryCount = cfg.readNumEntry(General, QStringLiteral("HistoryCount"), 10);
    // A negative timer never fires: no key would ever count as held.
    HoldTime = qMax(0, cfg.readNumEntry(General, QStringLiteral("HoldTime"), 1000));
    TextViewerPath = readPath(cfg, General, QStringLiteral("TextViewerPath"),
                              QStringLiteral("/ezxlocal/download/mystuff/.Programs/Scrivlet/Scrivlet"));
    Lang = readPath(cfg, General, QStringLiteral("Lang"), QString());
    StatusLine = cfg.readNumEntry(General, QStringLiteral("StatusLine"), 0);
    Panel1SortOrder = ZSortOrder::fromSetting(cfg.readEntry(Panel1, SortOrderKey));
    Panel2SortOrder = ZSortOrder::fromSetting(cfg.readEntry(Panel2, SortOrderKey));
    // The default folders are taken as written, without the check for existence that the last
    // folders get below.
    Panel1Default = readPath(cfg, Panel1, QStringLiteral("Default"), DefaultPath1);
    Panel2Default = readPath(cfg, Panel2, QStringLiteral("Default"), DefaultPath2);
    Panel1LastPath = validLastPath(readPath(cfg, Panel1, QStringLiteral("LastPath"), DefaultPath1), DefaultPath1);
    Panel2LastPath = validLastPath(readPath(cfg, Panel2, QStringLiteral("LastPath"), DefaultPath2), DefaultPath2);
}

// Leaves out settings that LoadSettings reads but this does not write, such as HoldTime,
// StatusLine and TextViewerPath. The last paths are normalised in the members themselves, so the
// running program sees the corrected folders too.
void ZUtils::SaveSettings(const QString &path)
{
    ZConfig cfg(path, true, ZConfig::ByteChars);
    const std::pair<const char *, int> numbers[] = {
        {"CustomIcons", CustomIcons}, {"CustomFolder", CustomFolder}, {"UseLastPath", UseLastPath},
        {"TwoPanels", TwoPanels},     {"ActivePanelW", ActivePanelW}, {"FontSize", FontSize},
        {"ScrollBar", ScrollBar},     {"AutoUpdate", AutoUpdate},     {"SecondLine", SecondLine},
        {"ShowDate", ShowDate},       {"ProgressBar", ProgressBar},   {"HistoryCount", HistoryCount},
    };
    for (const auto &[key, value] : numbers)
        cfg.writeEntry(General, QLatin1String(key), value);
    normaliseLastPath(Panel1LastPath);
    writePath(cfg, Panel1, QStringLiteral("LastPath"), Panel1LastPath);
    writePath(cfg, Panel1, QStringLiteral("Default"), Panel1Default);
    normaliseLastPath(Panel2LastPath);
    writePath(cfg, Panel2, QStringLiteral("LastPath"), Panel2LastPath);
    writePath(cfg, Panel2, QStringLiteral("Default"), Panel2Default);
    writeSortOrder(cfg, Panel1, Panel1SortOrder);
    writeSortOrder(cfg, Panel2, Panel2SortOrder);
}

void ZUtils::SaveLang(const QString &path)
{
    ZConfig cfg(path, true, ZConfig::ByteChars);
    writePath(cfg, General, QStringLiteral("Lang"), Lang);
}

// Panels are numbered 1 and 2; another index is ignored. Only the pointer is kept, so the state
// must outlive its use here or be replaced by null.
void ZUtils::setPanelState(int index, ZPanelState *state)
{
    if (index == 1 || index == 2)
        m_panels[index - 1] = state;
}

const ZPanelState &ZUtils::panelState(int index) const
{
    // Stands in for a panel not set or an index out of range, so callers get empty fields and need
    // no null check. Being static, it outlives the returned reference.
    static const ZPanelState none;
    const ZPanelState *state = index == 1 || index == 2 ? m_panels[index - 1] : nullptr;
    return state ? *state : none;
}

QString ZUtils::panel1Path() const
{
    return panelState(1).folder;
}

QString ZUtils::panel2Path() const
{
    return panelState(2).folder;
}

QStringList ZUtils::panel1Highlighted() const
{
    const QString &entry = panelState(1).highlighted;
    // No highlighted entry gives an empty list, not a list holding one empty name.
    return entry.isEmpty() ? QStringList() : QStringList{entry};
}

QStringList ZUtils::panel2Highlighted() const
{
    const QString &entry = panelState(2).highlighted;
    return entry.isEmpty() ? QStringList() : QStringList{entry};
}

QString ZUtils::panel1SavedItem() const
{
    return panelState(1).savedItem;
}

void ZUtils::LoadLang(const QString &path)
{
    // Loading comes first, since tellPlatform hands over the texts as they are at that moment.
    messages.load(path);
    messages.tellPlatform();
}

// Never returns an empty path: "/a/b" gives "/a", while "/a" and a bare "a" both give "/".
QString ZUtils::cutLastDir(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Differs from cutLastDir at the edges: "/a" gives an empty string, and a bare "a" comes back
// unchanged.
QString ZUtils::ExtractFilePath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

// A path without a slash gives an empty string, not the name itself, and so does one that ends in
// a slash.
QString ZUtils::ExtractFileName(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

// Takes what follows the last dot, so "a.tar.gz" gives "gz". A name without a dot is returned
// whole: "Makefile" gives "Makefile".
QString ZUtils::GetExt(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// 5 March 2024, 7:09 gives "05.03.24 07:09". The year is cut as text, which keeps the zero of 2005
// as "05".
QString ZUtils::formatDateTime(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    const QString year = QString::number(d.year());
    return QStringLiteral("%1.%2.%3 %4:%5")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(year.right(2))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString ZUtils::replaceCRLF(const QString &text)
{
    QString result = text;
    // Replaces each slash followed by n, wherever it stands, so it suits only texts meant to carry
    // that mark.
    return result.replace(QLatin1String("/n"), QLatin1String("\n"));
}
