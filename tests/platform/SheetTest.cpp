// The sheet model: shape changes, block operations cut at the edge, merges
// that follow inserted and deleted rows, and appending one sheet to another.
#include "platform/Sheet.h"
#include "TestRegistry.h"

#include <QTest>

// Qt test object: each private slot runs as one test, and a slot ending in _data feeds table rows
// to the slot of the same name without it.
class SheetTest : public QObject
{
    Q_OBJECT

private:
    // Visits every cell by 1-based row and column and adds each bold flag as 0 or 1, so the result
    // is the number of bold cells.
    static int CountBold(const Sheet &s)
    {
        int n = 0;
        for (int r = 1; r <= s.SheetRowCount(); ++r)
            for (int c = 1; c <= s.SheetColumnCount(); ++c)
                n += s.Cell(r, c).bold;
        return n;
    }

private slots:
    // Traces one text through shape changes: it starts at (2,3), moves to row 3 when a row goes in
    // at row 1, then to column 5 when two columns go in at column 1, and back to row 1 when rows 1
    // and 2 are deleted.
    void shapeKeepsCellsAndDefaults()
    {
        Sheet s;
        QVERIFY(s.SetSheetSize(3, 4));
        s.SetCellText(2, 3, QStringLiteral("甲"));
        s.SetSheetColumnWidth(4, 333);
        QCOMPARE(s.SheetColumnWidth(4), 333);
        // Column 5 lies past the 4 columns, so its width reads as 0 rather than a default.
        QCOMPARE(s.SheetColumnWidth(5), 0);
        QCOMPARE(s.SheetRowHeight(1), SheetDefaultRowHeight);
        QVERIFY(s.AppendSheetRows(2));
        QCOMPARE(s.SheetRowCount(), 5);
        QVERIFY(s.InsertSheetRows(1, 1));
        QCOMPARE(s.GetCellText(3, 3), QStringLiteral("甲"));
        QVERIFY(s.InsertSheetColumns(1, 2));
        QCOMPARE(s.SheetColumnCount(), 6);
        QCOMPARE(s.GetCellText(3, 5), QStringLiteral("甲"));
        // Column 4 moved right by the two inserted columns, and its width moved with it.
        QCOMPARE(s.SheetColumnWidth(6), 333);
        QVERIFY(s.DeleteSheetRows(1, 2));
        QCOMPARE(s.GetCellText(1, 5), QStringLiteral("甲"));
        // Zero rows keep the columns (an empty print sheet of 7 columns).
        QVERIFY(s.SetSheetSize(0, 7));
        QCOMPARE(s.SheetRowCount(), 0);
        QCOMPARE(s.SheetColumnCount(), 7);
        // 0, 0 starts afresh, page settings included.
        PrintSettings page;
        page.RowsPerPage = 36;
        s.SetPageSettings(page);
        QVERIFY(s.SetSheetSize(0, 0));
        QCOMPARE(s, Sheet());
        // Reading outside the sheet gives empty text.
        QCOMPARE(s.GetCellText(-1, 99), QString());
    }

    // Every refused call must leave the sheet as it was, which the row count check after them
    // confirms.
    void refusesSizesPastTheLimits()
    {
        Sheet s;
        QVERIFY(!s.SetSheetSize(SheetMaxRows + 1, 1));
        QVERIFY(!s.SetSheetSize(-1, 3));
        // The pair of limits is refused together here, even though neither number alone goes past
        // its limit.
        QVERIFY(!s.SetSheetSize(SheetMaxRows, SheetMaxColumns));
        QVERIFY(s.SetSheetSize(2, 2));
        QVERIFY(!s.AppendSheetRows(-3));
        // An insert may start anywhere from row 1 to rows + 1, so 4 on a 2-row sheet fails, as
        // does column 0; a delete must start on an existing row.
        QVERIFY(!s.InsertSheetRows(4, 1)); // past rows + 1
        QVERIFY(!s.InsertSheetColumns(0, 1));
        QVERIFY(!s.DeleteSheetRows(3, 1));
        QCOMPARE(s.SheetRowCount(), 2);
        // Lengths stay within what a saved sheet may hold.
        s.SetSheetRowHeight(1, 2147483647);
        s.SetSheetColumnWidth(1, -5);
        QCOMPARE(s.SheetRowHeight(1), SheetMaxLength);
        QCOMPARE(s.SheetColumnWidth(1), 0);
    }

