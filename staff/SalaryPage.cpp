/*
 * Builds the salary page: a title band, a bar with the table combo and three buttons, and the
 * SalaryGrid that shows m_sheet. Opening a table goes through OpenSalaryTable and LoadSalaryTable,
 * which checks the right, reads the file into m_sheet and shows the page. After that, every cell
 * edit, row insert or delete and settings dialog writes the whole sheet back through
 * SaveSalaryTable. TableShown guards each change. RefreshFromStore is skipped while m_saving is
 * set, and m_movingCursor stops the cursor handler from reacting to the cursor moves it makes
 * itself.
 */
#include "SalaryPage.h"

#include "SalarySettingsWindow.h"
#include "SalaryTable.h"
#include "core/AppState.h"
#include "core/Configuration.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/InstalledPage.h"
#include "widgets/WindowPieces.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Buttons of the page never take the focus from the grid.
QPushButton *MakeGridButton(QWidget *parent, const QString &name, const QString &caption)
{
    // NoFocus means clicking a button leaves the keyboard focus on the grid.
    QPushButton *button = MakeButton(parent, name, caption);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString PayMonthText(const QDate &date)
{
    // The month is not zero-padded: month 3 gives "…年3月份".
    return QStringLiteral("%1年%2月份").arg(date.year()).arg(date.month());
}

} // namespace

void SalaryGrid::SetColumnWidth(int column, int width)
{
    // A width is applied only when a sheet is attached and the column is within its column count;
    // otherwise it is dropped.
    if (Sheet *sheet = DataSource(); sheet && column <= sheet->SheetColumnCount())
        sheet->SetSheetColumnWidth(column, width);
}

SalaryPage::SalaryPage(QWidget *page) : QObject(page), m_page(page)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 0, 6, 4);
    pageLayout->setSpacing(1);

    工资表外形框1 =
        MakeTitleFrame(page, QStringLiteral("工资表外形框1"), QStringLiteral("工资表标题标签"), &工资表标题标签);
    工资表外形框1->setFixedHeight(35);
    工资日期标签 = MakePlainLabel(工资表外形框1, QStringLiteral("工资日期标签"));
    工资日期标签->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    工资日期标签->setMinimumWidth(120);
    工资表外形框1->layout()->addWidget(工资日期标签);
    pageLayout->addWidget(工资表外形框1);

    工资表外形框2 = new QFrame(page);
    工资表外形框2->setObjectName(QStringLiteral("工资表外形框2"));
    工资表外形框2->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(工资表外形框2);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->addWidget(MakePlainLabel(工资表外形框2, QStringLiteral("工资表选择标签"), QStringLiteral("请选择：")));
    工资表组合框 = new QComboBox(工资表外形框2);
    工资表组合框->setObjectName(QStringLiteral("工资表组合框"));
    // Combo index i holds table i + 1. OnMainSalaryTableSelected and OpenSalaryTable both rely on
    // that offset.
    for (int table = 1; table <= SalaryTableCount; ++table)
        工资表组合框->addItem(SalaryTableKey(table));
    工资表组合框->setFixedWidth(100);
    bar->addWidget(工资表组合框);
    bar->addSpacing(12);
    工资设置按钮 = MakeGridButton(工资表外形框2, QStringLiteral("工资设置按钮"), QStringLiteral("设  置"));
    插入一行钮 = MakeGridButton(工资表外形框2, QStringLiteral("插入一行钮"), QStringLiteral("插入一行"));
    删除一行钮 = MakeGridButton(工资表外形框2, QStringLiteral("删除一行钮"), QStringLiteral("删除一行"));
    for (QPushButton *button : {工资设置按钮, 插入一行钮, 删除一行钮})
        bar->addWidget(button);
    bar->addStretch(1);
    pageLayout->addWidget(工资表外形框2);

    工资表格 = new SalaryGrid(page);
    工资表格->setObjectName(QStringLiteral("工资表格"));
    工资表格->SetDataSource(&m_sheet);
    pageLayout->addWidget(工资表格, 1);

    // activated fires only on a user choice, not on the setCurrentIndex calls made in
    // OpenSalaryTable.
    connect(工资表组合框, &QComboBox::activated, this, [this](int index) { OnMainSalaryTableSelected(index); });
    connect(工资设置按钮, &QPushButton::clicked, this, [this] { OnMainPopupSalarySettings(); });
    // A change to the salary tables or the school settings (whose school name can appear in the
    // fallback title) reloads the shown table.
    RefreshOnChange(this, {DataKind::SalaryTables, DataKind::SchoolSettings},
                    [this](const DataChanges &) { RefreshFromStore(); });
    connect(插入一行钮, &QPushButton::clicked, this, [this] { OnMainPopupAddSalaryRow(); });
    connect(删除一行钮, &QPushButton::clicked, this, [this] { OnMainPopupDeleteSalaryRow(); });
    connect(工资表格, &SheetView::cellEdited, this,
            [this](int row, int column) { OnMainSalarySheetCellChanged(row, column); });
    connect(工资表格, &SheetView::cursorMoved, this,
            [this](int row, int column) { OnMainSalarySheetCursorMoved(row, column); });
    connect(工资表格, &SheetView::keyReleased, this, [this](int key) { OnMainSalarySheetKeyUp(key); });
    connect(工资表格, &SheetView::rightMousePressed, this,
            [this](const QPoint &global) { OnMainSalarySheetRightMouseDown(global); });
}

