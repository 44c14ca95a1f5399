// Every print as PDF, read back with pdftotext: the text layer holds the
// characters of the data (no radical in place of 月, 大, 一, 老 or 小), the
// bold rows are printed with a bold face, and the salary month stands whole
// in its cell.
#include "children/CourseSchedulePrint.h"
#include "common/PlatformSupport.h"
#include "common/TestRegistry.h"
#include "core/AppState.h"
#include "core/CardPrint.h"
#include "core/ListColumns.h"
#include "core/PrintTables.h"
#include "finance/CapitalMoney.h"
#include "finance/ReceiptWindow.h"
#include "platform/SheetData.h"
#include "platform/SheetPainter.h"
#include "platform/ui/PrintDialogs.h"
#include "widgets/NoPhotoPicture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed date, so the printed date is known: the child card must show 2026年12月14日.
const QDate Today(2026, 12, 14);
const QString School = QStringLiteral("阳光大地幼儿园");
// The salary month, which salaryMonthStandsWholeInItsCell measures in the printed salary table.
const QString Month = QStringLiteral("2026年12月份");

struct PrintCase
{
    Sheet sheet;
    // The texts are compared after all whitespace is removed from both sides, so line and cell
    // breaks in the PDF do not matter.
    QStringList texts; // what the text layer must hold
};

Sheet Loaded(const QByteArray &bytes)
{
    Sheet s;
    // A template that fails to load only logs a warning; the sheet is returned as SetSheetData
    // left it.
    if (!SetSheetData(s, bytes))
        qWarning("template does not load");
    return s;
}

PrintCase ChildCard()
{
    ChildCardData d;
    d.schoolName = School;
    d.title = School + QStringLiteral("大一班王小月同学的资料");
    d.headTeacher = QStringLiteral("李老师");
    // The labels keep the card's inner spaces. The expected texts use only values and titles, so
    // the padding never has to match.
    const char16_t *fields[12][2] = {{u"学    号", u"12"},
                                     {u"姓    名", u"王小月"},
                                     {u"性    别", u"女"},
                                     {u"民    族", u"土家族"},
                                     {u"出生日期", u"2021年1月31日"},
                                     {u"入学日期", u"2024年9月1日"},
                                     {u"所在班级", u"大一班"},
                                     {u"到期日期", u"2027年1月1日"},
                                     {u"家庭住址", u"胶州市长江路一号"},
                                     {u"住宅电话", u"0532-87654321"},
                                     {u"籍    贯", u"山东胶州"},
                                     {u"户籍地点", u"本市"}};
    for (int i = 0; i < 12; ++i)
        d.fields[i] = {QString::fromUtf16(fields[i][0]), QString::fromUtf16(fields[i][1])};
    const QString unit = QStringLiteral("工作单位");
    const QString phone = QStringLiteral("电话");
    // Each parent has three label/value pairs: name, work unit and phone.
    d.parents[0] = {{{QStringLiteral("父亲姓名"), QStringLiteral("王大山")},
                     {unit, QStringLiteral("第一机床厂")},
                     {phone, QStringLiteral("13800000001")}}};
    d.parents[1] = {{{QStringLiteral("母亲姓名"), QStringLiteral("刘月红")},
                     {unit, QStringLiteral("人民医院")},
                     {phone, QStringLiteral("13800000002")}}};
    d.subjects[0] = QStringLiteral("语言");
    d.subjects[1] = QStringLiteral("音乐");
    // Only the first subject has scores, so the other score cells stay empty.
    d.midTerm[0] = QStringLiteral("95");
    d.final[0] = QStringLiteral("98");
    d.photo = NoPhotoPicture();
    // The \r\n splits the comment into two lines. Each half is expected on its own, so the print
    // may break the line there.
    d.comment = QStringLiteral("小月上课认真，\r\n老师和小朋友都喜欢她。");
    Sheet card = Loaded(ChildCardTemplate());
    PrepareChildCardPrint(card, d, Today);
    // Only some fields are expected (indices 1, 3, 4, 6 and 8), together with the date Today
    // prints as.
    return {card,
            {d.title, QStringLiteral("班主任："), d.headTeacher, QStringLiteral("2026年12月14日"), d.fields[1].value,
             d.fields[3].value, d.fields[4].value, d.fields[6].value, d.fields[8].value, d.parents[0][0].value,
             d.parents[0][1].value, d.parents[1][0].value, d.subjects[0], QStringLiteral("小月上课认真，"),
             QStringLiteral("老师和小朋友都喜欢她。")}};
}

