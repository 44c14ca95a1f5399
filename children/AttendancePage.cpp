#include "AttendancePage.h"

#include "ChildRecords.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/DataStore.h"
#include "core/MainFrame.h"
#include "finance/FeeBooking.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/InstalledPage.h"
#include "widgets/ListFill.h"
#include "widgets/ReportList.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const int RecordColumnWidths[] = {80, 90, 100, 120, 80, 200};
// What one absence refunds, in yuan.
const QString AbsenceRefundAmount = QStringLiteral("100");

// The square command buttons of the page.
QPushButton *MakeSquareButton(QWidget *parent, const QString &name, const QString &caption)
{
    QPushButton *button = MakeButton(parent, name, caption);
    button->setFixedSize(56, 48);
    return button;
}

void Hint(const QString &text, QWidget *focus)
{
    ShowMessage(text, QStringLiteral("提示"));
    focus->setFocus();
}

} // namespace

bool QueryAttendanceRows(const QString &className, QList<AttendanceRow> *rows)
{
    rows->clear();
    RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 编号, 学号, 姓名, 所在班级, 考勤日期, 应退费用, 缺席原因 FROM 考勤表 "
                       "WHERE 所在班级=? ORDER BY 所在班级, rowid"),
        {className});
    if (!rs)
        return false;
    for (rs.MoveToFirstRecord(); !rs.IsPastLastRecord(); rs.MoveToNextRecord()) {
        AttendanceRow row;
        row.编号 = rs.ReadInt(QStringLiteral("编号"));
        row.学号 = rs.ReadText(QStringLiteral("学号"));
        row.姓名 = rs.ReadText(QStringLiteral("姓名"));
        row.所在班级 = rs.ReadText(QStringLiteral("所在班级"));
        row.考勤日期 = rs.ReadText(QStringLiteral("考勤日期"));
        row.应退费用 = rs.ReadText(QStringLiteral("应退费用"));
        row.缺席原因 = rs.ReadText(QStringLiteral("缺席原因"));
        rows->append(row);
    }
    return true;
}

