// The child and teacher card templates and their filling.
#include "PictureBytes.h"
#include "common/TestRegistry.h"
#include "common/TestSupport.h"
#include "core/AppState.h"
#include "core/CardPrint.h"
#include "platform/SheetData.h"
#include "widgets/PrintPages.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// A fixed day passed to every fill, so the printed-date cell has a known text.
const QDate Today(2026, 12, 14);

// Loads template bytes into a fresh Sheet; on failure it only warns and still returns the sheet,
// so the caller's layout checks report the problem.
Sheet Loaded(const QByteArray &bytes)
{
    Sheet s;
    if (!SetSheetData(s, bytes))
        qWarning("template does not load");
    return s;
}

// Totals row heights (rows true) or column widths over 1-based indices, for comparison with the
// printable area.
int Sum(const Sheet &s, bool rows)
{
    int total = 0;
    const int n = rows ? s.SheetRowCount() : s.SheetColumnCount();
    for (int i = 1; i <= n; ++i)
        total += rows ? s.SheetRowHeight(i) : s.SheetColumnWidth(i);
    return total;
}

// Returns row heights from row 1 onward, so a whole layout can be compared in one step.
QVector<int> Heights(const Sheet &s)
{
    QVector<int> out;
    for (int r = 1; r <= s.SheetRowCount(); ++r)
        out.append(s.SheetRowHeight(r));
    return out;
}

QVector<int> Widths(const Sheet &s)
{
    QVector<int> out;
    for (int c = 1; c <= s.SheetColumnCount(); ++c)
        out.append(s.SheetColumnWidth(c));
    return out;
}

// Captions as a page hands them down: each names its own cell.
std::array<CardField, 12> ChildCaptions()
{
    // Distinct numbered captions let each check see which caption landed in which cell.
    std::array<CardField, 12> fields;
    for (int i = 0; i < 12; ++i)
        fields[i].caption = QStringLiteral("栏%1").arg(i + 1);
    return fields;
}

// Every slot gets a distinct value, so a misplaced field shows up as a wrong text.
ChildCardData SampleChild()
{
    ChildCardData d;
    d.schoolName = QStringLiteral("阳光幼儿园");
    d.title = QStringLiteral("阳光幼儿园中班李四同学的资料");
    d.headTeacher = QStringLiteral("钱老师");
    d.fields = ChildCaptions();
    const char16_t *values[12] = {u"3",    u"李四",         u"男",        u"汉族",  u"2019年3月5日", u"2022年9月1日",
                                  u"中班", u"2030年1月1日", u"幸福路3号", u"55503", u"山东",         u"本市"};
    for (int i = 0; i < 12; ++i)
        d.fields[i].value = QString::fromUtf16(values[i]);
    // Each parent is three caption/value pairs, written to columns 1–2, 3–4 and 9–10 of row 9 or
    // 10; the second parent's caption differs from the template's row-10 caption.
    d.parents[0] = {{{QStringLiteral("父亲姓名"), QStringLiteral("父3")},
                     {QStringLiteral("单位"), QStringLiteral("机床厂")},
                     {QStringLiteral("手机"), QStringLiteral("111")}}};
    d.parents[1] = {{{QStringLiteral("奶奶姓名"), QStringLiteral("母3")},
                     {QStringLiteral("单位"), QStringLiteral("医院")},
                     {QStringLiteral("手机"), QStringLiteral("222")}}};
    // Mid-term score i is 80+i and final score i is 90+i, so the last mid-term score is 89 and the
    // first final is 90.
    for (int i = 0; i < 10; ++i) {
        d.subjects[i] = QStringLiteral("科%1").arg(i + 1);
        d.midTerm[i] = QString::number(80 + i);
        d.final[i] = QString::number(90 + i);
    }
    d.photo = PngPicture(30, 40);
    // The \r\n line break should become a single \n in the filled card.
    d.comment = QStringLiteral("活泼\r\n认真");
    return d;
}

// Sixteen distinct caption/value pairs plus a 40×50 photo.
TeacherCardData SampleTeacher()
{
    TeacherCardData d;
    d.schoolName = QStringLiteral("阳光幼儿园");
    d.title = QStringLiteral("阳光幼儿园教员张红的档案");
    for (int i = 0; i < 16; ++i)
        d.fields[i] = {QStringLiteral("栏%1").arg(i + 1), QStringLiteral("值%1").arg(i + 1)};
    d.photo = PngPicture(40, 50);
    d.resume = QStringLiteral("1990年参加工作");
    d.leavingNote = QStringLiteral("    张红已于2020年退休");
    return d;
}

} // namespace

class PrintCardTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and cleanup after it, so every test starts with
    // newly set-up globals, including State().PrintSettings.
    void init() { InitializeGlobals(); }
    void cleanup() { FreeGlobals(); }

    void childTemplateLayout()
    {
        const Sheet s = Loaded(ChildCardTemplate());
        QCOMPARE(s.SheetRowCount(), 24);
        QCOMPARE(s.SheetColumnCount(), 13);
        // Rows of 146 and 58, then 21 rows of 70, then 74: 24 rows that add up to 1748.
        QVector<int> heights{146, 58};
        heights.insert(2, 21, 70);
        heights.append(74);
        QCOMPARE(Heights(s), heights);
        // Ten columns of 233, plus the pairs 116+117 and 86+147, each of which also makes 233:
        // 2563 in all.
        QCOMPARE(Widths(s), (QVector<int>{233, 233, 233, 233, 233, 116, 117, 233, 233, 233, 86, 147, 233}));
        // The card fills the printable area of A4 landscape (257 x 175 mm).
        QVERIFY(Sum(s, false) <= 2570 && Sum(s, false) > 2550);
        QVERIFY(Sum(s, true) <= 1750 && Sum(s, true) > 1740);
        const PrintSettings &page = s.PageSettings();
        QCOMPARE(page.PaperKind, 2);
        QCOMPARE(page.Orientation, 1);
        QCOMPARE((QVector<int>{page.MarginLeft, page.MarginTop, page.MarginRight, page.MarginBottom}),
                 (QVector<int>{200, 150, 200, 200}));

        // Blocks read {row, column, rows, columns}; for example, {16, 1, 9, 7} spans rows 16 to 24
        // (the last row) and columns 1 to 7, and {3, 12, 8, 2} is where the photo is placed.
        const QVector<CellBlock> blocks{{1, 1, 1, 13}, {2, 2, 1, 2},   {2, 10, 1, 2}, {2, 12, 1, 2},  {3, 12, 8, 2},
                                        {3, 2, 1, 4},  {3, 6, 1, 2},   {3, 8, 1, 4},  {8, 2, 1, 4},   {8, 8, 1, 4},
                                        {9, 4, 1, 5},  {10, 10, 1, 2}, {12, 6, 1, 2}, {14, 11, 1, 2}, {15, 2, 1, 5},
                                        {16, 1, 9, 7}, {16, 8, 9, 6}};
        for (const CellBlock &b : blocks)
            QCOMPARE(s.MergedBlockAt(b.row, b.column), b);
        // Rows ruled as a whole keep their cells apart.
        for (int row : {2, 11, 15})
            QCOMPARE(s.MergedBlockAt(row, 1), (CellBlock{row, 1, 1, 1}));
        QCOMPARE(s.MergedBlockAt(12, 5), (CellBlock{12, 5, 1, 1}));
        // 36 merged blocks in all, so there is no merge beyond the ones checked.
        QCOMPARE(s.MergedBlocks().size(), 1 + 3 + 6 * 3 + 2 * 2 + 1 + 3 * 2 + 1 + 2);
        // A cell outside every merge comes back as a one-cell block of its own.
        QCOMPARE(s.MergedBlockAt(9, 2), (CellBlock{9, 2, 1, 1}));

        QCOMPARE(s.GetCellText(1, 1), QStringLiteral("学籍资料卡"));
        QCOMPARE(s.Cell(1, 1).fontName, QStringLiteral("楷体_GB2312"));
        QCOMPARE(s.Cell(1, 1).fontHeight, 77);
        QVERIFY(s.Cell(1, 1).bold);
        QCOMPARE(s.Cell(1, 1).borders, 0);
        QCOMPARE(s.GetCellText(2, 1), QStringLiteral("班主任："));
        QCOMPARE(s.Cell(2, 1).alignment, CellAlignment::Right);
        QCOMPARE(s.Cell(2, 5).fontHeight, 38);
        QCOMPARE(s.Cell(2, 5).borders, BorderBottom);
        QCOMPARE(s.GetCellText(2, 10), QStringLiteral("打印日期："));
        QCOMPARE(s.Cell(2, 12).alignment, CellAlignment::Left);
        QCOMPARE(s.Cell(2, 2).alignment, CellAlignment::TopLeft);
        QCOMPARE(s.GetCellText(9, 1), QStringLiteral("母亲姓名"));
        QCOMPARE(s.GetCellText(10, 1), QStringLiteral("父亲姓名"));
        QCOMPARE(s.GetCellText(14, 1), QStringLiteral("期末考试"));
        QCOMPARE(s.GetCellText(15, 8), QStringLiteral("备注"));
        QCOMPARE(s.Cell(15, 8).alignment, CellAlignment::Left);
        QCOMPARE(s.Cell(3, 1).fontName, QStringLiteral("宋体"));
        QCOMPARE(s.Cell(3, 1).fontHeight, 42);
        QCOMPARE(s.Cell(3, 1).borders, BorderOutline);
        // Row 11 is ruled as a whole: its left cell has left, top and bottom edges, and its middle
        // cells have only top and bottom.
        QCOMPARE(s.Cell(11, 1).borders, BorderLeft | BorderTop | BorderBottom);
        QCOMPARE(s.Cell(11, 7).borders, BorderTop | BorderBottom);
        QCOMPARE(s.Cell(15, 13).borders, BorderTop | BorderRight | BorderBottom);
        QCOMPARE(s.Cell(16, 1).alignment, CellAlignment::TopLeft);
    }

    void teacherTemplateLayout()
    {
        const Sheet s = Loaded(TeacherCardTemplate());
        QCOMPARE(s.SheetRowCount(), 25);
        QCOMPARE(s.SheetColumnCount(), 6);
        // Rows of 150, then nine of 70, then 30, 70 and 58, then ten of 70, then 58 and 50: 25
        // rows that add up to 1746.
        QVector<int> heights{150};
        heights.insert(1, 9, 70);
        heights.append({30, 70, 58});
        heights.insert(heights.size(), 10, 70);
        heights.append({58, 50});
        QCOMPARE(Heights(s), heights);
        // These widths add up to exactly 2570, the limit checked next.
        QCOMPARE(Widths(s), (QVector<int>{300, 795, 150, 150, 795, 380}));
        QVERIFY(Sum(s, false) <= 2570);
        QVERIFY(Sum(s, true) <= 1750);
        QCOMPARE(s.PageSettings().Orientation, 1);
        // {13, 1, 13, 4} and {13, 5, 13, 2} run from row 13 to the last row, 25; {3, 6, 8, 1}
        // holds the photo.
        for (const CellBlock &b :
             {CellBlock{1, 1, 1, 6}, CellBlock{2, 1, 1, 4}, CellBlock{3, 6, 8, 1}, CellBlock{3, 3, 1, 2},
              CellBlock{10, 3, 1, 2}, CellBlock{13, 1, 13, 4}, CellBlock{13, 5, 13, 2}})
            QCOMPARE(s.MergedBlockAt(b.row, b.column), b);
        for (int row : {11, 12})
            for (int column = 1; column <= 6; ++column)
                QCOMPARE(s.MergedBlockAt(row, column), (CellBlock{row, column, 1, 1}));
        // 13 merged blocks in all.
        QCOMPARE(s.MergedBlocks().size(), 1 + 1 + 1 + 8 + 2);
        QCOMPARE(s.GetCellText(1, 1), QStringLiteral("教员档案卡"));
        QCOMPARE(s.GetCellText(12, 5), QStringLiteral("  备注"));
        QCOMPARE(s.Cell(2, 3).borders, BorderBottom);
        QCOMPARE(s.Cell(2, 5).alignment, CellAlignment::Right);
        QCOMPARE(s.Cell(11, 1).borders, BorderTop | BorderLeft);
        QCOMPARE(s.Cell(11, 3).borders, BorderTop);
        QCOMPARE(s.Cell(11, 6).borders, BorderTop | BorderRight);
        QCOMPARE(s.Cell(12, 1).borders, BorderLeft | BorderBottom);
        QCOMPARE(s.Cell(12, 6).borders, BorderRight | BorderBottom);
        QCOMPARE(s.Cell(13, 5).alignment, CellAlignment::TopLeft);
    }

    // Runs childCard once for a child at school and once for one who is not.
    void childCard_data()
    {
        QTest::addColumn<bool>("atSchool");
        QTest::newRow("at school") << true;
        QTest::newRow("graduate or leaver") << false;
    }
    void childCard()
    {
        QFETCH(bool, atSchool);
        ChildCardData d = SampleChild();
        d.atSchool = atSchool;
        // Only a child not at school gets a leaving note, which is checked in cell (16, 8).
        d.leavingNote = atSchool ? QString() : QStringLiteral("    李四同学已于2024年7月1日离开本校");
        Sheet s = Loaded(ChildCardTemplate());
        // Fills the template and also records the print settings in State(); these are checked at
        // the end.
        PrepareChildCardPrint(s, d, Today);
        QCOMPARE(s.GetCellText(1, 1), d.title);
        QCOMPARE(s.GetCellText(2, 12), QStringLiteral("2026年12月14日"));
        // When the child is not at school, both the head-teacher caption and the name are cleared.
        QCOMPARE(s.GetCellText(2, 1), atSchool ? QStringLiteral("班主任：") : QString());
        QCOMPARE(s.GetCellText(2, 2), atSchool ? QStringLiteral("钱老师") : QString());
        // Each detail beside its own caption, left and right.
        for (int i = 0; i < 6; ++i) {
            // Field 2i goes to row 3+i, columns 1 and 2, and field 2i+1 to columns 6 and 8; for
            // example, i = 5 puts field 11 in row 8.
            QCOMPARE(s.GetCellText(3 + i, 1), d.fields[2 * i].caption);
            QCOMPARE(s.GetCellText(3 + i, 2), d.fields[2 * i].value);
            QCOMPARE(s.GetCellText(3 + i, 6), d.fields[2 * i + 1].caption);
            QCOMPARE(s.GetCellText(3 + i, 8), d.fields[2 * i + 1].value);
        }
        // Parent i fills row 9+i, and its captions replace the template's.
        for (int i = 0; i < 2; ++i) {
            const int row = 9 + i;
            QCOMPARE(s.GetCellText(row, 1), d.parents[i][0].caption);
            QCOMPARE(s.GetCellText(row, 2), d.parents[i][0].value);
            QCOMPARE(s.GetCellText(row, 3), d.parents[i][1].caption);
            QCOMPARE(s.GetCellText(row, 4), d.parents[i][1].value);
            QCOMPARE(s.GetCellText(row, 9), d.parents[i][2].caption);
            QCOMPARE(s.GetCellText(row, 10), d.parents[i][2].value);
        }
        // Subject names sit in row 12, mid-term scores in row 13 and finals in row 14; column 13
        // of row 13 holds the tenth mid-term score, 89.
        QCOMPARE(s.GetCellText(12, 6), QStringLiteral("科5"));
        QCOMPARE(s.GetCellText(12, 11), QStringLiteral("科9"));
        QCOMPARE(s.GetCellText(13, 13), QStringLiteral("89"));
        QCOMPARE(s.GetCellText(14, 2), QStringLiteral("90"));
        QCOMPARE(s.GetCellText(16, 1), QStringLiteral("活泼\n认真"));
        QCOMPARE(s.GetCellText(16, 8), d.leavingNote);
        QCOMPARE(s.Cell(3, 12).picture.size(), QSize(30, 40));
        // The print settings record follows the card's own page.
        const PrintSettings &p = *State().PrintSettings;
        // The settings record in State() equals the sheet's own page settings, with ClosingValue
        // at -1.
        QCOMPARE(p, s.PageSettings());
        QCOMPARE(p.Orientation, 1);
        QCOMPARE(p.PaperKind, 2);
        QCOMPARE(p.MarginBottom, 200);
        QCOMPARE(p.ClosingValue, -1);
    }

    // Filling without print preparation: values stay blank even where the data sets them.
    void blankCards()
    {
        // The captions name the empty details; the relation captions stay
        // the template's.
        ChildCardData child;
        child.schoolName = QStringLiteral("阳光幼儿园");
        child.title = QStringLiteral("阳光幼儿园小班目前没有学生资料");
        child.headTeacher = QStringLiteral("赵老师");
        child.fields = ChildCaptions();
        child.fields[3].value = QStringLiteral("汉族");
        child.parents[0] = {
            {{QStringLiteral("家长姓名"), {}}, {QStringLiteral("单位"), {}}, {QStringLiteral("手机"), {}}}};
        Sheet s = Loaded(ChildCardTemplate());
        // FillChildCard ignores the title and head-teacher name given here: the title is built
        // from the school name, and the date and name cells stay empty.
        FillChildCard(s, child, Today);
        QCOMPARE(s.GetCellText(1, 1), QStringLiteral("阳光幼儿园学籍表"));
        QCOMPARE(s.GetCellText(2, 12), QString());
        QCOMPARE(s.GetCellText(2, 2), QString());
        QCOMPARE(s.GetCellText(2, 1), QStringLiteral("班主任："));
        QCOMPARE(s.GetCellText(3, 1), QStringLiteral("栏1"));
        QCOMPARE(s.GetCellText(8, 6), QStringLiteral("栏12"));
        // Field 3's value would go in row 4, column 8, but on a blank card values stay empty.
        QCOMPARE(s.GetCellText(4, 8), QString());
        // Parent captions stay the template's, not the ones in the data.
        QCOMPARE(s.GetCellText(9, 1), QStringLiteral("母亲姓名"));
        QCOMPARE(s.GetCellText(9, 3), QStringLiteral("单位"));
        QVERIFY(s.Cell(3, 12).picture.isNull());

        TeacherCardData teacher;
        teacher.schoolName = QStringLiteral("阳光幼儿园");
        teacher.fields[2] = {QStringLiteral("民    族"), QStringLiteral("汉族")};
        Sheet t = Loaded(TeacherCardTemplate());
        // The teacher title is also built from the school name, and the date cell stays empty.
        FillTeacherCard(t, teacher, Today);
        QCOMPARE(t.GetCellText(1, 1), QStringLiteral("阳光幼儿园教员登记表表"));
        QCOMPARE(t.GetCellText(2, 6), QString());
        // Field 2 belongs in row 4 on the left: its caption shows, but its value does not.
        QCOMPARE(t.GetCellText(4, 1), QStringLiteral("民    族"));
        QCOMPARE(t.GetCellText(4, 2), QString());
    }

    void teacherCard()
    {
        const TeacherCardData d = SampleTeacher();
        Sheet s = Loaded(TeacherCardTemplate());
        PrepareTeacherCardPrint(s, d, Today);
        QCOMPARE(s.GetCellText(1, 1), d.title);
        QCOMPARE(s.GetCellText(2, 5), QStringLiteral("打印时间："));
        QCOMPARE(s.GetCellText(2, 6), QStringLiteral("2026年12月14日"));
        // Teacher field 2i goes to row 3+i, columns 1 and 2; field 2i+1 goes to columns 3 and 5,
        // with column 3 merged over 4.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(s.GetCellText(3 + i, 1), d.fields[2 * i].caption);
            QCOMPARE(s.GetCellText(3 + i, 2), d.fields[2 * i].value);
            QCOMPARE(s.GetCellText(3 + i, 3), d.fields[2 * i + 1].caption);
            QCOMPARE(s.GetCellText(3 + i, 5), d.fields[2 * i + 1].value);
        }
        QCOMPARE(s.GetCellText(13, 1), d.resume);
        QCOMPARE(s.GetCellText(13, 5), d.leavingNote);
        QCOMPARE(s.Cell(3, 6).picture.size(), QSize(40, 50));
        // PrepareTeacherCardPrint also records the page settings in State(), where the top margin
        // reads 150.
        QCOMPARE(State().PrintSettings->MarginTop, 150);
    }

    // A fresh load leaves nothing of the card printed before.
    void eachCardStartsFromTheTemplate()
    {
        // PrintDataSource gives one sheet that is reused for each card, so the second fill shows
        // that a reload drops the first card's photo and comment.
        Sheet &sheet = PrintDataSource();
        QVERIFY(LoadPrintTemplate(sheet, ChildCardTemplate(), PrintKind::Preview));
        FillChildCard(sheet, SampleChild(), Today);
        ChildCardData next = SampleChild();
        next.photo.clear();
        next.comment.clear();
        QVERIFY(LoadPrintTemplate(sheet, ChildCardTemplate(), PrintKind::Preview));
        FillChildCard(sheet, next, Today);
        QVERIFY(sheet.Cell(3, 12).picture.isNull());
        QCOMPARE(sheet.GetCellText(16, 1), QString());
    }

    // Preview and print report a failed load with different text, title and icon.
    void templateThatDoesNotLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("preview") << int(PrintKind::Preview) << QStringLiteral("不能打开模板文件！请与本程序作者联系！")
                                 << QString() << int(MessageIcon::None);
        QTest::newRow("print") << int(PrintKind::Print) << QStringLiteral("  打开模板文件失败！  ")
                               << QStringLiteral("错误") << int(MessageIcon::Stop);
    }
    void templateThatDoesNotLoad()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        MessageRecorder messages;
        QByteArray damaged = ChildCardTemplate();
        // Dropping the last three bytes is enough to make loading fail.
        damaged.chop(3);
        // Starts from a loaded teacher template, to show that a failed load leaves the sheet empty
        // rather than holding the old template.
        Sheet s = Loaded(TeacherCardTemplate());
        QVERIFY(!LoadPrintTemplate(s, damaged, PrintKind(kind)));
        QCOMPARE(s.SheetRowCount(), 0);
        // MessageRecorder captures the messages shown; exactly one is expected per failure.
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().text, text);
        QCOMPARE(messages.shown().first().title, title);
        QCOMPARE(int(messages.shown().first().icon), icon);
    }
};

KG_TEST(PrintCardTest)
#include "PrintCardTest.moc"
