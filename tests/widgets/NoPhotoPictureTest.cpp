// The picture stored for a person without a photo, and the GIF encoder that
// makes it.
#include "widgets/NoPhotoPicture.h"
#include "common/TestRegistry.h"

#include <QImage>
#include <QSet>
#include <QTest>

class NoPhotoPictureTest : public QObject
{
    Q_OBJECT
private slots:
    void noPhotoPicture()
    {
        // The result is taken by reference and compared with a second call, so repeated calls must
        // give equal bytes.
        const QByteArray &bytes = NoPhotoPicture();
        QVERIFY(bytes.startsWith("GIF87a"));
        QCOMPARE(bytes, NoPhotoPicture());
        const QImage image = QImage::fromData(bytes);
        QCOMPARE(image.size(), QSize(68, 17));
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y) & 0xffffff);
        // Alpha is masked off, so exactly two RGB values may appear in the picture.
        QCOMPARE(colours, (QSet<QRgb>{0x040204, 0xfcfefc}));
        QVERIFY(IsNoPhotoPicture(bytes));
        // One extra byte makes the check fail, so the whole byte array must match, not just a
        // prefix.
        QVERIFY(!IsNoPhotoPicture(bytes + "x"));
    }

    void gifEncoderRoundTripsALargerPicture()
    {
        // Enough pixels to fill the code table and restart it.
        QImage image(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                image.setPixel(x, y, ((x * 7 + y * 13) % 11 < 5) ? 0xff000000 : 0xffffffff);
        // 300 × 200 gives 60000 pixels, and the pattern repeats every 11, so the colours change
        // often.
        const QImage back = QImage::fromData(EncodeTwoColourGif(image, 0xff000000, 0xffffffff));
        QCOMPARE(back.size(), image.size());
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                QCOMPARE(back.pixel(x, y) | 0xff000000, image.pixel(x, y));
    }
};

KG_TEST(NoPhotoPictureTest)
#include "NoPhotoPictureTest.moc"
