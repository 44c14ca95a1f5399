// Page plans of the sheet painter and the PDF it writes.
#include "platform/SheetPainter.h"
#include "PlatformSupport.h"
#include "TestRegistry.h"
#include "platform/CjkFonts.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using PageRanges = QList<QPair<int, int>>;
Q_DECLARE_METATYPE(PageRanges)

namespace {

// A table print: fixed header rows, then body rows of one height.
Sheet TableSheet(const QList<int> &fixedHeights, int bodyRows, int bodyHeight, int columns = 9)
{
    Sheet s;
    s.SetSheetSize(int(fixedHeights.size()) + bodyRows, columns);
    for (int c = 1; c <= columns; ++c)
        s.SetSheetColumnWidth(c, 2540 / columns);
    for (int r = 1; r <= fixedHeights.size(); ++r)
        s.SetSheetRowHeight(r, fixedHeights[r - 1]);
    for (int r = int(fixedHeights.size()) + 1; r <= s.SheetRowCount(); ++r) {
        s.SetSheetRowHeight(r, bodyHeight);
        s.SetCellText(r, 1, QString::number(r));
    }
    s.SetSheetFixedRows(int(fixedHeights.size()));
    s.SetCellBorders(int(fixedHeights.size()), 1, s.SheetRowCount(), columns, BorderAll);
    return s;
}

// A4 page settings: orientation (0 portrait, 1 landscape), margins left,
// top, right and bottom, rows per page.
PrintSettings Page(int orientation, int left, int top, int right, int bottom, int rowsPerPage)
{
    PrintSettings p;
    p.PaperKind = 2;
    p.Orientation = orientation;
    p.MarginLeft = left;
    p.MarginTop = top;
    p.MarginRight = right;
    p.MarginBottom = bottom;
    p.RowsPerPage = rowsPerPage;
    return p;
}

// The table prints: landscape, bottom margin 22 mm.
PrintSettings Landscape(int rowsPerPage)
{
    return Page(1, 200, 150, 200, 220, rowsPerPage);
}

// The course schedule as printed for several classes: per class a 15 mm
// title, an 8 mm weekday row, seven 7 mm periods, an 8 mm period, the
// morning and afternoon blocks merged, then two spacer rows.
Sheet Schedules(int classes)
{
    Sheet one;
    one.SetSheetSize(10, 7);
    one.SetSheetRowHeight(1, 150);
    for (int r = 2; r <= 10; ++r)
        one.SetSheetRowHeight(r, r >= 3 && r <= 9 ? 70 : 80);
    one.MergeCells(1, 1, 1, 7);
    one.MergeCells(3, 1, 4, 1);
    one.MergeCells(7, 1, 4, 1);
    Sheet all;
    for (int i = 0; i < classes; ++i) {
        all.AppendSheetRowsFrom(one);
        all.AppendSheetRows(2);
    }
    all.SetPageSettings(Page(0, 200, 130, 200, 50, 36));
    return all;
}

PageRanges Ranges(const SheetPagePlan &plan)
{
    PageRanges ranges;
    for (const SheetPage &page : plan.pages)
        ranges.append({page.firstRow, page.lastRow});
    return ranges;
}

} // namespace

class SheetPainterTest : public QObject
{
    Q_OBJECT

private slots:
    void pagePlan_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<PageRanges>("pages");

        // Landscape, 173 mm between the margins: a 32 mm header leaves room
        // for twenty 7 mm rows on every page.
        Sheet list = TableSheet({180, 60, 80}, 50, 70);
        list.SetPageSettings(Landscape(0));
        QTest::newRow("rows per page 0, header repeated") << list << 3 << PageRanges{{4, 23}, {24, 43}, {44, 53}};

        Sheet limited = list;
        limited.SetPageSettings(Landscape(12));
        QTest::newRow("rows per page 12")
            << limited << 3 << PageRanges{{4, 15}, {16, 27}, {28, 39}, {40, 51}, {52, 53}};

