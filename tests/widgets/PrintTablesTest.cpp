// Print tables of the list and sheet pages, their pages on paper, and the
// print commands of the main window.
#include "common/PictureBytes.h"
#include "common/TestRegistry.h"
#include "common/TestSupport.h"
#include "core/AppState.h"
#include "core/ListColumns.h"
#include "platform/SheetData.h"
#include "platform/SheetPainter.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"
#include "widgets/ListView.h"
#include "widgets/PrintPages.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed print date, so every date cell the prints make can be compared against one constant text
// instead of the day the test runs.
const QDate Today(2026, 12, 14);

// The columns of the children's roster.
int RosterWidth()
{
    // The number of columns a children's list print has; the edge cases build rows with a few
    // texts fewer or more than this to see what the print does with them.
    return int(RosterColumns().size());
}

// A list of `rows` rows of `columns` texts (as many as `table` has when
// none is given), printed with the widths of the list `table`.
ReportListRows Roster(int rows, int columns = 0, ListColumns table = RosterColumns())
{
    // Zero stands for as many texts as the table has columns, so a call with only `rows` fills
    // every printed column.
    if (columns == 0)
        columns = int(table.size());
    ReportListRows list;
    // The widths always come from the whole table, whatever `columns` is, so rows with fewer or
    // more texts than widths can be handed to a print builder.
    list.printWidths = PrintWidths(table);
    // Column titles read 列1, 列2 and so on, so a test can find the title of any column by its
    // number.
    for (int c = 1; c <= columns; ++c)
        list.columnTitles.append(QStringLiteral("列%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        QStringList texts;
        for (int c = 1; c <= columns; ++c)
            texts.append(QStringLiteral("%1-%2").arg(r).arg(c));
        list.rows.append(texts);
    }
    return list;
}

// The body rows of each planned page, leaving out the header rows that repeat at the top; an empty
// sheet still gives one page with 0, as the "none" row of rosterPagination expects.
QVector<int> BodyRowsPerPage(const Sheet &sheet)
{
    QVector<int> out;
    for (const SheetPage &page : PlanSheetPages(sheet).pages)
        out.append(page.bodyRowCount());
    return out;
}

// A screen sheet as the score and salary pages show it: header row, then
// rows with the current one painted grey.
Sheet ScreenSheet(int columns, int rows)
{
    // One more row than `rows` because row 1 holds the headers; body row r shows r - 1 in its
    // first column.
    Sheet s;
    s.SetSheetSize(rows + 1, columns);
    for (int c = 1; c <= columns; ++c)
        s.SetCellText(1, c, QStringLiteral("头%1").arg(c));
    for (int r = 2; r <= rows + 1; ++r)
        s.SetCellText(r, 1, QString::number(r - 1));
    s.SetSheetFixedRows(1);
    // Row 3 is the second body row, painted grey over all columns; in the score print it lands on
    // row 5, which sheetPrints expects white.
    s.SetCellBackColour(3, 1, 1, columns, 0xffc0c0c0u);
    return s;
}

// Writes a print to KG_PRINT_OUTPUT (to look at it) when that is set.
} // namespace

