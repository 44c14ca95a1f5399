#pragma once
// Encoded pictures for tests of photos and cards.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

// The bytes of a PNG picture of one colour.
inline QByteArray PngPicture(int width, int height, Qt::GlobalColor colour = Qt::darkCyan)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
