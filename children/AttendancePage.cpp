/*
 * Runs the attendance page: a class combo picks which class's children and absence records are
 * listed, choosing a child fills the number and name boxes, and the buttons add an absence, delete
 * a record, book a refund or find a child by name. The free functions read, insert and delete rows
 * of 考勤表 through SchoolDatabase, and their writes go through AnnounceIfStored rather than touching
 * the lists. The add and delete handlers rely on the resulting change notice: RefreshOnChange
 * calls RefreshFromStore, which re-reads both lists. m_class holds the class both lists were read
 * for, and it stays empty until the menu command first shows the page. The page is reached through
 * InstallAttendancePage, TheAttendancePage and AttendanceCommand.
 */
#include "AttendancePage.h"

#include "ChildRecords.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/DataStore.h"
#include "core/ListColumns.h"
#include "core/MainFrame.h"
#include "finance/FeeBooking.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/InstalledPage.h"
#include "widgets/ListView.h"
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
#include <QVBoxLayout>

namespace {

// What one absence refunds, in yuan.
const QString AbsenceRefundAmount = QStringLiteral("100");

// The square command buttons of the page.
QPushButton *MakeSquareButton(QWidget *parent, const QString &name, const QString &caption)
{
    QPushButton *button = MakeButton(parent, name, caption);
    button->setFixedSize(56, 48);
    return button;
}

// Shows a prompt, then moves the keyboard focus to the box the user must correct; `focus` is
// dereferenced, so it must not be null.
void Hint(const QString &text, QWidget *focus)
{
    ShowMessage(text, QStringLiteral("提示"));
    focus->setFocus();
}

} // namespace

// The class name is bound as a parameter, so it is matched as plain text; since every row returned
// shares that one class, the rows come ordered by rowid alone.
ListRows ReadAttendanceRecords(const QString &className)
{
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 编号, 学号, 姓名, 所在班级, 考勤日期, 应退费用, 缺席原因 FROM 考勤表 "
                       "WHERE 所在班级=? ORDER BY 所在班级, rowid"),
        {className}));
}

bool InsertAttendanceRecord(const QString &childNumber, const QString &name, const QString &className,
                            const QDate &date, const QString &amount, const QString &reason)
{
    // The number is trimmed before parsing, so " 12 " is stored as 12, while "12a" or an empty box
    // fails here and nothing is written.
    bool isNumber = false;
    const qint64 number = childNumber.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return false;
    MdbDatabase &db = SchoolDatabase();
    // Success needs both a statement that ran and exactly one changed row; only then is the
    // Attendance change announced, carrying the class and the child number.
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
    // A 编号 that matches no row, such as one already deleted elsewhere, changes zero rows and so
    // returns false without an announcement.
    return AnnounceIfStored(db.ExecuteSql(QStringLiteral("DELETE FROM 考勤表 WHERE 编号=?"), {id})
                                && db.ChangedRows() == 1,
                            DataKind::Attendance);
}

