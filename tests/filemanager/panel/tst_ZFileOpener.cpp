/*
 * Checks what becomes of a file opened from a panel: it is started, sent to the application
 * manager, handed to xdg-open or shown in the text viewer. Most tests write a file, press a key on
 * a FileBrowser and then look at m_received, filled by a local server in this process, or at what
 * a script wrote down. initTestCase() points EZX_QCOP_SOCKET at that server for the whole run.
 * Tests that need nobody listening create an OpenerWorld, which swaps the socket and the PATH and
 * puts both back. Requests arrive through the event loop, so they are awaited with QTRY_COMPARE.
 */
#include "KeyDriver.h"
#include "OddNames.h"
#include "PanelFixture.h"
#include "QCopChannel.h"
#include "QtSocketName.h"
#include "RecordingProgram.h"
#include "SuitePaths.h"
#include "ZFileName.h"
#include "ZFileOpener.h"
#include "ZLocalStream.h"
#include "ZMessageDlg.h"
#include "ZUserSocket.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>

// Opening files from a panel: programs are started, other files go to the
// application manager over the QCop socket, text files to the viewer.
class tst_ZFileOpener : public QObject
{
    Q_OBJECT
    PanelFixture fx;
    QLocalServer m_server;
    QString m_socket;
    // Bytes from all connections are appended here in order of arrival. init() empties it, so a
    // row never sees the request of the one before.
    QByteArray m_received;

    // The path as a string, then its exact bytes.
    static QByteArray openRequest(const QByteArray &path)
    {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        // For a name that is not UTF-8 this string is lossy, as fromUtf8() replaces bad bytes. The
        // raw bytes after it, which writeBytes() precedes with their length, carry the exact name.
        out << QString::fromUtf8(path);
        out.writeBytes(path.constData(), uint(path.size()));
        return QCopChannel::frame("/AM/Launcher", "autoOpen4NoLockCheck", data);
    }
    // Fits paths that are proper Unicode. Tests with odd names pass the result of
    // ZFileName::encode() to the overload above.
    static QByteArray openRequest(const QString &path) { return openRequest(path.toUtf8()); }

    // A file in folder rel named by bytes, and its path as the panel knows it.
    QString writeNamed(const QString &rel, const QByteArray &name, const QByteArray &content, mode_t mode)
    {
        // The name is joined as bytes and never passes through a QString, which could change it.
        const QByteArray path = QFile::encodeName(fx.mkdir(rel)) + '/' + name;
        // chmod() sets the mode exactly, whatever the umask. A failure ends the run with qFatal(),
        // because QVERIFY returns without a value and cannot be used in a function that returns a
        // QString.
        if (!TestFile::writeAt(path, content) || ::chmod(path.constData(), mode) != 0)
            qFatal("cannot write %s", path.constData());
        return ZFileName::decode(path);
    }

    // Shows a panel on dir with the entry called name as the current one, so that the next key
    // acts on it. The caller owns the panel; the tests keep it in a QScopedPointer.
    FileBrowser *panelOn(const QString &dir, const QString &name)
    {
        auto *p = new FileBrowser(QStringLiteral("*"), false, QStringLiteral("%I%M"), nullptr, {}, 40);
        p->setDir(dir);
        p->setPrevCurrentItem(name);
        p->show();
        p->setFocus();
        return p;
    }

