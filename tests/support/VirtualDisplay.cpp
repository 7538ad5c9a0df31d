#include "VirtualDisplay.h"

#include <QStandardPaths>
#include <QTest>

// After Qt's headers: Xlib defines names such as None and KeyPress as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A window may go away while it is looked at; that is no error here.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

qint64 pidOf(Display *display, Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    qint64 pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32 && count == 1)
        pid = qint64(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

// Appends the viewable windows of pid below parent, in stacking order, without
// looking inside them.
void collectWindows(Display *display, Window parent, Atom pidAtom, qint64 pid, QStringList *found)
{
    Window root = 0, up = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        if (pidOf(display, children[i], pidAtom) == pid) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found->append(QString::number(children[i]));
        } else {
            collectWindows(display, children[i], pidAtom, pid, found);
        }
    }
    if (children)
        XFree(children);
}

}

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

bool VirtualDisplay::start(const QSize &size)
{
    // -displayfd: Xvfb chooses a free display and writes its number once it
    // accepts clients. -noreset: without it the server resets whenever its last
    // client leaves and refuses connections meanwhile, so a program started
    // right after another one (or after an xdotool call) could not open it.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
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
    // Qt marks a native child window (vantor's video area) with the process id
    // as well. Searching for the id alone (xdotool search --pid) finds such a
    // child on its own while a window manager maps the frame around its window,
    // which it checks between the two; so the tree is walked here, and what
    // lies inside a window of pid is not looked at.
    Display *display = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!display)
        return {};
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    QStringList found;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom != 0)
        collectWindows(display, DefaultRootWindow(display), pidAtom, pid, &found);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return found;
}

QRect VirtualDisplay::geometryOf(const QString &window) const
{
    Display *display = XOpenDisplay(m_display.toLocal8Bit().constData());
    if (!display)
        return {};
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    QRect r;
    const Window id = window.toULong();
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child = 0;
    if (XGetWindowAttributes(display, id, &attributes)
        && XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        r = QRect(x, y, attributes.width, attributes.height);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return r;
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

QStringList VirtualDisplay::focusedWindows(const QProcess &program, const QString &main, int count, int tries) const
{
    for (int i = 0; i < tries && program.state() == QProcess::Running; ++i) {
        QStringList shown = windowsOf(program.processId());
        if (shown.removeAll(main))
            shown.prepend(main);
        if (shown.size() == count && xdotool({QStringLiteral("getwindowfocus")}) == shown.last())
            return shown;
        QTest::qWait(25);
    }
    return {};
}
