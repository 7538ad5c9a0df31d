#include "ZKeyFeed.h"

#include "ZRunningDialogs.h"
#include "ZTextCheck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
constexpr int retryMs = 10;
constexpr int giveUpMs = 5000;
}

void ZKeyFeed::startFromEnvironment(QObject *application)
{
    const QString name = qEnvironmentVariable("EZX_KEYFEED");
    if (name.isEmpty())
        return;
    auto *socket = new QLocalSocket;
    socket->connectToServer(name);
    if (!socket->waitForConnected(2000)) {
        qWarning("ZKeyFeed: cannot connect to %s", qPrintable(name));
        delete socket;
        return;
    }
    new ZKeyFeed(socket, application);
}

ZKeyFeed::ZKeyFeed(QLocalSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, &ZKeyFeed::readLines);
    readLines();
}

void ZKeyFeed::readLines()
{
    while (m_socket->canReadLine()) {
        const QStringList words = QString::fromUtf8(m_socket->readLine()).simplified().split(' ');
        bool ok = false;
        Pending p;
        p.check = words.value(0) == QLatin1String("check");
        p.key = words.value(0).toInt(&ok, 16);
        if (!ok && !p.check)
            continue;
        p.window = words.value(1);
        p.waiting.start();
        m_queue.append(p);
    }
    scheduleNext(0);
}

void ZKeyFeed::scheduleNext(int delayMs)
{
    if (m_scheduled || m_queue.isEmpty())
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
        if (m_queue.first().waiting.elapsed() > giveUpMs)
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
    const int key = m_queue.takeFirst().key;
    // A key may run a dialog in a nested event loop; the keys after it go on
    // being delivered from inside that loop.
    scheduleNext(0);
    QWidget *focus = window->focusWidget();
    QPointer<QWidget> target(focus && focus->isVisible() ? focus : window);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    reply("ok", key);
}

void ZKeyFeed::reply(const char *word, int key)
{
    m_socket->write(QByteArray(word) + ' ' + QByteArray::number(key, 16) + '\n');
    m_socket->flush();
}

void ZKeyFeed::replyCheck()
{
    const QStringList faults = ZTextCheck::faultsOfAllWindows();
    for (const QString &fault : faults)
        m_socket->write("fault " + fault.toUtf8() + '\n');
    m_socket->write("checked " + QByteArray::number(faults.size()) + '\n');
    m_socket->flush();
}

QWidget *ZKeyFeed::keypadWindow(const QString &name)
{
    auto fits = [&name](QWidget *w) { return w && w->isVisible() && (name.isEmpty() || w->objectName() == name); };
    if (QWidget *dialog = ZRunningDialogs::top())
        return fits(dialog) ? dialog : nullptr;
    if (QWidget *active = QApplication::activeWindow(); fits(active))
        return active;
    if (name.isEmpty())
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (fits(w) && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return w;
    }
    return nullptr;
}
