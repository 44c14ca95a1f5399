/*
 * Checks the page of per-class average scores: RoundedAverage on its own, then the page opened
 * from the score page's 平均成绩统计钮, with its title, column titles, averages, totals, header sorting
 * and the double-click back to the score page. FillSchool writes three classes, plus a child of a
 * class absent from 班级表, straight into the database. Each page test therefore starts with a
 * ScoreFixture, fills the school and runs ScoresCommand before opening the averages. The exam and
 * class chosen on the score page decide which exam is averaged and whose subject names head the
 * columns.
 */
#include "ScoreFixture.h"
#include "common/TestRegistry.h"
#include "core/ListColumns.h"
#include "widgets/ListView.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// 甲班: mid-term subject 1 averages 85.4, subject 2 90.6, subject 3 holds
// only 0 and missing scores, subject 4 averages 80.5; final subject 1 is 60.
// 乙班 has no children. 丙班: subject 1 only 0, subject 2 95.
// A child of a class that is no longer in 班级表 counts nowhere.
void FillSchool()
{
    // Each class gets its own ten subject names; the column titles come from the class chosen on
    // the score page, 甲班 by default.
    ScoreFixture::AddClass(QStringLiteral("甲班"), QStringLiteral("李老师"),
                           ScoreFixture::Subjects(QStringLiteral("语言")));
    ScoreFixture::AddClass(QStringLiteral("乙班"), QStringLiteral("王老师"),
                           ScoreFixture::Subjects(QStringLiteral("美术")));
    ScoreFixture::AddClass(QStringLiteral("丙班"), QStringLiteral("张老师"),
                           ScoreFixture::Subjects(QStringLiteral("计算")));
    const QVariant none;
    // One row per child 100 .. 104, subjects 1 .. 4. Zero and NULL both leave a score out: subject
    // 4 holds 80, 81 and a 0, so its average is 161 / 2 = 80.5, rounded to 81.
    const QList<QVariantList> first{
        {85, 90, 0, 80}, {85, 91, none, 81}, {86, 91, 0, none}, {85, 90, none, none}, {86, 91, 0, 0}};
    for (int i = 0; i < first.size(); ++i) {
        ScoreFixture::AddChild(ScoreFixture::Child(100 + i, QStringLiteral("甲%1").arg(i), QStringLiteral("甲班")));
        ScoreFixture::SetScores(100 + i, MidTermExam, first.at(i));
        ScoreFixture::SetScores(100 + i, FinalExam, {60});
    }
    ScoreFixture::AddChild(ScoreFixture::Child(200, QStringLiteral("丙0"), QStringLiteral("丙班")));
    ScoreFixture::SetScores(200, MidTermExam, {0, 95});
    // Child 300's class is not in 班级表, so its scores of 10 must appear in no row.
    ScoreFixture::AddChild(ScoreFixture::Child(300, QStringLiteral("旧0"), QStringLiteral("旧班")));
    ScoreFixture::SetScores(300, MidTermExam, {10, 10});
}

} // namespace

class ScoreAveragesTest : public QObject
{
    Q_OBJECT
private slots:
    void roundedAverages_data()
    {
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("average");
        // 427 / 5 = 85.4 rounds down and 453 / 5 = 90.6 rounds up; a sum and count of zero must
        // give 0 rather than divide by zero.
        QTest::newRow("85.4") << qint64(427) << qint64(5) << 85;
        QTest::newRow("90.6") << qint64(453) << qint64(5) << 91;
        QTest::newRow("a half goes up") << qint64(161) << qint64(2) << 81;
        QTest::newRow("one third") << qint64(1) << qint64(3) << 0;
        QTest::newRow("no scores") << qint64(0) << qint64(0) << 0;
        // 3000 scores of 32767 each, summed as qint64, average back to exactly 32767.
        QTest::newRow("large") << qint64(32767) * 3000 << qint64(3000) << 32767;
    }

    void roundedAverages()
    {
        QFETCH(qint64, sum);
        QFETCH(qint64, count);
        QFETCH(int, average);
        QCOMPARE(RoundedAverage(sum, count), average);
    }