bool SalaryPage::TableShown() const
{
    // A page that has loaded nothing never writes over a table file, and
    // the table is changed only while its page is the one shown (a re-login
    // returns to the home page).
    if (m_tableFile.isEmpty() || !IsSalarySheet(m_sheet))
        return false;
    // With no main frame, only the file and sheet tests apply.
    const MainFrame *main = TheMainFrame();
    return !main || main->CurrentPage() == MainPage::Salary;
}

void SalaryPage::FocusGrid()
{
    工资表格->setFocus();
}

bool SalaryPage::OpenSalaryTable(int table)
{
    // The && short-circuits, so a number outside 1 .. 5 loads nothing and shows no message.
    // m_shownTable changes only when the load succeeds.
    const bool loaded = table >= 1 && table <= SalaryTableCount && LoadSalaryTable(SalaryTableFile(table));
    if (loaded)
        m_shownTable = table;
    {
        // A table that failed to open leaves the combo on the table shown,
        // so that the combo, the sheet and the settings name one table.
        const QSignalBlocker block(工资表组合框);
        // Before the first successful open m_shownTable is 0, so index -1 clears the combo's
        // selection.
        工资表组合框->setCurrentIndex(m_shownTable - 1);
    }
    if (!loaded)
        return false;
    // The title and the menu check follow only a successful load.
    ShowTableTitle(table);
    if (MainFrame *main = TheMainFrame())
        main->CheckSalaryTable(table);
    return true;
}

void SalaryPage::ShowTableTitle(int table)
{
    // The title comes from the table's key in the [Wages] section of the config file. An empty
    // value falls back to a title built from the table number and the school name.
    const QString title = ReadIniText(ConfigFilePath(), QStringLiteral("Wages"), SalaryTableKey(table));
    工资表标题标签->setText(title.isEmpty() ? SalaryFallbackTitle(table, State().SchoolName) : title);
}

void SalaryPage::RefreshFromStore()
{
    // Skipped during the page's own write and before any table has been opened.
    if (m_saving || m_shownTable == 0)
        return;
    ShowTableTitle(m_shownTable);
    Sheet loaded;
    // Reading into a temporary means a failed read leaves m_sheet and the grid as they were.
    if (!ReadSalaryTableFile(SalaryTableFile(m_shownTable), loaded))
        return; // a refresh shows no message
    // The cursor is saved before the sheet is replaced, because re-attaching the source can move
    // it.
    const int row = 工资表格->TableCursorRow();
    const int column = 工资表格->TableCursorColumn();
    m_sheet = loaded;
    PrepareSalarySheet(m_sheet);
    工资表格->SetDataSource(&m_sheet);
    // The old cursor is restored only if it still lies inside the new sheet, from row 2 down.
    if (row >= 2 && row <= m_sheet.SheetRowCount() && column >= 1 && column <= m_sheet.SheetColumnCount())
        工资表格->SetTableCursor(row, column);
    // Clamps the cursor to a teacher row and an item column, then repaints the current row.
    OnMainSalarySheetCursorMoved(工资表格->TableCursorRow(), 工资表格->TableCursorColumn());
}

