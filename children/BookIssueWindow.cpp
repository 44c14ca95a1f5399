/*
 * Records which of ten textbooks each child received. The ten textbook names live in an IniFile
 * under the section 教材名称 with keys 教材1 to 教材10. The issue records live in BookIssueStore, with the
 * child's name in field 1 and the textbooks after it. On the tab widget's first page, ticking box
 * n copies textbook name n into edit box n, and choosing a record fills the boxes and turns 添加
 * into 保存. m_selectedRecord holds the record such a save overwrites. The second page, reached only
 * by administrators through 按钮2, reuses the same ten edit boxes to edit the names, and change
 * notices refresh classes, children, records and names.
 */
#include "BookIssueWindow.h"

#include "ChildRecords.h"
#include "core/DataRefresh.h"
#include "core/DataStore.h"
#include "core/ListColumns.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The IniFile section that holds the ten textbook names.
const QString Section = QStringLiteral("教材名称");

// A row below `layout` with one button at its right end.
QPushButton *AddButtonRow(QBoxLayout *layout, QWidget *parent, const QString &name, const QString &caption)
{
    // The stretch before the button pushes it to the right; the row is appended to `layout`, so
    // the order of the calls decides where it appears.
    auto *row = new QHBoxLayout;
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    row->addStretch(1);
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}

QString TextbookKey(int n)
{
    // n runs from 1 to 10, giving the keys 教材1 to 教材10.
    return QStringLiteral("教材%1").arg(n);
}

} // namespace

QString TextbookNamesFile()
{
    return QStringLiteral("data/sjpz.edb");
}

// Always returns ten entries in key order, so callers index 0 to 9 without checking the size.
QStringList ReadTextbookNames()
{
    const IniFile file(RunPath(TextbookNamesFile()));
    QStringList names;
    for (int n = 1; n <= 10; ++n)
        names.append(file.Value(Section, TextbookKey(n)));
    return names;
}

bool WriteTextbookNames(const QStringList &names)
{
    IniFile file(RunPath(TextbookNamesFile()));
    // QStringList::value gives an empty string past the end, so a list of 8 names writes empty
    // values for 教材9 and 教材10.
    for (int n = 1; n <= 10; ++n)
        file.SetValue(Section, TextbookKey(n), names.value(n - 1));
    // The Textbooks change is announced only when Save succeeded, and the result of Save is
    // returned.
    return AnnounceIfStored(file.Save(), DataKind::Textbooks);
}

ListRows ReadBookIssueList()
{
    RecordStore &store = BookIssueStore();
    // If the store is not open, the list comes back with ok false and no rows.
    ListRows list{store.IsOpen(), {QStringLiteral("记录号"), QStringLiteral("姓名")}, {}};
    if (!list.ok)
        return list;
    // Each row pairs a record number, the list's key, with field 1, the child's name.
    for (const auto &[number, name] : store.ReadFieldOfAll(1))
        list.rows.append({number, name});
    return list;
}

bool StoreBookIssue(int recordNumber, const QString &name, const QStringList &textbooks)
{
    RecordStore &store = BookIssueStore();
    if (!store.IsOpen())
        return false;
    QStringList fields{name};
    for (int n = 1; n <= 10; ++n)
        fields.append(textbooks.value(n - 1));
    // Record number 0 means append a new record; any other number overwrites that record field by
    // field.
    if (recordNumber == 0)
        return AnnounceIfStored(store.AppendRecord(fields), DataKind::Textbooks);
    if (!store.GoTo(recordNumber))
        return false;
    bool ok = true;
    for (int field = 1; field <= RecordStore::FieldCount; ++field)
        ok = store.WriteField(field, fields.at(field - 1)) && ok;
    // A partial write changed the record too.
    AnnounceChange(DataKind::Textbooks, {}, recordNumber);
    return ok;
}