    // Each row gives a block on a 5 by 5 sheet and the cells left after the cut; for "before the
    // top left", rows -1 to 1 and columns 0 to 2 keep only row 1, columns 1 and 2, so 2 cells;
    // "huge counts" must clip to 25 without the end overflowing.
    void blocksAreCutAtTheEdge_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("cellsChanged");
        QTest::newRow("inside") << 2 << 2 << 2 << 3 << 6;
        QTest::newRow("past the right and bottom") << 4 << 4 << 10 << 10 << 4;
        QTest::newRow("before the top left") << -1 << 0 << 3 << 3 << 2;
        QTest::newRow("wholly below") << 6 << 1 << 2 << 2 << 0;
        QTest::newRow("wholly left") << 1 << -5 << 2 << 3 << 0;
        QTest::newRow("zero rows") << 1 << 1 << 0 << 3 << 0;
        QTest::newRow("negative columns") << 1 << 1 << 2 << -2 << 0;
        QTest::newRow("huge counts") << 1 << 1 << 2147483647 << 2147483647 << 25;
        QTest::newRow("huge start") << 2147483647 << 2147483647 << 2 << 2 << 0;
    }
    // The same block goes through bold, merge, borders and text, so every block operation must cut
    // at the edge in the same way.
    void blocksAreCutAtTheEdge()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, cellsChanged);
        Sheet s;
        s.SetSheetSize(5, 5);
        s.SetCellBold(row, column, rows, columns, true);
        QCOMPARE(CountBold(s), cellsChanged);
        s.MergeCells(row, column, rows, columns);
        const int merged =
            s.MergedBlocks().isEmpty() ? 0 : s.MergedBlocks().first().rows * s.MergedBlocks().first().columns;
        // A cut block of one cell or none gives no merge, so only counts above 1 expect a merged
        // block of that size.
        QCOMPARE(merged, cellsChanged > 1 ? cellsChanged : 0);
        s.SetCellBorders(row, column, rows, columns, BorderAll); // no crash outside
        s.SetCellText(row, column, QStringLiteral("x"));
    }

    void bordersOfABlock()
    {
        Sheet s;
        s.SetSheetSize(3, 3);
        // An outline puts each side only on the cells along that edge of the block; the centre
        // cell gets none.
        s.SetCellBorders(1, 1, 3, 3, BorderOutline);
        QCOMPARE(s.Cell(1, 1).borders, quint8(BorderLeft | BorderTop));
        QCOMPARE(s.Cell(2, 2).borders, quint8(0));
        QCOMPARE(s.Cell(3, 3).borders, quint8(BorderRight | BorderBottom));
        s.SetCellBorders(1, 1, 3, 3, BorderAll);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(s.Cell(r, c).borders, quint8(BorderOutline));
        // Setting borders on a single cell replaces what it had rather than adding to it.
        s.SetCellBorders(2, 2, 1, 1, BorderTop | BorderBottom);
        QCOMPARE(s.Cell(2, 2).borders, quint8(BorderTop | BorderBottom));
    }

    void mergesFollowRowsAndColumns()
    {
        Sheet s;
        s.SetSheetSize(10, 7);
        s.MergeCells(3, 1, 4, 1); // rows 3 .. 6
        s.MergeCells(1, 1, 1, 7);
        // A new block replaces the blocks it touches.
        s.MergeCells(1, 5, 1, 3);
        QCOMPARE(s.MergedBlocks().size(), 2);
        QCOMPARE(s.MergedBlockAt(1, 1), (CellBlock{1, 1, 1, 1}));
        QCOMPARE(s.MergedBlockAt(1, 6), (CellBlock{1, 5, 1, 3}));

        // Two rows at row 4 land inside rows 3 to 6, so the block becomes rows 3 to 8, 6 high.
        s.InsertSheetRows(4, 2); // inside the block: it grows
        QCOMPARE(s.MergedBlockAt(3, 1), (CellBlock{3, 1, 6, 1}));
        s.InsertSheetRows(1, 1); // above: it moves
        QCOMPARE(s.MergedBlockAt(4, 1), (CellBlock{4, 1, 6, 1}));
        QCOMPARE(s.MergedBlockAt(2, 5), (CellBlock{2, 5, 1, 3}));
        // Deleting rows 2 to 5 removes the row block on row 2 and rows 4 and 5 of the block on
        // rows 4 to 9; its rows 6 to 9 move up by 4 to rows 2 to 5.
        s.DeleteSheetRows(2, 4); // the row block and the top of the tall one
        QCOMPARE(s.MergedBlocks().size(), 1);
        QCOMPARE(s.MergedBlocks().first(), (CellBlock{2, 1, 4, 1}));
        s.DeleteSheetRows(3, 3); // leaves one cell: no merge
        QVERIFY(s.MergedBlocks().isEmpty());

        s.MergeCells(1, 2, 2, 3);
        // The new column 3 falls inside columns 2 to 4, widening the block to 4 columns.
        s.InsertSheetColumns(3, 1);
        QCOMPARE(s.MergedBlockAt(1, 2), (CellBlock{1, 2, 2, 4}));
        s.SetSheetSize(1, 3); // cut at the new edge
        QCOMPARE(s.MergedBlockAt(1, 2), (CellBlock{1, 2, 1, 2}));
    }

    void fixedRowsFollowDeletes()
    {
        Sheet s;
        s.SetSheetSize(6, 2);
        // Deleting rows 2 to 4 takes two of the three fixed rows, leaving 1; a later count of 9 is
        // clamped to the 3 rows left.
        s.SetSheetFixedRows(3);
        s.DeleteSheetRows(2, 3);
        QCOMPARE(s.SheetFixedRows(), 1);
        s.SetSheetFixedRows(9);
        QCOMPARE(s.SheetFixedRows(), 3);
    }

    void appendKeepsMergesHeightsAndFormats()
    {
        Sheet schedule;
        schedule.SetSheetSize(10, 7);
        schedule.SetSheetColumnWidth(2, 300);
        schedule.SetSheetRowHeight(1, 150);
        schedule.SetSheetRowHeight(10, 80);
        schedule.MergeCells(1, 1, 1, 7);
        schedule.MergeCells(3, 1, 4, 1);
        schedule.SetCellText(1, 1, QStringLiteral("课程表"));
        schedule.SetCellBold(1, 1, 1, 1, true);
        schedule.SetCellBorders(2, 1, 9, 7, BorderAll);
        schedule.SetSheetFixedRows(1);

        Sheet print;
        print.SetSheetSize(0, 0);
        QVERIFY(print.AppendSheetRowsFrom(schedule)); // an empty sheet takes the columns
        QVERIFY(print.AppendSheetRows(2));
        QVERIFY(print.AppendSheetRowsFrom(schedule));
        // Rows add up as 10 + 2 + 10, so the second copy starts at row 13; its row 1 becomes 13,
        // its row 10 becomes 22, and its block on rows 3 to 6 becomes rows 15 to 18.
        QCOMPARE(print.SheetRowCount(), 22);
        QCOMPARE(print.SheetColumnCount(), 7);
        QCOMPARE(print.SheetColumnWidth(2), 300);
        QCOMPARE(print.SheetFixedRows(), 0); // fixed rows are not copied
        QCOMPARE(print.SheetRowHeight(13), 150);
        QCOMPARE(print.SheetRowHeight(22), 80);
        QCOMPARE(print.GetCellText(13, 1), QStringLiteral("课程表"));
        QVERIFY(print.Cell(13, 1).bold);
        QCOMPARE(print.Cell(14, 3).borders, quint8(BorderOutline));
        QCOMPARE(print.MergedBlockAt(13, 4), (CellBlock{13, 1, 1, 7}));
        QCOMPARE(print.MergedBlockAt(17, 1), (CellBlock{15, 1, 4, 1}));

        // A narrower sheet cuts what does not fit.
        Sheet narrow;
        narrow.SetSheetSize(1, 3);
        QVERIFY(narrow.AppendSheetRowsFrom(schedule));
        QCOMPARE(narrow.SheetColumnCount(), 3);
        // The one-row sheet puts the schedule's row 1 at row 2, and its 7-wide merge is cut to the
        // 3 columns there.
        QCOMPARE(narrow.MergedBlockAt(2, 2), (CellBlock{2, 1, 1, 3}));

        // A sheet appended to itself doubles once.
        QVERIFY(narrow.AppendSheetRowsFrom(narrow));
        QCOMPARE(narrow.SheetRowCount(), 22);
        QCOMPARE(narrow.MergedBlockAt(13, 3), (CellBlock{13, 1, 1, 3}));
    }

    void picturesAndCopies()
    {
        Sheet s;
        s.SetSheetSize(2, 2);
        // Bytes that do not decode as an image are refused, and the cell keeps no picture.
        QVERIFY(!s.SetCellPicture(1, 1, QByteArray("not a picture")));
        QVERIFY(s.Cell(1, 1).picture.isNull());
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        s.SetCellPicture(1, 1, image);
        QCOMPARE(s.Cell(1, 1).picture.size(), QSize(4, 3));
        Sheet copy = s;
        QCOMPARE(copy, s);
        // Clearing the copy's picture leaves the two sheets unequal.
        copy.SetCellPicture(1, 1, QImage()); // an empty picture clears it
        QVERIFY(copy.Cell(1, 1).pictureBytes.isEmpty());
        QVERIFY(!(copy == s));
    }
};

KG_TEST(SheetTest)
#include "SheetTest.moc"
