/*
 * Tests printing the course schedule: the layout of the print template, the sheet built for one
 * class or for every class, the question asked before printing, and printing or previewing from
 * the window's buttons. Each test adds classes and cells through a CourseScheduleFixture and opens
 * the window. It then queues the answer to the all-classes question and calls
 * PrepareCourseSchedulePrint or clicks a button. PrintScript answers the print and preview dialogs
 * through the modal handler.
 */
#include "CourseScheduleFixture.h"
#include "common/TestRegistry.h"

#include "children/CourseSchedulePrint.h"
#include "platform/SheetData.h"
#include "platform/SheetPainter.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PrintDialogs.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// On a load failure this only warns and returns the default Sheet, so the layout checks fail
// rather than crash.
Sheet Template()
{
    Sheet s;
    if (!SetSheetData(s, CourseSchedulePrintTemplate()))
        qWarning("the schedule template does not load");
    return s;
}

// Answers the all-classes question and records the print and preview dialogs.
struct PrintScript
{
    // The file the print dialog is answered with; tests check whether it was written.
    QString pdf;
    // Stays empty unless a print dialog was answered, which is how a cancelled print is detected.
    QString documentName;
    // -1 until a preview has been shown.
    int previewPages = -1;

    // The handler captures this, so the destructor must clear it before the object goes away.
    // Every modal dialog goes to AnswerPrintDialog together with the file and the two fields it
    // fills in.
    explicit PrintScript(const QString &file) : pdf(file)
    {
        SetModalHandler(
            [this](QDialog *dialog) { return AnswerPrintDialog(dialog, pdf, &previewPages, &documentName); });
    }
    ~PrintScript() { SetModalHandler({}); }
};

} // namespace

// The printed course schedule: its template, one class or every class.
class CourseSchedulePrintTest : public QObject
{
    Q_OBJECT

private slots:
    // CellBlock reads as top row, left column, row count, column count. For example, cell (6,1)
    // lies in {3,1,4,1}: the morning label spans rows 3 to 6 of column 1, and the afternoon label
    // spans rows 7 to 10.
    void templateLayout()
    {
        const Sheet s = Template();
        QCOMPARE(s.SheetRowCount(), 10);
        QCOMPARE(s.SheetColumnCount(), 7);
        QCOMPARE(s.SheetFixedRows(), 0);
        QList<int> heights, widths;
        for (int r = 1; r <= 10; ++r)
            heights.append(s.SheetRowHeight(r));
        for (int c = 1; c <= 7; ++c)
            widths.append(s.SheetColumnWidth(c));
        QCOMPARE(heights, (QList<int>{150, 80, 80, 80, 80, 80, 80, 80, 80, 80}));
        QCOMPARE(widths, (QList<int>{150, 300, 250, 250, 250, 250, 250}));
        QCOMPARE(s.MergedBlockAt(1, 5), (CellBlock{1, 1, 1, 7}));
        QCOMPARE(s.MergedBlockAt(2, 2), (CellBlock{2, 1, 1, 2}));
        QCOMPARE(s.MergedBlockAt(6, 1), (CellBlock{3, 1, 4, 1}));
        QCOMPARE(s.MergedBlockAt(10, 1), (CellBlock{7, 1, 4, 1}));
        QCOMPARE(s.GetCellText(1, 1), QStringLiteral("电子学校课程表"));
        QCOMPARE(s.GetCellText(2, 3), QStringLiteral("星期一"));
        QCOMPARE(s.GetCellText(2, 7), QStringLiteral("星期五"));
        QCOMPARE(s.GetCellText(3, 1), QStringLiteral("上午"));
        QCOMPARE(s.GetCellText(7, 1), QStringLiteral("下午"));
        QCOMPARE(s.GetCellText(3, 2), QStringLiteral("第一节课"));
        QCOMPARE(s.GetCellText(10, 2), QStringLiteral("第八节课"));

        // The title and the label cells are read-only. The subject cells are editable, centred and
        // outlined.
        const SheetCell &title = s.Cell(1, 1);
        QVERIFY(title.bold);
        QCOMPARE(title.fontHeight, 63);
        QCOMPARE(title.borders, quint8(BorderBottom));
        QVERIFY(title.readOnly);
        const SheetCell &subject = s.Cell(4, 5);
        QCOMPARE(subject.fontName, QStringLiteral("宋体"));
        QCOMPARE(subject.fontHeight, 42);
        QCOMPARE(subject.alignment, CellAlignment::Centre);
        QCOMPARE(subject.borders, quint8(BorderOutline));
        QVERIFY(!subject.bold);
        QVERIFY(!subject.readOnly);
        QVERIFY(s.Cell(3, 2).readOnly);
        QVERIFY(s.Cell(2, 6).readOnly);
        // Not every subject cell carries the same font settings.
        QCOMPARE(s.Cell(9, 4).fontName, QString());
        QCOMPARE(s.Cell(9, 4).fontHeight, 40);

        // The column widths add up to 150 + 300 + 5 × 250 = 1700. With margins of 200 on each side
        // this makes 2100, the 210 mm width of portrait A4 in tenths of a millimetre. Scale 1
        // follows from that.
        const PrintSettings &page = s.PageSettings();
        QCOMPARE(page.PaperKind, 0);
        QCOMPARE(page.Orientation, 0);
        QCOMPARE(QList<int>({page.MarginLeft, page.MarginTop, page.MarginRight, page.MarginBottom}),
                 QList<int>({200, 230, 200, 230}));
        // 170 mm of columns fill an A4 portrait page between 20 mm margins.
        QCOMPARE(PlanSheetPages(s).scale, 1.0);
    }

