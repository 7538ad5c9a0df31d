// A VNC viewer's first steps (RFB 3.8), for tests that run it as different users.
// Usage: rfbprobe HOST::PORT | SOCKET-PATH [PASSWORD-FILE]
// Prints what the server said, a line each:
//   version RFB 003.008
//   types 2              the security types offered
//   screen 240x320       VNC authentication with the password file passed
// or "failed: <why>" as the last line, with exit status 1.
#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// Bounds each single wait, not the whole exchange: a server that keeps sending a little restarts
// it.
constexpr int waitMs = 5000;
constexpr quint8 vncAuthentication = 2;

// Flushed line by line, so a test reading through a pipe gets each step as it happens, even if a
// later one hangs.
void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

int fail(const QString &why)
{
    say("failed: " + why.toLocal8Bit());
    return 1;
}

// Exactly n bytes, or fewer when the server closed or went quiet.
QByteArray receive(QIODevice &server, qint64 n)
{
    QByteArray data;
    while (data.size() < n) {
        // Bytes already buffered are taken first, because waitForReadyRead waits for new ones and
        // could time out with the answer at hand.
        if (server.bytesAvailable() == 0 && !server.waitForReadyRead(waitMs))
            break;
        data += server.read(n - data.size());
    }
    return data;
}

// RFB sends numbers with the high byte first. On failure number is left as it was.
bool receiveNumber(QIODevice &server, quint32 &number)
{
    const QByteArray data = receive(server, 4);
    if (data.size() != 4)
        return false;
    number = qFromBigEndian<quint32>(data.constData());
    return true;
}

// Reads a length and then that many bytes of text. The length is the server's word, so above 4096
// it is not followed.
QString reason(QIODevice &server)
{
    quint32 length = 0;
    if (!receiveNumber(server, length) || length > 4096)
        return QStringLiteral("(no reason given)");
    return QString::fromUtf8(receive(server, length));
}

bool send(QIODevice &server, const QByteArray &data)
{
    if (server.write(data) != data.size())
        return false;
    // The write only queues the data; with no event loop running, these waits are what sends it.
    while (server.bytesToWrite() > 0) {
        if (!server.waitForBytesWritten(waitMs))
            return false;
    }
    return true;
}

// The DES of VNC authentication and the password file's fixed-key obfuscation
// come from LibVNCServer, the library x11vnc is built on.
bool answerChallenge(QByteArray &challenge, const QString &passwordFile, QString &error)
{
    using DecryptFile = char *(*)(char *);
    using EncryptBytes = void (*)(unsigned char *, char *);
    // Loaded at run time by major version 1, so the steps without a password work where the
    // library is not installed.
    QLibrary vnc(QStringLiteral("vncserver"), 1);
    const auto decrypt = reinterpret_cast<DecryptFile>(vnc.resolve("rfbDecryptPasswdFromFile"));
    const auto encrypt = reinterpret_cast<EncryptBytes>(vnc.resolve("rfbEncryptBytes"));
    if (!decrypt || !encrypt) {
        error = QStringLiteral("LibVNCServer is missing: ") + vnc.errorString();
        return false;
    }
    QByteArray name = QFile::encodeName(passwordFile);
    char *password = decrypt(name.data());
    if (!password) {
        error = QStringLiteral("cannot read the password file");
        return false;
    }
    // Encrypts in place, a fixed 16 bytes, so the challenge must have that size; handshake checks
    // it first.
    encrypt(reinterpret_cast<unsigned char *>(challenge.data()), password);
    std::free(password);
    return true;
}

int handshake(QIODevice &server, const QString &passwordFile)
{
    const QByteArray version = receive(server, 12);
    if (!version.startsWith("RFB ") || !version.endsWith('\n'))
        return fail(QStringLiteral("no RFB greeting"));
    say("version " + version.trimmed());
    // Comparing as text works because the digits have fixed width: 003.003 sorts before 003.007.
    // Before 3.7 the server picks the security type itself and sends no list to read.
    if (version < "RFB 003.007\n")
        return fail(QStringLiteral("the server speaks only RFB 3.3"));
    if (!send(server, "RFB 003.008\n"))
        return fail(QStringLiteral("server gone"));

    const QByteArray count = receive(server, 1);
    if (count.size() != 1)
        return fail(QStringLiteral("server gone"));
    if (count.at(0) == 0)
        return fail(QStringLiteral("refused: ") + reason(server));
    // The cast matters where char is signed: a count of 200 would otherwise become -56.
    const QByteArray types = receive(server, quint8(count.at(0)));
    QByteArray listed;
    for (const char type : types)
        listed += ' ' + QByteArray::number(quint8(type));
    say("types" + listed);
    if (passwordFile.isEmpty())
        return 0;

    if (!types.contains(char(vncAuthentication)))
        return fail(QStringLiteral("no VNC authentication offered"));
    if (!send(server, QByteArray(1, char(vncAuthentication))))
        return fail(QStringLiteral("server gone"));
    QByteArray challenge = receive(server, 16);
    if (challenge.size() != 16)
        return fail(QStringLiteral("no challenge"));
    QString error;
    if (!answerChallenge(challenge, passwordFile, error))
        return fail(error);
    // Starts as a failure; only a received 0 means the password was accepted.
    quint32 result = 1;
    if (!send(server, challenge) || !receiveNumber(server, result))
        return fail(QStringLiteral("server gone"));
    if (result != 0)
        return fail(QStringLiteral("authentication: ") + reason(server));

    // ClientInit (shared), answered by ServerInit: width, height, pixel format, name.
    if (!send(server, QByteArray(1, 1)))
        return fail(QStringLiteral("server gone"));
    // Width and height take 2 bytes each, the pixel format 16 and the name's length 4; the name
    // itself is not read. Bytes 00 F0 01 40 print as 240x320.
    const QByteArray init = receive(server, 24);
    if (init.size() != 24)
        return fail(QStringLiteral("no ServerInit"));
    say("screen " + QByteArray::number(qFromBigEndian<quint16>(init.constData())) + 'x'
        + QByteArray::number(qFromBigEndian<quint16>(init.constData() + 2)));
    return 0;
}

// A leading slash means a Unix socket, anything else HOST::PORT. Returns the connected socket, or
// null with error set.
std::unique_ptr<QIODevice> connectTo(const QString &address, QString &error)
{
    if (address.startsWith(QLatin1Char('/'))) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(address);
        if (socket->waitForConnected(waitMs))
            return socket;
        error = socket->errorString();
        return nullptr;
    }
    // The last pair of colons splits the address, so a host may contain colons itself: a::b::5900
    // gives a::b and 5900. An empty host is refused, and toUShort fails on a port above 65535.
    const int colons = address.lastIndexOf(QStringLiteral("::"));
    bool ok = false;
    const quint16 port = colons > 0 ? address.mid(colons + 2).toUShort(&ok) : 0;
    if (!ok) {
        error = QStringLiteral("address is neither HOST::PORT nor a socket path");
        return nullptr;
    }
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(address.left(colons), port);
    if (socket->waitForConnected(waitMs))
        return socket;
    error = socket->errorString();
    return nullptr;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: rfbprobe HOST::PORT | SOCKET-PATH [PASSWORD-FILE]\n");
        return 2;
    }
    QString error;
    const std::unique_ptr<QIODevice> server = connectTo(args.at(1), error);
    if (!server)
        return fail(QStringLiteral("connect: ") + error);
    // Without a third argument value(2) is an empty string, which makes handshake stop after
    // listing the types.
    return handshake(*server, args.value(2));
}