QString SalaryPage::ShownTableKey() const
{
    return m_shownTable > 0 ? SalaryTableKey(m_shownTable) : QString();
}

bool SalaryPage::LoadSalaryTable(const QString &path)
{
    // Without right 3 the user gets the no-right message and nothing changes.
    if (!HasRight(Right::SalaryData)) {
        ShowMessage(NoRightMessage());
        return false;
    }
    Sheet loaded;
    if (!ReadSalaryTableFile(path, loaded)) {
        ShowMessage(QStringLiteral("不能打开工资表数据文件！"));
        return false;
    }
    // The file name and sheet are replaced only after both the right check and the read have
    // passed.
    m_tableFile = path;
    m_sheet = loaded;
    MainFrame *main = TheMainFrame();
    if (main)
        main->LayoutSalarySheet();
    PrepareSalarySheet(m_sheet);
    // Each load shows the current month. The settings window can set a different month, which
    // lasts until the next load.
    工资日期标签->setText(PayMonthText(QDate::currentDate()));
    if (main) {
        main->SetStatusText(2, QStringLiteral("    当前状态：教员工资管理"));
        main->SetStatusText(3, QStringLiteral("    提示：移动方格光标直接键入修改内容，单击右键可弹出操作菜单！"));
        main->EnablePrintAndUncheckSalaryTables();
    }
    FocusGrid();
    // Row 1 holds the item names (the settings window reads them there), so row 2 is the first row
    // below them.
    工资表格->SetTableCursor(2, 2);
    // A cursor already on that cell does not move, yet the fresh sheet still
    // needs its current row painted.
    OnMainSalarySheetCursorMoved(工资表格->TableCursorRow(), 工资表格->TableCursorColumn());
    if (main)
        main->ShowPage(MainPage::Salary);
    return true;
}

bool SalaryPage::SaveSalaryTable()
{
    if (!TableShown())
        return false;
    // m_saving brackets the write so that RefreshFromStore, if it runs during the write, does
    // nothing.
    m_saving = true;
    const bool written = WriteSalaryFile(m_tableFile, m_sheet);
    m_saving = false;
    if (written)
        return true;
    ShowMessage(QStringLiteral("保存工资表数据失败！"), QStringLiteral("错误"), MessageIcon::Stop);
    return false;
}

void SalaryPage::RecalculateSalaryTotals()
{
    ::RecalculateSalaryTotals(m_sheet);
}

void SalaryPage::OnMainSalaryTableSelected(int index)
{
    (void)OpenSalaryTable(index + 1); // a failure is reported inside
}

void SalaryPage::OnMainPopupAddSalaryRow()
{
    if (!TableShown())
        return;
    // A cursor on row 0 or 1 inserts at row 2, keeping new rows below the item-name row.
    const int row = qMax(2, 工资表格->TableCursorRow());
    InsertSalaryRow(m_sheet, row);
    PaintSalaryRow(m_sheet, row + 1, false);
    工资表格->SetTableCursor(row, 1);
    (void)SaveSalaryTable(); // a failure is reported inside
    FocusGrid();
}

