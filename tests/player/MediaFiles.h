#pragma once

// Small media files the real MPlayer plays, written by the tests themselves: a
// picture without sound (YUV4MPEG2, raw frames) and silent MPEG audio with an
// ID3v1 tag (title and artist).

#include <QByteArray>
#include <QFile>
#include <QString>

namespace MediaFiles {

// seconds of 64 x 48 frames at 10 per second, each a little brighter.
inline bool writeVideo(const QString &path, int seconds)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    constexpr int w = 64, h = 48;
    f.write("YUV4MPEG2 W64 H48 F10:1 Ip A1:1 C420jpeg\n");
    for (int i = 0; i < seconds * 10; ++i) {
        f.write("FRAME\n");
        f.write(QByteArray(w * h, char(i * 2)));
        f.write(QByteArray(w * h / 2, char(128)));
    }
    return f.error() == QFile::NoError;
}

// seconds of MPEG-1 layer III frames (128 kbit/s, 44.1 kHz) whose samples are
// all zero, then the tag.
inline bool writeTaggedAudio(const QString &path, int seconds, const QByteArray &title, const QByteArray &artist)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray frame = QByteArray("\xff\xfb\x90\x64", 4) + QByteArray(413, '\0');
    for (int i = 0; i < seconds * 44100 / 1152; ++i)
        f.write(frame);
    auto field = [](const QByteArray &text, int size) { return text.left(size).leftJustified(size, '\0'); };
    f.write("TAG" + field(title, 30) + field(artist, 30) + field({}, 30) + "2026" + field({}, 30) + '\xff');
    return f.error() == QFile::NoError;
}

} // namespace MediaFiles