    // Class index 1 is chosen and the all-classes question is answered No, so only that class is
    // printed. Exactly one question must be shown, with Yes/No/Cancel.
    void oneClass()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"), QStringLiteral("王老师"));
        f.AddClass(QStringLiteral("大班"), QStringLiteral("赵老师"));
        f.SetCell(QStringLiteral("大班"), 2, 8, QStringLiteral("手工"));
        auto w = f.Open();
        QVERIFY(w);
        ChooseComboItem(w->课程表班级组合框, 1);
        f.messages.queueAnswer(MessageAnswer::No);
        QVERIFY(w->PrepareCourseSchedulePrint());
        QCOMPARE(f.messages.shown().size(), 1);
        const ShownMessage &asked = f.messages.shown().first();
        QCOMPARE(asked.title, QStringLiteral("询问"));
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(asked.buttons, MessageButtons::YesNoCancel);
        QCOMPARE(asked.text,
                 QStringLiteral("您是否要打印或预览所有班级的课程表？\r\n\r\n按“是”将打印或预览所有班级的课程表\r\n"
                                "按“否”将只打印或预览当前班级的课程表    \r\n按“取消”将取消本次操作"));

        const Sheet &print = w->PrintSheet();
        QCOMPARE(print.SheetRowCount(), 10);
        QCOMPARE(print.GetCellText(1, 1), QStringLiteral("阳光幼儿园大班课程表"));
        QCOMPARE(print.GetCellText(2, 1), QStringLiteral("班主任：赵老师"));
        // Period p and day d land at row p + 2 and column d + 2 of the sheet: day 2, period 8 is
        // cell (10, 4).
        QCOMPARE(print.GetCellText(10, 4), QStringLiteral("手工"));
        QList<int> heights;
        for (int r = 1; r <= 10; ++r)
            heights.append(print.SheetRowHeight(r));
        // The print sheet's period rows 3 to 9 are shorter than the template's, while row 10 keeps
        // 80.
        QCOMPARE(heights, (QList<int>{150, 80, 70, 70, 70, 70, 70, 70, 70, 80}));
        QCOMPARE(print.SheetColumnWidth(2), 300);
        QCOMPARE(print.MergedBlocks().size(), 4);

