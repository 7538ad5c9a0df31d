#include "ZAttributes.h"

#include "FileBrowser.h"
#include "ZModeSetter.h"
#include "ZNumModule.h"
#include "ZNumPickerDlg.h"
#include "ZOperationDialogs.h"
#include "ZUtils.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>

ZAttributes::ZAttributes(FileBrowser *panel)
    : m_panel(panel)
{
}

QString ZAttributes::target() const
{
    const QString path = m_panel->currentItemPath;
    if (path.isEmpty() || ZUtils::ExtractFileName(path) == QLatin1String(".."))
        return QString();
    return path;
}

void ZAttributes::attrs()
{
    const QString path = target();
    if (path.isEmpty())
        return;
    auto *dlg = new ZNumPickerDlg(10, nullptr, "ZNumPickerDlg", {});
    dlg->setTitle(zUtils->msg(IDS_ATTRS));
    ZNumModule *module = dlg->getNumModule();
    module->setMaxValue(999);
    module->setMinValue(0);
    module->setValue(qMax(0, ZModeSetter::pickerValue(path)));
    if (dlg->exec() != 0)
        ZModeSetter::apply(path, dlg->getNumValue());
    delete module;
    delete dlg;
}

QString ZAttributes::sizeText(qint64 bytes)
{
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
    const QFileInfo info(path);
    static const QFile::Permission bits[3][3] = {
        {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner},
        {QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup},
        {QFile::ReadOther, QFile::WriteOther, QFile::ExeOther},
    };
    QString rights = info.isDir() ? QStringLiteral("d") : QStringLiteral("-");
    for (int who = 0; who < 3; ++who) {
        if (who > 0)
            rights += QLatin1Char(' ');
        rights += QLatin1Char(info.permission(bits[who][0]) ? 'r' : '-');
        rights += QLatin1Char(info.permission(bits[who][1]) ? 'w' : '-');
        rights += QLatin1Char(info.permission(bits[who][2]) ? 'x' : '-');
    }
    return rights;
}

QString ZAttributes::propertiesText(const QString &path)
{
    const QFileInfo info(path);
    const bool folder = info.isDir();
    const QString size = folder ? QString::number(info.size()) : sizeText(info.size());
    const QString text = zUtils->msg(IDS_PROPERTIES_CONTENT)
                             .arg(path, size, info.lastModified().toString(),
                                  zUtils->msg(folder ? IDS_FOLDER : IDS_FILE), info.owner(), info.group());
    return text + zUtils->msg(IDS_RIGHTS) + rightsText(path);
}

void ZAttributes::properties()
{
    const QString path = target();
    if (path.isEmpty())
        return;
    ZOperationDialogs::tell(m_panel, zUtils->msg(IDS_PROPERTIES), propertiesText(path), "dlgw");
}
