/*
 * Drives the score sheet page for one class and exam. It covers what the page shows on opening and
 * how the exam, class, sort-key and direction combos refill it. It also covers how a typed score
 * is checked and written to 学籍表 at once, how the cursor follows its child across a refresh, and
 * how one subject's scores are cleared for the exam shown. FillSchool stores scores with
 * ScoreFixture::SetScores, and each test opens the page through ShowFilledScores, then reads the
 * sheet through 成绩源 and the database through ScoreFixture::StoredScore. Sheet row 1 is the header,
 * so child rows start at 2; column 1 is 学号, 2 is 姓名, and subject k is column k + 2.
 */
#include "ScoreFixture.h"
#include "common/TestRegistry.h"
#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// 大一班 with subjects 语文1 .. 语文10 and four children; 小二班 with one child.
void FillSchool()
{
    ScoreFixture::AddClass(QStringLiteral("大一班"), QStringLiteral("李老师"),
                           ScoreFixture::Subjects(QStringLiteral("语文")));
    ScoreFixture::AddClass(QStringLiteral("小二班"), QStringLiteral("王老师"),
                           ScoreFixture::Subjects(QStringLiteral("美术")));
    const QString big = QStringLiteral("大一班");
    ScoreFixture::AddChild(ScoreFixture::Child(11, QStringLiteral("张三"), big));
    ScoreFixture::AddChild(ScoreFixture::Child(12, QStringLiteral("李四"), big));
    ScoreFixture::AddChild(ScoreFixture::Child(13, QStringLiteral("王五"), big));
    // Child 14 gets no scores, so every one of its score cells is NULL.
    ScoreFixture::AddChild(ScoreFixture::Child(14, QStringLiteral("赵六"), big));
    ScoreFixture::AddChild(ScoreFixture::Child(21, QStringLiteral("孙七"), QStringLiteral("小二班")));
    // Mid-term subject 3 and final subject 3 order the children differently.
    ScoreFixture::SetScores(11, MidTermExam, {90, 80, 70});
    ScoreFixture::SetScores(12, MidTermExam, {91, 81, 95});
    ScoreFixture::SetScores(13, MidTermExam, {92, 82, 60});
    ScoreFixture::SetScores(11, FinalExam, {50, 51, 88});
    ScoreFixture::SetScores(12, FinalExam, {52, 53, 77});
    ScoreFixture::SetScores(13, FinalExam, {54, 55, 99});
    // Child 21 has scores in only two subjects; its final subject 2 (77) is what a 小二班 sheet shows
    // in column 4.
    ScoreFixture::SetScores(21, MidTermExam, {66, 67});
    ScoreFixture::SetScores(21, FinalExam, {76, 77});
}

// Fills the school and shows the score page.
ScorePage *ShowFilledScores(ScoreFixture &f)
{
    FillSchool();
    ScoresCommand();
    return f.page();
}