BookIssueWindow::BookIssueWindow()
{
    KeepEnterFromButtons(this);
    // The window deletes itself when closed, which nulls the QPointer in
    // OpenBookIssueWindowCommand, so the next opening builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("幼儿发书"));
    setObjectName(QStringLiteral("BookIssueWindow"));
    resize(507, 261);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    // With the tab bar hidden, the pages are switched only by 按钮2 and the save handlers.
    HideTabBar(选择夹1);
    layout->addWidget(选择夹1);

    // Page 0: the issue form and the list of every record.
    auto *issue = new QWidget;
    auto *issueLayout = new QHBoxLayout(issue);
    auto *form = new QVBoxLayout;
    auto *choice = new QGridLayout;
    标签1 = MakePlainLabel(issue, QStringLiteral("标签1"), QStringLiteral("请选择班级："));
    组合框1 = new QComboBox(issue);
    组合框1->setObjectName(QStringLiteral("组合框1"));
    标签2 = MakePlainLabel(issue, QStringLiteral("标签2"), QStringLiteral("请选择幼儿："));
    组合框2 = new QComboBox(issue);
    组合框2->setObjectName(QStringLiteral("组合框2"));
    组合框2->setEditable(true);
    LimitGbkInput(组合框2->lineEdit(), 20);
    choice->addWidget(标签1, 0, 0);
    choice->addWidget(组合框1, 0, 1);
    choice->addWidget(标签2, 1, 0);
    choice->addWidget(组合框2, 1, 1);
    choice->setColumnStretch(1, 1);
    form->addLayout(choice);

    分组框1 = new QGroupBox(issue);
    分组框1->setObjectName(QStringLiteral("分组框1"));
    auto *ticks = new QGridLayout(分组框1);
    for (int n = 1; n <= 10; ++n) {
        选择框[n] = new QCheckBox(分组框1);
        选择框[n]->setObjectName(QStringLiteral("选择框%1").arg(n));
        // Four boxes per row: for example, box 5 goes to row 1, column 0.
        ticks->addWidget(选择框[n], (n - 1) / 4, (n - 1) % 4);
        // The lambda captures n, so each box reports its own textbook number.
        connect(选择框[n], &QCheckBox::clicked, this, [this, n] { OnBookIssueTextbookClicked(n); });
    }
    form->addWidget(分组框1, 1);

    按钮1 = AddButtonRow(form, issue, QStringLiteral("按钮1"), QStringLiteral("添加"));
    issueLayout->addLayout(form, 1);

    m_records = new RecordListModel(BookIssueColumns(), QStringLiteral("记录号"), this);
    超级列表框1 = new ListView(issue, QStringLiteral("超级列表框1"), m_records, ListHeader::Titles);
    超级列表框1->header()->setStretchLastSection(true);
    超级列表框1->setFixedWidth(120);
    issueLayout->addWidget(超级列表框1);
    选择夹1->addTab(issue, QStringLiteral("查询"));

    // Page 1: the ten textbook names.
    auto *names = new QWidget;
    auto *namesLayout = new QVBoxLayout(names);
    分组框2 = new QGroupBox(names);
    分组框2->setObjectName(QStringLiteral("分组框2"));
    auto *boxes = new QGridLayout(分组框2);
    标签3 = MakePlainLabel(分组框2, QStringLiteral("标签3"), QStringLiteral("设置教材名称："));
    boxes->addWidget(标签3, 0, 0, 1, 2);
    for (int n = 1; n <= 10; ++n) {
        编辑框[n] = MakeGbkEdit(分组框2, QStringLiteral("编辑框%1").arg(n), 40);
        // Two boxes per row below the label row: for example, box 3 goes to row 2, column 0.
        boxes->addWidget(编辑框[n], 1 + (n - 1) / 2, (n - 1) % 2);
    }
    namesLayout->addWidget(分组框2, 1);
    按钮3 = AddButtonRow(namesLayout, names, QStringLiteral("按钮3"), QStringLiteral("保存"));
    选择夹1->addTab(names, QStringLiteral("设置"));

    // 按钮2 leads to the textbook-name page and back, so it stays visible
    // on both pages.
    auto *bottom = new QHBoxLayout;
    按钮2 = new QPushButton(QStringLiteral("设置"), this);
    按钮2->setObjectName(QStringLiteral("按钮2"));
    bottom->addWidget(按钮2);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    // Every choice counts, also of the class or child already shown: the
    // class shown at opening has its children listed once it is chosen.
    connect(组合框1, &QComboBox::activated, this, [this] { OnBookIssueClassSelected(); });
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Textbooks},
                    [this](const DataChanges &) { RefreshFromStore(); });
    connect(组合框2, &QComboBox::activated, this, [this] { OnBookIssueChildSelected(); });
    connect(超级列表框1, &ListView::CurrentChanged, this, [this] { OnBookIssueRecordSelected(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { OnBookIssueAddOrSaveClicked(); });
    connect(按钮2, &QPushButton::clicked, this, [this] { OnBookIssueSettingsClicked(); });
    connect(按钮3, &QPushButton::clicked, this, [this] { OnBookIssueSaveTextbooksClicked(); });
}

// Must run once after construction; the names are loaded before the records, and the children stay
// unlisted until a class is chosen.
void BookIssueWindow::OnBookIssueCreated()
{
    const LoadedClasses classes = LoadClassCombo(组合框1);
    if (classes.Failed())
        ShowClassReadFailed();
    else if (!classes.Any())
        ShowMessage(QStringLiteral("目前没有班级数据！请先进行校务设置！"));
    LoadTextbookNames();
    // The store is opened only when not already open; if opening fails, 添加 stays disabled for this
    // window.
    if (!BookIssueStore().IsOpen() && !OpenBookIssueStore()) {
        ShowMessage(QStringLiteral("载入发书数据失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        按钮1->setEnabled(false);
    }
    LoadBookIssueRecords();
}

void BookIssueWindow::LoadTextbookNames()
{
    // The names are kept so that ticking a box can copy its name in.
    m_textbookNames = ReadTextbookNames();
    // A "&" in a name is shown as itself, never as a keyboard mnemonic.
    for (int n = 1; n <= 10; ++n)
        选择框[n]->setText(QString(m_textbookNames.at(n - 1)).replace(u'&', QStringLiteral("&&")));
}

void BookIssueWindow::ClearIssueForm()
{
    for (int n = 1; n <= 10; ++n) {
        编辑框[n]->clear();
        选择框[n]->setChecked(false);
    }
    按钮1->setText(QStringLiteral("添加"));
    // A record number of 0 makes the next store append a new record rather than overwrite one.
    m_selectedRecord = 0;
}

QStringList BookIssueWindow::BoxTexts() const
{
    // The ten texts in box order serve as issue fields on page 0 and as textbook names on page 1.
    QStringList texts;
    for (int n = 1; n <= 10; ++n)
        texts.append(编辑框[n]->text());
    return texts;
}

void BookIssueWindow::FillIssueRecords()
{
    // The list follows the store by record number: the record chosen stays.
    超级列表框1->Follow(ReadBookIssueList());
}

void BookIssueWindow::LoadBookIssueRecords()
{
    ClearIssueForm();
    FillIssueRecords();
}

void BookIssueWindow::FillChildNames()
{
    // The name typed or chosen stays in the box.
    const QString typed = 组合框2->currentText();
    const QSignalBlocker block(组合框2);
    组合框2->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ListRows children = ReadChildNames(ChildTable::AtSchool, 组合框1->currentText());
    // If no 姓名 column is found the index is -1, and QList::value then gives empty names.
    const qsizetype name = children.names.indexOf(QStringLiteral("姓名"));
    for (const QVariantList &row : children.rows)
        组合框2->addItem(row.value(name).toString());
    // Index -1 followed by restoring the typed text means no child is picked automatically.
    组合框2->setCurrentIndex(-1);
    组合框2->setEditText(typed);
    QApplication::restoreOverrideCursor();
}

void BookIssueWindow::OnBookIssueClassSelected()
{
    // The class already offered keeps the name typed.
    if (组合框1->currentText() != m_loadedClass) {
        const QSignalBlocker block(组合框2);
        组合框2->setEditText(QString());
    }
    // m_loadedClass stays empty until the first class choice, and RefreshFromStore refills the
    // children only after that.
    m_loadedClass = 组合框1->currentText();
    FillChildNames();
}

void BookIssueWindow::RefreshFromStore()
{
    (void)ReloadClassComboKeepingShown(组合框1);
    if (!m_loadedClass.isEmpty()) {
        m_loadedClass = 组合框1->currentText();
        FillChildNames();
    }
    FillIssueRecords();
    // The boxes hold names while the name page is shown: they stay as typed.
    if (选择夹1->currentIndex() == 0)
        LoadTextbookNames();
}

void BookIssueWindow::OnBookIssueChildSelected()
{
    // Choosing a child clears the form back to add mode and reloads the record list.
    LoadBookIssueRecords();
}

void BookIssueWindow::OnBookIssueRecordSelected()
{
    const std::optional<qint64> record = 超级列表框1->CurrentKey();
    RecordStore &store = BookIssueStore();
    // With no current record, or a record the store cannot reach, the form keeps what it holds.
    if (!record || !store.GoTo(int(*record)))
        return;
    m_selectedRecord = store.RecordNumber();
    {
        const QSignalBlocker block(组合框2);
        组合框2->setEditText(超级列表框1->CurrentText(BookIssueColumn::姓名));
    }
    for (int n = 1; n <= 10; ++n) {
        // Textbook n is field n + 1, since field 1 holds the name; a box is ticked for each field
        // that is not empty.
        编辑框[n]->setText(store.ReadField(n + 1));
        选择框[n]->setChecked(!编辑框[n]->text().isEmpty());
    }
    按钮1->setText(QStringLiteral("保存"));
}

void BookIssueWindow::OnBookIssueTextbookClicked(int n)
{
    // Ticking replaces whatever was typed in the box with the textbook's name; unticking empties
    // the box.
    编辑框[n]->setText(选择框[n]->isChecked() ? m_textbookNames.at(n - 1) : QString());
}

void BookIssueWindow::OnBookIssueAddOrSaveClicked()
{
    const QString name = 组合框2->currentText();
    if (ShowMessage(QStringLiteral("确定发书给") + name + QStringLiteral("同学吗？"), QStringLiteral("询问"),
                    MessageIcon::Question, MessageButtons::YesNo, this)
        != MessageAnswer::Yes)
        return;
    // The caption decides the mode: 保存 overwrites m_selectedRecord, anything else passes 0 and
    // appends.
    const int record = 按钮1->text() == QStringLiteral("保存") ? m_selectedRecord : 0;
    if (!StoreBookIssue(record, name, BoxTexts())) {
        ShowMessage(QStringLiteral("记录发书数据失败！"), QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok,
                    this);
        return;
    }
    ShowMessage(QStringLiteral("已成功记录！"), {}, MessageIcon::None, MessageButtons::Ok, this);
    // After a successful store the form returns to add mode and the list is re-read.
    LoadBookIssueRecords();
}

void BookIssueWindow::OnBookIssueSettingsClicked()
{
    if (!HasRight(Right::Administrator)) {
        ShowMessage(QStringLiteral("你没有该操作权限！"), {}, MessageIcon::None, MessageButtons::Ok, this);
        return;
    }
    if (选择夹1->currentIndex() == 1) {
        // The boxes held names, not the issue state: the form starts anew.
        ClearIssueForm();
        选择夹1->setCurrentIndex(0);
        return;
    }
    // The names are read fresh from the file rather than from m_textbookNames.
    const QStringList names = ReadTextbookNames();
    for (int n = 1; n <= 10; ++n)
        编辑框[n]->setText(names.at(n - 1));
    选择夹1->setCurrentIndex(1);
}

void BookIssueWindow::OnBookIssueSaveTextbooksClicked()
{
    // On failure the names page stays open with the typed names intact.
    if (!WriteTextbookNames(BoxTexts())) {
        ShowMessage(QStringLiteral("保存教材名称失败！"), QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok,
                    this);
        return;
    }
    ShowMessage(QStringLiteral("保存成功！"), {}, MessageIcon::None, MessageButtons::Ok, this);
    ClearIssueForm();
    选择夹1->setCurrentIndex(0);
    // Reloading sets the tick-box captions and m_textbookNames to the names just saved.
    LoadTextbookNames();
}

BookIssueWindow *OpenBookIssueWindowCommand()
{
    // One window at a time: reopening raises the existing one, and OnBookIssueCreated runs only
    // for a newly built window.
    static QPointer<BookIssueWindow> open;
    if (!open) {
        open = new BookIssueWindow;
        open->OnBookIssueCreated();
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}