PrintCase TeacherCard()
{
    TeacherCardData d;
    d.schoolName = School;
    d.title = School + QStringLiteral("教员李月明的档案");
    const char16_t *fields[16][2] = {{u"姓    名", u"李月明"},
                                     {u"性    别", u"女"},
                                     {u"民    族", u"汉族"},
                                     {u"出生日期", u"1990年1月1日"},
                                     {u"学    历", u"大学"},
                                     {u"政治面貌", u"群众"},
                                     {u"职    称", u"一级教师"},
                                     {u"职务或岗位", u"大一班老师"},
                                     {u"参加工作时间", u"2012年9月1日"},
                                     {u"调入本校时间", u"2015年3月1日"},
                                     {u"身份证号", u"370281199001010021"},
                                     {u"手机号码", u"13900000003"},
                                     {u"家庭住址", u"胶州市小河路"},
                                     {u"住宅电话", u"87650000"},
                                     {u"户籍所在地", u"本市"},
                                     {u"籍    贯", u"山东"}};
    for (int i = 0; i < 16; ++i)
        d.fields[i] = {QString::fromUtf16(fields[i][0]), QString::fromUtf16(fields[i][1])};
    d.photo = NoPhotoPicture();
    d.resume = QStringLiteral("2012年大学毕业，来园任教。");
    Sheet card = Loaded(TeacherCardTemplate());
    PrepareTeacherCardPrint(card, d, Today);
    QStringList texts{d.title, QStringLiteral("打印时间："), d.resume};
    // Every one of the 16 field values is expected on the teacher card.
    for (const CardField &field : d.fields)
        texts.append(field.value);
    return {card, texts};
}

// What a list of the columns `table` shows.
ReportListRows List(ListColumns table, const QStringList &titles, const QList<QStringList> &rows)
{
    // The column widths come from the table's print widths, so the print lays the columns out as
    // that list would.
    return {titles, PrintWidths(table), rows};
}

PrintCase ChildRoster()
{
    const ReportListRows rows =
        List(RosterColumns(),
             {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("出生日期"),
              QStringLiteral("父亲"), QStringLiteral("母亲"), QStringLiteral("住宅电话"), QStringLiteral("家庭住址"),
              QStringLiteral("到期日期")},
             {{QStringLiteral("12"), QStringLiteral("王小月"), QStringLiteral("女"), QStringLiteral("2021年1月31日"),
               QStringLiteral("王大山"), QStringLiteral("刘月红"), QStringLiteral("87654321"),
               QStringLiteral("长江路一号"), QStringLiteral("2027年1月1日")},
              {QStringLiteral("13"), QStringLiteral("张老大"), QStringLiteral("男"), QStringLiteral("2020年12月1日"),
               QStringLiteral("张一"), QStringLiteral("孙小青"), QStringLiteral("87650001"), QStringLiteral("胶州路"),
               QStringLiteral("2027年1月1日")}});
    const QString title = School + QStringLiteral("大一班学生花名册");
    const QString statistics = QStringLiteral("本班共有2人 其中男生1人 女生1人");
    // Only the head of the statistics line is expected, because the rest may fall on the page
    // apart from it.
    QStringList texts{title, QStringLiteral("本班共有2人"), QStringLiteral("打印日期：")};
    texts += rows.columnTitles;
    for (const QStringList &row : rows.rows)
        texts += row;
    return {BuildListPrintTable(rows, title, statistics, Today), texts};
}

