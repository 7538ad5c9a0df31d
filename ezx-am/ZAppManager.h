#pragma once

#include <QObject>

class QCopChannel;

// The application manager's side of "/AM/Launcher": opens each file asked for
// with the desktop's opener (xdg-open, the path as its one argument, no shell),
// or only prints the request when printOnly is set. Each request it opens, or
// finds no opener for, is answered "opened" or "notOpened", the data naming
// the opener (QCopChannel::fileNameData).
class ZAppManager : public QObject
{
    Q_OBJECT
public:
    explicit ZAppManager(bool printOnly, QObject *parent = nullptr);

    bool isListening() const;

private:
    void handle(const QByteArray &message, const QByteArray &data);

    QCopChannel *m_channel;
    bool m_printOnly;
};