    // For one row: the PATH holds only a recording xdg-open and the real
    // ezx-am, each when the row has it, and requests go to a socket nobody
    // listens at yet; the test's own PATH and socket are back when it goes.
    struct OpenerWorld
    {
        // The row's name becomes part of the paths, with dashes for spaces: "opener only" gives
        // "bin-opener-only". The prefix keeps two tests apart that both have a row called
        // "neither".
        OpenerWorld(PanelFixture &fx, const QString &prefix, bool manager, bool opener)
            : row(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')))
            , bin(fx.mkdir(prefix + "bin-" + row))
            , xdgOpen(bin + QStringLiteral("/xdg-open"), fx.path(prefix + "opened-" + row))
            , socket(fx.path(prefix + "socket-" + row))
            , ownPath(qgetenv("PATH"))
            , ownSocket(qgetenv("EZX_QCOP_SOCKET"))
            , ready((!opener || xdgOpen.install())
                    && (!manager || QFile::link(SuitePaths::programs(QStringLiteral("/ezx-am/ezx-am")), bin + QStringLiteral("/ezx-am"))))
        {
            // Replaces the PATH instead of extending it, so an xdg-open installed on the system
            // cannot be found in rows meant to have none.
            qputenv("PATH", QFile::encodeName(bin));
            qputenv("EZX_QCOP_SOCKET", QFile::encodeName(socket));
        }
        // Also runs when a failed QVERIFY leaves the test early. The socket goes back to the one
        // set in initTestCase(), so later tests reach m_server again.
        ~OpenerWorld()
        {
            qputenv("PATH", ownPath);
            qputenv("EZX_QCOP_SOCKET", ownSocket);
        }
        // A manager a request started stays for later opens: its process is
        // the one at the socket.
        std::unique_ptr<ZLocalStream> runningManager() const { return ZUserSocket::connectToOwn(socket, 1000); }
        // Asks the kernel which process is at the other end of the connection and sends it
        // SIGTERM. Returns false if either step fails, and does not wait for the process to end.
        static bool stop(const ZLocalStream &manager)
        {
            struct ucred cred = {};
            socklen_t length = sizeof cred;
            return ::getsockopt(manager.descriptor(), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0
                && ::kill(cred.pid, SIGTERM) == 0;
        }

        // Members are initialised in the order declared here, and later ones use earlier ones: row
        // names bin, bin holds xdgOpen, and ready installs into bin. The old PATH and socket are
        // saved before the constructor's body overwrites them. Keep this order.
        const QString row;
        const QString bin;
        const RecordingProgram xdgOpen;
        const QString socket;
        const QByteArray ownPath;
        const QByteArray ownSocket;
        // A constructor cannot fail a test by itself, so the outcome is kept for the test to
        // verify. A program the row does not ask for counts as ready.
        const bool ready;
    };

private slots:
    void initTestCase()
    {
        fx.reset();
        m_socket = fx.path("qcop");
        qputenv("EZX_QCOP_SOCKET", QFile::encodeName(m_socket));
        QVERIFY(m_server.listen(qtSocketName(m_socket)));
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QLocalSocket *s = m_server.nextPendingConnection()) {
                // A request can arrive in pieces, so each read appends. Tests compare the buffer
                // with a complete frame.
                connect(s, &QLocalSocket::readyRead, this, [this, s] { m_received += s->readAll(); });
                // Deleted later, not at once, because the signal comes from the socket itself.
                // Otherwise it would stay until the server goes.
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    void init()
    {
        fx.reset();
        m_received.clear();
    }

    // The execute bit alone starts nothing. An executable file is started if it is a 32-bit
    // little-endian ELF with OS ABI 0, or if its interpreter is exactly /bin/sh, with or without
    // arguments; "/bin/shell" and "/bin/sh5" only share the beginning. Other files go to the
    // manager, except the two shortest, of 0 and 8 bytes, which are not opened at all.
    void launchRules_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("exec");
        QTest::addColumn<int>("decision");
        // The literal is split after \x7f because the E that follows is a hex digit and would be
        // read as part of the escape. The length is given because the bytes contain zeros, where a
        // plain C string would end.
        const QByteArray elf("\x7f" "ELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
        QByteArray elf64 = elf, elfBig = elf, elfOtherAbi = elf;
        // Each copy differs from elf in a single header byte: 4 is the class, 5 the byte order, 7
        // the OS ABI. A changed decision is therefore due to that byte alone.
        elf64[4] = 2;
        elfBig[5] = 2;
        elfOtherAbi[7] = 3;
        QTest::newRow("ELF 32-bit LE, executable") << elf << true << int(ZFileOpener::Started);
        QTest::newRow("ELF without execute bit") << elf << false << int(ZFileOpener::SentToManager);
        QTest::newRow("ELF 64-bit") << elf64 << true << int(ZFileOpener::SentToManager);
        QTest::newRow("ELF big-endian") << elfBig << true << int(ZFileOpener::SentToManager);
        QTest::newRow("ELF other OS ABI") << elfOtherAbi << true << int(ZFileOpener::SentToManager);
        QTest::newRow("#!/bin/shell") << QByteArray("#!/bin/shell\n") << true << int(ZFileOpener::SentToManager);
        QTest::newRow("#!/bin/sh5") << QByteArray("#!/bin/sh5\n") << true << int(ZFileOpener::SentToManager);
        QTest::newRow("exactly #!/bin/sh") << QByteArray("#!/bin/sh") << true << int(ZFileOpener::Started);
        QTest::newRow("#!/bin/sh -e") << QByteArray("#!/bin/sh -e\n") << true << int(ZFileOpener::Started);
        QTest::newRow("#!/bin/bash") << QByteArray("#!/bin/bash\n") << true << int(ZFileOpener::SentToManager);
        QTest::newRow("empty") << QByteArray() << true << int(ZFileOpener::NotOpened);
        QTest::newRow("8 bytes") << QByteArray("#!/bin/s") << true << int(ZFileOpener::NotOpened);
        QTest::newRow("text") << QByteArray("just some text") << false << int(ZFileOpener::SentToManager);
    }
    void launchRules()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, exec);
        QFETCH(int, decision);
        const QString file = fx.write("f.bin", head);
        // Replaces the whole set of permissions. Reading stays allowed, since the decision depends
        // on the first bytes of the file.
        QFile::setPermissions(file, QFileDevice::ReadOwner | (exec ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        // The ELF rows are bare 16-byte headers with no program behind them, so Started tells
        // which way was chosen, not that something ran.
        QCOMPARE(int(ZFileOpener::launchApp(file)), decision);
        if (decision == ZFileOpener::SentToManager)
            QTRY_COMPARE(m_received, openRequest(file));
        // Lets the event loop run before the check that nothing was sent. Without it the buffer
        // would be empty simply because no event had been handled.
        QTest::qWait(20);
        if (decision != ZFileOpener::SentToManager)
            QCOMPARE(m_received, QByteArray());
    }

    void scriptIsStartedFromThePanel()
    {
        const QString dir = fx.mkdir("run");
        const QString marker = fx.path("run/started");
        // Records the path the script was started by and its number of arguments, so the later
        // compare expects the full path followed by " 0".
        const QString script = fx.write("run/go.sh", "#!/bin/sh\necho \"$0 $#\" > '" + marker.toUtf8() + "'\n");
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        QScopedPointer<FileBrowser> p(panelOn(dir, "go.sh"));
        KeyDriver::click(p.data(), Qt::Key_Return);
        // Waits for content, not for the file to exist: the shell creates it for the redirection
        // before echo writes. A new QFileInfo is made for each try, as an existing one may hold an
        // old size.
        QTRY_VERIFY(QFileInfo(marker).size() > 0);
        QFile out(marker);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), (script + " 0\n").toUtf8());
        QCOMPARE(m_received, QByteArray());
    }

