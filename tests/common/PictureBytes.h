#pragma once
// Encoded pictures for tests of photos and cards.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

// A picture of one colour, `width` by `height`.
inline QImage PlainPicture(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Writes a picture of one colour to the file `path`, in the format its
// suffix names; false when it cannot.
inline bool WritePictureFile(const QString &path, int width, int height, Qt::GlobalColor colour)
{
    return PlainPicture(width, height, colour).save(path);
}

// The bytes of a PNG picture of one colour.
inline QByteArray PngPicture(int width, int height, Qt::GlobalColor colour = Qt::darkCyan)
{
    const QImage image = PlainPicture(width, height, colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
