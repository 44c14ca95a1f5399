// The saved form of a whole sheet: a full round trip, and refusal of damaged
// or foreign bytes without touching the sheet.
#include "platform/SheetData.h"
#include "TestRegistry.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

namespace {

// A 3 x 2 sheet with every kind of content.
Sheet SampleSheet()
{
    // Rows and columns count from 1, and the range setters take a first row and column followed by
    // a row count and a column count. For example, SetCellBorders(2, 1, 2, 2, ...) covers rows 2
    // to 3 and columns 1 to 2 of this 3 x 2 sheet.
    Sheet s;
    s.SetSheetSize(3, 2);
    s.SetSheetRowHeight(1, 150);
    s.SetSheetColumnWidth(2, 345);
    s.SetSheetFixedRows(1);
    s.MergeCells(1, 1, 1, 2);
    s.SetCellText(1, 1, QStringLiteral("学籍资料卡"));
    s.SetCellFontName(1, 1, 1, 2, QStringLiteral("楷体_GB2312"));
    s.SetCellFontSize(1, 1, 1, 2, 77);
    s.SetCellBold(1, 1, 1, 2, true);
    s.SetCellAlignment(1, 1, 1, 2, CellAlignment::Centre);
    s.SetCellBorders(2, 1, 2, 2, BorderAll);
    s.SetCellBorders(3, 2, 1, 1, BorderTop | BorderBottom);
    s.SetCellAlignment(3, 1, 1, 1, CellAlignment::TopLeft);
    s.SetCellText(3, 1, QStringLiteral("第一行\n第二行"));
    s.SetCellBackColour(2, 1, 1, 2, qRgb(236, 236, 236));
    s.SetCellTextColour(2, 2, 1, 1, qRgb(200, 0, 0));
    s.SetCellsReadOnly(2, 1, 2, 1, true);
    s.SetCellStyle(3, 2, 1, 1, StyleDeduction);
    // The 6 x 4 size lets the round trip check that the picture's dimensions survive encoding.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    s.SetCellPicture(2, 2, image);
    PrintSettings page;
    page.PaperKind = 2;
    page.Orientation = 1;
    page.MarginLeft = 200;
    page.MarginTop = 150;
    page.MarginRight = 200;
    page.MarginBottom = 220;
    page.LayoutValue = 6;
    page.TextMember = QStringLiteral("备注");
    page.Flag = 1;
    page.RowsPerPage = 36;
    // A negative value checks that signed page fields come back with their sign.
    page.ClosingValue = -1;
    s.SetPageSettings(page);
    return s;
}

// Offsets in the saved sample: header 24 bytes, 3 heights, 2 widths.
constexpr int CellsOffset = 24 + 3 * 4 + 2 * 4;

// Writes value as four little-endian bytes at offset into a copy, so the caller's `good` stays
// intact for the next rows. There is no bounds check: offset + 4 must lie within bytes.
QByteArray WithU32(QByteArray bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

// Works like WithU32 on a copy, for a single byte, and offset must lie within bytes.
QByteArray WithByte(QByteArray bytes, int offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

// Where the merge list begins: the end minus the page settings and one merge.
int MergesOffset(const QByteArray &bytes)
{
    // The page settings are counted as eighteen 4-byte fields plus a 4-byte length and the UTF-8
    // of "备注", which is two CJK characters of three bytes each. One merge is four 4-byte values:
    // first row, first column, row count, column count. So the sample's only merge starts 72 + 4 +
    // 6 + 16 = 98 bytes before the end.
    return int(bytes.size()) - (18 * 4 + 4 + int(QStringLiteral("备注").toUtf8().size())) - 16;
}

} // namespace

class SheetDataTest : public QObject
{
    Q_OBJECT

private slots:
    // Besides comparing whole sheets, encoding the decoded sheet must give the same bytes, so the
    // format has one encoding per sheet. Decoding an empty sheet into `back`, which still holds
    // the sample, must leave nothing of the sample, so SetSheetData replaces the sheet rather than
    // merging into it.
    void roundTripKeepsEverything()
    {
        const Sheet s = SampleSheet();
        const QByteArray bytes = GetSheetData(s);
        Sheet back;
        QVERIFY(SetSheetData(back, bytes));
        QCOMPARE(back, s);
        QCOMPARE(back.Cell(2, 2).picture.size(), QSize(6, 4));
        QCOMPARE(back.PageSettings().TextMember, QStringLiteral("备注"));
        QCOMPARE(back.PageSettings().ClosingValue, -1);
        QCOMPARE(GetSheetData(back), bytes);

        Sheet empty;
        QVERIFY(SetSheetData(back, GetSheetData(empty)));
        QCOMPARE(back, empty);
    }

    // The header offsets used below are: magic at 0, version byte at 4, row count at 8, column
    // count at 12, fixed rows at 16, merge count at 20, and row heights from 24. Huge counts must
    // be refused rather than trusted against the bytes actually present. "merge count one more"
    // claims two merges where one is stored, so reading would run into the page settings.
    void refusesDamagedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = GetSheetData(SampleSheet());
        const int merges = MergesOffset(good);
        QTest::newRow("zero length") << QByteArray();
        QTest::newRow("magic only") << good.left(4);
        QTest::newRow("header only") << good.left(24);
        QTest::newRow("cut in the cells") << good.left(CellsOffset + 30);
        QTest::newRow("last byte missing") << good.chopped(1);
        QTest::newRow("a byte too many") << good + '\0';
        QTest::newRow("foreign magic") << WithByte(good, 0, 'X');
        QTest::newRow("other version") << WithByte(good, 4, 2);
        QTest::newRow("row count past the data") << WithU32(good, 8, 4);
        QTest::newRow("huge row count") << WithU32(good, 8, 0xffffffffu);
        QTest::newRow("huge column count") << WithU32(good, 12, 0x7fffffffu);
        QTest::newRow("fixed rows past the rows") << WithU32(good, 16, 4);
        QTest::newRow("huge merge count") << WithU32(good, 20, 0xfffffff0u);
        QTest::newRow("absurd row height") << WithU32(good, 24, 0x80000000u);
        // Within the first cell, the alignment byte is at offset 0, the flag byte at 2 and the
        // font name length at 16.
        QTest::newRow("unknown alignment") << WithByte(good, CellsOffset, 0x0f);
        QTest::newRow("unknown flag") << WithByte(good, CellsOffset + 2, 0x40);
        QTest::newRow("font name length past the end") << WithU32(good, CellsOffset + 16, 0x7ffffff0u);
        QTest::newRow("merge outside") << WithU32(good, merges, 3 + 1);
        // Setting the sample merge's row and column counts both to 1 turns it into a merge
        // covering a single cell, which the reader must refuse.
        QTest::newRow("merge of one cell") << WithU32(WithU32(good, merges + 8, 1), merges + 12, 1);
        QTest::newRow("merge of zero rows") << WithU32(good, merges + 8, 0);
        QTest::newRow("merge count one more") << WithU32(good, 20, 2);

        // A text that is no UTF-8, and a picture that is no picture.
        Sheet s;
        s.SetSheetSize(1, 1);
        s.SetCellText(1, 1, QStringLiteral("ab"));
        QByteArray text = GetSheetData(s);
        // A one-cell sheet holding only "ab" makes indexOf land on the cell text, and 0xff never
        // occurs in valid UTF-8.
        const int textAt = int(text.indexOf("ab"));
        QTest::newRow("text not UTF-8") << WithByte(text, textAt, char(0xff));
        s.SetCellText(1, 1, {});
        s.SetCellPicture(1, 1, QImage(2, 2, QImage::Format_RGB32));
        QByteArray picture = GetSheetData(s);
        // indexOf finds "PNG" one byte into the stored picture's PNG signature, and replacing the
        // 'P' breaks that signature.
        const int pngAt = int(picture.indexOf("PNG"));
        QTest::newRow("picture not a picture") << WithByte(picture, pngAt, 'X');

        // Two merges that overlap.
        Sheet m;
        m.SetSheetSize(3, 3);
        m.MergeCells(1, 1, 1, 2);
        m.MergeCells(2, 1, 2, 2);
        QByteArray overlap = GetSheetData(m);
        // This sheet's default page settings add no text bytes, so the last merge starts 76 + 16
        // bytes before the end. Setting its row to 1 makes it cover row 1, columns 1 to 2, the
        // same cells as the first merge.
        const int second = int(overlap.size()) - (18 * 4 + 4) - 16;
        QTest::newRow("merges overlap") << WithU32(overlap, second, 1);
    }
    void refusesDamagedBytes()
    {
        QFETCH(QByteArray, bytes);
        // The sheet is changed away from the sample first, so a reader that applied part of the
        // bytes before failing would leave a visible difference.
        Sheet s = SampleSheet();
        s.SetCellText(3, 1, QStringLiteral("不变"));
        const Sheet before = s;
        QVERIFY(!SetSheetData(s, bytes));
        QCOMPARE(s, before);
    }

    // Every strict prefix, the empty one included, must be refused. The final comparison shows
    // that no failed attempt altered the default sheet.
    void everyTruncationIsRefused()
    {
        const QByteArray good = GetSheetData(SampleSheet());
        Sheet s;
        for (int n = 0; n < good.size(); ++n)
            QVERIFY2(!SetSheetData(s, good.left(n)), qPrintable(QString::number(n)));
        QCOMPARE(s, Sheet());
    }

    void randomAndFlippedBytesNeverCrash()
    {
        // The fixed seed makes the 300 inputs, each 0 to 199 random bytes, the same on every run.
        QRandomGenerator random(20261214);
        const QByteArray good = GetSheetData(SampleSheet());
        Sheet s;
        for (int i = 0; i < 300; ++i) {
            QByteArray noise(int(random.bounded(200)), Qt::Uninitialized);
            for (char &b : noise)
                b = char(random.bounded(256));
            // Every third input of at least four bytes starts with the right magic, so decoding
            // goes past the magic check into the counts.
            if (i % 3 == 0 && noise.size() >= 4)
                noise.replace(0, 4, "KGSD"); // past the magic, into the counts
            QVERIFY(!SetSheetData(s, noise));
        }
        // A changed byte either is refused or still gives a well-formed sheet.
        for (int i = 0; i < good.size(); ++i) {
            QByteArray flipped = good;
            // Each byte flips one bit, chosen as i % 8, so all bit positions are hit across the
            // data. For example, byte 9 flips bit 1, value 2.
            flipped[i] = char(flipped[i] ^ (1 << (i % 8)));
            if (SetSheetData(s, flipped)) {
                QVERIFY(s.SheetRowCount() <= SheetMaxRows);
                QVERIFY(s.SheetFixedRows() <= s.SheetRowCount());
                for (const CellBlock &b : s.MergedBlocks())
                    QVERIFY(b.lastRow() <= s.SheetRowCount() && b.lastColumn() <= s.SheetColumnCount());
            }
        }
    }
};

KG_TEST(SheetDataTest)
#include "SheetDataTest.moc"
