#pragma once
// Page 7 of the main window: one of the five salary tables, edited in place
// in the grid 工资表格 and written back to its sealed file after every
// change. Also the commands that the main window's menus and pop-ups call.
#include "platform/Sheet.h"
#include "platform/ui/SheetView.h"

#include <QObject>

class MainFrame;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The salary grid: a table view whose display scale and column widths the
// main window sets as the window is resized (the widths go to the sheet, in
// 0.1 mm).
class SalaryGrid : public SheetView
{
    Q_OBJECT
public:
    using SheetView::SheetView;
    Q_INVOKABLE void SetDisplayScale(int percent) { SheetView::SetDisplayScale(percent); }
    Q_INVOKABLE void SetColumnWidth(int column, int width);
};

class SalaryPage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`.
    explicit SalaryPage(QWidget *page);

    QWidget *Page() const { return m_page; }
    // 工资数据源: the sheet of the table shown.
    Sheet &SalarySheet() { return m_sheet; }

    // Opens table 1 .. 5: loads it, then selects it in the combo, shows its
    // title and checks its two menu items. False when it was not loaded; the
    // combo then still names the table shown.
    [[nodiscard]] bool OpenSalaryTable(int table);
    // The [Wages] key of the table shown ("工资表一" .. "工资表五"); empty
    // before a table has been opened.
    QString ShownTableKey() const;
    // The file of the table shown (relative to the run directory); empty
    // before a table has been loaded.
    const QString &TableFile() const { return m_tableFile; }
    // Loads the table file `path` (relative to the run directory) into the
    // grid and shows the page; needs right 3. On any failure the table shown
    // stays as it was.
    [[nodiscard]] bool LoadSalaryTable(const QString &path);
    // Writes the whole sheet over the file of the table shown; a failed
    // write is reported and leaves the old file in place.
    [[nodiscard]] bool SaveSalaryTable();
    void RecalculateSalaryTotals();
    // After a change elsewhere (a restore, the table's settings): the table
    // shown and its title are read again; the cursor stays. Nothing happens
    // before a table was opened or when the file cannot be read.
    void RefreshFromStore();

    void OnMainSalaryTableSelected(int index);
    void OnMainPopupAddSalaryRow();
    void OnMainPopupDeleteSalaryRow();
    void OnMainPopupSalarySettings();
    void OnMainSalarySheetRightMouseDown(const QPoint &globalPosition);
    void OnMainSalarySheetCellChanged(int row, int column);
    void OnMainSalarySheetCursorMoved(int row, int column);
    void OnMainSalarySheetKeyUp(int key);

    QFrame *工资表外形框1 = nullptr; // title band: the title and the salary date
    QLabel *工资表标题标签 = nullptr;
    QLabel *工资日期标签 = nullptr;
    QFrame *工资表外形框2 = nullptr; // bar above the sheet: table choice, settings, row insert and delete
    QComboBox *工资表组合框 = nullptr;
    QPushButton *工资设置按钮 = nullptr;
    QPushButton *插入一行钮 = nullptr;
    QPushButton *删除一行钮 = nullptr;
    SalaryGrid *工资表格 = nullptr;

private:
    bool TableShown() const;
    void FocusGrid();
    void ShowTableTitle(int table);

    QWidget *m_page = nullptr;
    Sheet m_sheet;
    QString m_tableFile;
    int m_shownTable = 0;  // 1 .. 5, 0 before the first open
    bool m_saving = false; // the page writes its own sheet: it shows it already
    bool m_movingCursor = false;
    int m_highlightedRow = 0; // the row painted as the cursor's
};

// Builds page 7 into the main window's page container; a second call for
// the same window does nothing.
void InstallSalaryPage(MainFrame *window);
SalaryPage *TheSalaryPage();

// Commands behind the main window's salary menu items and the pop-up 工资.
void OpenSalaryTableCommand(int table); // "打开工资表一" .. "打开工资表五", pop-up "工资表一  " ..
void AddSalaryRowCommand();             // pop-up "添加一行"
void DeleteSalaryRowCommand();          // pop-up "删除一行"
void SalarySettingsCommand();           // pop-up "标题设置  "