PrintCase TeacherRoster()
{
    const ReportListRows rows = List(
        TeacherRosterColumns(),
        {QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("职称"), QStringLiteral("职务")},
        {{QStringLiteral("李月明"), QStringLiteral("女"), QStringLiteral("一级教师"), QStringLiteral("大一班老师")},
         {QStringLiteral("赵小东"), QStringLiteral("男"), QStringLiteral("二级教师"), QStringLiteral("后勤")}});
    const QString title = School + QStringLiteral("教员花名册");
    QStringList texts{title};
    texts += rows.columnTitles;
    for (const QStringList &row : rows.rows)
        texts += row;
    return {BuildTeacherRosterPrintTable(rows, title, Today), texts};
}

PrintCase AverageScores()
{
    const ReportListRows rows =
        List(AverageScoreColumns(), {QStringLiteral("班级"), QStringLiteral("语言"), QStringLiteral("音乐")},
             {{QStringLiteral("大一班"), QStringLiteral("91.5"), QStringLiteral("88")},
              {QStringLiteral("小一班"), QStringLiteral("90"), QStringLiteral("87.5")}});
    const QString title = School + QStringLiteral("期末考试平均成绩统计表");
    // Only some cells are expected: both class names and one score.
    QStringList texts{title, QStringLiteral("大一班"), QStringLiteral("小一班"), QStringLiteral("91.5")};
    return {BuildAverageScoresPrintTable(rows, title, Today), texts};
}

// A page's sheet: a header row, then rows of texts.
Sheet PageSheet(const QList<QStringList> &rows)
{
    // The first row is taken as the header, so rows must not be empty. Every row needs at least as
    // many texts as the first.
    Sheet s;
    const int columns = int(rows.first().size());
    s.SetSheetSize(int(rows.size()), columns);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            s.SetCellText(r + 1, c + 1, rows[r][c]);
    s.SetSheetFixedRows(1);
    return s;
}

PrintCase ScoreSheet()
{
    const Sheet scores =
        PageSheet({{QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("语言"), QStringLiteral("音乐")},
                   {QStringLiteral("12"), QStringLiteral("王小月"), QStringLiteral("95"), QStringLiteral("90")},
                   {QStringLiteral("13"), QStringLiteral("张老大"), QStringLiteral("88"), QStringLiteral("86")}});
    // The expected title is School, the class and the sheet name joined, with 表 after them.
    return {BuildScoreSheetPrintTable(scores, School, QStringLiteral("大一班"), QStringLiteral("期中考试成绩"), Today),
            {School + QStringLiteral("大一班期中考试成绩表"), QStringLiteral("王小月"), QStringLiteral("张老大")}};
}

PrintCase SalaryTable()
{
    const Sheet salary = PageSheet(
        {{QStringLiteral("姓名"), QStringLiteral("基本工资"), QStringLiteral("月奖金"), QStringLiteral("实发工资")},
         {QStringLiteral("李月明"), QStringLiteral("3000"), QStringLiteral("500"), QStringLiteral("3500")},
         {QStringLiteral("赵小东"), QStringLiteral("2800"), QStringLiteral("400"), QStringLiteral("3200")}});
    const QString title = School + QStringLiteral("教职工工资表");
    return {BuildSalaryPrintTable(salary, title, Month),
            {title, QStringLiteral("制表："), QStringLiteral("会计："), QStringLiteral("出纳："), Month,
             QStringLiteral("月奖金"), QStringLiteral("李月明"), QStringLiteral("赵小东")}};
}

