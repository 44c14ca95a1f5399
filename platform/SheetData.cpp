/*
 * Turns a whole Sheet into bytes of the format laid out in SheetData.h and back. GetSheetData
 * writes the header, sizes, cells, merges and page settings through Writer in one fixed order, and
 * SetSheetData reads them through Reader in that same order, so the two must change together.
 * Reader's failure is sticky: after the first short or bad read every later read returns zero or
 * empty. SetSheetData therefore reads groups of fields and checks ok() once, and it builds a
 * separate Sheet that replaces the target only when everything checks out.
 */
#include "SheetData.h"

#include <QStringDecoder>
#include <QtEndian>

#include <vector>

namespace {

constexpr char Magic[4] = {'K', 'G', 'S', 'D'};
constexpr quint8 FlagBold = 1;
constexpr quint8 FlagReadOnly = 8;
// The smallest cell record: 16 fixed bytes and three empty lengths.
constexpr qint64 MinCellBytes = 28;

class Writer
{
public:
    // Each write appends to one growing buffer; numbers go out little-endian, whatever the host's
    // byte order.
    void u8(quint8 v) { m_out.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_out.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void bytes(const QByteArray &v)
    {
        // The u32 length comes before the bytes, so an empty array costs four bytes.
        u32(quint32(v.size()));
        m_out.append(v);
    }
    void text(const QString &v) { bytes(v.toUtf8()); }
    void raw(const char *p, int n) { m_out.append(p, n); }
    QByteArray result() const { return m_out; }

private:
    QByteArray m_out;
};

class Reader
{
public:
    explicit Reader(const QByteArray &in) : m_in(in) {}

    bool ok() const { return m_ok; }
    // Stays 64-bit so that comparisons with a u32 length read from the data cannot wrap.
    qint64 remaining() const { return m_in.size() - m_pos; }
    bool atEnd() const { return m_pos == m_in.size(); }
    void fail() { m_ok = false; }

    quint8 u8()
    {
        if (!take(1))
            return 0;
        return quint8(m_in[m_pos - 1]);
    }
    quint16 u16()
    {
        if (!take(2))
            return 0;
        return qFromLittleEndian<quint16>(m_in.constData() + m_pos - 2);
    }
    quint32 u32()
    {
        if (!take(4))
            return 0;
        return qFromLittleEndian<quint32>(m_in.constData() + m_pos - 4);
    }
    QByteArray bytes()
    {
        const quint32 n = u32();
        // A length longer than what is left marks the reader failed and gives empty bytes, so the
        // position never runs past the end.
        if (!m_ok || qint64(n) > remaining()) {
            m_ok = false;
            return {};
        }
        const QByteArray v = m_in.mid(m_pos, n);
        m_pos += n;
        return v;
    }
    QString text()
    {
        const QByteArray b = bytes();
        // A stateless decoder takes each text on its own; invalid UTF-8 sets the failure flag
        // rather than being replaced silently.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString v = decode(b);
        if (decode.hasError())
            m_ok = false;
        return v;
    }
    bool matches(const char *p, int n)
    {
        if (!take(n))
            return false;
        return std::equal(p, p + n, m_in.constData() + m_pos - n);
    }

private:
    // The only place the position moves for fixed-size reads; once m_ok is false it refuses every
    // further read.
    bool take(qint64 n)
    {
        if (!m_ok || n > remaining()) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }

