// Makes the Debian package of this build with CPack, unpacks it into a temporary
// root and starts every program from there through its command in usr/bin: on a
// virtual X server, where a shown window proves it reached its event loop, or
// offscreen (still running after a while) when the machine has no Xvfb.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "VirtualDisplay.h"

#include <signal.h>

namespace {

const QString BuildDir = QStringLiteral(SUITE_PROGRAMS_DIR "/..");

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

Run run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(BuildDir);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        r.exitCode = p.exitCode();
    }
    r.output = p.readAll();
    return r;
}

// Every file below a program folder, relative, with "*" after executable ones;
// without what only running from the build makes (demo trees and their
// settings, logs, temporary twins).
QStringList programFiles(const QString &folder)
{
    static const QStringList leftOut{QStringLiteral("demo"), QStringLiteral("demo-media"), QStringLiteral("Selvant.cfg"),
                                     QStringLiteral("log.txt")};
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (leftOut.contains(rel.section(QLatin1Char('/'), 0, 0)) || rel.endsWith(QLatin1Char('_')))
            continue;
        files << rel + (QFileInfo(path).isExecutable() ? QStringLiteral("*") : QString());
    }
    files.sort();
    return files;
}

} // namespace

class tst_Package : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;
    VirtualDisplay m_screen;
    bool m_onScreen = false;

private slots:
    void initTestCase()
    {
        const QString cpack = QStandardPaths::findExecutable(QStringLiteral("cpack"));
        if (cpack.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            QSKIP("needs cpack and dpkg-deb");
        QVERIFY(m_dir.isValid());
        const QString out = m_dir.filePath(QStringLiteral("out"));
        const Run made = run(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out,
                                     QStringLiteral("--config"), BuildDir + QStringLiteral("/CPackConfig.cmake")});
        QVERIFY2(made.exitCode == 0, made.output.constData());
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        const QString deb = out + QLatin1Char('/') + debs.first();

        m_root = m_dir.filePath(QStringLiteral("root"));
        const Run unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, m_root});
        QVERIFY2(unpacked.exitCode == 0, unpacked.output.constData());

        const Run fields = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends"),
                                                            QStringLiteral("Recommends")});
        QCOMPARE(fields.exitCode, 0);
        for (const char *package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "mplayer"})
            QVERIFY2(fields.output.contains(package), fields.output.constData());

        m_onScreen = VirtualDisplay::available() && m_screen.start();
    }

    void program_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("desktopEntry");
        const QString picks = m_dir.path();
        const QStringList all{QStringLiteral("orvane"), QStringLiteral("tablaunch-navmenus"),
                              QStringLiteral("tablaunch-onemenu"), QStringLiteral("vantor")};
        for (const QString &name : all) {
            if (!QFileInfo::exists(QStringLiteral(SUITE_PROGRAMS_DIR "/%1/%1").arg(name)))
                continue;
            // vantor starts in its file picker, before any player runs.
            const QStringList args = name == QLatin1String("vantor")
                ? QStringList{QStringLiteral("-p"), QStringLiteral("/bin/true"), QStringLiteral("-d"), picks}
                : QStringList();
            QTest::newRow(qPrintable(name)) << name << args << true;
        }
        QTest::newRow("ezx-am") << QStringLiteral("ezx-am") << QStringList() << false;
    }
    void program()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, args);
        QFETCH(bool, desktopEntry);

        const QString command = m_root + QStringLiteral("/usr/bin/") + name;
        const QString binary = m_root + QStringLiteral("/usr/lib/ezxsuite/%1/%1").arg(name);
        QVERIFY2(QFileInfo(command).isExecutable(), qPrintable(command));
        QVERIFY2(QFileInfo(binary).isExecutable(), qPrintable(binary));
        const QStringList built = programFiles(QStringLiteral(SUITE_PROGRAMS_DIR "/") + name);
        QVERIFY(!built.isEmpty());
        QCOMPARE(programFiles(QFileInfo(binary).path()), built);
        if (desktopEntry) {
            QFile entry(m_root + QStringLiteral("/usr/share/applications/ezxsuite-%1.desktop").arg(name));
            QVERIFY(entry.open(QIODevice::ReadOnly));
            const QByteArray text = entry.readAll();
            QVERIFY(text.startsWith("[Desktop Entry]\n"));
            const QByteArray icon = text.mid(text.indexOf("\nIcon=") + 6).split('\n').first();
            QVERIFY(QFileInfo::exists(m_root + QStringLiteral("/usr/share/icons/hicolor/scalable/apps/")
                                      + QString::fromUtf8(icon) + QStringLiteral(".svg")));
        }
        if (!desktopEntry)
            return; // ezx-am is a service without a window

        QProcess p;
        QProcessEnvironment env = m_onScreen ? m_screen.environment() : QProcessEnvironment::systemEnvironment();
        if (!m_onScreen)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(command, args);
        QVERIFY(p.waitForStarted());

        if (!m_onScreen) {
            QTest::qWait(1500);
            QVERIFY2(p.state() == QProcess::Running, "ended on its own");
        } else {
            QVERIFY2(!m_screen.waitForWindow(p).isEmpty(), "showed no window");
        }
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(tst_Package)
#include "tst_Package.moc"