        // The settings the print uses are kept in State() and must equal the sheet's own page
        // settings.
        const PrintSettings &settings = *State().PrintSettings;
        QCOMPARE(settings.PaperKind, 2);
        QCOMPARE(settings.Orientation, 0);
        QCOMPARE(QList<int>({settings.MarginLeft, settings.MarginTop, settings.MarginRight, settings.MarginBottom}),
                 QList<int>({200, 130, 200, 50}));
        QCOMPARE(settings.ClosingValue, -1);
        QCOMPARE(settings.RowsPerPage, 0);
        QCOMPARE(print.PageSettings(), settings);
        QCOMPARE(PlanSheetPages(print).pages.size(), 1);
    }

    // Four classes, each with its first cell set to the last two characters of its name. The
    // window is left on class index 2 with cell (3,3) current before the all-classes print.
    void allClassesThreeToAPage()
    {
        CourseScheduleFixture f;
        const QStringList classes{"小一班", "小二班", "中一班", "大一班"};
        for (const QString &name : classes) {
            f.AddClass(name, name.left(1) + QStringLiteral("老师"));
            f.SetCell(name, 1, 1, name.right(2));
        }
        auto w = f.Open();
        QVERIFY(w);
        ChooseComboItem(w->课程表班级组合框, 2);
        QTest::mouseClick(CourseScheduleFixture::Caption(3, 3), Qt::LeftButton);
        f.messages.queueAnswer(MessageAnswer::Yes);
        QVERIFY(w->PrepareCourseSchedulePrint());

        const Sheet &print = w->PrintSheet();
        // Each class takes a block of 12 rows: the 10 schedule rows and two empty ones (rows 11
        // and 12 of the block). Four classes make 48 rows, and class i starts at row i × 12 + 1.
        QCOMPARE(print.SheetRowCount(), 48);
        for (int i = 0; i < classes.size(); ++i) {
            const int top = i * 12;
            QCOMPARE(print.GetCellText(top + 1, 1),
                     QStringLiteral("阳光幼儿园") + classes[i] + QStringLiteral("课程表"));
            QCOMPARE(print.GetCellText(top + 2, 1),
                     QStringLiteral("班主任：") + classes[i].left(1) + QStringLiteral("老师"));
            QCOMPARE(print.GetCellText(top + 3, 3), classes[i].right(2));
            QCOMPARE(print.MergedBlockAt(top + 4, 1), (CellBlock{top + 3, 1, 4, 1}));
            QCOMPARE(print.GetCellText(top + 11, 1), QString());
            QCOMPARE(print.GetCellText(top + 12, 3), QString());
        }
        const PrintSettings &settings = *State().PrintSettings;
        // 36 rows per page is three blocks of 12. The 48 rows therefore split into rows 1–36 and
        // 37–48.
        QCOMPARE(settings.RowsPerPage, 36);
        QCOMPARE(settings.LayoutValue, 6);
        QCOMPARE(settings.PaperKind, 2);
        QCOMPARE(settings.MarginTop, 130);
        QCOMPARE(print.PageSettings(), settings);

        const SheetPagePlan plan = PlanSheetPages(print);
        QCOMPARE(plan.pages.size(), 2);
        QCOMPARE(plan.pages[0].firstRow, 1);
        QCOMPARE(plan.pages[0].lastRow, 36);
        QCOMPARE(plan.pages[1].firstRow, 37);
        QCOMPARE(plan.pages[1].lastRow, 48);

        // The window is back on the class shown before, its first cell current.
        QCOMPARE(w->课程表班级组合框->currentIndex(), 2);
        // After printing every class, the window shows the class it was on before, but the current
        // cell is reset to (1,1) rather than the clicked (3,3).
        QCOMPARE(w->课程表标题标签->text(), QStringLiteral("阳光幼儿园中一班课程表"));
        QCOMPARE(CourseScheduleFixture::Caption(1, 1)->text(), QStringLiteral("一班"));
        QCOMPARE(CourseScheduleFixture::Current(), QPoint(1, 1));

        // A later single-class print replaces the content.
        f.messages.queueAnswer(MessageAnswer::No);
        // A single-class print afterwards rebuilds the sheet at 10 rows instead of keeping the 48.
        QVERIFY(w->PrepareCourseSchedulePrint());
        QCOMPARE(w->PrintSheet().SheetRowCount(), 10);
        QCOMPARE(w->PrintSheet().GetCellText(1, 1), QStringLiteral("阳光幼儿园中一班课程表"));
    }

    // Cancelling the question from the print button must write no file and answer no print dialog.
    // It must also keep the chosen class and the current cell (2,2) and leave no override cursor
    // set.
    void cancelPrintsNothing()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"));
        f.AddClass(QStringLiteral("大班"));
        auto w = f.Open();
        QVERIFY(w);
        ChooseComboItem(w->课程表班级组合框, 1);
        QTest::mouseClick(CourseScheduleFixture::Caption(2, 2), Qt::LeftButton);
        QTemporaryDir dir;
        PrintScript script(dir.filePath(QStringLiteral("schedule.pdf")));
        f.messages.queueAnswer(MessageAnswer::Cancel);
        QTest::mouseClick(w->打印钮, Qt::LeftButton);
        QVERIFY(!QFile::exists(script.pdf));
        QCOMPARE(script.documentName, QString());
        QCOMPARE(w->课程表班级组合框->currentIndex(), 1);
        QCOMPARE(CourseScheduleFixture::Current(), QPoint(2, 2));
        QVERIFY(!QApplication::overrideCursor());
    }

    // Seven classes at three to a page give ⌈7/3⌉ = 3 preview pages. The later single-class print
    // gives a one-page PDF. Each button click asks the question once, so two messages are shown.
    void printAndPreviewFromTheButtons()
    {
        CourseScheduleFixture f;
        for (int i = 1; i <= 7; ++i)
            f.AddClass(QStringLiteral("%1班").arg(i), QStringLiteral("老师%1").arg(i));
        f.SetCell(QStringLiteral("1班"), 1, 1, QStringLiteral("语文"));
        auto w = f.Open();
        QVERIFY(w);
        QTemporaryDir dir;
        PrintScript script(dir.filePath(QStringLiteral("schedule.pdf")));

        f.messages.queueAnswer(MessageAnswer::Yes);
        QTest::mouseClick(w->打印预览钮, Qt::LeftButton);
        QCOMPARE(script.previewPages, 3); // seven classes, three to a page

        f.messages.queueAnswer(MessageAnswer::No);
        QTest::mouseClick(w->打印钮, Qt::LeftButton);
        QCOMPARE(script.documentName, QStringLiteral("打印课程表"));
        QCOMPARE(PdfPageCount(script.pdf), 1);
        QCOMPARE(f.messages.shown().size(), 2);
        QVERIFY(!QApplication::overrideCursor());
    }
};

KG_TEST(CourseSchedulePrintTest)
#include "CourseSchedulePrintTest.moc"