    // Only a reference: the byte array passed in must outlive the reader.
    const QByteArray &m_in;
    qint64 m_pos = 0;
    bool m_ok = true;
};

// The members of PrintSettings in their order; member 11 is the text.
int *PageMember(PrintSettings &p, int member)
{
    // The member must be 1 to 19, and not 11, whose slot is null because that member is a text
    // written separately.
    int *members[] = {&p.PaperKind,    &p.Orientation, &p.MarginLeft,  &p.MarginTop,   &p.MarginRight,
                      &p.MarginBottom, &p.LayoutValue, &p.Member8,     &p.Member9,     &p.Member10,
                      nullptr,         &p.Flag,        &p.Member13,    &p.Member14,    &p.Member15,
                      &p.Member16,     &p.Member17,    &p.RowsPerPage, &p.ClosingValue};
    return members[member - 1];
}

} // namespace

// Writes the fields in exactly the order SetSheetData reads them.
QByteArray GetSheetData(const Sheet &sheet)
{
    Writer w;
    w.raw(Magic, 4);
    w.u16(SheetDataVersion);
    w.u16(0);
    const int rows = sheet.SheetRowCount();
    const int columns = sheet.SheetColumnCount();
    w.u32(quint32(rows));
    w.u32(quint32(columns));
    w.u32(quint32(sheet.SheetFixedRows()));
    w.u32(quint32(sheet.MergedBlocks().size()));
    for (int r = 1; r <= rows; ++r)
        w.u32(quint32(sheet.SheetRowHeight(r)));
    for (int c = 1; c <= columns; ++c)
        w.u32(quint32(sheet.SheetColumnWidth(c)));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const SheetCell &cell = sheet.Cell(r, c);
            // Example: outline borders 15 and Centre (1) give 0xF1. Only the low four border bits
            // are stored.
            w.u8(quint8((cell.borders & 0x0f) << 4 | (quint8(cell.alignment) & 0x0f)));
            w.u8(cell.style);
            w.u8(quint8((cell.bold ? FlagBold : 0) | (cell.readOnly ? FlagReadOnly : 0)));
            // Padding bytes; the reader refuses the data unless they are zero.
            w.u8(0);
            w.u32(cell.textColour);
            w.u32(cell.backColour);
            w.u16(cell.fontHeight);
            w.u16(0);
            w.text(cell.fontName);
            w.text(cell.text);
            w.bytes(cell.pictureBytes);
        }
    }
    for (const CellBlock &m : sheet.MergedBlocks()) {
        w.u32(quint32(m.row));
        w.u32(quint32(m.column));
        w.u32(quint32(m.rows));
        w.u32(quint32(m.columns));
    }
    // A copy, because PageMember needs a non-const reference.
    PrintSettings page = sheet.PageSettings();
    for (int member = 1; member <= 19; ++member) {
        if (member == 11)
            w.text(page.TextMember);
        else
            w.u32(quint32(*PageMember(page, member)));
    }
    return w.result();
}

