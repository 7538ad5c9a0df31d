#include "ZPicture.h"

#include "ZFileReader.h"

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
    QPixmap loaded;
    if (!loaded.loadFromData(data))
        return false;
    picture = loaded;
    return true;
}
