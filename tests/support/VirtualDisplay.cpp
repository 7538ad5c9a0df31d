#include "VirtualDisplay.h"

#include <QStandardPaths>
#include <QTest>

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
}

bool VirtualDisplay::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

bool VirtualDisplay::start()
{
    // -displayfd: Xvfb chooses a free display and writes its number once it
    // accepts clients. -noreset: without it the server resets whenever its last
    // client leaves and refuses connections meanwhile, so a program started
    // right after another one (or after an xdotool call) could not open it.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted())
        return false;
    for (int i = 0; i < 100 && m_server.state() == QProcess::Running && !m_server.canReadLine(); ++i)
        m_server.waitForReadyRead(100);
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty())
        return false;
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
    return true;
}

QProcessEnvironment VirtualDisplay::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString VirtualDisplay::xdotool(const QStringList &args) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void VirtualDisplay::key(const QString &name, int holdMs, int settleMs) const
{
    if (holdMs == 0) {
        xdotool({QStringLiteral("key"), name});
    } else {
        xdotool({QStringLiteral("keydown"), name});
        QTest::qWait(holdMs);
        xdotool({QStringLiteral("keyup"), name});
    }
    QTest::qWait(settleMs);
}

QStringList VirtualDisplay::windowsOf(qint64 pid) const
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(pid)});
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

QString VirtualDisplay::waitForWindow(const QProcess &program) const
{
    QString window;
    for (int i = 0; i < 200 && window.isEmpty() && program.state() == QProcess::Running; ++i) {
        window = windowsOf(program.processId()).value(0);
        if (window.isEmpty())
            QTest::qWait(50);
    }
    return window;
}