// Types `text` into the cell (row, column) as a user does, and presses Enter.
void TypeIntoCell(ScoreSheetGrid *grid, int row, int column, const QString &text)
{
    // SetTableCursor moves the cursor; F2 then opens the editor on that cell.
    grid->SetTableCursor(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit *editor = grid->Editor();
    // QVERIFY returns from this helper on failure, so no keys are sent to an editor that did not
    // open.
    QVERIFY(editor && grid->IsEditing());
    // Select-all and Backspace remove the old score, so typing an empty text leaves the cell
    // cleared.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    // Return commits the edit, which writes the score at once.
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

class ScoreSheetTest : public QObject
{
    Q_OBJECT
private slots:
    void openingShowsTheFirstClassMidTermByName()
    {
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Score));
        QCOMPARE(p->成绩表班级组合框->currentText(), QStringLiteral("大一班"));
        QCOMPARE(p->考试时间组合框->currentIndex(), 0);
        QCOMPARE(p->成绩表标题标签->text(), QStringLiteral("阳光幼儿园大一班期中考试成绩"));
        // Header row: 学号, 姓名, then 语文1 .. 语文10 in columns 3 .. 12.
        QCOMPARE(p->成绩源.GetCellText(1, 1), QStringLiteral("学号"));
        QCOMPARE(p->成绩源.GetCellText(1, 2), QStringLiteral("姓名"));
        QCOMPARE(p->成绩源.GetCellText(1, 12), QStringLiteral("语文10"));
        QCOMPARE(p->成绩源.SheetFixedRows(), 1);
        // Sort keys are 学号, 姓名 and the ten subjects; the sheet opens sorted by 姓名.
        QCOMPARE(p->成绩表排序组合框->count(), 12);
        QCOMPARE(p->成绩表排序组合框->currentText(), QStringLiteral("姓名"));
        // One clear-subject entry per subject, named with the 成绩 suffix.
        QCOMPARE(p->清除科目成绩组合框->count(), 10);
        QCOMPARE(p->清除科目成绩组合框->itemText(0), QStringLiteral("语文1成绩"));
        // Names ascending in pinyin order: 李, 王, 张, 赵.
        QCOMPARE(f.SheetColumn(2),
                 (QStringList{QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三"),
                              QStringLiteral("赵六")}));
        // Column 3 is subject 1 in the name order above; child 14 has no score and shows empty.
        QCOMPARE(f.SheetColumn(3),
                 (QStringList{QStringLiteral("91"), QStringLiteral("92"), QStringLiteral("90"), QString()}));
        // The 学号 and 姓名 cells are read-only; score cells are editable.
        QVERIFY(p->成绩源.IsCellReadOnly(2, 1));
        QVERIFY(p->成绩源.IsCellReadOnly(5, 2));
        QVERIFY(!p->成绩源.IsCellReadOnly(2, 3));
        QCOMPARE(int(p->成绩源.Cell(3, 7).style), int(StyleWholeNumber));
        QCOMPARE(p->成绩源.Cell(2, 5).alignment, CellAlignment::Centre);
        // The cursor starts on the first child's first score.
        QCOMPARE(p->成绩表格->TableCursorRow(), 2);
        QCOMPARE(p->成绩表格->TableCursorColumn(), 3);
        QCOMPARE(f.main->StatusText(2), QStringLiteral("    当前状态：学生成绩管理"));
        QVERIFY(f.main->printEnabled);
    }

    void openingNeedsTheRightAndAClass()
    {
        ScoreFixture f;
        // Under this rights string, ScoresCommand shows only the refusal and stays on page 0.
        SetRightsString(QStringLiteral("0111"));
        FillSchool();
        ScoresCommand();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  抱歉！您没有当前的操作权限！  ")});
        QCOMPARE(f.main->CurrentPage(), 0);

        // g's school has no classes. The command says so, opens the school settings dialog through
        // the modal handler and stays on page 0.
        ScoreFixture g;
        QStringList opened;
        SetModalHandler([&](QDialog *dialog) {
            opened.append(QString::fromLatin1(dialog->metaObject()->className()));
            return 0;
        });
        ScoresCommand();
        // An empty handler removes the recorder before the checks.
        SetModalHandler({});
        QCOMPARE(g.messages.texts(), QStringList{QStringLiteral("目前没有班级数据，请先进行校务设置！")});
        QCOMPARE(g.messages.shown().first().title, QStringLiteral("提示"));
        QCOMPARE(opened, QStringList{QStringLiteral("SchoolSettingsWindow")});
        QCOMPARE(g.main->CurrentPage(), 0);
    }

    void sortKeysAndDirections_data()
    {
        QTest::addColumn<int>("exam");
        QTest::addColumn<int>("sortKey");
        // Exam 0 is the mid-term and 1 the final. Sort key 0 is 学号, 1 is 姓名 and 4 is subject 3.
        // Direction 0 is forward and 1 backward.
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("numbers");
        // Child 14 has no scores: NULL sorts below every score.
        QTest::newRow("final subject 3 forward") << 1 << 4 << 0 << QStringList{"13", "11", "12", "14"};
        QTest::newRow("final subject 3 backward") << 1 << 4 << 1 << QStringList{"14", "12", "11", "13"};
        // Mid-term subject 3 holds 95 (12), 70 (11) and 60 (13), so the same key gives another
        // order.
        QTest::newRow("mid-term subject 3 forward") << 0 << 4 << 0 << QStringList{"12", "11", "13", "14"};
        QTest::newRow("number forward") << 0 << 0 << 0 << QStringList{"11", "12", "13", "14"};
        QTest::newRow("number backward") << 1 << 0 << 1 << QStringList{"14", "13", "12", "11"};
        // Backward by name runs from 赵六 down to 李四.
        QTest::newRow("name backward") << 0 << 1 << 1 << QStringList{"14", "11", "13", "12"};
    }

    void sortKeysAndDirections()
    {
        QFETCH(int, exam);
        QFETCH(int, sortKey);
        QFETCH(int, direction);
        QFETCH(QStringList, numbers);
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        ChooseComboItem(p->考试时间组合框, exam);
        ChooseComboItem(p->成绩表排序组合框, sortKey);
        ChooseComboItem(p->排序方向组合框, direction);
        QCOMPARE(f.SheetColumn(1), numbers);
        QCOMPARE(p->考试时间组合框->currentIndex(), exam);
        // The title joins the school, the class and the exam combo's text.
        QCOMPARE(p->成绩表标题标签->text(), QStringLiteral("阳光幼儿园大一班") + p->考试时间组合框->currentText());
        // The shown scores are those of the exam chosen.
        const int row = int(numbers.indexOf(QStringLiteral("12"))) + 2;
        QCOMPARE(p->成绩源.GetCellText(row, 5), exam == 1 ? QStringLiteral("77") : QStringLiteral("95"));
    }

    void choosingAClassRefillsTheSubjectsAndKeepsTheExam()
    {
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        ChooseComboItem(p->考试时间组合框, 1);
        ChooseComboItem(p->清除科目成绩组合框, 4);
        // Sort key 学号 is chosen here only to see the class change reset it.
        ChooseComboItem(p->成绩表排序组合框, 0);
        ChooseComboItem(p->成绩表班级组合框, 1);
        QCOMPARE(p->考试时间组合框->currentIndex(), 1);
        // After the class change, the sort key is back on 姓名 and the clear-subject combo on its
        // first subject, while the exam stays on the final.
        QCOMPARE(p->成绩表排序组合框->currentIndex(), 1);
        QCOMPARE(p->成绩表排序组合框->itemText(2), QStringLiteral("美术1"));
        QCOMPARE(p->清除科目成绩组合框->currentIndex(), 0);
        QCOMPARE(p->清除科目成绩组合框->itemText(1), QStringLiteral("美术2成绩"));
        QCOMPARE(f.SheetColumn(2), QStringList{QStringLiteral("孙七")});
        // Column 4 is subject 2; 77 is child 21's final score.
        QCOMPARE(f.SheetColumn(4), QStringList{QStringLiteral("77")});
        QCOMPARE(p->成绩表标题标签->text(), QStringLiteral("阳光幼儿园小二班期末考试成绩"));
    }

    void typedScoresAreWrittenAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // Each row gives the text typed, the value expected in the database, the cell text after
        // Enter, and the last message.
        QTest::newRow("a score") << QStringLiteral("97") << QVariant(97) << QStringLiteral("97") << QString();
        QTest::newRow("zero") << QStringLiteral("0") << QVariant(0) << QStringLiteral("0") << QString();
        QTest::newRow("the largest") << QStringLiteral("32767") << QVariant(32767) << QStringLiteral("32767")
                                     << QString();
        // An empty text stores NULL and leaves the cell empty.
        QTest::newRow("cleared") << QString() << QVariant() << QString() << QString();
        // 40000 is refused with a message, and both the stored 81 and the cell's 81 stay.
        QTest::newRow("past the column's range") << QStringLiteral("40000") << QVariant(81) << QStringLiteral("81")
                                                 << QStringLiteral("成绩必须是0至32767之间的整数！");
    }

    void typedScoresAreWrittenAtOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        // Row 2 is 李四 (12); column 4 his mid-term subject 2 (81).
        TypeIntoCell(p->成绩表格, 2, 4, typed);
        QCOMPARE(p->成绩源.GetCellText(2, 4), shown);
        const QVariant value = ScoreFixture::StoredScore(12, MidTermExam, 2);
        // Nullness is compared first, since a cleared score stores NULL and toInt alone could not
        // tell it from 0.
        QCOMPARE(value.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(value.toInt(), stored.toInt());
        QCOMPARE(f.messages.lastText(), message);
        // Nobody else changed.
        QCOMPARE(ScoreFixture::StoredScore(11, MidTermExam, 2).toInt(), 80);
        QCOMPARE(ScoreFixture::StoredScore(12, FinalExam, 2).toInt(), 53);

        // Opening the page again reads what was stored.
        f.main->ResetToHomePage();
        // Reopening sorts by name again, so row 2 is still 李四 and shows the value read from 学籍表.
        ScoresCommand();
        QCOMPARE(p->成绩源.GetCellText(2, 4), shown);
    }

    void aScoreThatCannotBeWrittenIsNotShownAsStored()
    {
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        // 李四 (row 2) left the class table after the sheet was read.
        ScoreFixture::Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号 = 12"));
        TypeIntoCell(p->成绩表格, 2, 4, QStringLiteral("60"));
        // The failed score is not shown: the cell keeps the 81 read before.
        QCOMPARE(p->成绩源.GetCellText(2, 4), QStringLiteral("81"));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("成绩保存失败！")});
        // The next score goes in as usual.
        TypeIntoCell(p->成绩表格, 3, 4, QStringLiteral("61"));
        // Row 3 is 王五 (13). A single message in all shows the earlier failure left no trace on
        // this write.
        QCOMPARE(ScoreFixture::StoredScore(13, MidTermExam, 2).toInt(), 61);
        QCOMPARE(f.messages.texts().size(), 1);
    }

    // A rename elsewhere moves the child of the cursor's row to another row:
    // the cursor and the score being typed go with that child, and the
    // score is stored for that child.
    void theCursorAndTypedScoreFollowTheirChild()
    {
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        p->成绩表格->SetTableCursor(4, 4); // 张三, by name after 李四 and 王五
        QCOMPARE(p->成绩源.GetCellText(4, 1), QStringLiteral("11"));
        p->成绩表格->setFocus();
        // Typing a digit with the cursor on a score opens the editor with that digit.
        QTest::keyClicks(p->成绩表格, QStringLiteral("7"));
        QVERIFY(p->成绩表格->IsEditing());

        // 阿张 sorts before 李四 by name, so after the notice 张三's row becomes row 2.
        QCOMPARE(UpdateChildColumns(11, {QStringLiteral("姓名")}, {QStringLiteral("阿张")}), RowWrite::Written);
        // The sheet refreshes only when the change notices are delivered.
        DeliverChanges();

        QCOMPARE(p->成绩源.GetCellText(2, 2), QStringLiteral("阿张"));
        QCOMPARE(p->成绩表格->TableCursorRow(), 2);
        QCOMPARE(p->成绩表格->TableCursorColumn(), 4);
        QVERIFY(p->成绩表格->IsEditing());
        QCOMPARE(p->成绩表格->Editor()->text(), QStringLiteral("7"));
        // Enter writes 7 to child 11, whose row the cursor followed; child 12, now on row 3, keeps
        // 81.
        QTest::keyClick(p->成绩表格->Editor(), Qt::Key_Return);
        QCOMPARE(ScoreFixture::StoredScore(11, MidTermExam, 2).toInt(), 7);
        QCOMPARE(ScoreFixture::StoredScore(12, MidTermExam, 2).toInt(), 81);
    }

    void digitsOnlyReachTheCell()
    {
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        p->成绩表格->SetTableCursor(3, 3);
        // A letter does not open the editor.
        QTest::keyClicks(p->成绩表格, QStringLiteral("a"));
        QVERIFY(!p->成绩表格->IsEditing());
        QTest::keyClicks(p->成绩表格, QStringLiteral("8"));
        // Within the editor only the digit 5 of x-5 is kept, which gives 85.
        QTest::keyClicks(p->成绩表格->Editor(), QStringLiteral("x-5"));
        QTest::keyClick(p->成绩表格->Editor(), Qt::Key_Return);
        QCOMPARE(p->成绩源.GetCellText(3, 3), QStringLiteral("85"));
        // Row 3 is 王五 (13), and column 3 is subject 1.
        QCOMPARE(ScoreFixture::StoredScore(13, MidTermExam, 1).toInt(), 85);
    }

    void theCursorStaysOnScoresAndMarksItsRow()
    {
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        // Light grey marks the cursor's row; row 2 has it on opening.
        const QRgb grey = qRgb(236, 236, 236);
        QCOMPARE(p->成绩源.Cell(2, 1).backColour, grey);
        // A cursor set on column 1 lands on column 3, the first score column, and Left cannot move
        // it back from there.
        p->成绩表格->SetTableCursor(4, 1);
        QCOMPARE(p->成绩表格->TableCursorRow(), 4);
        QCOMPARE(p->成绩表格->TableCursorColumn(), 3);
        p->成绩表格->setFocus();
        QTest::keyClick(p->成绩表格, Qt::Key_Left);
        QCOMPARE(p->成绩表格->TableCursorColumn(), 3);
        // All of row 4, columns 1 .. 12, takes the grey, and row 2 turns white.
        for (int c = 1; c <= 12; ++c) {
            QCOMPARE(p->成绩源.Cell(4, c).backColour, grey);
            QCOMPARE(p->成绩源.Cell(2, c).backColour, qRgb(255, 255, 255));
        }
        // The header row keeps no colour.
        QCOMPARE(p->成绩源.Cell(1, 1).backColour, SheetNoColour);
    }

    void clearingASubjectEmptiesItForTheExamShown()
    {
        ScoreFixture f;
        ScorePage *p = ShowFilledScores(f);
        ChooseComboItem(p->考试时间组合框, 1);
        // Index 2 of the clear-subject combo is 语文3, which is sheet column 5.
        ChooseComboItem(p->清除科目成绩组合框, 2);

        // Cancel leaves the stored scores alone, as the 88 below shows.
        f.messages.queueAnswer(MessageAnswer::Cancel);
        p->清空成绩钮->click();
        QCOMPARE(f.messages.shown().last().text,
                 QStringLiteral("您确定要将当前成绩表中的语文3成绩数据全部清空吗？清除的数据将不能恢复！"));
        QCOMPARE(f.messages.shown().last().title, QStringLiteral("询问"));
        QCOMPARE(f.messages.shown().last().icon, MessageIcon::Warning);
        QCOMPARE(f.messages.shown().last().buttons, MessageButtons::OkCancel);
        QCOMPARE(ScoreFixture::StoredScore(11, FinalExam, 3).toInt(), 88);

        f.messages.queueAnswer(MessageAnswer::Ok);
        p->清空成绩钮->click();
        // After Ok the column is empty for all four children, child 14 included.
        QCOMPARE(f.SheetColumn(5), (QStringList{QString(), QString(), QString(), QString()}));
        for (qint64 number : {11, 12, 13, 14})
            QVERIFY(ScoreFixture::StoredScore(number, FinalExam, 3).isNull());
        // The other exam, the other subjects and the other class keep theirs.
        QCOMPARE(ScoreFixture::StoredScore(12, MidTermExam, 3).toInt(), 95);
        QCOMPARE(ScoreFixture::StoredScore(12, FinalExam, 2).toInt(), 53);
        QCOMPARE(ScoreFixture::StoredScore(21, FinalExam, 2).toInt(), 77);
        // Column 4 is final subject 2, unchanged: 53, 55, 51, and empty for child 14.
        QCOMPARE(f.SheetColumn(4),
                 (QStringList{QStringLiteral("53"), QStringLiteral("55"), QStringLiteral("51"), QString()}));

        // The sheet and the database agree afterwards: a new score in the
        // cleared column is written as usual.
        TypeIntoCell(p->成绩表格, 3, 5, QStringLiteral("70"));
        // Row 3 is 王五 (13).
        QCOMPARE(ScoreFixture::StoredScore(13, FinalExam, 3).toInt(), 70);
    }

    void goingHomeEmptiesTheScoreQuery()
    {
        ScoreFixture f;
        FillSchool();
        ScoresCommand();
        // The page's provider holds a query while the sheet is shown.
        QVERIFY(!f.page()->成绩数据提供者.QueryText().isEmpty());
        f.main->ResetToHomePage();
        // Going home clears the query and leaves the sheet with no rows.
        QVERIFY(f.page()->成绩数据提供者.QueryText().isEmpty());
        QCOMPARE(f.page()->成绩数据源().SheetRowCount(), 0);
    }

    void queriesTakeNamesFromTheFixedList()
    {
        // Out-of-range choices fall back to known columns, never to other text.
        QCOMPARE(ScoreColumn(0, 0), QString());
        // Subject 11 lies past the ten subjects and gives no name.
        QCOMPARE(ScoreColumn(1, 11), QString());
        // Exam 7 gives the mid-term column name.
        QCOMPARE(ScoreColumn(7, 10), QStringLiteral("期中10"));
        // Sort key 99 falls back to ordering by 姓名.
        QVERIFY(ScoreQueryText(1, 99, 0).contains(QStringLiteral("ORDER BY 姓名")));
        // Sort key 11, the last combo entry, is subject 10, so the final exam orders by 期末10
        // first, with further keys after the comma.
        QVERIFY(ScoreQueryText(1, 11, 1).contains(QStringLiteral("ORDER BY 期末10,")));
    }
};

KG_TEST(ScoreSheetTest)
#include "ScoreSheetTest.moc"
