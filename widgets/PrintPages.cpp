/*
 * Fills one shared print sheet from the main-window page that is current, then previews or prints
 * it through a hidden table bound to that sheet. A page can register its own builder, which takes
 * precedence; otherwise a built-in switch finds the page's lists, labels, combo boxes and grids by
 * object name. Roster pages turn what a list shows into a table, and sheet pages rebuild a grid's
 * sheet. The preview command empties the sheet afterwards and returns the memory; the print
 * command leaves it filled.
 */
#include "PrintPages.h"

#include "core/AppState.h"
#include "core/MainFrame.h"
#include "platform/SheetData.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"
#include "widgets/ListView.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTabWidget>

namespace {

const QString DocumentName = QStringLiteral("打印报表");

// Created on first use and shared by every later call.
QHash<int, PagePrintBuilder> &PagePrintBuilders()
{
    static QHash<int, PagePrintBuilder> builders;
    return builders;
}

QPointer<SheetView> &TableHolder()
{
    // A QPointer, so it reads null once the table widget has been destroyed.
    static QPointer<SheetView> table;
    return table;
}

template <typename T>
T *Unit(const QWidget &window, const QString &name)
{
    // Searches all descendants by object name; null when nothing of that type and name is found.
    return window.findChild<T *>(name);
}

QString Caption(const QWidget &window, const QString &name)
{
    const QLabel *label = Unit<QLabel>(window, name);
    return label ? label->text() : QString();
}

struct BusyCursor
{
    // Sets the wait cursor for the object's scope and restores it on every return path, early
    // returns included.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// A roster page: its list and title label must exist.
bool BuildRosterPrint(const QWidget &window, const QString &listName, const QString &titleName,
                      const std::function<Sheet(const ReportListRows &, const QString &)> &build)
{
    const ListView *list = Unit<ListView>(window, listName);
    if (!list)
        return false;
    // What the list shows, in its order, with its columns' print widths.
    PrintDataSource() = build(list->Shown(), Caption(window, titleName));
    return true;
}

// A list page with its statistics line (left out for a search result).
bool BuildListPrint(const QWidget &window, const QString &listName, const QString &titleName,
                    const QString &statisticsName)
{
    const BusyCursor busy;
    std::optional<QString> statistics;
    // For a search result statistics stays empty, so the table builder leaves the line out.
    if (!State().ListIsSearchResult)
        statistics = Caption(window, statisticsName);
    return BuildRosterPrint(window, listName, titleName, [&](const ReportListRows &rows, const QString &title) {
        return BuildListPrintTable(rows, title, statistics);
    });
}

// A sheet page: the sheet its grid shows, appended under the print's title.
const Sheet *GridSheet(const QWidget &window, const QString &gridName)
{
    const SheetView *grid = Unit<SheetView>(window, gridName);
    return grid ? grid->DataSource() : nullptr;
}

} // namespace

Sheet &PrintDataSource()
{
    static Sheet sheet;
    return sheet;
}

void InstallPrintTable(MainFrame *frame)
{
    // A table that already lives in this frame's window is kept; otherwise a new hidden table is
    // made on the holder page and replaces the pointer.
    if (TableHolder() && TableHolder()->window() == frame->FrameWidget())
        return;
    auto *table = new SheetView(frame->Page(MainPage::Holder));
    table->setObjectName(QStringLiteral("打印表格"));
    table->SetDataSource(&PrintDataSource());
    table->hide();
    TableHolder() = table;
}

SheetView *ThePrintTable()
{
    return TableHolder();
}

bool LoadPrintTemplate(Sheet &sheet, const QByteArray &bytes, PrintKind kind)
{
    // Emptied first so the template loads into a blank sheet.
    sheet.SetSheetSize(0, 0);
    if (SetSheetData(sheet, bytes))
        return true;
    // A preview shows a plain notice; a print shows a stop box titled 错误.
    if (kind == PrintKind::Preview)
        ShowMessage(QStringLiteral("不能打开模板文件！请与本程序作者联系！"));
    else
        ShowMessage(QStringLiteral("  打开模板文件失败！  "), QStringLiteral("错误"), MessageIcon::Stop);
    return false;
}

QByteArray PhotoOfBox(const QWidget *box)
{
    if (!box)
        return {};
    // A kept property wins even when its bytes are empty; a box that is not a QLabel gives empty
    // bytes.
    const QVariant kept = box->property("photoBytes");
    if (kept.isValid())
        return kept.toByteArray();
    const auto *label = qobject_cast<const QLabel *>(box);
    const QPixmap picture = label ? label->pixmap() : QPixmap();
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The pixmap is saved again as PNG, so these are not necessarily the bytes it was loaded from.
    picture.save(&buffer, "PNG");
    return bytes;
}

void SetPagePrintBuilder(int page, PagePrintBuilder build)
{
    PagePrintBuilders().insert(page, std::move(build));
}

bool BuildPagePrintSheet(int page, PrintKind kind)
{
    const QWidget *main = MainFrameWidget();
    if (!main)
        return false;
    Sheet &sheet = PrintDataSource();
    // value() gives an empty function for an unregistered page, which tests false, so the switch
    // below handles it.
    if (const PagePrintBuilder build = PagePrintBuilders().value(page))
        return build(sheet, kind);
    const AppState &state = State();
    switch (page) {
    case MainPage::GraduateLeaverRoster:
        // Graduates and leavers share one list; the list mode picks which statistics label prints.
        return BuildListPrint(*main, QStringLiteral("毕业离校列表框"), QStringLiteral("离校生列表标题标签"),
                              state.ListMode == QStringLiteral("毕业学生") ? QStringLiteral("毕业统计标签")
                                                                           : QStringLiteral("离校统计标签"));
    case MainPage::ChildRoster:
        return BuildListPrint(*main, QStringLiteral("在校生列表框"), QStringLiteral("在校生列表标题标签"),
                              QStringLiteral("在校生统计标签"));
    case MainPage::Score: {
        const Sheet *scores = GridSheet(*main, QStringLiteral("成绩表格"));
        const auto *classes = Unit<QComboBox>(*main, QStringLiteral("成绩表班级组合框"));
        const auto *exams = Unit<QComboBox>(*main, QStringLiteral("考试时间组合框"));
        // All three units must exist or the page prints nothing.
        if (!scores || !classes || !exams)
            return false;
        const BusyCursor busy;
        sheet = BuildScoreSheetPrintTable(*scores, State().SchoolName, classes->currentText(), exams->currentText());
        return true;
    }
    case MainPage::TeacherRoster:
        return BuildRosterPrint(
            *main, QStringLiteral("教员列表框"), QStringLiteral("教员表标题标签"),
            [](const ReportListRows &rows, const QString &title) { return BuildTeacherRosterPrintTable(rows, title); });
    case MainPage::Salary: {
        const Sheet *salary = GridSheet(*main, QStringLiteral("工资表格"));
        if (!salary)
            return false;
        sheet = BuildSalaryPrintTable(*salary, Caption(*main, QStringLiteral("工资表标题标签")),
                                      Caption(*main, QStringLiteral("工资日期标签")));
        return true;
    }
    case MainPage::AverageScores: {
        const BusyCursor busy;
        return BuildRosterPrint(
            *main, QStringLiteral("平均成绩统计列表框"), QStringLiteral("成绩统计表标题标签"),
            [](const ReportListRows &rows, const QString &title) { return BuildAverageScoresPrintTable(rows, title); });
    }
    // A page with neither a builder nor a case here prints nothing.
    default: return false;
    }
}

namespace {

int CurrentPage()
{
    const MainFrame *main = TheMainFrame();
    // Without a main frame the home page is used, which has no case in the switch.
    return main ? main->CurrentPage() : MainPage::Home;
}

} // namespace

void PrintPreviewCommand()
{
    if (!BuildPagePrintSheet(CurrentPage(), PrintKind::Preview))
        return;
    // Goes through the hidden table when it exists; otherwise the sheet is previewed directly over
    // the main window.
    if (SheetView *table = ThePrintTable())
        PreviewTable(*table);
    else
        PreviewSheet(PrintDataSource(), MainFrameWidget());
    // Runs once the preview call has returned.
    ReleasePrintSheet();
}

void ReleasePrintSheet()
{
    // Every print command builds the sheet anew, so the cells of a long
    // list need not outlive its preview; the page settings stay.
    Sheet &sheet = PrintDataSource();
    // The page settings are saved before the resize and set again after it, so they come through
    // it.
    const PrintSettings settings = sheet.PageSettings();
    (void)sheet.SetSheetSize(0, 0);
    sheet.SetPageSettings(settings);
    // The preview's pages and the sheet's cells are freed by now; hand the
    // freed heap back to the system, which the allocator does not do by
    // itself for memory freed below its top.
    ReturnFreedMemory();
}

void PrintCommand()
{
    if (!BuildPagePrintSheet(CurrentPage(), PrintKind::Print))
        return;
    // A cancel is the user's choice; a failure is reported inside.
    if (SheetView *table = ThePrintTable())
        (void)::PrintTable(*table, DocumentName);
    else
        (void)PrintSheet(PrintDataSource(), DocumentName, true, MainFrameWidget());
}
