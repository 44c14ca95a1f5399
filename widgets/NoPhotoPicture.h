#pragma once
// The picture shown and stored for a child or teacher without a photo: a
// small two-colour GIF (68 x 17 pixels) that reads "NO PHOTO".
#include <QByteArray>
#include <QImage>

// The picture's bytes; the same bytes on every call and every machine.
const QByteArray &NoPhotoPicture();
// True when `bytes` are exactly the no-photo picture (or empty).
bool IsNoPhotoPicture(const QByteArray &bytes);

// Encodes an image of at most two colours as a GIF87a file with a
// two-entry palette: pixels equal to `ink` get the first entry, all others
// the second.
QByteArray EncodeTwoColourGif(const QImage &image, QRgb ink, QRgb paper);