PrintCase Receipt()
{
    ReceiptInput input;
    input.childName = QStringLiteral("王小月");
    input.className = QStringLiteral("大一班");
    input.entryDate = QStringLiteral("2024年9月1日");
    input.paidUpDate = QStringLiteral("2027年1月1日");
    // The four fees add up to the total: 1200 + 100 + 450 + 0 = 1750.
    input.fees = {1200, 100, 450, 0};
    input.total = 1750;
    input.feeNames = {QStringLiteral("学费"), QStringLiteral("管理费"), QStringLiteral("伙食费"),
                      QStringLiteral("保教费")};
    input.handlerName = QStringLiteral("老会计");
    Sheet sheet;
    // The receipt sheet is built from the input and then applied to an empty sheet that is
    // printed.
    ApplyReceiptSheet(BuildReceiptSheet(input), sheet);
    return {sheet,
            {input.childName, input.className, QStringLiteral("伙食费"), QStringLiteral("经手人：老会计"),
             QStringLiteral("共计人民币（大写）：") + CapitalMoneyTextOfYuan(input.total)}};
}

PrintCase CourseSchedule()
{
    Sheet schedule = Loaded(CourseSchedulePrintTemplate());
    ScheduleCells cells;
    // Only three cells are filled; the schedule's own labels (days, periods, 上午, 下午) come from the
    // template and are expected too.
    cells[0][0] = QStringLiteral("语言");
    cells[1][0] = QStringLiteral("音乐");
    cells[4][7] = QStringLiteral("大型游戏");
    const QString title = ScheduleTitle(School, QStringLiteral("大一班"));
    FillScheduleSheet(schedule, title, QStringLiteral("李老师"), cells);
    Sheet print;
    // The print sheet starts from the schedule, takes the schedule appended at index 0, and gets
    // page settings sized by the schedule's row count.
    StartSchedulePrintSheet(print, schedule);
    if (!AppendScheduleToPrintSheet(print, schedule, 0))
        qWarning("the schedule does not append");
    PrintSettings settings = print.PageSettings();
    SetSchedulePageSettings(settings, false, schedule.SheetRowCount());
    print.SetPageSettings(settings);
    return {print,
            {title, QStringLiteral("李老师"), QStringLiteral("星期一"), QStringLiteral("第一节课"),
             QStringLiteral("第八节课"), QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("大型游戏")}};
}

PrintCase MakePrint(const QString &name)
{
    // The keys are the names of textLayerHoldsTheData's rows.
    const QHash<QString, PrintCase (*)()> builders{
        {QStringLiteral("child-card"), ChildCard},          {QStringLiteral("teacher-card"), TeacherCard},
        {QStringLiteral("child-roster"), ChildRoster},      {QStringLiteral("teacher-roster"), TeacherRoster},
        {QStringLiteral("average-scores"), AverageScores},  {QStringLiteral("score-sheet"), ScoreSheet},
        {QStringLiteral("salary-table"), SalaryTable},      {QStringLiteral("receipt"), Receipt},
        {QStringLiteral("course-schedule"), CourseSchedule}};
    return builders.value(name)();
}

QString WithoutBlanks(QString text)
{
    // Removes every whitespace character, so "学    号" reads as 学号 on both sides of a compare.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Whether a cell with text is bold in a font that has a bold face (not 楷体).
bool HasBoldSongOrHeiCell(const Sheet &sheet)
{
    // Cells count from 1. The first bold cell with text whose font is not 楷体 ends the scan with
    // true.
    for (int r = 1; r <= sheet.SheetRowCount(); ++r)
        for (int c = 1; c <= sheet.SheetColumnCount(); ++c) {
            const SheetCell &cell = sheet.Cell(r, c);
            if (cell.bold && !cell.text.isEmpty() && !cell.fontName.startsWith(QStringLiteral("楷体")))
                return true;
        }
    return false;
}

} // namespace

class PrintTextTest : public QObject
{
    Q_OBJECT
private slots:
    // The globals are set up once before any print is built and freed after the last row.
    void initTestCase() { InitializeGlobals(); }
    void cleanupTestCase() { FreeGlobals(); }