// The page object is a child of `page`, so it is destroyed together with the page widget.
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
    // Editable so any reason can be typed; index -1 and an empty text make it start blank, which
    // the add handler's empty-reason check then catches.
    组合框1->setEditable(true);
    组合框1->addItems({QStringLiteral("缺席"), QStringLiteral("事假"), QStringLiteral("病假")});
    组合框1->setCurrentIndex(-1);
    组合框1->setEditText(QString());
    LimitGbkInput(组合框1->lineEdit(), 200);
    查看班级名组合框1 = new QComboBox(分组框3);
    查看班级名组合框1->setObjectName(QStringLiteral("查看班级名组合框1"));
    // Keyed by 学号, which FillAttendanceChildFields reads back through CurrentKey to look up the
    // child.
    m_children = new RecordListModel(NameColumns(), QStringLiteral("学号"), this);
    查看学生列表框1 = new ListView(分组框3, QStringLiteral("查看学生列表框1"), m_children, ListHeader::Hidden);
    编辑框3 = MakeGbkEdit(分组框3, QStringLiteral("编辑框3"), 20);
    // The add and refund handlers dereference this box's value() without a check, relying on it
    // refusing an empty date.
    日期框1 = MakeDateBox(分组框3, QStringLiteral("日期框1"), DateBox::Emptiness::Refused);
    编辑框4 = MakeGbkEdit(分组框3, QStringLiteral("编辑框4"), 20);
    按钮2 = new QPushButton(QStringLiteral("查找"), 分组框3);
    按钮2->setObjectName(QStringLiteral("按钮2"));
    按钮1 = MakeSquareButton(分组框3, QStringLiteral("按钮1"), QStringLiteral("添加"));
    按钮4 = MakeSquareButton(分组框3, QStringLiteral("按钮4"), QStringLiteral("删除"));
    按钮5 = MakeSquareButton(分组框3, QStringLiteral("按钮5"), QStringLiteral("退费"));

    // Columns 0 and 1 hold the entry boxes and buttons, columns 2 and 3 the class combo with the
    // child list spanning rows 1 to 5, and columns 4 and 5 the name search.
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
    // Only the field columns stretch, so the label columns keep their natural width as the window
    // grows.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    // Keyed by 编号, the value the delete handler passes to DeleteAttendanceRecord.
    m_records = new RecordListModel(AttendanceColumns(), QStringLiteral("编号"), this);
    超级列表框2 = new ListView(分组框2, QStringLiteral("超级列表框2"), m_records, ListHeader::Titles);
    outer->addWidget(超级列表框2, 1);

    // QComboBox::activated fires on every user choice, also of the class already shown, so
    // choosing the same class again reloads both lists.
    connect(查看班级名组合框1, &QComboBox::activated, this, [this] { OnMainAttendanceClassSelected(); });
    // A fee booking reloads the page too, as the office expects after each one.
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Attendance, DataKind::FeePayments},
                    [this](const DataChanges &) { RefreshFromStore(); });
    // This also fires when the find handler sets the current child, so a found child fills the
    // boxes just like a clicked one.
    connect(查看学生列表框1, &ListView::CurrentChanged, this, [this] { OnMainAttendanceChildSelected(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { OnMainAttendanceAddClicked(); });
    connect(按钮4, &QPushButton::clicked, this, [this] { OnMainAttendanceDeleteClicked(); });
    connect(按钮5, &QPushButton::clicked, this, [this] { OnMainAttendanceRefundClicked(); });
    connect(按钮2, &QPushButton::clicked, this, [this] { OnMainAttendanceFindClicked(); });
    // Return in the search box runs the same search as the 查找 button.
    connect(编辑框4, &QLineEdit::returnPressed, this, [this] { OnMainAttendanceFindClicked(); });
}

void AttendancePage::OnMainMenuAttendance()
{
    // Without a main frame the lists are still loaded below; only the page switch and the status
    // texts are skipped.
    if (MainFrame *main = TheMainFrame()) {
        main->ShowPage(MainPage::Attendance);
        // The status bar tells this page, not the page shown before.
        main->SetStatusText(2, QStringLiteral("    当前状态：幼儿考勤管理"));
        // Clearing status field 3 keeps a hint that another page set there from remaining.
        main->SetStatusText(3, QString());
    }
    // The refilled combo shows its first class; the page is loaded for the
    // class that it shows, so both lists always match the combo.
    const LoadedClasses classes = LoadClassCombo(查看班级名组合框1);
    // This runs even when reading the classes failed, which sets m_class and so lets
    // RefreshFromStore act from now on.
    LoadAttendanceRecords();
    if (classes.Failed())
        ShowClassReadFailed();
    else if (!classes.Any())
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行系统设置!"), QStringLiteral("提示"));
}

// Both lists are re-read for the class now shown in the combo, and m_class follows it.
void AttendancePage::OnMainAttendanceClassSelected()
{
    LoadAttendanceRecords();
}

void AttendancePage::RefreshFromStore()
{
    if (!m_class)
        return;
    if (!ReloadClassComboKeepingShown(查看班级名组合框1)) {
        // The class shown is gone: both lists show the class the combo
        // shows now, from their first rows.
        m_class = 查看班级名组合框1->currentText();
        // Reset rather than Follow: the old selection and scroll belonged to the class that is
        // gone.
        m_children->Reset(ReadChildNames(ChildTable::AtSchool, *m_class));
        m_records->Reset(ReadAttendanceRecords(*m_class));
        return;
    }
    // Quietly: the entry boxes keep what was typed.
    查看学生列表框1->Follow(ReadChildNames(ChildTable::AtSchool, *m_class));
    超级列表框2->Follow(ReadAttendanceRecords(*m_class));
}

void AttendancePage::OnMainAttendanceChildSelected()
{
    FillAttendanceChildFields();
}

// LoadAttendanceChildNames must run first: it sets m_class from the combo, and the dereference of
// m_class below depends on that.
void AttendancePage::LoadAttendanceRecords()
{
    LoadAttendanceChildNames();
    // Each override cursor is restored before returning; Qt keeps override cursors on a stack, so
    // the nested pair in LoadAttendanceChildNames balances.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_records->Reset(ReadAttendanceRecords(*m_class)); // a failed query (logged) lists no record
    // Focus goes to the record list after each load, so keyboard navigation starts there.
    超级列表框2->setFocus();
    QApplication::restoreOverrideCursor();
}

void AttendancePage::LoadAttendanceChildNames()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With no classes loaded, the combo text is empty and the child list is read for an empty
    // class name.
    m_class = 查看班级名组合框1->currentText();
    m_children->Reset(ReadChildNames(ChildTable::AtSchool, *m_class));
    QApplication::restoreOverrideCursor();
}

