#include "ZKeyFeed.h"

#include "ZApplication.h"
#include "ZLocalStream.h"
#include "ZRunningDialogs.h"
#include "ZTextCheck.h"
#include "ZUserSocket.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {
constexpr int retryMs = 10;
constexpr int giveUpMs = 20000;
// The key repeat of common desktops: a first repeat after 400 ms, then 25 a second.
constexpr int repeatDelayMs = 400;
constexpr int repeatEveryMs = 40;
}

void ZKeyFeed::startFromEnvironment(QObject *application)
{
    // Taken out of the environment: what this program starts is not to be driven.
    const QString name = qEnvironmentVariable("EZX_KEYFEED");
    qunsetenv("EZX_KEYFEED");
    if (name.isEmpty())
        return;
    std::unique_ptr<ZLocalStream> socket = ZUserSocket::connectToOwn(name, 2000);
    if (!socket) {
        qWarning("ZKeyFeed: %s is not a listening socket of this user's own (an absolute path)", qPrintable(name));
        return;
    }
    new ZKeyFeed(socket.release(), application);
}

ZKeyFeed::ZKeyFeed(ZLocalStream *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    socket->setParent(this);
    m_repeat.setSingleShot(true);
    connect(&m_repeat, &QTimer::timeout, this, &ZKeyFeed::repeatHeld);
    connect(socket, &ZLocalStream::readyRead, this, &ZKeyFeed::readLines);
    readLines();
}

void ZKeyFeed::readLines()
{
    while (m_socket->canReadLine()) {
        const QStringList words = QString::fromUtf8(m_socket->readLine()).simplified().split(' ');
        const QStringList keyAndTime = words.value(0).split(':');
        bool ok = false;
        Pending p;
        p.check = words.value(0) == QLatin1String("check");
        p.key = keyAndTime.value(0).toInt(&ok, 16);
        if (!ok && !p.check)
            continue;
        if (keyAndTime.size() > 1) {
            p.heldMs = keyAndTime.at(1).toInt(&ok);
            if (!ok || p.heldMs < 0)
                continue;
        }
        p.window = words.value(1);
        m_queue.append(p);
    }
    scheduleNext(0);
}

void ZKeyFeed::scheduleNext(int delayMs)
{
    if (m_scheduled || m_queue.isEmpty() || m_held.key)
        return;
    m_scheduled = true;
    QTimer::singleShot(delayMs, this, [this] {
        m_scheduled = false;
        deliverNext();
    });
}

void ZKeyFeed::deliverNext()
{
    if (m_queue.isEmpty())
        return;
    QWidget *window = keypadWindow(m_queue.first().window);
    if (!window) {
        // The time counts from the line's turn: lines sent in one go wait behind
        // keys that run dialogs for as long as those take.
        QElapsedTimer &waiting = m_queue.first().waiting;
        if (!waiting.isValid())
            waiting.start();
        else if (waiting.elapsed() > giveUpMs)
            reply("none", m_queue.takeFirst().key);
        scheduleNext(retryMs);
        return;
    }
    if (m_queue.first().check) {
        m_queue.removeFirst();
        replyCheck();
        scheduleNext(0);
        return;
    }
    const Pending next = m_queue.takeFirst();
    QWidget *focus = window->focusWidget();
    QPointer<QWidget> target(focus && focus->isVisible() ? focus : window);
    if (next.heldMs > 0) {
        m_held = Held{next.key, target, {}, next.heldMs};
        m_held.since.start();
        send(target, QEvent::KeyPress, next.key, false);
        m_repeat.start(qMin(repeatDelayMs, next.heldMs));
        return;
    }
    // A key may run a dialog in a nested event loop; the keys after it go on
    // being delivered from inside that loop.
    scheduleNext(0);
    deliverAndReply(next.key, [&target, &next] {
        send(target, QEvent::KeyPress, next.key, false);
        send(target, QEvent::KeyRelease, next.key, false);
    });
}

void ZKeyFeed::repeatHeld()
{
    const qint64 left = m_held.forMs - m_held.since.elapsed();
    if (left <= 0 || !m_held.target) {
        releaseHeld();
        return;
    }
    send(m_held.target, QEvent::KeyRelease, m_held.key, true);
    send(m_held.target, QEvent::KeyPress, m_held.key, true);
    m_repeat.start(int(qMin<qint64>(repeatEveryMs, left)));
}

void ZKeyFeed::releaseHeld()
{
    const Held held = m_held;
    m_held = Held();
    scheduleNext(0);
    deliverAndReply(held.key, [&held] { send(held.target, QEvent::KeyRelease, held.key, false); });
}

void ZKeyFeed::deliverAndReply(int key, const std::function<void()> &deliver)
{
    // The answer goes at the next turn of whichever event loop runs (that of a
    // dialog the key opened), or once the key is through, whichever comes first.
    auto pending = std::make_shared<bool>(true);
    auto answer = [this, key, pending] {
        if (*pending) {
            *pending = false;
            reply("ok", key);
        }
    };
    QTimer::singleShot(0, this, answer);
    deliver();
    answer();
}

void ZKeyFeed::send(QWidget *target, QEvent::Type type, int key, bool autoRepeat)
{
    if (!target)
        return;
    // Printable keys carry their character, as a keyboard's do, so they can type.
    const QString text = key >= 0x20 && key < 0x7f ? QString(QChar(key)).toLower() : QString();
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(target, &event);
}

void ZKeyFeed::reply(const char *word, int key)
{
    m_socket->write(QByteArray(word) + ' ' + QByteArray::number(key, 16) + '\n');
}

void ZKeyFeed::replyCheck()
{
    // A window just shown may not have laid itself out yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList faults = ZTextCheck::faultsOfAllWindows();
    for (const QString &fault : faults)
        m_socket->write("fault " + fault.toUtf8() + '\n');
    m_socket->write("checked " + QByteArray::number(faults.size()) + '\n');
}

QWidget *ZKeyFeed::keypadWindow(const QString &name)
{
    auto fits = [&name](QWidget *w) { return w && w->isVisible() && (name.isEmpty() || w->objectName() == name); };
    if (QWidget *dialog = ZRunningDialogs::top())
        return fits(dialog) ? dialog : nullptr;
    if (QWidget *active = QApplication::activeWindow(); fits(active))
        return active;
    auto *app = qobject_cast<ZApplication *>(QCoreApplication::instance());
    if (QWidget *main = app ? app->mainWidget() : nullptr; fits(main))
        return main;
    if (name.isEmpty())
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (fits(w) && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return w;
    }
    return nullptr;
}
