/*
 * Draws a small bordered picture with text built from 5 x 7 glyphs, then encodes it as a
 * two-colour GIF87a with its own LZW coder. EncodeTwoColourGif writes the headers and palette,
 * maps each pixel to 0 or 1 and grows a dictionary of pixel strings. CodeWriter packs the
 * resulting codes into bytes, and the packed data is then cut into length-prefixed blocks.
 * NoPhotoPicture encodes the picture once and keeps the bytes; IsNoPhotoPicture compares against
 * them.
 */
#include "NoPhotoPicture.h"

#include <QHash>

namespace {

constexpr int PictureWidth = 68;
constexpr int PictureHeight = 17;
constexpr QRgb Ink = 0xff040204;   // near black
constexpr QRgb Paper = 0xfffcfefc; // near white

// 5 x 7 glyphs, one row per byte, bit 4 the leftmost pixel.
struct Glyph
{
    char letter;
    quint8 rows[7];
};
// A character with no glyph here, such as the space, draws nothing but still moves on by 6 pixels.
constexpr Glyph Glyphs[] = {
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}},
    {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}}, {'H', {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
};

QImage DrawNoPhoto()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    image.fill(Paper);
    for (int x = 0; x < PictureWidth; ++x) {
        image.setPixel(x, 0, Ink);
        image.setPixel(x, PictureHeight - 1, Ink);
    }
    for (int y = 0; y < PictureHeight; ++y) {
        image.setPixel(0, y, Ink);
        image.setPixel(PictureWidth - 1, y, Ink);
    }
    const char text[] = "NO PHOTO";
    // Each glyph is 5 columns plus a gap of 1, with the last gap dropped: 8 characters give 8 * 6
    // - 1 = 47, so left = (68 - 47) / 2 = 10 and top = (17 - 7) / 2 = 5.
    const int textWidth = int(sizeof text - 1) * 6 - 1;
    int left = (PictureWidth - textWidth) / 2;
    const int top = (PictureHeight - 7) / 2;
    for (const char *p = text; *p; ++p, left += 6) {
        for (const Glyph &g : Glyphs) {
            if (g.letter != *p)
                continue;
            // Bit 4 is the leftmost pixel, so column col tests 0x10 >> col: column 0 tests 0x10
            // and column 4 tests 0x01.
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g.rows[row] & (0x10 >> col))
                        image.setPixel(left + col, top + row, Ink);
        }
    }
    return image;
}

// Packs variable-width codes least significant bit first.
class CodeWriter
{
public:
    void Put(int code, int width)
    {
        // New bits go above those still waiting, and whole bytes are flushed, so fewer than 8 bits
        // stay buffered between calls.
        m_buffer |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_buffer & 0xff));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray Finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_buffer & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

// GIF stores 16-bit numbers low byte first.
void PutWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void PutRgb(QByteArray &out, QRgb colour)
{
    out.append(char(qRed(colour)));
    out.append(char(qGreen(colour)));
    out.append(char(qBlue(colour)));
}

} // namespace

QByteArray EncodeTwoColourGif(const QImage &image, QRgb ink, QRgb paper)
{
    const int width = image.width();
    const int height = image.height();
    QByteArray out("GIF87a");
    PutWord(out, width);
    PutWord(out, height);
    // A size field of 0 in these flags means a global palette of 2 entries.
    out.append(char(0x80)); // global palette of two entries
    out.append(char(0));    // background: entry 0
    out.append(char(0));    // no aspect ratio
    // Entry 0 is ink and entry 1 paper, matching the pixel values chosen below.
    PutRgb(out, ink);
    PutRgb(out, paper);
    out.append(char(0x2c));
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, width);
    PutWord(out, height);
    out.append(char(0));

    // LZW with the smallest code size GIF allows (2 bits per pixel).
    constexpr int MinCodeSize = 2;
    // With a minimum code size of 2, codes 0 to 3 stand for single pixels (only 0 and 1 occur), 4
    // is Clear and 5 End, so new strings start at 6 with 3-bit codes.
    constexpr int Clear = 1 << MinCodeSize;
    constexpr int End = Clear + 1;
    out.append(char(MinCodeSize));
    CodeWriter writer;
    QHash<quint32, int> table;
    int codeSize = MinCodeSize + 1;
    int next = End + 1;
    writer.Put(Clear, codeSize);
    // The code of the longest string matched so far; -1 before the first pixel.
    int prefix = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha is forced opaque on both sides, so only the colour decides: ink becomes 0, any
            // other colour 1.
            const int pixel = (image.pixel(x, y) | 0xff000000) == (ink | 0xff000000) ? 0 : 1;
            if (prefix < 0) {
                prefix = pixel;
                continue;
            }
            // Entries are keyed by prefix code and next pixel; codes stay below 4096, so shifting
            // by 8 fits in 32 bits.
            const quint32 key = quint32(prefix) << 8 | quint32(pixel);
            const auto found = table.constFind(key);
            if (found != table.constEnd()) {
                prefix = found.value();
                continue;
            }
            writer.Put(prefix, codeSize);
            // At 4096 codes the dictionary is full: a Clear goes out at the current width and the
            // table starts over instead of taking an entry.
            if (next == 4096) {
                writer.Put(Clear, codeSize);
                table.clear();
                codeSize = MinCodeSize + 1;
                next = End + 1;
            } else {
                // At next = 8 the width goes from 3 to 4 bits before code 8 is added.
                if (next == 1 << codeSize)
                    ++codeSize;
                table.insert(key, next++);
            }
            prefix = pixel;
        }
    }
    // An image with no pixels leaves prefix at -1 and writes only Clear and End.
    if (prefix >= 0)
        writer.Put(prefix, codeSize);
    writer.Put(End, codeSize);
    const QByteArray data = writer.Finish();
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    out.append(char(0x3b));
    return out;
}

const QByteArray &NoPhotoPicture()
{
    // Encoded on the first call only; every later call returns this same object.
    static const QByteArray bytes = EncodeTwoColourGif(DrawNoPhoto(), Ink, Paper);
    return bytes;
}

bool IsNoPhotoPicture(const QByteArray &bytes)
{
    return bytes.isEmpty() || bytes == NoPhotoPicture();
}