bool InsertAttendanceRecord(const QString &childNumber, const QString &name, const QString &className,
                            const QDate &date, const QString &amount, const QString &reason)
{
    bool isNumber = false;
    const qint64 number = childNumber.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return false;
    MdbDatabase &db = SchoolDatabase();
    return AnnounceIfStored(
        db.ExecuteSql(QStringLiteral("INSERT INTO 考勤表 (学号, 姓名, 所在班级, 考勤日期, 应退费用, 缺席原因) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {number, name, className, DateText(date), amount, reason})
            && db.ChangedRows() == 1,
        DataKind::Attendance, className, int(number));
}

bool DeleteAttendanceRecord(qint64 id)
{
    MdbDatabase &db = SchoolDatabase();
    return AnnounceIfStored(db.ExecuteSql(QStringLiteral("DELETE FROM 考勤表 WHERE 编号=?"), {id})
                                && db.ChangedRows() == 1,
                            DataKind::Attendance);
}

AttendancePage::AttendancePage(QWidget *page) : QObject(page)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 4, 6, 4);
    分组框2 = new QGroupBox(page);
    分组框2->setObjectName(QStringLiteral("分组框2"));
    pageLayout->addWidget(分组框2);
    auto *outer = new QVBoxLayout(分组框2);

    分组框3 = new QGroupBox(QStringLiteral("操作区"), 分组框2);
    分组框3->setObjectName(QStringLiteral("分组框3"));
    outer->addWidget(分组框3);
    auto *grid = new QGridLayout(分组框3);

    编辑框1 = MakeGbkEdit(分组框3, QStringLiteral("编辑框1"), 20);
    编辑框2 = MakeGbkEdit(分组框3, QStringLiteral("编辑框2"), 20);
    组合框1 = new QComboBox(分组框3);
    组合框1->setObjectName(QStringLiteral("组合框1"));
    组合框1->setEditable(true);
    组合框1->addItems({QStringLiteral("缺席"), QStringLiteral("事假"), QStringLiteral("病假")});
    组合框1->setCurrentIndex(-1);
    组合框1->setEditText(QString());
    LimitGbkInput(组合框1->lineEdit(), 200);
    查看班级名组合框1 = new QComboBox(分组框3);
    查看班级名组合框1->setObjectName(QStringLiteral("查看班级名组合框1"));
    查看学生列表框1 = MakeNameList(分组框3, QStringLiteral("查看学生列表框1"));
    编辑框3 = MakeGbkEdit(分组框3, QStringLiteral("编辑框3"), 20);
    日期框1 = MakeDateBox(分组框3, QStringLiteral("日期框1"), DateBox::Emptiness::Refused);
    编辑框4 = MakeGbkEdit(分组框3, QStringLiteral("编辑框4"), 20);
    按钮2 = new QPushButton(QStringLiteral("查找"), 分组框3);
    按钮2->setObjectName(QStringLiteral("按钮2"));
    按钮1 = MakeSquareButton(分组框3, QStringLiteral("按钮1"), QStringLiteral("添加"));
    按钮4 = MakeSquareButton(分组框3, QStringLiteral("按钮4"), QStringLiteral("删除"));
    按钮5 = MakeSquareButton(分组框3, QStringLiteral("按钮5"), QStringLiteral("退费"));

    grid->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签1"), QStringLiteral("幼儿学号：")), 0, 0);
    grid->addWidget(编辑框1, 0, 1);
    grid->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签2"), QStringLiteral("幼儿姓名：")), 1, 0);
    grid->addWidget(编辑框2, 1, 1);
    grid->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签3"), QStringLiteral("幼儿考勤：")), 2, 0);
    grid->addWidget(组合框1, 2, 1);
    grid->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签4"), QStringLiteral("应退费用：")), 3, 0);
    auto *amount = new QHBoxLayout;
    amount->addWidget(编辑框3);
    amount->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签5"), QStringLiteral("元")));
    grid->addLayout(amount, 3, 1);
    grid->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签6"), QStringLiteral("记录日期：")), 4, 0);
    grid->addWidget(日期框1, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(按钮1);
    buttons->addWidget(按钮4);
    buttons->addWidget(按钮5);
    buttons->addStretch(1);
    grid->addLayout(buttons, 5, 0, 1, 2);

    grid->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签7"), QStringLiteral("请选择班级：")), 0, 2);
    grid->addWidget(查看班级名组合框1, 0, 3);
    grid->addWidget(查看学生列表框1, 1, 2, 5, 2);

    grid->addWidget(MakePlainLabel(分组框3, QStringLiteral("标签8"), QStringLiteral("幼儿姓名：")), 0, 4);
    grid->addWidget(编辑框4, 0, 5);
    grid->addWidget(按钮2, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    超级列表框2 = new QTreeWidget(分组框2);
    超级列表框2->setObjectName(QStringLiteral("超级列表框2"));
    超级列表框2->setRootIsDecorated(false);
    超级列表框2->setUniformRowHeights(true);
    超级列表框2->setAllColumnsShowFocus(true);
    超级列表框2->setColumnCount(6);
    超级列表框2->setHeaderLabels({QStringLiteral("幼儿学号"), QStringLiteral("幼儿姓名"), QStringLiteral("所在班级"),
                                  QStringLiteral("考勤日期"), QStringLiteral("应退费用"), QStringLiteral("缺席原因")});
    for (int i = 0; i < 6; ++i)
        超级列表框2->setColumnWidth(i, RecordColumnWidths[i]);
    outer->addWidget(超级列表框2, 1);

    connect(查看班级名组合框1, &QComboBox::activated, this, [this] { OnMainAttendanceClassSelected(); });
    // A fee booking reloads the page too, as the office expects after each one.
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Attendance, DataKind::FeePayments},
                    [this](const DataChange &) { RefreshFromStore(); });
    connect(查看学生列表框1, &QTreeWidget::currentItemChanged, this, [this] { OnMainAttendanceChildSelected(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { OnMainAttendanceAddClicked(); });
    connect(按钮4, &QPushButton::clicked, this, [this] { OnMainAttendanceDeleteClicked(); });
    connect(按钮5, &QPushButton::clicked, this, [this] { OnMainAttendanceRefundClicked(); });
    connect(按钮2, &QPushButton::clicked, this, [this] { OnMainAttendanceFindClicked(); });
    connect(编辑框4, &QLineEdit::returnPressed, this, [this] { OnMainAttendanceFindClicked(); });
}

void AttendancePage::OnMainMenuAttendance()
{
    if (MainFrame *main = TheMainFrame()) {
        main->ShowPage(MainPage::Attendance);
        // The status bar tells this page, not the page shown before.
        main->SetStatusText(2, QStringLiteral("    当前状态：幼儿考勤管理"));
        main->SetStatusText(3, QString());
    }
    // The refilled combo shows its first class; the page is loaded for the
    // class that it shows, so both lists always match the combo.
    const bool anyClass = bool(LoadClassCombo(查看班级名组合框1));
    LoadAttendanceRecords();
    if (!anyClass)
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行系统设置!"), QStringLiteral("提示"));
}

void AttendancePage::OnMainAttendanceClassSelected()
{
    LoadAttendanceRecords();
}

void AttendancePage::RefreshFromStore()
{
    if (查看班级名组合框1->count() == 0)
        return;
    (void)ReloadClassComboKeepingShown(查看班级名组合框1);
    LoadAttendanceRecords();
}

void AttendancePage::OnMainAttendanceChildSelected()
{
    FillAttendanceChildFields();
}

void AttendancePage::LoadAttendanceRecords()
{
    LoadAttendanceChildNames();
    QList<AttendanceRow> rows;
    (void)QueryAttendanceRows(查看班级名组合框1->currentText(), &rows); // a failed query (logged) lists no record
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int column = 0; column < 6; ++column)
        SetHeaderImage(超级列表框2, column, -1);
    SetHeaderImage(超级列表框2, 1, 0);
    {
        ListFill fill(超级列表框2, rows.size());
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.size());
        for (const AttendanceRow &row : rows) {
            auto *item = new QTreeWidgetItem;
            item->setData(0, Qt::UserRole, row.编号);
            item->setText(0, row.学号);
            item->setText(1, row.姓名);
            item->setText(2, row.所在班级);
            item->setText(3, row.考勤日期);
            item->setText(4, row.应退费用);
            item->setText(5, row.缺席原因);
            items.append(item);
            fill.Step();
        }
        超级列表框2->addTopLevelItems(items);
    }
    超级列表框2->setFocus();
    QApplication::restoreOverrideCursor();
}

