#include "CardPrint.h"

#include "PrintTables.h"
#include "platform/DateText.h"
#include "platform/PrintService.h"
#include "platform/SheetData.h"

namespace {

constexpr int CardFontHeight = 42;  // 4.2 mm
constexpr int SmallFontHeight = 38; // 3.8 mm
constexpr int TitleFontHeight = 77; // 7.7 mm

// Sets the format of one cell or merged block: `columns` > 1 or `rows` > 1
// merges the block first. Range formats a block's cells without merging.
struct Cells
{
    Sheet &sheet;

    Cells &Range(int row, int column, int rows, int columns, int sides)
    {
        sheet.SetCellBorders(row, column, rows, columns, sides);
        return *this;
    }

    Cells &Block(int row, int column, int rows, int columns, int sides, CellAlignment alignment = CellAlignment::Centre,
                 const QString &text = {})
    {
        if (rows > 1 || columns > 1)
            sheet.MergeCells(row, column, rows, columns);
        sheet.SetCellBorders(row, column, rows, columns, sides);
        sheet.SetCellAlignment(row, column, rows, columns, alignment);
        if (!text.isEmpty())
            sheet.SetCellText(row, column, text);
        return *this;
    }
    Cells &One(int row, int column, int sides, CellAlignment alignment = CellAlignment::Centre,
               const QString &text = {})
    {
        return Block(row, column, 1, 1, sides, alignment, text);
    }
    // A cell with the default format and a text.
    Cells &Text(int row, int column, const QString &text, int columns = 1)
    {
        return Block(row, column, 1, columns, BorderOutline, CellAlignment::Centre, text);
    }
    Cells &Title(int columns, const QString &text)
    {
        Block(1, 1, 1, columns, 0, CellAlignment::Centre, text);
        sheet.SetCellFontName(1, 1, 1, 1, PrintTitleFontName());
        sheet.SetCellFontSize(1, 1, 1, 1, TitleFontHeight);
        sheet.SetCellBold(1, 1, 1, 1, true);
        return *this;
    }
};

// A sheet of the given row heights and column widths, every cell 宋体 4.2 mm,
// centred, with all four lines, on A4 landscape with the cards' margins.
Sheet CardSheet(const QVector<int> &heights, const QVector<int> &widths)
{
    Sheet sheet;
    const int rows = int(heights.size());
    const int columns = int(widths.size());
    sheet.SetSheetSize(rows, columns);
    for (int r = 1; r <= rows; ++r)
        sheet.SetSheetRowHeight(r, heights[r - 1]);
    for (int c = 1; c <= columns; ++c)
        sheet.SetSheetColumnWidth(c, widths[c - 1]);
    sheet.SetCellFontName(1, 1, rows, columns, SheetDefaultFontName());
    sheet.SetCellFontSize(1, 1, rows, columns, CardFontHeight);
    sheet.SetCellAlignment(1, 1, rows, columns, CellAlignment::Centre);
    sheet.SetCellBorders(1, 1, rows, columns, BorderAll);
    PrintSettings page;
    page.PaperKind = 2;
    page.Orientation = 1;
    page.MarginLeft = 200;
    page.MarginTop = 150;
    page.MarginRight = 200;
    page.MarginBottom = 200;
    sheet.SetPageSettings(page);
    return sheet;
}

QVector<int> Repeat(QVector<int> list, int count, int value)
{
    list.insert(list.size(), count, value);
    return list;
}

// Columns of the ten subjects and scores in rows 12 to 14 of the child card.
struct SubjectColumn
{
    int column;
    int columns;
};
constexpr SubjectColumn SubjectColumns[10] = {{2, 1}, {3, 1}, {4, 1},  {5, 1},  {6, 2},
                                              {8, 1}, {9, 1}, {10, 1}, {11, 2}, {13, 1}};

Sheet BuildChildCardTemplate()
{
    QVector<int> heights = Repeat({146, 58}, 21, 70);
    heights.append(74);
    Sheet sheet = CardSheet(heights, {233, 233, 233, 233, 233, 116, 117, 233, 233, 233, 86, 147, 233});
    Cells cells{sheet};
    cells.Title(13, QStringLiteral("学籍资料卡"));

    // Row 2: head teacher and print date over a bottom line, 3.8 mm.
    sheet.SetCellFontSize(2, 1, 1, 13, SmallFontHeight);
    cells.Range(2, 1, 1, 13, BorderBottom)
        .One(2, 1, BorderBottom, CellAlignment::Right, QStringLiteral("班主任："))
        .Block(2, 2, 1, 2, BorderBottom, CellAlignment::TopLeft)
        .Block(2, 10, 1, 2, BorderBottom, CellAlignment::Right, QStringLiteral("打印日期："))
        .Block(2, 12, 1, 2, BorderBottom, CellAlignment::Left);

    // Rows 3 to 8: two caption and value pairs; the captions come with the
    // card's data.
    for (int r = 3; r <= 8; ++r)
        cells.Text(r, 1, {}).Text(r, 2, {}, 4).Text(r, 6, {}, 2).Text(r, 8, {}, 4);
    // Rows 9 and 10: one parent each, named by the relation once a child is
    // shown.
    const QString parents[2] = {QStringLiteral("母亲姓名"), QStringLiteral("父亲姓名")};
    for (int i = 0; i < 2; ++i) {
        const int r = 9 + i;
        cells.Text(r, 1, parents[i]).Text(r, 3, {}).Text(r, 4, {}, 5).Text(r, 9, {}).Text(r, 10, {}, 2);
    }
    cells.Block(3, 12, 8, 2, BorderOutline); // the photo

    // Rows 11 to 14: the scores.
    cells.Range(11, 1, 1, 13, BorderTop | BorderBottom)
        .One(11, 1, BorderLeft | BorderTop | BorderBottom, CellAlignment::Centre, QStringLiteral("考试成绩"))
        .One(11, 13, BorderTop | BorderRight | BorderBottom);
    const QString scoreCaptions[3] = {QStringLiteral("考试科目"), QStringLiteral("期中考试"),
                                      QStringLiteral("期末考试")};
    for (int i = 0; i < 3; ++i) {
        cells.Text(12 + i, 1, scoreCaptions[i]);
        for (const SubjectColumn &s : SubjectColumns)
            cells.Text(12 + i, s.column, {}, s.columns);
    }

    // Row 15: the headings of the comment and the remark.
    cells.Range(15, 1, 1, 13, BorderTop | BorderBottom)
        .One(15, 1, BorderLeft | BorderTop | BorderBottom, CellAlignment::Centre, QStringLiteral("本学期评价"))
        .Block(15, 2, 1, 5, BorderTop | BorderBottom)
        .One(15, 8, BorderTop | BorderBottom, CellAlignment::Left, QStringLiteral("备注"))
        .One(15, 13, BorderTop | BorderRight | BorderBottom);

    // Rows 16 to 24: the term comment and the leaving note.
    cells.Block(16, 1, 9, 7, BorderOutline, CellAlignment::TopLeft)
        .Block(16, 8, 9, 6, BorderOutline, CellAlignment::TopLeft);
    return sheet;
}

Sheet BuildTeacherCardTemplate()
{
    QVector<int> heights = Repeat({150}, 9, 70);
    heights.append({30, 70, 58});
    heights = Repeat(heights, 10, 70);
    heights.append({58, 50});
    Sheet sheet = CardSheet(heights, {300, 795, 150, 150, 795, 380});
    Cells cells{sheet};
    cells.Title(6, QStringLiteral("教员档案卡"))
        .Block(2, 1, 1, 4, BorderBottom, CellAlignment::Left)
        .One(2, 5, BorderBottom, CellAlignment::Right)
        .One(2, 6, BorderBottom);

    // Rows 3 to 10: two caption and value pairs; the captions come with the
    // card's data.
    for (int r = 3; r <= 10; ++r)
        cells.Text(r, 1, {}).Text(r, 3, {}, 2);
    cells.Block(3, 6, 8, 1, BorderOutline); // the photo

    // Row 11 is a spacer that closes the fields.
    cells.Range(11, 1, 1, 6, BorderTop).One(11, 1, BorderTop | BorderLeft).One(11, 6, BorderTop | BorderRight);
    cells.Range(12, 1, 1, 6, BorderBottom)
        .One(12, 1, BorderLeft | BorderBottom, CellAlignment::Centre, QStringLiteral("个人简历"))
        .One(12, 5, BorderBottom, CellAlignment::Left, QStringLiteral("  备注"))
        .One(12, 6, BorderRight | BorderBottom);
    cells.Block(13, 1, 13, 4, BorderOutline, CellAlignment::TopLeft)
        .Block(13, 5, 13, 2, BorderOutline, CellAlignment::TopLeft);
    return sheet;
}

// Multi-line texts are kept with CR LF; the card breaks lines at LF.
QString CardText(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

void GiveCardPageSettings(Sheet &card)
{
    PrintSettings &settings = ReplacePrintSettings(card);
    SetPrintSettings(settings, 1, 2, 200, 200, 150, 200, -1);
    ApplyPrintSettings(card, settings);
}

} // namespace

QByteArray ChildCardTemplate()
{
    static const QByteArray bytes = GetSheetData(BuildChildCardTemplate());
    return bytes;
}

QByteArray TeacherCardTemplate()
{
    static const QByteArray bytes = GetSheetData(BuildTeacherCardTemplate());
    return bytes;
}

void FillChildCard(Sheet &card, const ChildCardData &d, const QDate &today)
{
    // The captions name the details also on a blank card.
    for (int i = 0; i < 6; ++i) {
        card.SetCellText(3 + i, 1, d.fields[2 * i].caption);
        card.SetCellText(3 + i, 6, d.fields[2 * i + 1].caption);
    }
    for (int i = 0; i < 2; ++i) {
        card.SetCellText(9 + i, 3, d.parents[i][1].caption);
        card.SetCellText(9 + i, 9, d.parents[i][2].caption);
    }
    if (d.fields[0].value.isEmpty() && d.fields[1].value.isEmpty() && d.fields[2].value.isEmpty()) {
        card.SetCellText(1, 1, d.schoolName + QStringLiteral("学籍表"));
        return;
    }
    card.SetCellText(1, 1, d.title);
    card.SetCellText(2, 12, DateText(today));
    for (int i = 0; i < 6; ++i) {
        card.SetCellText(3 + i, 2, d.fields[2 * i].value);
        card.SetCellText(3 + i, 8, d.fields[2 * i + 1].value);
    }
    for (int i = 0; i < 2; ++i) {
        card.SetCellText(9 + i, 1, d.parents[i][0].caption);
        card.SetCellText(9 + i, 2, d.parents[i][0].value);
        card.SetCellText(9 + i, 4, d.parents[i][1].value);
        card.SetCellText(9 + i, 10, d.parents[i][2].value);
    }
    card.SetCellText(16, 1, CardText(d.comment));
    card.SetCellPicture(3, 12, d.photo);
    for (int i = 0; i < 10; ++i) {
        card.SetCellText(12, SubjectColumns[i].column, d.subjects[i]);
        card.SetCellText(13, SubjectColumns[i].column, d.midTerm[i]);
        card.SetCellText(14, SubjectColumns[i].column, d.final[i]);
    }
    card.SetCellText(16, 8, CardText(d.leavingNote));
    if (d.atSchool) {
        card.SetCellText(2, 1, QStringLiteral("班主任："));
        card.SetCellText(2, 2, d.headTeacher);
    } else {
        card.SetCellText(2, 1, QString());
    }
}

void FillTeacherCard(Sheet &card, const TeacherCardData &d, const QDate &today)
{
    // The captions name the details also on a blank card.
    for (int i = 0; i < 8; ++i) {
        card.SetCellText(3 + i, 1, d.fields[2 * i].caption);
        card.SetCellText(3 + i, 3, d.fields[2 * i + 1].caption);
    }
    if (d.fields[0].value.isEmpty() && d.fields[1].value.isEmpty()) {
        card.SetCellText(1, 1, d.schoolName + QStringLiteral("教员登记表表"));
        return;
    }
    card.SetCellText(1, 1, d.title);
    card.SetCellText(2, 5, QStringLiteral("打印时间："));
    card.SetCellText(2, 6, DateText(today));
    for (int i = 0; i < 8; ++i) {
        card.SetCellText(3 + i, 2, d.fields[2 * i].value);
        card.SetCellText(3 + i, 5, d.fields[2 * i + 1].value);
    }
    card.SetCellText(13, 1, CardText(d.resume));
    card.SetCellPicture(3, 6, d.photo);
    card.SetCellText(13, 5, CardText(d.leavingNote));
}

void PrepareChildCardPrint(Sheet &card, const ChildCardData &data, const QDate &today)
{
    FillChildCard(card, data, today);
    GiveCardPageSettings(card);
}

void PrepareTeacherCardPrint(Sheet &card, const TeacherCardData &data, const QDate &today)
{
    FillTeacherCard(card, data, today);
    GiveCardPageSettings(card);
}