void AttendancePage::FillAttendanceChildFields()
{
    // If no child is current, or the child is no longer in the at-school table, the boxes keep
    // what they held.
    const std::optional<qint64> number = 查看学生列表框1->CurrentKey();
    if (!number)
        return;
    const std::optional<ChildRecord> child = LoadChild(ChildTable::AtSchool, *number);
    if (!child)
        return;
    // The box receives the stored number, so the add handler's parse succeeds for a child chosen
    // from the list.
    编辑框1->setText(QString::number(child->学号));
    编辑框2->setText(child->姓名);
}

bool AttendancePage::CheckChildBoxes()
{
    // The number is checked before the name, so only the first empty box gets a hint; a box
    // holding only spaces counts as empty.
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

// Checks run in this order: number and name, then reason. A number that is not a whole number is
// not hinted here: InsertAttendanceRecord rejects it and the failure message appears.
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
    const std::optional<qint64> record = 超级列表框2->CurrentKey();
    // A record counts as chosen only when it is both current and selected; a current row that has
    // no selection is treated as no choice.
    if (!record || !超级列表框2->selectionModel()->isRowSelected(超级列表框2->currentIndex().row())) {
        ShowMessage(QStringLiteral("请选中需要删除的记录！"));
        return;
    }
    // Any answer other than Yes cancels the deletion.
    if (ShowMessage(QStringLiteral("确定要删除该记录吗？"), QStringLiteral("询问"), MessageIcon::Question,
                    MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    // The change notice takes the record out of the list.
    if (!DeleteAttendanceRecord(*record)) {
        ShowMessage(QStringLiteral("删除记录失败！"));
        return;
    }
    ShowMessage(QStringLiteral("已成功删除记录！"));
}

// Checks run in this order: a class, the number and name, a whole-number 学号, a valid amount, then
// the user's confirmation; each failure stops with its own message.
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
    // The parse only validates the number; the trimmed text itself is what is passed on to
    // InsertRefundRecord.
    编辑框1->text().trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        Hint(QStringLiteral("    学号必须是整数！    "), 编辑框1);
        return;
    }
    // An empty result means the amount was rejected; otherwise the normalized text is both what
    // the confirmation shows and what is stored.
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
    // The refund is filed under the class shown and the operator's name taken from State().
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
    // Names are matched by substring, in model order, and the first match wins: searching "明"
    // selects the first child whose name contains 明.
    for (int row = 0; row < m_children->rowCount(); ++row) {
        if (m_children->Text(row, NameColumn::姓名).contains(name)) {
            // Chosen as by a click: the entry boxes take the child.
            const QModelIndex index = 查看学生列表框1->Proxy()->mapFromSource(m_children->index(row, 0));
            查看学生列表框1->setCurrentIndex(index);
            查看学生列表框1->scrollTo(index);
            return;
        }
    }
    // A failed read also leaves the list empty, so that case gets its own message instead of "not
    // found".
    ShowMessage(!m_children->ReadOk() ? ListReadFailedText() : QStringLiteral("未找到符合条件的资料！"));
}

void InstallAttendancePage(MainFrame *window)
{
    InstallPage<AttendancePage>(window->Page(MainPage::Attendance));
}

AttendancePage *TheAttendancePage()
{
    // The result is null until the page is installed; AttendanceCommand checks for that.
    return PageSlot<AttendancePage>().Get();
}

void AttendanceCommand()
{
    // The command does nothing when no attendance page has been installed.
    if (AttendancePage *page = TheAttendancePage())
        page->OnMainMenuAttendance();
}