    // Names that are not UTF-8 reach the started program, the viewer and the
    // application manager byte for byte.
    void scriptNamedInBytesIsStarted_data() { OddNames::addRows(); }
    void scriptNamedInBytesIsStarted()
    {
        QFETCH(QByteArray, name);
        const QString log = fx.path("started.log");
        // printf repeats its format for each argument, so both values end in a null byte, the one
        // byte a path cannot contain. Names with spaces or line breaks thus stay unambiguous.
        const QString script = writeNamed("byname", name, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$#\" > '" + log.toUtf8() + "'\n", 0700);
        QScopedPointer<FileBrowser> p(panelOn(fx.path("byname"), ZFileName::decode(name)));
        // Makes sure the odd name was found and selected. Otherwise the key would act on another
        // entry and the failure would be harder to read.
        QCOMPARE(p->itemName(p->currentItem()), ZFileName::decode(name));
        KeyDriver::click(p.data(), Qt::Key_Return);
        QTRY_COMPARE(TestFile::read(log), RecordingProgram::call({ZFileName::encode(script), "0"}));
        QCOMPARE(m_received, QByteArray());
    }

    void viewerGetsTheExactBytes_data() { OddNames::addRows(); }
    void viewerGetsTheExactBytes()
    {
        QFETCH(QByteArray, name);
        const RecordingProgram viewer(fx.path("viewer"), fx.path("viewer.log"));
        QVERIFY(viewer.install());
        // Every row uses the same log, so calls from an earlier row must not be left in it.
        viewer.clear();
        zUtils->TextViewerPath = viewer.script();
        const QString file = writeNamed("toview", name, "text", 0600);
        QScopedPointer<FileBrowser> p(panelOn(fx.path("toview"), ZFileName::decode(name)));
        KeyDriver::click(p.data(), Qt::Key_3);
        // Compared without waiting, so the viewer has to be finished by the time the key click
        // returns.
        QCOMPARE(viewer.log(), RecordingProgram::call({viewer.script().toUtf8(), ZFileName::encode(file)}));
    }

    void managerGetsTheExactBytes_data() { OddNames::addRows(); }
    void managerGetsTheExactBytes()
    {
        QFETCH(QByteArray, name);
        // Mode 0600 has no execute bit, so the file goes to the manager in spite of its first
        // line.
        const QString file = writeNamed("toopen", name, "#!/bin/sh\nnot executable\n", 0600);
        QScopedPointer<FileBrowser> p(panelOn(fx.path("toopen"), ZFileName::decode(name)));
        KeyDriver::click(p.data(), Qt::Key_Return);
        QTRY_COMPARE(m_received, openRequest(ZFileName::encode(file)));
    }

    // The counterpart of scriptIsStartedFromThePanel(): the same first line and key, but without
    // the execute bit a request is sent and nothing is started.
    void sameScriptWithoutExecuteBitGoesToTheManager()
    {
        const QString dir = fx.mkdir("noexec");
        const QString script = fx.write("noexec/go.sh", "#!/bin/sh\ntouch should-not-run\n");
        QScopedPointer<FileBrowser> p(panelOn(dir, "go.sh"));
        KeyDriver::click(p.data(), Qt::Key_Return);
        QTRY_COMPARE(m_received, openRequest(script));
    }

    // With nobody listening, an open starts the application manager (one on the
    // PATH here) and sends again, or, with no manager, hands the file to the
    // desktop's opener; with neither it carries on silently.
    void noListenerStartsTheManagerOrTheOpener_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("opener");
        QTest::newRow("manager and opener") << true << true;
        QTest::newRow("opener only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void noListenerStartsTheManagerOrTheOpener()
    {
        QFETCH(bool, manager);
        QFETCH(bool, opener);
        // Has to exist before the first open, since it sets the PATH and socket that the open goes
        // by, and has to last until the manager is stopped.
        const OpenerWorld world(fx, QString(), manager, opener);
        QVERIFY(world.ready);
        const QString file = writeNamed("media", "it's \"a\" song $(x).mp3", "not really a song", 0644);
        // SentToManager is the answer in all three rows, even with neither program there. Whether
        // something took the file shows only in the result of autoOpenApp() below.
        QCOMPARE(int(ZFileOpener::launchApp(file)), int(ZFileOpener::SentToManager));
        QCOMPARE(ZFileOpener::autoOpenApp(file), opener);
        // The quotes, spaces and $(x) in the name make this match only if the path arrived as one
        // argument, with no shell reading it on the way.
        const QByteArray once = RecordingProgram::call({world.xdgOpen.script().toUtf8(), ZFileName::encode(file)});
        // launchApp() and autoOpenApp() each opened the file once, so the same call is expected
        // twice. This is awaited before the manager is stopped, which could otherwise cut an open
        // short.
        if (opener)
            QTRY_COMPARE(world.xdgOpen.log(), once + once);
        // Connecting shows whether a manager is running, which must be so exactly in the rows that
        // have one, and gives stop() the connection it needs to find the process.
        const std::unique_ptr<ZLocalStream> am = world.runningManager();
        QCOMPARE(bool(am), manager);
        if (am)
            QVERIFY(OpenerWorld::stop(*am));
    }

    // A file that the manager (the real ezx-am, with no opener on the PATH) or,
    // with no manager, nothing could open is told, naming the missing program;
    // one that opened is not.
    void aFileNothingOpensIsTold_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("opener");
        QTest::newRow("manager without an opener") << true << false;
        QTest::newRow("neither") << false << false;
        QTest::newRow("manager and opener") << true << true;
    }
    void aFileNothingOpensIsTold()
    {
        QFETCH(bool, manager);
        QFETCH(bool, opener);
        const OpenerWorld world(fx, QStringLiteral("told-"), manager, opener);
        QVERIFY(world.ready);
        const QString &row = world.row;
        const QString name = QStringLiteral("it's \"notes\" $(x).txt");
        const QString dir = fx.mkdir("told-" + row);
        const QString file = fx.write("told-" + row + "/" + name, "some text to read");
        QScopedPointer<FileBrowser> p(panelOn(dir, name));
        QString title, text, dialogName;
        // Set up before the key is pressed, because a dialog may already run inside the click. A
        // failed QVERIFY in here leaves only the lambda, not the test.
        KeyDriver::whenDialogRuns([&](QWidget *top) {
            auto *dlg = qobject_cast<ZMessageDlg *>(top);
            QVERIFY(dlg);
            title = dlg->title();
            text = dlg->text();
            dialogName = dlg->objectName();
            KeyDriver::click(dlg, Qt::Key_Return);
        }, opener ? 500 : 5000);
        KeyDriver::click(p.data(), Qt::Key_Return);
        if (opener) {
            QTRY_COMPARE(world.xdgOpen.log(), RecordingProgram::call({world.xdgOpen.script().toUtf8(), ZFileName::encode(file)}));
            // An empty text proves something only after a dialog has had time to appear. The wait
            // of 700 is longer than the 500 passed to whenDialogRuns() above.
            QTest::qWait(700);
            QCOMPARE(text, QString());
        } else {
            QTRY_VERIFY(!text.isEmpty());
            QCOMPARE(title, QStringLiteral("Orvane"));
            QCOMPARE(dialogName, QStringLiteral("dlgw"));
            // The message has the bare file name, without its folder, and names xdg-open as
            // missing even in the row where a manager is running.
            QCOMPARE(text, zUtils->msg(IDS_OPEN_NO_PROGRAM).arg(name, QStringLiteral("xdg-open")));
        }
        const std::unique_ptr<ZLocalStream> am = world.runningManager();
        QCOMPARE(bool(am), manager);
        if (am)
            QVERIFY(OpenerWorld::stop(*am));
    }

    void viewerGetsTheNameAsOneArgument()
    {
        const QString record = fx.path("viewer-args");
        // Writes the number of arguments on one line and then the first argument unchanged, so "1"
        // followed by the full path shows that the name was not split.
        const QString viewer = fx.write("viewer.sh",
                                        "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" + record.toUtf8() + "'\nprintf '%s' \"$1\" >> '"
                                            + record.toUtf8() + "'\n");
        QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        zUtils->TextViewerPath = viewer;
        const QString dir = fx.mkdir("view");
        // Quotes, a backtick pair, $(...), a semicolon and a line break: if the path were put into
        // a shell command, it would be split or partly run.
        const QString name = QStringLiteral("it's a \"file\" $(touch pwned) `x`;\nline two.txt");
        const QString file = fx.write("view/" + name, "hello");
        QScopedPointer<FileBrowser> p(panelOn(dir, name));
        QCOMPARE(p->currentItemPath, file);
        KeyDriver::click(p.data(), Qt::Key_3);
        QFile out(record);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()), "1\n" + file);
        // touch would create the file in the working directory of whichever process ran it, so
        // both the shown folder and the test's own directory are checked.
        QVERIFY(!QFile::exists(dir + "/pwned"));
        QVERIFY(!QFile::exists("pwned"));
    }

