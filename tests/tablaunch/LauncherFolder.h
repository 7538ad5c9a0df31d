/*
 * Sets up a launcher's files on disk and drives the launcher from them. A test writes the
 * configuration, pictures and scripts below dir, calls start() to make the window held in gui,
 * sends it keys with key(), and reads back the markers that mark.sh leaves. The free functions
 * turn list entries, menu lines and pictures into values that can be compared. LAUNCHER_TEST_MAIN
 * creates the application object before the test object, since QPixmap needs one.
 */
#pragma once

#include "KeyDriver.h"
#include "LauncherConfig.h"
#include "TabLaunchBuild.h"
#include "TestFile.h"
#include "ZApplication.h"
#include "ZGui.h"
#include "ZListBox.h"
#include "ZListBoxItem.h"
#include "ZOptionsMenu.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A temporary program folder of a launcher: its configuration file, pictures, and
// scripts that leave marker files, and the launcher window started from it.
class LauncherFolder
{
public:
    // Without subFolder the temporary root itself is the program folder; "a" makes it the folder a
    // below the root.
    explicit LauncherFolder(const QString &subFolder = QString())
        : dir(root.path() + (subFolder.isEmpty() ? QString() : QLatin1Char('/') + subFolder))
    {
        QDir().mkpath(dir);
        // mark.sh writes its arguments into the marker file named by its first argument.
        script(QStringLiteral("mark.sh"), QStringLiteral("name=$1; shift; printf '%s' \"$*\" > \"$(dirname \"$0\")/$name\"\n"));
    }

    QString programDir() const { return dir + QLatin1Char('/'); }
    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }

    // The configuration file of the build under test, with its bytes as given.
    void config(const QByteArray &text) const { write(TabLaunchBuild::configFile, text); }

    // QVERIFY returns only from the function it stands in: a failed write marks the test as
    // failed, but the caller goes on. Folders named in name are made first.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QVERIFY(TestFile::write(path(name), bytes));
    }

    void script(const QString &name, const QString &body) const
    {
        write(name, "#!/bin/sh\n" + body.toUtf8());
        QFile::setPermissions(path(name), QFile::permissions(path(name)) | QFile::ExeOwner);
    }

    // A one-colour picture of size x size pixels.
    void picture(const QString &name, Qt::GlobalColor color, int size = 16) const
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QPixmap p(size, size);
        p.fill(color);
        QVERIFY(p.save(path(name), "PNG"));
    }

    bool exists(const QString &name) const { return QFile::exists(path(name)); }
    // A missing file and an empty one both read as an empty string; exists() tells them apart.
    QString read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ZGui *start()
    {
        // The new window is built before an earlier one is destroyed, and pointers from an earlier
        // start() are dead afterwards.
        gui = std::make_unique<ZGui>(path(QStringLiteral("tablaunch")));
        return gui.get();
    }

    void key(int k) { KeyDriver::click(gui.get(), k); }

    // The order of these members counts: dir is initialised from root, and gui, declared last, is
    // destroyed before root removes the folder.
    QTemporaryDir root;
    QString dir;
    std::unique_ptr<ZGui> gui;
};

inline QStringList entryTexts(const ZListBox *list, int line)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->getSubItemText(1, line);
    return texts;
}

inline QStringList menuTexts(const ZOptionsMenu *menu)
{
    QStringList texts;
    for (int i = 0; i < menu->count(); ++i)
        texts << menu->text(menu->idAt(i));
    return texts;
}

inline QColor colorOf(const QPixmap &p)
{
    // One pixel is enough for the one-colour images of picture(); a null pixmap has no pixel to
    // read and gives an invalid colour.
    return p.isNull() ? QColor() : p.toImage().pixelColor(0, 0);
}

// The launcher runs inside the handset's application object.
#define LAUNCHER_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char **argv)                                                                            \
    {                                                                                                          \
        ZApplication app(argc, argv);                                                                          \
        TestObject test;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                             \
        return QTest::qExec(&test, argc, argv);                                                                \
    }