void AttendancePage::LoadAttendanceChildNames()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const NameList names = ReadClassChildren(查看班级名组合框1->currentText());
    FillNameList(查看学生列表框1, names);
    m_namesReadFailed = !names.ok;
    QApplication::restoreOverrideCursor();
}

void AttendancePage::FillAttendanceChildFields()
{
    QTreeWidgetItem *item = 查看学生列表框1->currentItem();
    if (!item)
        return;
    const std::optional<ChildRecord> child = LoadChild(ChildTable::AtSchool, item->data(0, Qt::UserRole).toLongLong());
    if (!child)
        return;
    编辑框1->setText(QString::number(child->学号));
    编辑框2->setText(child->姓名);
}

bool AttendancePage::CheckChildBoxes()
{
    if (编辑框1->text().trimmed().isEmpty()) {
        Hint(QStringLiteral("    请输入学生的学号！    "), 编辑框1);
        return false;
    }
    if (编辑框2->text().trimmed().isEmpty()) {
        Hint(QStringLiteral("    请输入学生的姓名！    "), 编辑框2);
        return false;
    }
    return true;
}

void AttendancePage::OnMainAttendanceAddClicked()
{
    if (!CheckChildBoxes())
        return;
    const QString reason = 组合框1->currentText().trimmed();
    if (reason.isEmpty()) {
        Hint(QStringLiteral("    请输入缺勤的原因！    "), 组合框1);
        return;
    }
    // A reason typed rather than chosen is stored as typed; every absence
    // refunds the same fixed amount.
    // The change notice lists the new record.
    if (!InsertAttendanceRecord(编辑框1->text(), 编辑框2->text(), 查看班级名组合框1->currentText(), *日期框1->value(),
                                AbsenceRefundAmount, reason))
        ShowMessage(QStringLiteral("添加考勤数据失败！"), QStringLiteral("提示信息"), MessageIcon::Stop);
}