    void missingViewerIsReported()
    {
        zUtils->TextViewerPath = fx.path("no/such/viewer");
        const QString dir = fx.mkdir("view2");
        fx.write("view2/a.txt", "x");
        fx.mkdir("view2/sub");
        QScopedPointer<FileBrowser> p(panelOn(dir, "a.txt"));
        QString title, text, name;
        KeyDriver::whenDialogRuns([&](QWidget *top) {
            auto *dlg = qobject_cast<ZMessageDlg *>(top);
            QVERIFY(dlg);
            title = dlg->title();
            text = dlg->text();
            name = dlg->objectName();
            KeyDriver::click(dlg, Qt::Key_Return);
        });
        KeyDriver::click(p.data(), Qt::Key_3);
        // Read straight after the click, so the dialog must have been shown and answered before
        // click() returned.
        QCOMPARE(title, QStringLiteral("Orvane"));
        QCOMPARE(name, QStringLiteral("dlgw"));
        QVERIFY(text.contains(zUtils->TextViewerPath));
        // Folders and ".." are not viewed: no notice.
        p->setPrevCurrentItem("sub");
        KeyDriver::click(p.data(), Qt::Key_3);
        // Entry 0 is ".." here, as the folder has a parent.
        p->setCurrentItem(0);
        KeyDriver::click(p.data(), Qt::Key_3);
        QVERIFY(!KeyDriver::topDialog());
    }
};

QTEST_MAIN(tst_ZFileOpener)
#include "tst_ZFileOpener.moc"