    void textLayerHoldsTheData_data()
    {
        QTest::addColumn<QString>("print");
        for (const char *name : {"child-card", "teacher-card", "child-roster", "teacher-roster", "average-scores",
                                 "score-sheet", "salary-table", "receipt", "course-schedule"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void textLayerHoldsTheData()
    {
        QFETCH(QString, print);
        const PrintCase p = MakePrint(print);
        QVERIFY(p.sheet.SheetRowCount() > 0);
        KeepPdf(p.sheet, print);
        QTemporaryDir dir;
        const QString file = dir.filePath(print + QStringLiteral(".pdf"));
        QVERIFY(WriteSheetPdf(p.sheet, file));
        // Null when pdftotext cannot be run.
        const QString text = PdfText(file);
        QVERIFY2(!text.isNull(), "pdftotext (poppler-utils) does not run");

        // Every character must lie outside U+2E80 .. U+2FDF, the CJK Radicals Supplement and
        // Kangxi Radicals blocks, so no radical stands in for a full character.
        for (const QChar ch : text)
            QVERIFY2(ch.unicode() < 0x2E80 || ch.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("radical U+%1 in the text").arg(ch.unicode(), 4, 16, QLatin1Char('0'))));
        const QString read = WithoutBlanks(text);
        for (const QString &expected : p.texts)
            QVERIFY2(read.contains(WithoutBlanks(expected)),
                     qPrintable(expected + QStringLiteral(" is not in: ") + read));

        // Checked only when the sheet has a bold cell in a font with a bold face.
        if (HasBoldSongOrHeiCell(p.sheet)) {
            QFile pdf(file);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            // The raw file is read as Latin-1 and searched for a BaseFont whose name, after an
            // optional subset prefix such as "ABCDEF+", holds CJK and Bold, for example /BaseFont
            // /ABCDEF+SomeCJKsc-Bold.
            QVERIFY(QString::fromLatin1(pdf.readAll())
                        .contains(QRegularExpression(QStringLiteral("/BaseFont\\s*/\\w*\\+?[\\w-]*CJK[\\w-]*Bold"))));
        }
    }

    // The month (column 10 of row 2, 25.7 mm) is longer than its cell at the
    // sheet's font: it prints whole, inside the cell.
    void salaryMonthStandsWholeInItsCell()
    {
        const PrintCase p = SalaryTable();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("salary.pdf"));
        QVERIFY(WriteSheetPdf(p.sheet, file));
        // A4 landscape, 20 mm left margin, ten columns of 25.7 mm at scale 1.
        const auto pt = [](double tenths) { return tenths * 72.0 / 254.0; };
        // The tenth column spans 200 + 9 × 257 = 2513 to 2770 tenths, about 712.3 to 785.2 pt.
        const double left = pt(200 + 9 * 257);
        const double right = pt(200 + 10 * 257);
        QString month;
        QRectF box;
        for (const PdfWord &w : PdfWords(file)) {
            // A word is taken when its centre lies right of the cell's left edge and its y is
            // below 360 tenths, about 102 pt.
            if (w.box.center().x() > left && w.box.center().y() < pt(150 + 150 + 60)) {
                month += w.text;
                // The box unites every word taken, so a month split into several words is measured
                // whole.
                box = box.isNull() ? w.box : box.united(w.box);
            }
        }
        // The joined words must equal the month exactly, so no part is lost and no other word is
        // picked up.
        QCOMPARE(month, Month);
        // Half a point of tolerance on each side of the cell.
        QVERIFY2(box.left() >= left - 0.5 && box.right() <= right + 0.5,
                 qPrintable(QStringLiteral("month %1 .. %2 pt, cell %3 .. %4 pt")
                                .arg(box.left())
                                .arg(box.right())
                                .arg(left)
                                .arg(right)));
    }
};

KG_TEST(PrintTextTest)
#include "PrintTextTest.moc"