void SalaryPage::OnMainPopupDeleteSalaryRow()
{
    if (!TableShown())
        return;
    const int row = 工资表格->TableCursorRow();
    // The last row is the totals row. For example, with 5 rows, rows 2 .. 4 can be deleted and a
    // cursor on row 5 gets this message.
    if (row >= m_sheet.SheetRowCount()) {
        ShowMessage(QStringLiteral("抱歉！您不能删除“合计：”的资料！"), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    const QString name = m_sheet.GetCellText(row, 1);
    // A row with nothing in column 1 is deleted without asking. Otherwise it is deleted only after
    // the user answers OK.
    const bool remove = name.isEmpty()
        || ShowMessage(QStringLiteral("您确认要删除") + name + QStringLiteral("的工资资料吗？"), QStringLiteral("询问"),
                       MessageIcon::None, MessageButtons::OkCancel)
            == MessageAnswer::Ok;
    if (remove)
        m_sheet.DeleteSheetRows(row, 1);
    // Totals are recalculated and the sheet saved even when the user cancels the delete.
    RecalculateSalaryTotals();
    // The cursor keeps its place; when that is now the totals row it moves
    // up to the last teacher, and its row is painted as current.
    OnMainSalarySheetCursorMoved(工资表格->TableCursorRow(), 工资表格->TableCursorColumn());
    (void)SaveSalaryTable(); // a failure is reported inside
    FocusGrid();
}

void SalaryPage::OnMainPopupSalarySettings()
{
    if (!TableShown())
        return;
    // The window reads and writes the page's sheet and labels directly. The sheet is saved
    // afterwards whether the window was accepted or cancelled.
    SalarySettingsWindow window(this);
    ExecModal(&window);
    (void)SaveSalaryTable(); // a failure is reported inside
    FocusGrid();
}

void SalaryPage::OnMainSalarySheetRightMouseDown(const QPoint &globalPosition)
{
    if (MainFrame *main = TheMainFrame())
        main->PopupMenu(FrameMenu::Salary, globalPosition);
}

void SalaryPage::OnMainSalarySheetCellChanged(int row, int column)
{
    // Edits made before a table is loaded, or while another page is shown, change nothing.
    if (!TableShown())
        return;
    ApplySalaryCellEdit(m_sheet, row, column);
    (void)SaveSalaryTable(); // a failure is reported inside
    FocusGrid();
}

void SalaryPage::OnMainSalarySheetCursorMoved(int row, int column)
{
    // SetTableCursor below can emit cursorMoved again; this flag stops that nested call.
    if (m_movingCursor)
        return;
    // The last row is totals, so with 6 rows the cursor is kept at row 5 or above. A column past
    // SalaryLastItemColumn is pulled back to it. Only upper bounds are clamped.
    const int lastTeacherRow = m_sheet.SheetRowCount() - 1;
    const int keptRow = qMin(row, lastTeacherRow);
    const int keptColumn = qMin(column, SalaryLastItemColumn);
    if (keptRow != row || keptColumn != column) {
        m_movingCursor = true;
        工资表格->SetTableCursor(keptRow, keptColumn);
        m_movingCursor = false;
    }
    // The previous highlight is cleared before the new row is painted. Before the first move
    // m_highlightedRow is 0.
    PaintSalaryRow(m_sheet, m_highlightedRow, false);
    m_highlightedRow = 工资表格->TableCursorRow();
    // Only a teacher row is painted as current: in a table without teachers
    // the cursor rests on the totals row, which stays white.
    if (m_highlightedRow <= lastTeacherRow)
        PaintSalaryRow(m_sheet, m_highlightedRow, true);
}

void SalaryPage::OnMainSalarySheetKeyUp(int key)
{
    // Keys typed into an open cell editor belong to the cell.
    if (工资表格->IsEditing())
        return;
    // Insert, Delete and F12 do the same as the two row buttons and the settings button.
    switch (key) {
    case Qt::Key_Insert: OnMainPopupAddSalaryRow(); break;
    case Qt::Key_Delete: OnMainPopupDeleteSalaryRow(); break;
    case Qt::Key_F12: OnMainPopupSalarySettings(); break;
    default: break;
    }
}

void InstallSalaryPage(MainFrame *window)
{
    InstallPage<SalaryPage>(window->Page(MainPage::Salary));
}

SalaryPage *TheSalaryPage()
{
    // The commands below do nothing when this returns null.
    return PageSlot<SalaryPage>().Get();
}

void OpenSalaryTableCommand(int table)
{
    if (SalaryPage *page = TheSalaryPage())
        (void)page->OpenSalaryTable(table); // a failure is reported inside
}

void AddSalaryRowCommand()
{
    if (SalaryPage *page = TheSalaryPage())
        page->OnMainPopupAddSalaryRow();
}

void DeleteSalaryRowCommand()
{
    if (SalaryPage *page = TheSalaryPage())
        page->OnMainPopupDeleteSalaryRow();
}

void SalarySettingsCommand()
{
    if (SalaryPage *page = TheSalaryPage())
        page->OnMainPopupSalarySettings();
}