        Sheet merged = list;
        merged.MergeCells(22, 2, 4, 1); // rows 22 .. 25 would be cut after row 23
        QTest::newRow("merged block moves to the next page") << merged << 3 << PageRanges{{4, 21}, {22, 41}, {42, 53}};

        Sheet tall = list;
        tall.MergeCells(10, 1, 30, 1); // taller than a page: cut where it must be
        QTest::newRow("block taller than a page") << tall << 3 << PageRanges{{4, 9}, {10, 29}, {30, 49}, {50, 53}};

        Sheet empty = TableSheet({180, 60, 80}, 0, 70);
        empty.SetPageSettings(Landscape(0));
        QTest::newRow("header only") << empty << 3 << PageRanges{{4, 3}};

        QTest::newRow("schedules, 36 rows a page") << Schedules(5) << 0 << PageRanges{{1, 36}, {37, 60}};
        Sheet schedulesAsFit = Schedules(4);
        PrintSettings fit = schedulesAsFit.PageSettings();
        fit.RowsPerPage = 0;
        schedulesAsFit.SetPageSettings(fit);
        // 279 mm of paper take three schedules of 92 mm; the fourth does
        // not fit below them.
        QTest::newRow("schedules, rows per page 0") << schedulesAsFit << 0 << PageRanges{{1, 36}, {37, 48}};

