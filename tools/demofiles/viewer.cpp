// The demo's file viewer, for desktops without xdg-open: shows a text file or
// a picture in a 240 x 320 window; the arrows and page keys scroll, Escape,
// F2 (the close key) and F10 close it.
// Usage: viewer <file>
// With DEMO_VIEWER_LOG naming a file, a line "<name called by> <file>" is added
// to it once the file shows, so that a check can tell who opened what.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>

#include <cstdio>
#include <cstdlib>

namespace {
// Closes the window on the keys that leave a handset screen.
class CloseKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_F2 || key == Qt::Key_F10) {
                QApplication::quit();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: viewer <file>\n");
        return 2;
    }
    // The name's exact bytes, as the file manager passed them.
    const QString path = QFile::decodeName(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "viewer: cannot open %s\n", argv[1]);
        return 1;
    }
    QWidget *shown = nullptr;
    QImageReader pictures(&file);
    const QImage image = pictures.canRead() ? pictures.read() : QImage();
    if (!image.isNull()) {
        auto *area = new QScrollArea;
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        area->setWidget(label);
        area->setAlignment(Qt::AlignCenter);
        shown = area;
    } else {
        file.seek(0);
        auto *text = new QPlainTextEdit;
        // At most a few megabytes: a large file shows its start.
        text->setPlainText(QString::fromUtf8(file.read(4 << 20)));
        text->setReadOnly(true);
        text->setContextMenuPolicy(Qt::NoContextMenu);
        shown = text;
    }
    shown->setWindowTitle(QFileInfo(path).fileName());
    shown->resize(240, 320);
    CloseKeys keys;
    app.installEventFilter(&keys);
    shown->show();
    // Without a window manager nobody hands a new window the keyboard.
    shown->activateWindow();
    if (const char *logName = std::getenv("DEMO_VIEWER_LOG")) {
        QFile log(QFile::decodeName(logName));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(QFile::encodeName(QFileInfo(QFile::decodeName(argv[0])).fileName()) + ' ' + argv[1] + '\n');
    }
    const int status = app.exec();
    delete shown;
    return status;
}
