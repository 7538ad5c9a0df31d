#pragma once
// A FIFO standing in for a keypad's input device: Qt's evdev keyboard reads
// it as it reads /dev/input/event*, and the test writes the kernel's key
// events into it (value 1 press, 2 the kernel's repeat, 0 release). Qt takes
// only a path under /dev/ for a device, hence /dev/shm.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

class EvdevFifo
{
public:
    EvdevFifo()
        : m_dir(QStringLiteral("/dev/shm/evdev-XXXXXX"))
    {
        const QByteArray name = QFile::encodeName(path());
        // Held open for writing too, so that the reader never sees the end.
        if (m_dir.isValid() && ::mkfifo(name.constData(), 0600) == 0)
            m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    }
    ~EvdevFifo()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    EvdevFifo(const EvdevFifo &) = delete;
    EvdevFifo &operator=(const EvdevFifo &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_dir.filePath(QStringLiteral("event0")); }
    // The generic plugin that reads this device with the keymap file.
    QString pluginSpec(const QString &keymap) const
    {
        return QStringLiteral("evdevkeyboard:%1:keymap=%2").arg(path(), keymap);
    }

    bool send(int code, int value)
    {
        input_event ev[2] {};
        ev[0].type = EV_KEY;
        ev[0].code = quint16(code);
        ev[0].value = value;
        ev[1].type = EV_SYN;
        ev[1].code = SYN_REPORT;
        return ::write(m_fd, ev, sizeof ev) == ssize_t(sizeof ev);
    }
    bool tap(int code) { return send(code, 1) && send(code, 0); }
    // Down for heldMs, repeating as the kernel does meanwhile (after 250 ms,
    // every 33 ms), then up.
    bool hold(int code, int heldMs)
    {
        bool ok = send(code, 1);
        int t = 250;
        QTest::qWait(qMin(t, heldMs));
        for (; ok && t < heldMs; t += 33) {
            ok = send(code, 2);
            QTest::qWait(33);
        }
        return ok && send(code, 0);
    }

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
};