// Each test slot starts from freshly set-up globals and ends with them freed.
class PrintTablesTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { InitializeGlobals(); }
    void cleanup()
    {
        // The modal handler is dropped before the globals go, so a handler one test installed
        // cannot answer another test's dialogs.
        SetModalHandler({});
        FreeGlobals();
    }

    void rosterLayout()
    {
        // Two rows, plus the title row, the statistics and date row and the column-title row, make
        // the five rows checked below.
        const Sheet s = BuildListPrintTable(Roster(2), QStringLiteral("阳光幼儿园中班学生花名册"),
                                            QStringLiteral("本班共有2人"), Today);
        const int columns = RosterWidth();
        QCOMPARE(s.SheetRowCount(), 5);
        QCOMPARE(s.SheetColumnCount(), columns);
        QVector<int> widths;
        for (int c = 1; c <= columns; ++c)
            widths.append(s.SheetColumnWidth(c));
        QCOMPARE(widths, PrintWidths(RosterColumns()));
        // The title is one block across every column: any cell of row 1, column 5 here, reports
        // the block starting at column 1.
        QCOMPARE(s.MergedBlockAt(1, 5), (CellBlock{1, 1, 1, columns}));
        // Row 2: the statistics up to the date's caption and the date.
        QCOMPARE(s.MergedBlockAt(2, 3), (CellBlock{2, 1, 1, columns - 2}));
        // The three fixed rows are the title, the statistics and date row and the column titles;
        // rosterPagination shows them repeated on every page.
        QCOMPARE(s.SheetFixedRows(), 3);
        // Row heights use the units in which otherListPrints calls a height of 80 eight
        // millimetres.
        QCOMPARE(s.SheetRowHeight(1), 180);
        QCOMPARE(s.SheetRowHeight(3), 80);
        QCOMPARE(s.SheetRowHeight(4), 70);
        QCOMPARE(s.GetCellText(1, 1), QStringLiteral("阳光幼儿园中班学生花名册"));
        QCOMPARE(s.Cell(1, 1).fontName, QStringLiteral("楷体_GB2312"));
        QCOMPARE(s.Cell(1, 1).fontHeight, 80);
        QVERIFY(s.Cell(1, 1).bold);
        QCOMPARE(s.GetCellText(2, 1), QStringLiteral("本班共有2人"));
        QCOMPARE(s.Cell(2, 1).alignment, CellAlignment::Left);
        // The caption sits one column before the date and is right-aligned, so it reads up against
        // the date.
        QCOMPARE(s.GetCellText(2, columns - 1), QStringLiteral("打印日期："));
        QCOMPARE(s.Cell(2, columns - 1).alignment, CellAlignment::Right);
        QCOMPARE(s.GetCellText(2, columns), QStringLiteral("2026年12月14日"));
        QCOMPARE(s.GetCellText(3, columns), QStringLiteral("列%1").arg(columns));
        QVERIFY(s.Cell(3, 4).bold);
        QCOMPARE(s.GetCellText(5, 1), QStringLiteral("2-1"));
        QCOMPARE(s.Cell(5, 1).alignment, CellAlignment::Centre);
        // Row 2 has no borders; from the column titles down every cell gets the outline, checked
        // here at the first and the last corner.
        QCOMPARE(s.Cell(2, 1).borders, 0);
        QCOMPARE(s.Cell(3, 1).borders, BorderOutline);
        QCOMPARE(s.Cell(5, columns).borders, BorderOutline);
        const PrintSettings &p = s.PageSettings();
        // The table carries the shared print settings as they stand, so the values below are those
        // settings.
        QCOMPARE(p, *State().PrintSettings);
        QCOMPARE(p.Orientation, 1);
        QCOMPARE(p.PaperKind, 2);
        // Margins in the order left, top, right, bottom.
        QCOMPARE((QVector<int>{p.MarginLeft, p.MarginTop, p.MarginRight, p.MarginBottom}),
                 (QVector<int>{200, 150, 200, 220}));
        QCOMPARE(p.LayoutValue, 6);
        QCOMPARE(p.Flag, 1);
        QCOMPARE(p.RowsPerPage, 0);
        QCOMPARE(p.ClosingValue, -1);
    }

    // Rows of texts for fewer or more columns than the roster prints.
    void rosterEdges_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("search");
        // Cases: no rows; a search result, which has no statistics; four texts fewer than the
        // print's columns; two more.
        QTest::newRow("empty list") << 0 << RosterWidth() << false;
        QTest::newRow("search result") << 3 << RosterWidth() << true;
        QTest::newRow("fewer columns") << 2 << RosterWidth() - 4 << false;
        QTest::newRow("more columns than the print") << 1 << RosterWidth() + 2 << false;
    }
    void rosterEdges()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, search);
        // A search result hands over no statistics, so row 2 starts empty; otherwise the text
        // carries the row count, e.g. 2 rows give "本班共有2人".
        const std::optional<QString> statistics =
            search ? std::nullopt : std::optional<QString>(QStringLiteral("本班共有%1人").arg(rows));
        const Sheet s = BuildListPrintTable(Roster(rows, columns), QStringLiteral("花名册"), statistics, Today);
        const int printed = RosterWidth();
        // Three header rows plus one per data row, however many texts each row has.
        QCOMPARE(s.SheetRowCount(), 3 + rows);
        // The width follows the print widths, not the texts: with two extra texts the sheet still
        // has RosterWidth() columns.
        QCOMPARE(s.SheetColumnCount(), printed);
        QCOMPARE(s.GetCellText(2, 1), search ? QString() : *statistics);
        QCOMPARE(s.GetCellText(2, printed), QStringLiteral("2026年12月14日"));
        for (int r = 3; r <= s.SheetRowCount(); ++r) {
            for (int c = 1; c <= printed; ++c) {
                QCOMPARE(s.Cell(r, c).borders, BorderOutline);
                // Columns a short row has no text for print empty, yet still outlined.
                if (c > columns)
                    QCOMPARE(s.GetCellText(r, c), QString());
            }
        }
        // The last row's last printed text; std::min keeps the over-wide case inside the sheet,
        // e.g. 1 row and RosterWidth()+2 texts checks "1-" followed by RosterWidth() in the last
        // column.
        if (rows > 0)
            QCOMPARE(s.GetCellText(3 + rows, std::min(columns, printed)),
                     QStringLiteral("%1-%2").arg(rows).arg(std::min(columns, printed)));
    }

    // The three header rows head every page; the rows below fill it.
    void rosterPagination_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVector<int>>("perPage");
        // Twenty body rows fit below the three header rows: 21 rows spill one row onto a second
        // page, and 45 give 20, 20 and 5.
        QTest::newRow("none") << 0 << QVector<int>{0};
        QTest::newRow("one page") << 20 << QVector<int>{20};
        QTest::newRow("spill") << 21 << QVector<int>{20, 1};
        QTest::newRow("three pages") << 45 << QVector<int>{20, 20, 5};
    }
    void rosterPagination()
    {
        QFETCH(int, rows);
        QFETCH(QVector<int>, perPage);
        // An empty statistics text, not nullopt, here; pagination does not depend on it.
        const Sheet s = BuildListPrintTable(Roster(rows), QStringLiteral("花名册"), QString(), Today);
        const SheetPagePlan plan = PlanSheetPages(s);
        QVERIFY(plan.landscape);
        // Scale 1.0: the roster is printed at full size, not shrunk to the paper.
        QCOMPARE(plan.scale, 1.0);
        QCOMPARE(BodyRowsPerPage(s), perPage);
        for (const SheetPage &page : plan.pages)
            QCOMPARE(page.fixedRows, 3);
    }

    // Every list print's columns fit between the margins of its paper, so
    // nothing is shrunk to fit; row 2 ends with the date's caption and the
    // date in the last columns, whatever their number.
    void listPrintsFitTheirPaper_data()
    {
        QTest::addColumn<int>("print");
        QTest::addColumn<int>("dateColumns");
        // `print` picks both the column table and the builder; `dateColumns` is how many columns
        // the date and its caption each take, two in the average-scores print.
        QTest::newRow("children") << 0 << 1;
        QTest::newRow("graduates and leavers") << 1 << 1;
        QTest::newRow("teachers") << 2 << 1;
        QTest::newRow("average scores") << 3 << 2;
    }
    void listPrintsFitTheirPaper()
    {
        QFETCH(int, print);
        QFETCH(int, dateColumns);
        const ListColumns tables[] = {RosterColumns(), HistoryColumns(), TeacherRosterColumns(), AverageScoreColumns()};
        const ReportListRows list = Roster(2, 0, tables[print]);
        const QString title = QStringLiteral("花名册");
        // The teacher and average-score prints have their own builders without a statistics text;
        // the other two lists share the list builder.
        const Sheet s = print == 2 ? BuildTeacherRosterPrintTable(list, title, Today)
            : print == 3           ? BuildAverageScoresPrintTable(list, title, Today)
                                   : BuildListPrintTable(list, title, QStringLiteral("统计"), Today);
        const SheetPagePlan plan = PlanSheetPages(s);
        int width = 0;
        for (int c = 1; c <= s.SheetColumnCount(); ++c)
            width += s.SheetColumnWidth(c);
        QCOMPARE(s.SheetColumnCount(), int(tables[print].size()));
        // The summed column widths must fit between the left and right margins; on failure the
        // message gives both numbers.
        QVERIFY2(width <= plan.paperWidth - plan.marginLeft - plan.marginRight,
                 qPrintable(
                     QStringLiteral("%1 of %2").arg(width).arg(plan.paperWidth - plan.marginLeft - plan.marginRight)));
        QCOMPARE(plan.scale, 1.0);
        const int last = s.SheetColumnCount();
        // With L columns and dateColumns 2, the date is the block at L-1 two columns wide and its
        // caption starts at L-3; with 1 they are L and L-1.
        QCOMPARE(s.MergedBlockAt(2, last), (CellBlock{2, last - dateColumns + 1, 1, dateColumns}));
        QCOMPARE(s.GetCellText(2, last - dateColumns + 1), QStringLiteral("2026年12月14日"));
        QCOMPARE(s.GetCellText(2, last - 2 * dateColumns + 1), QStringLiteral("打印日期："));
    }

    void otherListPrints()
    {
        // Teacher roster: rows 2 and 3 8 mm, the date left-aligned, no
        // statistics, a smaller bottom margin.
        const Sheet t =
            BuildTeacherRosterPrintTable(Roster(25, 0, TeacherRosterColumns()), QStringLiteral("教员花名册"), Today);
        const int last = t.SheetColumnCount();
        // In the teacher roster the date row is 80 high, the eight millimetres the comment above
        // gives.
        QCOMPARE(t.SheetRowHeight(2), 80);
        QCOMPARE(t.Cell(2, last).alignment, CellAlignment::Left);
        // With no statistics, the first cell of row 2 is not merged with its neighbours: its block
        // is only itself.
        QCOMPARE(t.MergedBlockAt(2, 1), (CellBlock{2, 1, 1, 1}));
        QCOMPARE(t.PageSettings().MarginBottom, 150);
        // Twenty-five rows still split 20 and 5 with the smaller bottom margin.
        QCOMPARE(BodyRowsPerPage(t), (QVector<int>{20, 5}));

        // Average scores: every column's cells, the date left-aligned.
        const Sheet a =
            BuildAverageScoresPrintTable(Roster(3, 0, AverageScoreColumns()), QStringLiteral("平均成绩"), Today);
        const int columns = a.SheetColumnCount();
        QCOMPARE(a.Cell(2, columns).alignment, CellAlignment::Left);
        // Row 6 is the third data row below the three header rows, so its last cell holds "3-" and
        // the column count.
        QCOMPARE(a.GetCellText(6, columns), QStringLiteral("3-%1").arg(columns));
        // Unlike the teacher roster, the average-scores print keeps the larger bottom margin.
        QCOMPARE(a.PageSettings().MarginBottom, 220);
    }

    void sheetPrints()
    {
        // The score title joins school, class and exam names and ends in 表, as the expected text
        // shows.
        const Sheet score = BuildScoreSheetPrintTable(ScreenSheet(12, 4), QStringLiteral("阳光幼儿园"),
                                                      QStringLiteral("中班"), QStringLiteral("期末考试成绩"), Today);
        QCOMPARE(score.GetCellText(1, 1), QStringLiteral("阳光幼儿园中班期末考试成绩表"));
        QCOMPARE(score.SheetRowHeight(1), 150);
        QCOMPARE(score.SheetRowHeight(2), 60);
        // The screen sheet sets no widths, so this width comes from the score print builder.
        QCOMPARE(score.SheetColumnWidth(3), 213);
        QCOMPARE(score.GetCellText(2, 9), QStringLiteral("打印日期："));
        QCOMPARE(score.GetCellText(2, 11), QStringLiteral("2026年12月14日"));
        // The screen's header row becomes print row 3, so its 4 body rows end on row 7.
        QCOMPARE(score.GetCellText(3, 12), QStringLiteral("头12"));
        QCOMPARE(score.SheetRowCount(), 7);
        QCOMPARE(score.SheetFixedRows(), 3);
        // The row that was current on the screen prints white.
        QCOMPARE(score.Cell(5, 4).backColour, 0xffffffffu);
        // The outline reaches the bottom-right cell of the last screen row.
        QCOMPARE(score.Cell(7, 12).borders, BorderOutline);
        QCOMPARE(score.PageSettings().Flag, 1);
        QCOMPARE(score.PageSettings().MarginBottom, 220);

        const Sheet salary =
            BuildSalaryPrintTable(ScreenSheet(10, 3), QStringLiteral("工资表一"), QStringLiteral("2026年12月"));
        // As with the score print, the screen sheet gives no widths, so this one is the salary
        // builder's.
        QCOMPARE(salary.SheetColumnWidth(10), 257);
        // Salary row 2 holds three sign-off captions at the left and the month text in the last
        // column; the salary builder takes no print date.
        QCOMPARE((QStringList{salary.GetCellText(2, 1), salary.GetCellText(2, 2), salary.GetCellText(2, 3),
                              salary.GetCellText(2, 10)}),
                 (QStringList{"制表：", "会计：", "出纳：", "2026年12月"}));
        QCOMPARE(salary.Cell(4, 2).backColour, 0xffffffffu);
        // The salary print differs from the score print in Flag and bottom margin but keeps the
        // same LayoutValue.
        QCOMPARE(salary.PageSettings().Flag, 0);
        QCOMPARE(salary.PageSettings().MarginBottom, 200);
        QCOMPARE(salary.PageSettings().LayoutValue, 6);
    }

    void pdfPages()
    {
        // Temporary directory removed with its PDFs when the test ends.
        QTemporaryDir dir;
        const Sheet roster = BuildListPrintTable(Roster(45), QStringLiteral("阳光幼儿园中班学生花名册"),
                                                 QStringLiteral("本班共有45人 其中男生20人 女生25人"), Today);
        QVERIFY(WriteSheetPdf(roster, dir.filePath("roster.pdf")));
        // Forty-five rows make three PDF pages, matching the 20, 20 and 5 split of the plan.
        QCOMPARE(PdfPageCount(dir.filePath("roster.pdf")), 3);
        KeepPdf(roster, QStringLiteral("roster"));
        const Sheet empty = BuildListPrintTable(Roster(0), QStringLiteral("花名册"), std::nullopt, Today);
        QVERIFY(WriteSheetPdf(empty, dir.filePath("empty.pdf")));
        // An empty list with no statistics still prints one page holding only its header rows.
        QCOMPARE(PdfPageCount(dir.filePath("empty.pdf")), 1);

        // A card is one page, also with long texts in its two big blocks.
        Sheet card;
        QVERIFY(SetSheetData(card, TeacherCardTemplate()));
        TeacherCardData teacher;
        teacher.title = QStringLiteral("阳光幼儿园教员张红的档案");
        // Sixteen numbered fields, each a caption and a content text.
        for (int i = 0; i < 16; ++i)
            teacher.fields[i] = {QStringLiteral("栏%1").arg(i + 1), QStringLiteral("内容%1").arg(i + 1)};
        // Thirty CRLF-separated lines of resume, long enough to test that the card still prints on
        // one page.
        teacher.resume = QStringLiteral("1990年参加工作\r\n").repeated(30);
        teacher.leavingNote = QStringLiteral("    张红已于2020年7月1日退休");
        PrepareTeacherCardPrint(card, teacher, Today);
        QVERIFY(WriteSheetPdf(card, dir.filePath("teacher.pdf")));
        QCOMPARE(PdfPageCount(dir.filePath("teacher.pdf")), 1);
        KeepPdf(card, QStringLiteral("teacher-card"));
    }

    // The list pages that others build are read through their units' names.
    void listPagesByUnitNames_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("listMode");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("statistics");
        // Graduates and leavers share one page; the list mode picks whose statistics print, and a
        // search result prints none. The teachers and averages rows give no statistics, and none
        // are checked for them.
        QTest::newRow("graduates") << int(MainPage::GraduateLeaverRoster) << "毕业学生" << false << "毕业统计";
        QTest::newRow("leavers") << int(MainPage::GraduateLeaverRoster) << "离校学生" << false << "离校统计";
        QTest::newRow("graduates found") << int(MainPage::GraduateLeaverRoster) << "毕业学生" << true << "";
        QTest::newRow("children") << int(MainPage::ChildRoster) << "在校学生" << false << "在校统计";
        QTest::newRow("children found") << int(MainPage::ChildRoster) << "在校学生" << true << "";
        QTest::newRow("teachers") << int(MainPage::TeacherRoster) << "在职教员" << false << "";
        QTest::newRow("averages") << int(MainPage::AverageScores) << "" << false << "";
    }
    void listPagesByUnitNames()
    {
        QFETCH(int, page);
        QFETCH(QString, listMode);
        QFETCH(bool, search);
        QFETCH(QString, statistics);
        FrameFixture f(
            "print fixture", [] { return true; }, [](MainFrame *) {});
        // List mode and search flag go into the shared state before the page is shown and printed.
        State().ListMode = listMode;
        State().ListIsSearchResult = search;
        QWidget *host = f.main->Page(page);
        // Pages that exist already are filled in place; the others get
        // stand-in units of the same names.
        const auto label = [&](const char *name, const QString &text) {
            // Finds a label of this name anywhere under the main frame, else makes one on the host
            // page; either way the print finds it by name.
            QLabel *l = f.main->findChild<QLabel *>(QString::fromUtf8(name));
            if (!l) {
                l = new QLabel(host);
                l->setObjectName(QString::fromUtf8(name));
            }
            l->setText(text);
        };
        const char *listName = page == MainPage::GraduateLeaverRoster ? "毕业离校列表框"
            : page == MainPage::ChildRoster                           ? "在校生列表框"
            : page == MainPage::TeacherRoster                         ? "教员列表框"
                                                                      : "平均成绩统计列表框";
        // Every page's labels are set on every run, so a print has to pick its own page's labels
        // by name.
        label("离校生列表标题标签", QStringLiteral("毕业学生花名册"));
        label("毕业统计标签", QStringLiteral("毕业统计"));
        label("离校统计标签", QStringLiteral("离校统计"));
        label("在校生列表标题标签", QStringLiteral("在校学生花名册"));
        label("在校生统计标签", QStringLiteral("在校统计"));
        label("教员表标题标签", QStringLiteral("在职教员花名册"));
        label("成绩统计表标题标签", QStringLiteral("平均成绩统计表"));
        // A stand-in list of the page's columns, titled 题1 .., with two rows.
        const ListColumns table = page == MainPage::GraduateLeaverRoster ? HistoryColumns()
            : page == MainPage::ChildRoster                              ? RosterColumns()
            : page == MainPage::TeacherRoster                            ? TeacherRosterColumns()
                                                                         : AverageScoreColumns();
        const int columns = int(table.size());
        ListRows rows;
        rows.ok = true;
        // The first column is the key, named as the model's key column below, followed by each
        // column's stored name.
        rows.names = QStringList{QStringLiteral("键")};
        for (const ListColumn &column : table)
            rows.names.append(QString::fromUtf16(column.stored));
        for (int r = 0; r < 2; ++r) {
            // Each row is its key r followed by texts "r.c", e.g. row 1, column 3 is "1.3".
            QVariantList cells{r};
            for (int c = 1; c <= columns; ++c)
                cells.append(QStringLiteral("%1.%2").arg(r).arg(c));
            rows.rows.append(cells);
        }
        auto *model = new RecordListModel(table, QStringLiteral("键"), host);
        model->Reset(rows);
        // Captions 题1, 题2 and so on replace the column titles, so row 3 of the print shows that
        // the print takes the titles from the model.
        for (int c = 1; c <= columns; ++c)
            model->SetCaption(c - 1, QStringLiteral("题%1").arg(c));
        // The list view is parented to the host page and named as the page's list box, so the
        // print finds it by that name.
        new ListView(host, QString::fromUtf8(listName), model);
        f.main->ShowPage(page);
        int previews = 0;
        // The sheet as the preview shows it; the preview lets go of the
        // print sheet's cells when it closes and keeps its page settings.
        Sheet sheet;
        // Every modal dialog comes here; only the preview is counted and has the print sheet
        // copied while it is open, and every dialog is rejected, so nothing is printed.
        SetModalHandler([&](QDialog *dialog) {
            if (qobject_cast<QPrintPreviewDialog *>(dialog)) {
                ++previews;
                sheet = PrintDataSource();
            }
            return int(QDialog::Rejected);
        });
        PrintPreviewCommand();
        QCOMPARE(previews, 1);
        QCOMPARE(PrintDataSource().SheetRowCount(), 0);
        // Compared with the copy taken while the preview was open: the cells are gone, the bottom
        // margin stays.
        QCOMPARE(PrintDataSource().PageSettings().MarginBottom, sheet.PageSettings().MarginBottom);
        const QString title = page == MainPage::GraduateLeaverRoster ? QStringLiteral("毕业学生花名册")
            : page == MainPage::ChildRoster                          ? QStringLiteral("在校学生花名册")
            : page == MainPage::TeacherRoster                        ? QStringLiteral("在职教员花名册")
                                                                     : QStringLiteral("平均成绩统计表");
        QCOMPARE(sheet.GetCellText(1, 1), title);
        QCOMPARE(sheet.SheetColumnCount(), columns);
        // Two model rows under the three header rows.
        QCOMPARE(sheet.SheetRowCount(), 5);
        QCOMPARE(sheet.GetCellText(3, 1), QStringLiteral("题1"));
        QCOMPARE(sheet.GetCellText(5, columns), QStringLiteral("1.%1").arg(columns));
        if (page == MainPage::GraduateLeaverRoster || page == MainPage::ChildRoster)
            QCOMPARE(sheet.GetCellText(2, 1), statistics);
        // Only the teacher roster has the smaller bottom margin.
        QCOMPARE(sheet.PageSettings().MarginBottom, page == MainPage::TeacherRoster ? 150 : 220);
    }

    // A photo box hands over the bytes its page keeps, else its picture.
    void photoOfBox()
    {
        QLabel photo;
        // With no bytes kept, PhotoOfBox encodes the shown picture; only its size is compared, as
        // the encoded bytes need not equal the PNG.
        photo.setPixmap(QPixmap::fromImage(QImage::fromData(PngPicture(60, 80))));
        QCOMPARE(QImage::fromData(PhotoOfBox(&photo)).size(), QSize(60, 80));
        const QByteArray bytes = PngPicture(20, 30);
        // Once the label keeps bytes of its own, those exact bytes come back instead of the 60 by
        // 80 picture.
        photo.setProperty("photoBytes", bytes);
        QCOMPARE(PhotoOfBox(&photo), bytes);
    }

    // A grid page is read through its units' names.
    void gridPageByUnitNames()
    {
        FrameFixture f(
            "print fixture", [] { return true; }, [](MainFrame *) {});
        QWidget *page = f.main->Page(MainPage::Salary);
        Sheet salary = ScreenSheet(10, 2);
        // The salary page's own units when it is installed, else stand-ins.
        auto *grid = f.main->findChild<SheetView *>(QStringLiteral("工资表格"));
        if (!grid) {
            grid = new SheetView(page);
            grid->setObjectName(QStringLiteral("工资表格"));
        }
        // The grid shows the local screen sheet, so the salary print reads its rows from it.
        grid->SetDataSource(&salary);
        const auto label = [&](const QString &name, const QString &text) {
            QLabel *l = f.main->findChild<QLabel *>(name);
            if (!l) {
                l = new QLabel(page);
                l->setObjectName(name);
            }
            l->setText(text);
        };
        label(QStringLiteral("工资表标题标签"), QStringLiteral("工资表二"));
        label(QStringLiteral("工资日期标签"), QStringLiteral("2026年11月"));
        // The salary title comes from its label, the month from the date label into the last
        // column of row 2, and the screen's first body row lands on row 4.
        QVERIFY(BuildPagePrintSheet(MainPage::Salary, PrintKind::Preview));
        QCOMPARE(PrintDataSource().GetCellText(1, 1), QStringLiteral("工资表二"));
        QCOMPARE(PrintDataSource().GetCellText(2, 10), QStringLiteral("2026年11月"));
        QCOMPARE(PrintDataSource().GetCellText(4, 1), QStringLiteral("1"));
        // The grid is detached from the local sheet again.
        grid->SetDataSource(nullptr);
        // The score page has nothing set up in this test, and building its print is expected to
        // fail.
        QVERIFY(!BuildPagePrintSheet(MainPage::Score, PrintKind::Preview));
    }
};

// Registers the test class with the project's test registry.
KG_TEST(PrintTablesTest)
#include "PrintTablesTest.moc"