void AttendancePage::OnMainAttendanceDeleteClicked()
{
    QTreeWidgetItem *item = 超级列表框2->currentItem();
    if (!item || !item->isSelected()) {
        ShowMessage(QStringLiteral("请选中需要删除的记录！"));
        return;
    }
    if (ShowMessage(QStringLiteral("确定要删除该记录吗？"), QStringLiteral("询问"), MessageIcon::Question,
                    MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    // The change notice takes the record out of the list.
    if (!DeleteAttendanceRecord(item->data(0, Qt::UserRole).toLongLong())) {
        ShowMessage(QStringLiteral("删除记录失败！"));
        return;
    }
    ShowMessage(QStringLiteral("已成功删除记录！"));
}

void AttendancePage::OnMainAttendanceRefundClicked()
{
    const QString className = 查看班级名组合框1->currentText();
    if (className.isEmpty()) {
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行系统设置!"), QStringLiteral("提示"));
        return;
    }
    if (!CheckChildBoxes())
        return;
    bool isNumber = false;
    编辑框1->text().trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        Hint(QStringLiteral("    学号必须是整数！    "), 编辑框1);
        return;
    }
    const QString amount = NormalizedRefundAmount(编辑框3->text());
    if (amount.isEmpty()) {
        Hint(QStringLiteral("    请输入正确的退费金额！    "), 编辑框3);
        return;
    }
    const QString name = 编辑框2->text().trimmed();
    if (ShowMessage(QStringLiteral("确定给%1退费%2元吗？").arg(name, amount), QStringLiteral("询问"),
                    MessageIcon::Question, MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    if (InsertRefundRecord(className, 编辑框1->text().trimmed(), name, amount, *日期框1->value(), State().OperatorName))
        ShowMessage(QStringLiteral("已记录退费数据！"));
    else
        ShowMessage(QStringLiteral("添加退费数据失败！"), QStringLiteral("提示信息"), MessageIcon::Stop);
}

void AttendancePage::OnMainAttendanceFindClicked()
{
    const QString name = 编辑框4->text().trimmed();
    if (name.isEmpty()) {
        Hint(QStringLiteral("请输入搜索条件！"), 编辑框4);
        return;
    }
    for (int i = 0; i < 查看学生列表框1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = 查看学生列表框1->topLevelItem(i);
        if (item->text(1).contains(name)) {
            查看学生列表框1->setCurrentItem(item);
            查看学生列表框1->scrollToItem(item);
            return;
        }
    }
    ShowMessage(m_namesReadFailed ? ListReadFailedText() : QStringLiteral("未找到符合条件的资料！"));
}

void InstallAttendancePage(MainFrame *window)
{
    InstallPage<AttendancePage>(window->Page(MainPage::Attendance));
}

AttendancePage *TheAttendancePage()
{
    return PageSlot<AttendancePage>().Get();
}

void AttendanceCommand()
{
    if (AttendancePage *page = TheAttendancePage())
        page->OnMainMenuAttendance();
}