        Sheet header = TableSheet({1000, 1000}, 3, 70);
        header.SetPageSettings(Landscape(0));
        QTest::newRow("header taller than a page is not repeated") << header << 0 << PageRanges{{1, 1}, {2, 5}};
    }
    void pagePlan()
    {
        QFETCH(Sheet, sheet);
        QFETCH(int, fixedRows);
        QFETCH(PageRanges, pages);
        const SheetPagePlan plan = PlanSheetPages(sheet);
        QCOMPARE(Ranges(plan), pages);
        for (const SheetPage &page : plan.pages)
            QCOMPARE(page.fixedRows, fixedRows);
        // No page of the plan runs past the paper.
        for (const SheetPage &page : plan.pages) {
            int height = 0;
            for (int r = 1; r <= page.fixedRows; ++r)
                height += sheet.SheetRowHeight(r);
            for (int r = page.firstRow; r <= page.lastRow; ++r)
                height += sheet.SheetRowHeight(r);
            if (page.bodyRowCount() > 1)
                QVERIFY(height * plan.scale <= plan.paperHeight - plan.marginTop - plan.marginBottom);
        }
    }

    void paperAndScale()
    {
        Sheet card = TableSheet({}, 24, 70, 13);
        PrintSettings p = Landscape(0);
        p.MarginBottom = 200;
        card.SetPageSettings(p);
        SheetPagePlan plan = PlanSheetPages(card);
        QCOMPARE(plan.paperWidth, 2970);
        QCOMPARE(plan.paperHeight, 2100);
        QCOMPARE(plan.scale, 1.0);

        // Twice the printable width prints at half size.
        Sheet wide = TableSheet({}, 4, 70, 2);
        wide.SetSheetColumnWidth(1, 2570);
        wide.SetSheetColumnWidth(2, 2570);
        wide.SetPageSettings(p);
        QCOMPARE(PlanSheetPages(wide).scale, 0.5);

        // Portrait, and margins past the paper, still give a page.
        p.Orientation = 0;
        p.MarginTop = 5000;
        p.MarginBottom = -20;
        plan = PlanSheetPages(wide, p);
        QCOMPARE(plan.paperWidth, 2100);
        QVERIFY(!plan.pages.isEmpty());

        Sheet nothing;
        QCOMPARE(PlanSheetPages(nothing).pages.size(), 1);
    }

    void pdfHasThePlannedPages()
    {
        Sheet list = TableSheet({180, 60, 80}, 50, 70);
        list.MergeCells(1, 1, 1, 9);
        list.SetCellText(1, 1, QStringLiteral("在校学生花名册"));
        list.SetCellFontName(1, 1, 1, 1, QStringLiteral("楷体_GB2312"));
        list.SetCellFontSize(1, 1, 1, 1, 80);
        list.SetPageSettings(Landscape(0));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("list.pdf"));
        QVERIFY(WriteSheetPdf(list, file, QStringLiteral("打印报表")));
        QCOMPARE(PdfPageCount(file), 3);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(pdf.readAll());
        // A4 landscape: 842 x 595 points.
        const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
        const auto match = box.match(text);
        QVERIFY(match.hasMatch());
        QCOMPARE(qRound(match.captured(1).toDouble()), 842);
        QCOMPARE(qRound(match.captured(2).toDouble()), 595);

        QVERIFY(!WriteSheetPdf(list, dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
    }

    // 黑体 and 宋体 resolve to fonts with a real bold face: a bold cell is
    // drawn with a face whose weight class is bold, not a thickened regular.
    void boldCellsUseABoldFace_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("黑体") << QStringLiteral("黑体");
        QTest::newRow("宋体") << QStringLiteral("宋体");
    }
    void boldCellsUseABoldFace()
    {
        QFETCH(QString, family);
        RegisterCjkFontSubstitutes();
        // The usWeightClass field of the face's OS/2 table: 400 regular, 700 bold.
        const auto weightClass = [&](bool bold) {
            SheetCell cell;
            cell.fontName = family;
            cell.bold = bold;
            const QRawFont raw = QRawFont::fromFont(SheetCellFont(cell, 1.0), QFontDatabase::SimplifiedChinese);
            const QByteArray os2 = raw.fontTable("OS/2");
            return os2.size() < 6 ? -1 : (uchar(os2[4]) << 8) | uchar(os2[5]);
        };
        QVERIFY2(weightClass(true) >= 700, qPrintable(QStringLiteral("bold weight class %1").arg(weightClass(true))));
        QVERIFY(weightClass(false) < 700);

        // On paper: the PDF embeds the bold face.
        Sheet sheet = TableSheet({80}, 1, 70, 2);
        sheet.SetCellText(1, 1, QStringLiteral("姓名"));
        sheet.SetCellFontName(1, 1, 1, 1, family);
        sheet.SetCellBold(1, 1, 1, 1, true);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bold.pdf"));
        QVERIFY(WriteSheetPdf(sheet, file));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(pdf.readAll());
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("/BaseFont\\s*/\\w*\\+?[\\w-]*CJK[\\w-]*Bold"))));
    }

    // A text wider than its cell prints smaller, whole and inside the cell,
    // whatever its alignment; a text that fits keeps its size. Row 1 holds
    // the cell under test (25 x 15 mm), row 2 the same text across 75 mm.
    void textFitsItsCell_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height"); // of row 1
        QTest::addColumn<bool>("fits");
        // clang-format off
        QTest::newRow("month, right") << int(CellAlignment::Right) << QStringLiteral("2026年12月份") << 60 << false;
        QTest::newRow("name, left") << int(CellAlignment::Left) << QStringLiteral("阳光实验幼儿园第一分园") << 60 << false;
        QTest::newRow("name, centred") << int(CellAlignment::Centre) << QStringLiteral("阳光实验幼儿园第一分园") << 60 << false;
        QTest::newRow("short, centred") << int(CellAlignment::Centre) << QStringLiteral("月份") << 60 << true;
        QTest::newRow("one line, top left, low row") << int(CellAlignment::TopLeft) << QStringLiteral("李老师") << 58 << true;
        QTest::newRow("comment, wrapped") << int(CellAlignment::TopLeft) << QStringLiteral("小月上课认真听讲，积极举手发言，与小朋友友好相处，是老师的好帮手。") << 150 << false;
        // clang-format on
    }
    void textFitsItsCell()
    {
        QFETCH(int, alignment);
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(bool, fits);
        Sheet sheet;
        sheet.SetSheetSize(2, 3);
        const int widths[3] = {300, 250, 500};
        for (int c = 1; c <= 3; ++c)
            sheet.SetSheetColumnWidth(c, widths[c - 1]);
        sheet.SetSheetRowHeight(1, height);
        sheet.SetSheetRowHeight(2, 300);
        sheet.MergeCells(2, 2, 1, 2);
        sheet.SetCellAlignment(1, 1, 2, 3, CellAlignment(alignment));
        sheet.SetCellText(1, 2, text);
        sheet.SetCellText(2, 2, text);
        sheet.SetPageSettings(Page(0, 200, 150, 200, 200, 0));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("fit.pdf"));
        QVERIFY(WriteSheetPdf(sheet, file));

        // Points from 0.1 mm; the words of each row joined and their boxes
        // united, and the height of a row's first word (the font's size).
        const auto pt = [](double tenths) { return tenths * 72.0 / 254.0; };
        const QRectF cell(QPointF(pt(500), pt(150)), QPointF(pt(750), pt(150 + height)));
        QString inCell, inWide;
        QRectF cellBox, wideBox;
        double cellSize = 0, wideSize = 0;
        const QList<PdfWord> words = PdfWords(file);
        QVERIFY(!words.isEmpty());
        for (const PdfWord &w : words) {
            const bool first = w.box.center().y() < cell.bottom();
            (first ? inCell : inWide) += w.text;
            QRectF &box = first ? cellBox : wideBox;
            double &size = first ? cellSize : wideSize;
            if (box.isNull())
                size = w.box.height();
            box = box.isNull() ? w.box : box.united(w.box);
        }
        QCOMPARE(inCell, text);
        QCOMPARE(inWide, text);
        const QRectF inside = cell.adjusted(-0.5, -0.5, 0.5, 0.5);
        QVERIFY2(cellBox.left() >= inside.left() && cellBox.right() <= inside.right(),
                 qPrintable(QStringLiteral("text %1 .. %2 pt, cell %3 .. %4 pt")
                                .arg(cellBox.left())
                                .arg(cellBox.right())
                                .arg(cell.left())
                                .arg(cell.right())));
        // Wrapped text stays within the row's height too.
        if (alignment == int(CellAlignment::TopLeft))
            QVERIFY(cellBox.top() >= inside.top() && cellBox.bottom() <= inside.bottom());
        if (fits)
            QCOMPARE(qRound(cellSize * 10), qRound(wideSize * 10));
        else
            QVERIFY(cellSize < wideSize * 0.95);
    }

    // The PDF's text layer holds the characters drawn, in every font the
    // sheets use: no radical (U+2E80..U+2FDF) for an ideograph that shares
    // its glyph (月 is U+2F49 in the installed Noto faces), no U+3B35 for 胶.
    void pdfTextReadsTheCharactersDrawn_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        // clang-format off
        QTest::newRow("宋体") << QStringLiteral("宋体") << false;
        QTest::newRow("宋体, bold") << QStringLiteral("宋体") << true;
        QTest::newRow("黑体") << QStringLiteral("黑体") << false;
        QTest::newRow("黑体, bold") << QStringLiteral("黑体") << true;
        QTest::newRow("楷体") << QStringLiteral("楷体_GB2312") << false;
        QTest::newRow("楷体, bold") << QStringLiteral("楷体_GB2312") << true;
        // clang-format on
    }
    void pdfTextReadsTheCharactersDrawn()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        const QString text = QStringLiteral("王小月大一班老师胶州路～2026年12月份：（一）");
        Sheet sheet = TableSheet({}, 1, 100, 1);
        sheet.SetSheetColumnWidth(1, 2000);
        sheet.SetCellText(1, 1, text);
        sheet.SetCellFontName(1, 1, 1, 1, family);
        sheet.SetCellBold(1, 1, 1, 1, bold);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("text.pdf"));
        QVERIFY(WriteSheetPdf(sheet, file));
        const QString read = PdfText(file);
        QVERIFY(!read.isNull());
        QCOMPARE(read.simplified(), text);
    }

    // 楷体 has no bold face: a bold 楷体 cell (the print titles) is drawn
    // clearly thicker on paper (the font engine's offset copy adds about a
    // third of ink, the painter's strokes more than half), and its text is
    // in the text layer once.
    void boldWithoutABoldFaceIsThickened()
    {
        const QString text = QStringLiteral("阳光幼儿园学生花名册");
        Sheet sheet = TableSheet({}, 2, 200, 1);
        sheet.SetSheetColumnWidth(1, 1500);
        for (int r = 1; r <= 2; ++r)
            sheet.SetCellText(r, 1, text);
        sheet.SetCellBorders(1, 1, 2, 1, 0);
        sheet.SetCellFontName(1, 1, 2, 1, QStringLiteral("楷体_GB2312"));
        sheet.SetCellFontSize(1, 1, 2, 1, 80);
        sheet.SetCellBold(2, 1, 1, 1, true);
        sheet.SetPageSettings(Page(0, 200, 150, 200, 200, 0));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kai.pdf"));
        QVERIFY(WriteSheetPdf(sheet, file));
        QCOMPARE(PdfText(file).count(text), 2);

        const int dpi = 100;
        const QImage page = RenderPdfPage(file, dpi);
        QVERIFY(!page.isNull());
        // The dark pixels of each row's band.
        const auto ink = [&](int row) {
            const int top = qRound((150 + 200 * (row - 1)) * dpi / 254.0);
            const int bottom = qRound((150 + 200 * row) * dpi / 254.0);
            int dark = 0;
            for (int y = top; y < bottom && y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    dark += qGray(page.pixel(x, y)) < 128;
            return dark;
        };
        const int regular = ink(1);
        const int bold = ink(2);
        QVERIFY(regular > 0);
        QVERIFY2(bold > regular * 1.5, qPrintable(QStringLiteral("regular %1, bold %2").arg(regular).arg(bold)));
    }

    // A picture sits centred in its cell, keeping its proportions: shrunk to
    // fit, never enlarged past one pixel at 96 dpi (the NO PHOTO mark, 68 x
    // 17 pixels, keeps its size in a card's photo cell).
    void picturesKeepTheirProportions_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("drawn"); // pixels at 96 dpi
        // clang-format off
        QTest::newRow("NO PHOTO") << QSize(68, 17) << QSize(68, 17);
        QTest::newRow("wide photo") << QSize(600, 150) << QSize(140, 35);
        QTest::newRow("tall photo") << QSize(300, 600) << QSize(104, 208);
        // clang-format on
    }
    void picturesKeepTheirProportions()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, drawn);
        // The photo cell of the child card: 38.0 x 56.0 mm.
        Sheet sheet;
        sheet.SetSheetSize(1, 1);
        sheet.SetSheetColumnWidth(1, 380);
        sheet.SetSheetRowHeight(1, 560);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::black);
        sheet.SetCellPicture(1, 1, image);
        const double unit = 96 / 254.0;
        QImage target(qCeil(380 * unit), qCeil(560 * unit), QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        PaintSheetRows(painter, sheet, 1, 1, QPointF(0, 0), SheetPaintOptions{unit, false, {}});
        painter.end();
        QRect ink;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                if (qGray(target.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(qAbs(ink.width() - drawn.width()) <= 1);
        QVERIFY(qAbs(ink.height() - drawn.height()) <= 1);
        QVERIFY(qAbs(ink.center().x() - target.width() / 2) <= 1);
        QVERIFY(qAbs(ink.center().y() - target.height() / 2) <= 1);
    }

    void previewAndPrintThroughTheTable()
    {
        Sheet list = TableSheet({180, 60, 80}, 50, 70);
        list.SetPageSettings(Landscape(0));
        SheetView table;
        table.SetDataSource(&list);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("printed.pdf"));
        int previewPages = -1;
        QString printerName;
        bool accept = true;
        SetModalHandler(
            [&](QDialog *dialog) { return AnswerPrintDialog(dialog, file, &previewPages, &printerName, accept); });
        MessageRecorder messages;
        PreviewTable(table);
        QCOMPARE(previewPages, 3);
        accept = false;
        QVERIFY(!PrintTable(table, QStringLiteral("打印报表")));
        QVERIFY(!QFile::exists(file));
        accept = true;
        QVERIFY(PrintTable(table, QStringLiteral("打印报表")));
        QCOMPARE(printerName, QStringLiteral("打印报表"));
        QCOMPARE(PdfPageCount(file), 3);
        QVERIFY(messages.shown().isEmpty());
        SetModalHandler({});

        SheetView unbound;
        QVERIFY(!PrintTable(unbound, QStringLiteral("打印报表"), false));
    }

    // A PDF of a long list shows its progress with a busy cursor while the
    // event loop turns (a timer fires between pages); cancelled, it leaves
    // no file behind, and a file of the same name stays as it was. The test
    // acts at the print's own steps, so it holds at any speed.
    void longPdfShowsProgressAndCancels_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("written") << false << false;
        QTest::newRow("written over an older file") << false << true;
        QTest::newRow("cancelled") << true << false;
        QTest::newRow("cancelled over an older file") << true << true;
    }
    void longPdfShowsProgressAndCancels()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, oldFile);
        Sheet list = TableSheet({180, 60, 80}, 1500, 70);
        list.MergeCells(1, 1, 1, 9);
        list.SetCellText(1, 1, QStringLiteral("在校学生花名册"));
        list.SetCellFontName(1, 1, 1, 1, QStringLiteral("楷体_GB2312"));
        list.SetCellBold(1, 1, 1, 1, true);
        list.SetPageSettings(Landscape(0));
        const int pages = int(PlanSheetPages(list).pages.size());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("long.pdf"));
        const QByteArray old("an older file");
        if (oldFile) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }

        // A timer of no interval fires at every turn of the event loop.
        int ticks = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        QList<int> values;
        QList<int> ticksAtStep;
        int stepsAfterCancel = 0;
        bool busy = true;
        bool clicked = false;
        SetPrintStepHook([&](QProgressDialog *progress, int done, int) {
            stepsAfterCancel += clicked;
            busy = busy && QGuiApplication::overrideCursor()
                && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
            if (!progress->isVisible())
                return;
            values.append(progress->value());
            ticksAtStep.append(ticks);
            QCOMPARE(progress->value(), done);
            if (cancel && values.size() == 3) {
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
                clicked = true;
            }
        });
        int previewPages = -1;
        QString documentName;
        SetModalHandler([&](QDialog *dialog) {
            timer.start();
            return AnswerPrintDialog(dialog, file, &previewPages, &documentName);
        });
        MessageRecorder messages;
        const bool printed = PrintSheet(list, QStringLiteral("打印报表"));
        timer.stop();
        SetModalHandler({});
        SetPrintStepHook({});

        QVERIFY(messages.shown().isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(busy);
        QVERIFY(values.size() >= 3);
        // The events are served between every two pages.
        for (int i = 1; i < ticksAtStep.size(); ++i)
            QVERIFY2(ticksAtStep.at(i) > ticksAtStep.at(i - 1), qPrintable(QString::number(i)));
        QVERIFY(std::is_sorted(values.begin(), values.end()));
        QVERIFY(values.constFirst() < values.constLast());
        QCOMPARE(printed, !cancel);
        if (cancel) {
            // The cancel is taken at the page it was pressed on.
            QCOMPARE(stepsAfterCancel, 0);
            QCOMPARE(values.size(), 3);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), oldFile ? 1 : 0);
            if (oldFile) {
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), old);
            }
        } else {
            QCOMPARE(values.constLast(), pages + 1); // the pages and the file's end
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("long.pdf")});
            QCOMPARE(PdfPageCount(file), pages);
        }
    }

    void printSettingsTravelWithTheSheet()
    {
        Sheet s;
        auto settings = ReadPrintSettings(s);
        QCOMPARE(*settings, PrintSettings());
        QCOMPARE(settings->MarginLeft, 230);
        QCOMPARE(settings->Member16, 1);
        settings->Orientation = 1;
        settings->RowsPerPage = 36;
        ApplyPrintSettings(s, *settings);
        QCOMPARE(ReadPrintSettings(s)->RowsPerPage, 36);
        QVERIFY(ReadPrintSettings(s).get() != settings.get()); // a new record each time
    }
};

KG_TEST(SheetPainterTest)
#include "SheetPainterTest.moc"
