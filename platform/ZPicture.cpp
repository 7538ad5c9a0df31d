#include "ZPicture.h"

#include "ZFileReader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

QPixmap ZPicture::load(const QString &path)
{
    QPixmap picture;
    load(picture, path);
    return picture;
}

bool ZPicture::load(QPixmap &picture, const QString &path)
{
    QByteArray data;
    if (path.isEmpty() || ZFileReader::read(path, ZFileReader::PictureLimit, &data) != ZFileReader::Read)
        return false;
    // A reader left to find the format itself loads every image plugin (gif,
    // ico, jpeg and its library) to ask it first; a PNG, as all the suite's
    // own pictures are, goes straight to Qt's own reader.
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    const bool png = data.startsWith(pngSignature);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, png ? QByteArray("png") : QByteArray());
    reader.setAutoDetectImageFormat(!png);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    picture = QPixmap::fromImage(image);
    return true;
}
