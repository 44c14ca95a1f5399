/*
 * Each slot builds its own TeacherFixture, seeds teachers (mostly through FillStaff) and runs the
 * program's teacher commands. It then checks the resulting page number, list rows, labels, status
 * text, messages and print sheet. A write reaches the open pages only after DeliverChanges, so
 * checks that follow a delete, retire, transfer or reinstate call it first.
 * firstTeacherAfterTheChange instead waits with KG_TRY_COMPARE. f.messages records every message
 * box; slots clear it before a step to see only that step's messages, and queue answers for
 * questions. SetRightsString sets the rights that each command checks.
 */
#include "TeacherFixture.h"
#include "common/PictureBytes.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "staff/TeacherRosterPage.h"
#include "staff/TeacherViewPage.h"
#include "widgets/ListViewDriver.h"
#include "widgets/PrintPages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Two namesakes and one more teacher on duty, one retired teacher, no
// transferred teacher.
void FillStaff()
{
    // The two 王芳 rows can only be told apart by their numbers. The telephones 900, 80 and 1000
    // sort as 80, 900, 1000 when read as numbers, but as 1000, 80, 900 when read as text, so the
    // roster test can tell which sort is used.
    TeacherRecord a = TeacherFixture::Teacher(1, QStringLiteral("王芳"), QStringLiteral("女"));
    a.住宅电话 = QStringLiteral("900");
    TeacherRecord b = TeacherFixture::Teacher(2, QStringLiteral("王芳"));
    b.住宅电话 = QStringLiteral("80");
    TeacherRecord c = TeacherFixture::Teacher(3, QStringLiteral("李明"));
    c.住宅电话 = QStringLiteral("1000");
    for (const TeacherRecord &t : {a, b, c, TeacherFixture::Teacher(4, QStringLiteral("赵退"))})
        TeacherFixture::Add(t);
    // Teacher 4 moves to the retired table, leaving three on duty. Only teacher 1 is 女, and the
    // statistics read 男2 女1, so the default sex from Teacher() counts as 男.
    if (!RetireTeacher(4, QDate(2023, 2, 1), QStringLiteral("正常退休")))
        qWarning("could not retire teacher 4");
}

void SelectRow(ListView *list, int row)
{
    // The row index is the shown row after sorting, not a database position.
    ChooseShownRow(list, row);
}

} // namespace

class TeacherPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void viewOnDuty()
    {
        TeacherFixture f;
        FillStaff();
        ViewTeachersCommand();
        TeacherViewPage *view = TheTeacherViewPage();
        // Page 5 is the view page. The name list is sorted with 李明 first, so teacher 3 is the one
        // whose details are shown.
        QCOMPARE(f.Page(), 5);
        QCOMPARE(Column(view->查看教员列表框, NameColumn::姓名),
                 (QStringList{QStringLiteral("李明"), QStringLiteral("王芳"), QStringLiteral("王芳")}));
        QCOMPARE(view->查看教员统计标签->text(), QStringLiteral("目前本校在职教员有3人，其中男2人，女1人。"));
        QCOMPARE(view->查看教员标题标签->text(), QStringLiteral("阳光幼儿园李明同志的资料"));
        // The fixture's 身份证 is 1101 followed by the teacher's number, so 11013 proves that the
        // details belong to teacher 3.
        QCOMPARE(view->教员身份证->text(), QStringLiteral("11013"));
        QCOMPARE(view->教员简历与资料编辑框->toPlainText(), QStringLiteral("个人简历\n\n简历3\n\n其它资料\n\n资料3"));
        QVERIFY(!view->教员照片->pixmap().isNull());
        QCOMPARE(f.main->StatusText(2), QStringLiteral("    当前状态：查看在职教员资料"));
        QCOMPARE(f.main->findChild<QLabel *>(QStringLiteral("评语与简历"))->text(), QStringLiteral("简历3"));
        // Namesakes: each row shows its own record.
        SelectRow(view->查看教员列表框, 1);
        const QString first = view->教员身份证->text();
        SelectRow(view->查看教员列表框, 2);
        // The two namesakes are compared as a set, so the test holds whichever 王芳 sorts first.
        // Each row must still show a different record.
        QCOMPARE(QSet<QString>({first, view->教员身份证->text()}),
                 QSet<QString>({QStringLiteral("11011"), QStringLiteral("11012")}));
        QVERIFY(view->教员当前去向->isHidden());
    }

    void viewFormerTeachers()
    {
        TeacherFixture f;
        FillStaff();
        // The page is fetched before the command because the page object already exists and the
        // command fills it.
        TeacherViewPage *view = TheTeacherViewPage();
        ViewRetiredTeachersCommand();
        QCOMPARE(view->查看教员标题标签->text(), QStringLiteral("阳光幼儿园赵退同志的资料(已退休)"));
        QCOMPARE(view->教员当前去向->text(), QStringLiteral("赵退同志已经自本校退休(点击查看详细)"));
        QVERIFY(!view->教员当前去向->isHidden());
        const QString note =
            QStringLiteral("    赵退同志已于2023年2月1日自本校退休\r\n\r\n    有关本次退休的说明：正常退休");
        // The home note keeps the \r\n breaks. The print cell below holds the same text with them
        // turned into \n.
        QCOMPARE(f.main->HomeNote(), note);
        QCOMPARE(view->查看教员统计标签->text(), QStringLiteral("目前自本校退休的教员有1人，其中男1人，女0人。"));
        // The card carries the title, the resume and the note of where the teacher went.
        QVERIFY(BuildPagePrintSheet(MainPage::TeacherView, PrintKind::Print));
        QCOMPARE(PrintDataSource().GetCellText(1, 1), view->查看教员标题标签->text());
        QCOMPARE(PrintDataSource().GetCellText(13, 1), QStringLiteral("简历4"));
        QCOMPARE(PrintDataSource().GetCellText(13, 5),
                 QString(note).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Teachers on duty hide the link but keep the note.
        ViewTeachersCommand();
        QVERIFY(view->教员当前去向->isHidden());
        // Switching to teachers on duty hides the link but leaves the retirement note in place.
        QCOMPARE(f.main->HomeNote(), note);
        // No transferred teacher: the empty page.
        ViewTransferredTeachersCommand();
        QCOMPARE(view->查看教员标题标签->text(), QStringLiteral("阳光幼儿园目前没有调离本校的教员资料"));
        QCOMPARE(view->查看教员统计标签->text(), QString());
        QVERIFY(view->教员照片->pixmap().isNull());
        QCOMPARE(view->教员简历与资料编辑框->toPlainText(), QString());
        // Unlike the on-duty status text, this one starts with no leading blanks.
        QCOMPARE(f.main->StatusText(2), QStringLiteral("当前状态：查看调离本校的教员资料"));
    }

    void queriesThatFail()
    {
        TeacherFixture f;
        FillStaff();
        ViewTeachersCommand();
        // Dropping 调离表 makes every read of transferred teachers fail, while the on-duty tables
        // stay readable.
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("DROP TABLE 调离表")));
        f.messages.clear();
        ViewTransferredTeachersCommand();
        TeacherViewPage *view = TheTeacherViewPage();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("载入教员姓名数据失败！")});
        // The list keeps its rows, the counts read 0, and no stale details stay.
        QCOMPARE(view->NameCount(), 3);
        QCOMPARE(view->查看教员统计标签->text(), QStringLiteral("目前调离本校的教员有3人，其中男0人，女0人。"));
        QCOMPARE(view->教员姓名->text(), QString());
        // A roster that cannot be read: empty, and no count or "no data"
        // made up; its count label says the read failed.
        f.messages.clear();
        TransferredTeacherRosterCommand();
        // A failed roster read shows no message box. Instead it leaves the list empty and puts
        // ListReadFailedText() in the count label.
        QCOMPARE(f.messages.texts(), QStringList());
        QCOMPARE(TheTeacherRosterPage()->教员列表框->Model()->rowCount(), 0);
        QVERIFY(TheTeacherRosterPage()->教员表标题标签->text().endsWith(QStringLiteral("调离教员花名册")));
        QCOMPARE(TheTeacherRosterPage()->教员列表统计标签->text(), ListReadFailedText());
        // Nor does a search of it say that nothing was found.
        TheTeacherRosterPage()->搜索教员编辑框->setText(QStringLiteral("王"));
        QTest::mouseClick(TheTeacherRosterPage()->搜索教员钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList());
        QCOMPARE(TheTeacherRosterPage()->教员列表统计标签->text(), ListReadFailedText());
    }

    void rightTwoIsNeeded()
    {
        TeacherFixture f;
        FillStaff();
        // In the string 1011 the second place is 0. With it, each of the eight commands shows only
        // the no-permission message and stays on page 0.
        SetRightsString(QStringLiteral("1011"));
        for (void (*command)() :
             {ViewTeachersCommand, ViewRetiredTeachersCommand, ViewTransferredTeachersCommand, TeacherRosterCommand,
              RetiredTeacherRosterCommand, TransferredTeacherRosterCommand, AddTeacherCommand, ModifyTeacherCommand}) {
            f.messages.clear();
            command();
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  抱歉！您没有当前的操作权限！  ")});
            QCOMPARE(f.Page(), 0);
        }
        // The leave cannot start under the same rights and returns no target.
        QVERIFY(!StartTeacherLeave(QStringLiteral("退休")));
    }

    void rosters()
    {
        TeacherFixture f;
        FillStaff();
        TeacherRosterPage *roster = TheTeacherRosterPage();
        ListView *list = roster->教员列表框;
        const auto title = [list](int column) { return list->model()->headerData(column, Qt::Horizontal).toString(); };
        const int when = TeacherColumn::调入或离校时间;
        const int phone = TeacherColumn::住宅电话;
        RetiredTeacherRosterCommand();
        // On the retired roster the 调入或离校时间 column is titled 退休时间, and search choice 7 becomes
        // 离校时间. On duty they read 调入本校时间.
        QCOMPARE(title(when), QStringLiteral("退休时间"));
        QCOMPARE(roster->搜索教员组合框->itemText(7), QStringLiteral("离校时间"));
        QCOMPARE(Column(list, when), QStringList{QStringLiteral("2023年2月1日")});
        TeacherRosterCommand();
        QCOMPARE(f.Page(), 6);
        QCOMPARE(title(when), QStringLiteral("调入本校时间"));
        QCOMPARE(title(phone), QStringLiteral("住宅电话"));
        QCOMPARE(roster->搜索教员组合框->itemText(6), QStringLiteral("参加工作时间"));
        QCOMPARE(roster->搜索教员组合框->itemText(7), QStringLiteral("调入本校时间"));
        // The roster opens sorted by 姓名, so 李明 (3) comes before the two 王芳 (1, then 2).
        QCOMPARE(Keys(list), (QStringList{"3", "1", "2"}));
        QCOMPARE(roster->教员列表统计标签->text(), QStringLiteral("本校在职教员有3人 其中男2人 女1人"));
        QCOMPARE(roster->教员表标题标签->text(), QStringLiteral("阳光幼儿园在职教员花名册"));
        QCOMPARE(list->SortColumn(), int(TeacherColumn::姓名));
        // The telephone sorts as numbers, ascending then descending.
        ClickHeader(list, phone);
        // The ascending order is 80, 900, 1000. A text sort would have put 1000 first, so this
        // shows the column sorts as numbers.
        QCOMPARE(Column(list, phone), (QStringList{"80", "900", "1000"}));
        QCOMPARE(list->SortOrder(), Qt::AscendingOrder);
        ClickHeader(list, phone);
        QCOMPARE(Column(list, phone), (QStringList{"1000", "900", "80"}));
        QCOMPARE(list->SortOrder(), Qt::DescendingOrder);
        TransferredTeacherRosterCommand();
        // With no transferred teachers the title changes, and the counts read 0 rather than being
        // left blank.
        QCOMPARE(roster->教员表标题标签->text(), QStringLiteral("目前本校没有调离教员数据"));
        QCOMPARE(roster->教员列表统计标签->text(), QStringLiteral("已调离本校的教员有0人 其中男0人 女0人"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("message");
        // 王 finds teachers 1 (女) and 2 (default sex), hence 男1 女1.
        QTest::newRow("prefix") << "王" << QStringList{"1", "2"}
                                << "\r\n\r\n  搜索结果：在全校搜索到2个符合条件的教员资料 其中男1人 女1人  ";
        // Blank text only prompts. The list keeps the whole roster, in name order 3, 1, 2.
        QTest::newRow("blanks") << "   " << QStringList{"3", "1", "2"} << "请输入搜索条件！";
        QTest::newRow("no match") << "钱" << QStringList{} << "未找到符合条件的资料！";
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        QFETCH(QString, message);
        TeacherFixture f;
        FillStaff();
        TeacherRosterCommand();
        TeacherRosterPage *roster = TheTeacherRosterPage();
        roster->搜索教员编辑框->setText(text);
        f.messages.clear();
        QTest::mouseClick(roster->搜索教员钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(Keys(roster->教员列表框), numbers);
        // The statistics keep the full roster's figures.
        QCOMPARE(roster->教员列表统计标签->text(), QStringLiteral("本校在职教员有3人 其中男2人 女1人"));
        // For blank text the title and status are left unchecked, since only the prompt was shown.
        if (text.trimmed().isEmpty())
            return;
        QCOMPARE(roster->教员表标题标签->text(), QStringLiteral("阳光幼儿园部分在职教员花名册"));
        QCOMPARE(f.main->StatusText(2), QStringLiteral("    当前状态：搜索教员资料"));
    }

    void doubleClickShowsTeacher()
    {
        TeacherFixture f;
        FillStaff();
        TeacherRosterCommand();
        TeacherRosterPage *roster = TheTeacherRosterPage();
        roster->搜索教员编辑框->setText(QStringLiteral("王"));
        // The slot handlers are called directly here, instead of clicking and double-clicking.
        roster->OnMainTeacherSearchClicked();
        // After the 王 search the rows are 1 and 2, so row 1 is teacher 2.
        SelectRow(roster->教员列表框, 1); // 编号 2
        roster->OnMainTeacherRosterDoubleClicked();
        TeacherViewPage *view = TheTeacherViewPage();
        QCOMPARE(f.Page(), 5);
        // Opening the view page from the roster lists all three teachers on duty, not just the
        // search result, with teacher 2 chosen.
        QCOMPARE(view->NameCount(), 3);
        QCOMPARE(RowNumberOf(view), 2);
        QCOMPARE(view->教员身份证->text(), QStringLiteral("11012"));
        QCOMPARE(view->查看教员统计标签->text(), QStringLiteral("目前本校在职教员有3人，其中男2人，女1人。"));
    }

    void deleteTeacher()
    {
        TeacherFixture f;
        FillStaff();
        // Not all four rights.
        SetRightsString(QStringLiteral("1110"));
        DeleteTeacherCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("  抱歉！您没有当前的操作权限！  "));
        SetRightsString(QStringLiteral("1111"));
        // No teacher page in front: the message, then the teachers on duty.
        f.messages.clear();
        // With no teacher page in front, the command asks for a name and switches to page 5 so one
        // can be chosen.
        DeleteTeacherCommand();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  请选择要删除资料的教员姓名！  ")});
        QCOMPARE(f.Page(), 5);
        TeacherViewPage *view = TheTeacherViewPage();
        // The view list reads 李明, 王芳, 王芳, so row 2 is one of the namesakes. Its number is read
        // back instead of assumed.
        SelectRow(view->查看教员列表框, 2);
        const qint64 key = RowNumberOf(view);
        // Cancel changes nothing.
        f.messages.clear();
        // The queued Cancel answers the confirmation question, and the teacher stays in 教员表.
        f.messages.queueAnswer(MessageAnswer::Cancel);
        DeleteTeacherCommand();
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("询问"));
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("  您确认要删除当前教员王芳的资料吗？  "));
        QCOMPARE(TeacherFixture::TableOf(key), QStringLiteral("教员表"));
        // No answer is queued this time, and the checks after it show that the delete goes ahead.
        DeleteTeacherCommand();
        // The page follows the delete only once the change notices are delivered.
        DeliverChanges();
        QCOMPARE(TeacherFixture::TableOf(key), QString());
        QCOMPARE(view->NameCount(), 2);
        // The first teacher of the list takes the place of the one deleted.
        QCOMPARE(view->教员姓名->text(), QStringLiteral("李明"));
        // The view falls back to the first teacher in the list, 李明 (3), rather than the row that
        // came next.
        QCOMPARE(RowNumberOf(view), 3);
        // The page follows the data, its statistics too.
        QCOMPARE(view->查看教员统计标签->text(), QStringLiteral("目前本校在职教员有2人，其中男1人，女1人。"));
        // From the roster, by the key in column 0.
        TeacherRosterCommand();
        ListView *list = TheTeacherRosterPage()->教员列表框;
        // After the delete the roster holds 李明 (3) and the remaining 王芳. Row 0 is 3, as the check
        // of its table shows.
        SelectRow(list, 0);
        DeleteTeacherCommand();
        DeliverChanges();
        QCOMPARE(TeacherFixture::TableOf(3), QString());
        QCOMPARE(Keys(list).size(), 1);
        // A row whose teacher went behind the page's back (no notice): the
        // failure, and the row stays.
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("DELETE FROM 教员表 WHERE 编号=?"),
                                             {Keys(list).first().toLongLong()}));
        SelectRow(list, 0);
        f.messages.clear();
        DeleteTeacherCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("删除数据失败！"));
        QCOMPARE(list->Model()->rowCount(), 1);
    }

    void retireFromViewPage()
    {
        TeacherFixture f;
        FillStaff();
        // Home page: the message, then the teachers on duty.
        QVERIFY(!StartTeacherLeave(QStringLiteral("调离")));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  请先选择要调离本校的教员姓名！  ")});
        QCOMPARE(f.Page(), 5);
        TeacherViewPage *view = TheTeacherViewPage();
        // The name list is 李明, 王芳, 王芳, so row 0 is teacher 3.
        SelectRow(view->查看教员列表框, 0);      // 李明, 编号 3
        // In 0100 only the second place is 1, and that is enough to start a leave.
        SetRightsString(QStringLiteral("0100")); // right 2 is enough
        const std::optional<TeacherLeaveTarget> target = StartTeacherLeave(QStringLiteral("退休"));
        QVERIFY(target);
        QCOMPARE(target->key, 3);
        QCOMPARE(target->name, QStringLiteral("李明"));
        const TeacherLeavePage page = TeacherLeavePageFor(*target);
        QCOMPARE(page.title, QStringLiteral("本校教员退休"));
        QCOMPARE(page.reasons, (QStringList{QStringLiteral("正常退休"), QStringLiteral("内退")}));
        QCOMPARE(page.reasonCaption, QStringLiteral("退休说明："));
        QCOMPARE(page.dateCaption, QStringLiteral("教员退休日期："));
        QCOMPARE(page.question, QStringLiteral("您确定姓名为李明的教员离开本校吗？"));
        f.messages.clear();
        // The page's OK button moves the teacher.
        QVERIFY(page.confirm(QDate(2024, 7, 1), QStringLiteral("内退")));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("完成教员退休操作！")});
        const std::optional<TeacherRecord> retired = LoadTeacher(TeacherTable::Retired, 3);
        QVERIFY(retired);
        // The leave date is stored as text in 年月日 form.
        QCOMPARE(retired->离校时间, QStringLiteral("2024年7月1日"));
        QCOMPARE(retired->离校原因, QStringLiteral("内退"));
        DeliverChanges();
        QCOMPARE(Column(view->查看教员列表框, NameColumn::姓名),
                 (QStringList{QStringLiteral("王芳"), QStringLiteral("王芳")}));
        QCOMPARE(view->教员姓名->text(), QStringLiteral("王芳"));
        QCOMPARE(view->查看教员统计标签->text(), QStringLiteral("目前本校在职教员有2人，其中男1人，女1人。"));
        // The same teacher again: the copy fails and nothing changes.
        f.messages.clear();
        // Teacher 3 is already in the retired table, so a second retirement fails with the failure
        // message and the on-duty list keeps its two rows.
        QVERIFY(!ConfirmTeacherLeave(*target, QDate(2024, 7, 1), QStringLiteral("内退")));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("教员退休操作失败！")});
        QCOMPARE(view->NameCount(), 2);
        // Transfer texts.
        const TeacherLeaveTarget transfer{QStringLiteral("调离"), 3, QStringLiteral("李明")};
        QCOMPARE(TeacherLeavePageFor(transfer).reasons, QStringList{QStringLiteral("正常调动工作")});
        QCOMPARE(TeacherLeavePageFor(transfer).title, QStringLiteral("教员调离本校"));
    }

    void leaveNeedsTeacherOnDuty()
    {
        TeacherFixture f;
        FillStaff();
        RetiredTeacherRosterCommand();
        SelectRow(TheTeacherRosterPage()->教员列表框, 0);
        f.messages.clear();
        // With the retired roster in front, the leave names the kind of data being shown and
        // refuses.
        QVERIFY(!StartTeacherLeave(QStringLiteral("调离")));
        QCOMPARE(f.messages.texts(),
                 QStringList{QStringLiteral("  本操作只能对在职教员操作！您现在操作的是：退休教员资料。  ")});
        // The roster in front with no row selected, whatever page 5 selects.
        ViewTeachersCommand();
        TeacherRosterCommand();
        // Page 5 still has a chosen row, but clearing the roster's current index makes the leave
        // ask for a name. The leave uses the page in front, not page 5.
        TheTeacherRosterPage()->教员列表框->setCurrentIndex({});
        f.messages.clear();
        QVERIFY(!StartTeacherLeave(QStringLiteral("退休")));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  请先选择要退休的教员姓名！  ")});
        // From the roster: the row leaves the roster.
        SelectRow(TheTeacherRosterPage()->教员列表框, 1); // 编号 1
        const std::optional<TeacherLeaveTarget> target = StartTeacherLeave(QStringLiteral("调离"));
        QVERIFY(target);
        QVERIFY(ConfirmTeacherLeave(*target, QDate(2024, 1, 2), QStringLiteral("另有高就")));
        DeliverChanges();
        // Teacher 1 leaves the on-duty roster, and the order of the rest is kept.
        QCOMPARE(Keys(TheTeacherRosterPage()->教员列表框), (QStringList{"3", "2"}));
        QCOMPARE(LoadTeacher(TeacherTable::Transferred, 1)->离校原因, QStringLiteral("另有高就"));
    }

    void reinstateAndDeleteFormer()
    {
        TeacherFixture f;
        FillStaff();
        // Teacher 3 becomes the only transferred teacher, so reinstating it leaves the transferred
        // page empty.
        QVERIFY(TransferTeacher(3, QDate(2022, 3, 4), QStringLiteral("正常调动工作")));
        ViewTransferredTeachersCommand();
        TeacherViewPage *view = TheTeacherViewPage();
        SetRightsString(QStringLiteral("1110"));
        ReinstateTeacherCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("  抱歉！您没有当前的操作权限！  "));
        SetRightsString(QStringLiteral("1111"));
        f.messages.clear();
        // With no answer queued, the question (a Question icon) is answered so that the
        // reinstatement runs, and the last message reports it done.
        ReinstateTeacherCommand();
        QCOMPARE(f.messages.shown().first().text,
                 QStringLiteral("  您确定要将当前教员的档案资料恢复到在职教员数据中吗？  "));
        QCOMPARE(f.messages.shown().first().icon, MessageIcon::Question);
        QCOMPARE(f.messages.lastText(), QStringLiteral("恢复调离教员档案操作完成！"));
        QCOMPARE(TeacherFixture::TableOf(3), QStringLiteral("教员表"));
        DeliverChanges();
        QCOMPARE(view->查看教员标题标签->text(), QStringLiteral("阳光幼儿园目前没有调离本校的教员资料"));
        QCOMPARE(view->教员姓名->text(), QString());
        // A retired teacher whose number is already on duty cannot return.
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("INSERT INTO 退休表 SELECT * FROM 教员表 WHERE 编号=3")));
        RetiredTeacherRosterCommand();
        ListView *list = TheTeacherRosterPage()->教员列表框;
        // 李明 sorts before 赵退, so row 0 is teacher 3.
        SelectRow(list, 0); // 李明, 编号 3
        QCOMPARE(list->CurrentKey(), std::optional<qint64>(3));
        f.messages.clear();
        ReinstateTeacherCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("恢复退休教员档案操作失败！"));
        // The failed reinstatement leaves both retired rows.
        QCOMPARE(list->Model()->rowCount(), 2);
        // Deleting a former teacher.
        f.messages.clear();
        // Only the retired copy of 3 is deleted. The on-duty record stays, and the retired roster
        // keeps just teacher 4.
        DeleteFormerTeacherCommand();
        DeliverChanges();
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("  您确认要删除当前教员的资料吗？  "));
        QCOMPARE(TeacherFixture::Count(QStringLiteral("SELECT count(*) FROM 退休表 WHERE 编号=3")), 0);
        QCOMPARE(TeacherFixture::TableOf(3), QStringLiteral("教员表"));
        QCOMPARE(Keys(list), QStringList{"4"});
    }

    // Pages 5 and 6 show their first teacher once the list has followed a
    // delete, a retirement, a transfer or a reinstatement made there, not
    // the teacher that came next.
    void firstTeacherAfterTheChange_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("change");
        for (int page : {5, 6}) {
            for (const char *change : {"delete", "retire", "transfer", "delete former", "reinstate"})
                QTest::addRow("page %d, %s", page, change) << page << QString::fromUtf8(change);
        }
    }
    void firstTeacherAfterTheChange()
    {
        QFETCH(int, page);
        QFETCH(QString, change);
        TeacherFixture f;
        // Teachers 11, 12 and 13 stay on duty, and 21, 22 and 23 are retired below. Each list then
        // has three names, with a 孙 at row 1.
        for (const auto &[number, name] :
             {std::pair{11, "李丽"}, {12, "孙明"}, {13, "王芳"}, {21, "陈静"}, {22, "孙强"}, {23, "张强"}})
            TeacherFixture::Add(TeacherFixture::Teacher(number, QString::fromUtf8(name)));
        for (qint64 number : {21, 22, 23})
            QVERIFY(RetireTeacher(number, QDate(2023, 2, 1), QStringLiteral("正常退休")));
        // Deleting a former teacher and reinstating act on retired teachers, so those cases open
        // the retired list on the chosen page.
        const bool former = change == QStringLiteral("delete former") || change == QStringLiteral("reinstate");
        if (page == 5)
            former ? ViewRetiredTeachersCommand() : ViewTeachersCommand();
        else
            former ? RetiredTeacherRosterCommand() : TeacherRosterCommand();
        ListView *list = page == 5 ? TheTeacherViewPage()->查看教员列表框 : TheTeacherRosterPage()->教员列表框;
        const qint64 first = former ? 21 : 11;
        // The starting order is checked so that the first teacher is known before the change: 11
        // on duty, 21 retired.
        QCOMPARE(list->Model()->Key(list->RowAt(0)), first);
        ChooseShownRow(list, 1); // 孙明 or 孙强: another teacher follows
        const qint64 chosen = *list->CurrentKey();

        if (change == QStringLiteral("delete"))
            DeleteTeacherCommand();
        else if (change == QStringLiteral("delete former"))
            DeleteFormerTeacherCommand();
        else if (change == QStringLiteral("reinstate"))
            ReinstateTeacherCommand();
        else {
            const std::optional<TeacherLeaveTarget> target =
                StartTeacherLeave(change == QStringLiteral("retire") ? QStringLiteral("退休") : QStringLiteral("调离"));
            QVERIFY(target);
            // Both the retirement and the transfer are confirmed with the same reason text.
            QVERIFY(TeacherLeavePageFor(*target).confirm(QDate(2024, 7, 1), QStringLiteral("正常调动工作")));
        }

        // The chosen teacher's row has to disappear. This waits for it instead of calling
        // DeliverChanges.
        KG_TRY_COMPARE(list->Model()->RowOf(chosen), -1);
        QCOMPARE(list->CurrentKey(), std::optional<qint64>(first));
        // The current row is the first shown row, not the row that followed the teacher removed.
        QCOMPARE(list->CurrentRow(), list->RowAt(0));
        if (page == 5) // the details show the teacher chosen
            QCOMPARE(TheTeacherViewPage()->教员身份证->text(), QStringLiteral("1101%1").arg(first));
    }

    // The card's photo cell holds the teacher's photo; a teacher without one
    // (the no-photo picture stored, or nothing) gets an empty cell.
    void cardPhotoCell_data()
    {
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QSize>("printed");
        // A 40×50 PNG prints at its own size. The stored no-photo picture and empty bytes must
        // both leave the cell without a picture.
        QTest::newRow("photo") << PngPicture(40, 50) << QSize(40, 50);
        QTest::newRow("no-photo picture") << NoPhotoPicture() << QSize();
        QTest::newRow("nothing stored") << QByteArray() << QSize();
    }
    void cardPhotoCell()
    {
        QFETCH(QByteArray, photo);
        QFETCH(QSize, printed);
        TeacherFixture f;
        TeacherRecord t = TeacherFixture::Teacher(1, QStringLiteral("王芳"));
        t.照片 = photo;
        TeacherFixture::Add(t);
        ViewTeachersCommand();
        QVERIFY(BuildPagePrintSheet(MainPage::TeacherView, PrintKind::Print));
        // Row 3, column 2 holds the name, so the photo cell in column 6 is checked on the
        // teacher's own card.
        QCOMPARE(PrintDataSource().GetCellText(3, 2), QStringLiteral("王芳"));
        const QImage cell = PrintDataSource().Cell(3, 6).picture;
        // A null QImage has size 0×0, not the invalid QSize(). Mapping null to QSize() lets every
        // row compare against one expected value.
        QCOMPARE(cell.isNull() ? QSize() : cell.size(), printed);
    }

    // Each detail of the card stands beside the caption that names it.
    void cardPairsEachCaptionWithItsValue()
    {
        // clang-format off
        const QList<CardPair> pairs{
            {3, 1, 2, u"姓    名", u"王芳"},          {3, 3, 5, u"性    别", u"女"},
            {4, 1, 2, u"民    族", u"汉族"},          {4, 3, 5, u"出生日期", u"1980年3月5日"},
            {5, 1, 2, u"学    历", u"大学"},          {5, 3, 5, u"政治面貌", u"群众"},
            {6, 1, 2, u"职    称", u"讲师"},          {6, 3, 5, u"职务或岗位", u"班主任"},
            {7, 1, 2, u"参加工作时间", u"2001年9月1日"}, {7, 3, 5, u"调入本校时间", u"2010年9月1日"},
            {8, 1, 2, u"身份证号", u"11011"},         {8, 3, 5, u"手机号码", u"1391"},
            {9, 1, 2, u"家庭住址", u"和平路1号"},     {9, 3, 5, u"住宅电话", u"55501"},
            {10, 1, 2, u"户籍所在地", u"本市"},       {10, 3, 5, u"籍    贯", u"山东"},
        };
        // clang-format on
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("王芳"), QStringLiteral("女")));
        ViewTeachersCommand();
        QVERIFY(BuildPagePrintSheet(MainPage::TeacherView, PrintKind::Print));
        const Sheet &card = PrintDataSource();
        KeepPdf(card, QStringLiteral("teacher-card-page"));
        // Each CardPair gives the row, the caption column, the value column, the caption and the
        // value, as row 3 / column 2 holding 王芳 shows. An empty string means every pair matched.
        QCOMPARE(CardPairMismatch(card, pairs), QString());
    }

private:
    // -1 stands in when the view has no current number, so a comparison with a real number fails
    // instead of reading an empty optional.
    static qint64 RowNumberOf(TeacherViewPage *view) { return view->CurrentNumber().value_or(-1); }
};

KG_TEST(TeacherPagesTest)
#include "TeacherPagesTest.moc"