    void averagesOfEveryClass()
    {
        ScoreFixture f;
        FillSchool();
        ScoresCommand();
        f.page()->平均成绩统计钮->click();
        AverageScoresPage *a = TheAverageScoresPage();
        ListView *list = a->平均成绩统计列表框;
        // Reads a column title from the list's model, as the header shows it.
        const auto title = [list](int column) { return list->model()->headerData(column, Qt::Horizontal).toString(); };
        const int subject1 = AverageColumn::科目1;
        QCOMPARE(f.main->CurrentPage(), int(MainPage::AverageScores));
        QCOMPARE(a->成绩统计表标题标签->text(), QStringLiteral("阳光幼儿园期中考试各班级各科平均成绩表"));
        // One class column, ten subject columns and the total.
        QCOMPARE(list->model()->columnCount(), 12);
        QCOMPARE(title(subject1), QStringLiteral("语言1"));
        QCOMPARE(title(subject1 + 9), QStringLiteral("语言10"));
        QCOMPARE(title(AverageColumn::总分), QStringLiteral("总分"));
        QCOMPARE(Column(list, AverageColumn::所在班级),
                 (QStringList{QStringLiteral("甲班"), QStringLiteral("乙班"), QStringLiteral("丙班")}));
        QCOMPARE(list->Model()->Key(2), qint64(2)); // the class's place in the class combo
        // Totals add the rounded subject averages: 85 + 91 + 81 = 257 for 甲班. 乙班 has no children
        // and shows 0.
        QCOMPARE(Column(list, AverageColumn::总分),
                 (QStringList{QStringLiteral("257"), QStringLiteral("0"), QStringLiteral("95")}));
        // An average of only zeros, as in 丙班's subject 1, shows empty, like a class with no
        // scores.
        QCOMPARE(Column(list, subject1), (QStringList{QStringLiteral("85"), QString(), QString()}));
        QCOMPARE(Column(list, subject1 + 1), (QStringList{QStringLiteral("91"), QString(), QStringLiteral("95")}));
        // Subject 3 holds only 0 and NULL in every class, so the whole column is empty.
        QCOMPARE(Column(list, subject1 + 2), (QStringList{QString(), QString(), QString()}));
        QCOMPARE(Column(list, subject1 + 3), (QStringList{QStringLiteral("81"), QString(), QString()}));
        // Subjects past those with stored scores stay empty.
        QCOMPARE(Column(list, subject1 + 9), (QStringList{QString(), QString(), QString()}));
        QCOMPARE(f.main->StatusText(3), QStringLiteral("  提示：用鼠标双击选择项可查看该班级的详细成绩情况。"));
        // Before any header click, the list reports the class column, ascending, as its sort.
        QCOMPARE(list->SortColumn(), int(AverageColumn::所在班级));
        QCOMPARE(list->SortOrder(), Qt::AscendingOrder);

        // The final exam, with the subject titles of the class shown.
        a->统计表返回钮->click();
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Score));
        // Index 2 of the class combo is 丙班 and index 1 of the exam combo is the final exam. The
        // class chosen changes only the subject titles, not the rows.
        ChooseComboItem(f.page()->成绩表班级组合框, 2);
        ChooseComboItem(f.page()->考试时间组合框, 1);
        f.page()->平均成绩统计钮->click();
        QCOMPARE(a->成绩统计表标题标签->text(), QStringLiteral("阳光幼儿园期末考试各班级各科平均成绩表"));
        QCOMPARE(title(subject1), QStringLiteral("计算1"));
        // Only 甲班 has final scores (60 in subject 1); 丙班 has none, so its total is 0.
        QCOMPARE(Column(list, AverageColumn::总分),
                 (QStringList{QStringLiteral("60"), QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(Column(list, subject1), (QStringList{QStringLiteral("60"), QString(), QString()}));
    }

    void sortingByColumns()
    {
        ScoreFixture f;
        FillSchool();
        // The window must be shown and exposed before ClickHeader can press the header.
        f.main->show();
        ScoresCommand();
        f.page()->平均成绩统计钮->click();
        ListView *list = TheAverageScoresPage()->平均成绩统计列表框;
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        const int total = AverageColumn::总分;
        const int classes = AverageColumn::所在班级;

        // The first click on the total sorts ascending: 0, 95, 257. The other columns move with
        // their rows, as subject 2 shows.
        ClickHeader(list, total);
        QCOMPARE(Column(list, total), (QStringList{QStringLiteral("0"), QStringLiteral("95"), QStringLiteral("257")}));
        QCOMPARE(Column(list, classes),
                 (QStringList{QStringLiteral("乙班"), QStringLiteral("丙班"), QStringLiteral("甲班")}));
        QCOMPARE(Column(list, AverageColumn::科目1 + 1),
                 (QStringList{QString(), QStringLiteral("95"), QStringLiteral("91")}));
        // A second click on the same column turns the order round.
        ClickHeader(list, total);
        QCOMPARE(Column(list, total), (QStringList{QStringLiteral("257"), QStringLiteral("95"), QStringLiteral("0")}));
        QCOMPARE(list->SortOrder(), Qt::DescendingOrder);
        // A click on another column starts ascending again.
        ClickHeader(list, classes);
        // Pinyin order: 丙 (bing), 甲 (jia), 乙 (yi).
        QCOMPARE(Column(list, classes),
                 (QStringList{QStringLiteral("丙班"), QStringLiteral("甲班"), QStringLiteral("乙班")}));
        QCOMPARE(list->SortColumn(), classes);
        QCOMPARE(list->SortOrder(), Qt::AscendingOrder);
    }

    void doubleClickOpensTheClassSheetOfTheSameExam()
    {
        ScoreFixture f;
        FillSchool();
        f.main->show();
        ScoresCommand();
        ScorePage *p = f.page();
        ChooseComboItem(p->考试时间组合框, 1);
        // Clear-subject index 3 is set here so the test can check afterwards that the double-click
        // leaves it alone.
        ChooseComboItem(p->清除科目成绩组合框, 3);
        p->平均成绩统计钮->click();
        ListView *list = TheAverageScoresPage()->平均成绩统计列表框;
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // Row 2 is 丙班 in the initial order; the single click selects it before the double-click
        // opens it.
        const QRect row = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Score));
        QCOMPARE(p->成绩表班级组合框->currentText(), QStringLiteral("丙班"));
        // The score page opens on the exam chosen before, the final, for the class of the clicked
        // row.
        QCOMPARE(p->成绩表标题标签->text(), QStringLiteral("阳光幼儿园丙班期末考试成绩"));
        QCOMPARE(p->成绩源.GetCellText(1, 3), QStringLiteral("计算1"));
        QCOMPARE(p->成绩源.GetCellText(2, 2), QStringLiteral("丙0"));
        // The sort-key and clear-subject combos keep the first class's items.
        QCOMPARE(p->成绩表排序组合框->itemText(2), QStringLiteral("语言1"));
        QCOMPARE(p->清除科目成绩组合框->currentIndex(), 3);
    }
};

KG_TEST(ScoreAveragesTest)
#include "ScoreAveragesTest.moc"