bool SetSheetData(Sheet &sheet, const QByteArray &bytes)
{
    Reader in(bytes);
    // The short-circuit stops at the first mismatch, so a foreign file is refused after at most
    // eight bytes.
    if (!in.matches(Magic, 4) || in.u16() != SheetDataVersion || in.u16() != 0)
        return false;
    const quint32 rows = in.u32();
    const quint32 columns = in.u32();
    const quint32 fixedRows = in.u32();
    const quint32 mergeCount = in.u32();
    // A failed header read gives zeros, so ok() is checked here before the counts are trusted.
    if (!in.ok() || rows > quint32(SheetMaxRows) || columns > quint32(SheetMaxColumns)
        || qint64(rows) * columns > SheetMaxCells || fixedRows > rows)
        return false;
    // Check that the data can hold what the header announces before making room for it.
    const qint64 cells = qint64(rows) * columns;
    // Example: 2 rows, 3 columns and 1 merge need at least 6 × 28 + 5 × 4 + 16 = 204 more bytes.
    // Short data is refused before any vector is sized.
    if (cells * MinCellBytes + (qint64(rows) + columns) * 4 + qint64(mergeCount) * 16 > in.remaining())
        return false;

    Sheet s;
    s.m_columns = int(columns);
    s.m_fixedRows = int(fixedRows);
    s.m_rowHeights.resize(rows);
    s.m_columnWidths.resize(columns);
    // Every height and width must lie in 0 .. SheetMaxLength, the same range the Sheet setters
    // keep.
    for (auto &h : s.m_rowHeights) {
        const quint32 v = in.u32();
        if (v > quint32(SheetMaxLength))
            return false;
        h = int(v);
    }
    for (auto &wd : s.m_columnWidths) {
        const quint32 v = in.u32();
        if (v > quint32(SheetMaxLength))
            return false;
        wd = int(v);
    }
    s.m_cells.resize(rows);
    for (auto &line : s.m_cells) {
        line.resize(columns);
        for (SheetCell &cell : line) {
            const quint8 sidesAndAlignment = in.u8();
            cell.style = in.u8();
            const quint8 flags = in.u8();
            const quint8 zero1 = in.u8();
            cell.textColour = in.u32();
            cell.backColour = in.u32();
            cell.fontHeight = in.u16();
            const quint16 zero2 = in.u16();
            cell.fontName = in.text();
            cell.text = in.text();
            cell.pictureBytes = in.bytes();
            const quint8 alignment = sidesAndAlignment & 0x0f;
            // All fields of the cell are read first and checked together. Unknown flag bits,
            // non-zero padding or an alignment past TopLeft reject the whole data.
            if (!in.ok() || alignment > quint8(CellAlignment::TopLeft) || (flags & ~(FlagBold | FlagReadOnly)) || zero1
                || zero2)
                return false;
            cell.alignment = CellAlignment(alignment);
            cell.borders = sidesAndAlignment >> 4;
            cell.bold = flags & FlagBold;
            cell.readOnly = flags & FlagReadOnly;
            // Picture bytes that do not decode reject the data, where SetCellPicture would only
            // clear the picture.
            if (!cell.pictureBytes.isEmpty()
                && (!cell.picture.loadFromData(cell.pictureBytes) || cell.picture.isNull()))
                return false;
        }
    }
    // Every block covers at least two cells and no two overlap, so more than half as many blocks
    // as cells cannot fit. Example: 3 cells with 2 blocks is refused.
    if (qint64(mergeCount) * 2 > cells)
        return false;
    // One flag per cell, row-major, allocated only when there are blocks.
    std::vector<bool> merged(mergeCount ? size_t(cells) : 0);
    for (quint32 i = 0; i < mergeCount; ++i) {
        CellBlock m;
        // Clamping keeps a huge u32 from turning negative as an int, so it fails the range check
        // below instead.
        m.row = int(std::min<quint32>(in.u32(), 0x7fffffff));
        m.column = int(std::min<quint32>(in.u32(), 0x7fffffff));
        m.rows = int(std::min<quint32>(in.u32(), 0x7fffffff));
        m.columns = int(std::min<quint32>(in.u32(), 0x7fffffff));
        // Sums are taken in 64 bits. Example: row 2 with 3 rows ends at row 4, which is accepted
        // in a sheet of 4 rows.
        if (!in.ok() || m.isEmpty() || qint64(m.rows) * m.columns < 2 || m.row < 1 || m.column < 1
            || qint64(m.row) + m.rows - 1 > rows || qint64(m.column) + m.columns - 1 > columns)
            return false;
        // Merged blocks never overlap.
        for (int r = m.row; r <= m.lastRow(); ++r)
            for (int c = m.column; c <= m.lastColumn(); ++c) {
                // Example: with 5 columns, cell (2, 3) is flag 1 × 5 + 2 = 7.
                const qint64 at = qint64(r - 1) * columns + (c - 1);
                if (merged[at])
                    return false;
                merged[at] = true;
            }
        s.m_merges.append(m);
    }
    for (int member = 1; member <= 19; ++member) {
        if (member == 11)
            s.m_page.TextMember = in.text();
        else
            *PageMember(s.m_page, member) = int(in.u32());
    }
    // Trailing bytes after the page settings are refused, like missing ones.
    if (!in.ok() || !in.atEnd())
        return false;
    // The only write to the target, reached only after every check has passed.
    sheet = s;
    return true;
}
