// Times what a user of a large school waits for, against floors measured in
// the same run.
//
// A school of 60 classes grows to 10,000 and then 100,000 children. Each
// list figure is the whole command as the user meets it: the query, the list
// fill, the paint Qt does for it when the command returns to the event loop
// (what the change left to be painted: the list's rows, its header, its
// scroll bar) and, for a search, its result message shown and painted. Its
// floor is what SQLCipher itself takes for the same
// work: the SELECT statements the command ran, caught as it ran them (with
// their values), stepped through with sqlite3_step on a connection of its
// own whose page cache already holds the file, each column of each row read
// as text, and nothing built from them. Figure and floor are timed in turn,
// five times each, and compared at their medians, so that both meet the same
// load of the machine and one noisy run does not decide.
//
// A class's roster and its finance ledger are timed over classes not shown
// before, so that the lists' kept cell texts hold none of their texts yet.
// Sorting the list of every child by 出生日期, 联系电话 and 姓名 (a header
// click) stands beside sorting the same rows' keys, each made once, with
// std::stable_sort. A child's save with the search of 王 open (its notices
// delivered and what they changed painted) stands beside the same save with
// no window open. Each timed save comes a moment after one not timed on
// the same connection, as a user's would, so that both read the same pages
// from its cache; the first save after a start, with the search open, is
// noted beside them.
//
// The first search after a start (the program's caches empty) stands beside
// the later ones, each after the same pause as the first (the user's
// login); the start-up, from the preparation of the run directory to
// the login window shown, beside the start-up on a fresh data set. At 10,000
// children the PDF and the print preview of the whole school's list are
// timed too, and the PDF's size and time with and without the print's cache
// of laid-out titles; at 100,000 the list of every child, a backup of the
// school file with the process's peak memory, and the program's SQLite
// memory.
//
// Exits with 1 past a limit: the school-wide search of 10,000 children more
// than 3 times its floor, the class roster of 100,000 children more than 3
// times its floor, the first search at 10,000 children more than 2 times a
// later one, the start-up at 100,000 children more than 1.2 times the
// start-up on a fresh data set, and at 100,000 children: a sort more than 3
// times its floor, the list of every child more than 2 times its floor, the
// finance ledger more than 3 times its floor, a save with the search open
// more than 1.5 times the save with no window.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/SplashWindow.h"
#include "children/ChildFixture.h"
#include "children/ChildRecords.h"
#include "children/ChildRosterPage.h"
#include "core/DataBackup.h"
#include "core/ListColumns.h"
#include "core/ListSorting.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "finance/FinanceWindow.h"
#include "platform/PageWarmer.h"
#include "platform/SheetPainter.h"
#include "platform/ui/ModalRunner.h"
#include "school/AdministratorWindow.h"
#include "widgets/ListView.h"
#include "widgets/PrintPages.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Classes = 60;
constexpr int Runs = 5;

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double TimeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return Ms(timer);
}

QString ClassName(int i)
{
    return QStringLiteral("班级%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

void AddChildren(int from, int to)
{
    static const QStringList surnames = QStringLiteral("王 李 张 刘 陈 杨 赵 黄 周 吴").split(u' ');
    static const QStringList given = QStringLiteral("明 芳 乐 天 悦 思 雨 晨 宇 涵 欣 浩").split(u' ');
    const bool added = SchoolDatabase().RunInTransaction([&] {
        for (int n = from; n < to; ++n) {
            ChildRecord c = ChildFixture::Child(
                n + 1,
                surnames.at(n % surnames.size()) + given.at(n / 7 % given.size()) + given.at(n / 3 % given.size()),
                ClassName(n % Classes), n % 2 ? QStringLiteral("女") : QStringLiteral("男"));
            // One fee of each child, for the finance ledger of its class.
            if (!InsertChild(c)
                || !SchoolDatabase().ExecuteSql(
                    QStringLiteral("INSERT INTO 财务表 (所在班级, 学号, 姓名, 收费金额, 收费日期, 操作员) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {c.所在班级, c.学号, c.姓名, QString::number(300 + n % 7 * 50),
                     QStringLiteral("2026年9月%1日").arg(n % 28 + 1), QStringLiteral("张会计")}))
                return false;
        }
        return true;
    });
    if (!added)
        qFatal("could not add children %d to %d", from + 1, to);
}

// The SELECT statements `work` runs on the school database, with their
// values written into them.
QStringList SelectsOf(const std::function<void()> &work)
{
    QStringList selects;
    sqlite3 *db = SchoolDatabase().Connection();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *statement, void *) {
            char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
            const QString text = QString::fromUtf8(sql);
            sqlite3_free(sql);
            if (text.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
                static_cast<QStringList *>(context)->append(text);
            return 0;
        },
        &selects);
    work();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return selects;
}

// A connection of its own on the school file for the floors.
class BareConnection
{
public:
    BareConnection()
    {
        if (!m_unit.OpenMdbDatabase(RunPath(SchoolDatabaseFile()), Settings().SchoolDatabasePassword))
            qFatal("cannot open the school database for the floors");
    }
    // Steps through the statements, reading every column of every row as
    // text; the first run fills the cache.
    void Run(const QStringList &selects)
    {
        for (const QString &sql : selects) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(m_unit.Connection(), sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
                qFatal("the floor's statement does not prepare");
            const int columns = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < columns; ++i) {
                    m_bytes += reinterpret_cast<quintptr>(sqlite3_column_text(statement, i)) != 0;
                    m_bytes += sqlite3_column_bytes(statement, i);
                }
            }
            sqlite3_finalize(statement);
        }
    }

private:
    MdbDatabase m_unit{QStringLiteral("floor")};
    qint64 m_bytes = 0;
};

// Closes each message box as soon as it has shown and painted itself, as
// the user's reading of it ends. It acts when a box is shown, and costs
// nothing otherwise: a timer polling for boxes would keep the event loop
// turning, and every figure timed after a pause would meet the caches it
// had emptied.
class MessageCloser : public QObject
{
public:
    MessageCloser() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                QTimer::singleShot(0, box, [box] {
                    box->repaint();
                    box->done(QMessageBox::Ok);
                });
        return false;
    }
};

// The program's start-up up to the login window shown: the run directory,
// the main window with its databases, the login window with the
// administrators' file.
std::unique_ptr<MainWindow> StartUp()
{
    CloseDatabases();
    if (!PrepareRunDirectory())
        qFatal("the run directory is locked");
    auto window = std::make_unique<MainWindow>();
    window->OnMainCreated();
    if (ProgramHasEnded())
        qFatal("the start-up failed");
    OpenLoginWindow(window.get());
    QApplication::processEvents();
    return window;
}

// Start-ups on the data set in `dataDir` and, in turn with them so that both
// meet the same load of the machine, on the fresh data set in `freshDir`:
// their medians.
std::pair<double, double> StartupMs(const QString &dataDir, const QString &freshDir)
{
    std::vector<double> times[2];
    for (int i = 0; i < Runs; ++i) {
        for (int set = 0; set < 2; ++set) {
            SetRunDirectory(set == 0 ? dataDir : freshDir);
            QElapsedTimer timer;
            timer.start();
            std::unique_ptr<MainWindow> window = StartUp();
            times[set].push_back(Ms(timer));
        }
    }
    SetRunDirectory(dataDir);
    return {Median(times[0]), Median(times[1])};
}

// Lets the event loop run for `ms`, as it does while the user types.
void UserPause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The time a user takes at the least from the login window to a search:
// a name and a password typed, the roster chosen, a name typed.
constexpr int LoginMs = 1000;

// Handles what the work posted, as the event loop does once the work
// returns to it: the widgets' layouts and the paint of what the work left to
// be painted, no more (a forced repaint of a whole list would paint its
// frame and the window beneath it again, which no change asks for).
void PaintWhatChanged()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A started program past its login, with every right, its roster page shown.
std::unique_ptr<MainWindow> LoggedIn()
{
    std::unique_ptr<MainWindow> window = StartUp();
    DestroySplashWindow();
    qDeleteAll(window->findChildren<AdministratorWindow *>());
    SetRightsString(QStringLiteral("1111"));
    window->resize(1024, 768);
    window->show();
    ChildRosterCommand();
    // The roster page painted, as the user sees it before typing a name,
    // and what its showing left to do done while the user logs in and
    // types.
    window->repaint();
    UserPause(LoginMs);
    return window;
}

// The process's resident memory now and at its peak since ResetPeakMemory.
double StatusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
double ResidentMb()
{
    return StatusMb("VmRSS:");
}
double PeakResidentMb()
{
    return StatusMb("VmHWM:");
}
void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Figure
{
    QString name;
    double ms;
    double floorMs; // 0: none
    double limit;   // 0: printed only
    QString floorName = QStringLiteral("bare");
};

void Print(const Figure &f)
{
    if (f.floorMs <= 0) {
        std::printf("%-56s %10.2fms\n", qPrintable(f.name), f.ms);
        return;
    }
    const double ratio = f.ms / f.floorMs;
    std::printf("%-56s %10.2fms %10.2fms %-6s %6.2f %7s%s\n", qPrintable(f.name), f.ms, f.floorMs,
                qPrintable(f.floorName), ratio, f.limit > 0 ? qPrintable(QStringLiteral("<= %1").arg(f.limit)) : "",
                f.limit > 0 && ratio > f.limit ? "  NOT met" : "");
}

// The time and size of the PDF of `sheet` painted through the print's cache
// or without one, in memory.
std::pair<double, qint64> PdfWithCache(const Sheet &sheet, bool withCache)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QElapsedTimer timer;
    timer.start();
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(sheet.PageSettings().Orientation == 1 ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const SheetPagePlan plan = PlanSheetPages(sheet);
        SheetPaintCache cache;
        QPainter painter(&writer);
        for (int i = 0; i < plan.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            PaintSheetPage(painter, sheet, plan, i, 1200 / 254.0, withCache ? &cache : nullptr);
        }
    }
    return {Ms(timer), buffer.size()};
}

// Sorting the rows of `model` by `column` as its kind says, each row's key
// made once: the floor of a list's sort.
void SortKeysOnce(const RecordListModel *model, int column)
{
    const SortKind kind = model->Columns()[std::size_t(column)].sort;
    const int rows = model->rowCount();
    std::vector<SortKey> keys;
    keys.reserve(std::size_t(rows));
    for (int r = 0; r < rows; ++r)
        keys.push_back(MakeSortKey(model->Text(r, column), kind));
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareSortKeys(keys[std::size_t(a)], keys[std::size_t(b)], kind) < 0;
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    InitializeGlobals();
    RegisterFreshDataContents();
    TempRunDirectory run;
    // Every message box (the login's notice, a search's result) is shown
    // and painted, as the user meets it, then closed.
    MessageCloser closer;
    // The program's own key derivation, which the start-up figures include.
    MdbDatabase::SetKeyDerivationRounds(0);
    if (!run.writeFreshData() || !OpenSchoolDatabase())
        qFatal("could not write the data set");
    for (int i = 0; i < Classes; ++i)
        ChildFixture::AddClass(ClassName(i));

    // A fresh data set of its own, for the start-up's floor.
    QTemporaryDir freshDir;
    SetRunDirectory(freshDir.path());
    if (!EnsureRunDirectory() || !WriteFreshDataSet())
        qFatal("could not write the fresh data set");
    SetRunDirectory(run.path());
    (void)StartupMs(run.path(), freshDir.path()); // the first start loads fonts and styles

    QVector<Figure> figures;
    QStringList notes;
    bool met = true;
    const auto add = [&](const Figure &figure) {
        figures.append(figure);
        met = met && (figure.limit <= 0 || figure.ms <= figure.limit * figure.floorMs);
    };
    const auto addStartup = [&](int children, double limit) {
        const auto [data, fresh] = StartupMs(run.path(), freshDir.path());
        add({QStringLiteral("start-up to the login window at %1").arg(children), data, fresh, limit,
             QStringLiteral("fresh")});
    };

    const auto measure = [&](int from, int children, double rosterLimit, double searchLimit, double coldLimit,
                             bool large) {
        // The children are added before the start, whose open sizes the
        // page cache for the file as it now is.
        if (!OpenSchoolDatabase())
            qFatal("cannot open the school database");
        AddChildren(from, children);
        const QString at = QStringLiteral(" at %1").arg(children);

        // The first search after each start, then the later ones.
        const auto search = [&](ChildRosterPage *roster, int field, const QString &text) {
            ChooseComboItem(roster->搜索在校生组合框, field);
            roster->搜索在校生编辑框->setText(text);
            roster->全校搜索->click();
            PaintWhatChanged();
        };
        const auto searchName = [&](ChildRosterPage *roster) { search(roster, 0, QStringLiteral("王")); };
        // A child's save: its name changed (and back on the next run), the
        // notices delivered and what Qt paints for them painted: with the
        // search open, the child's row, the first in sight (both names sort
        // before every other 王).
        const qint64 saved = 1; // 王明明, found by the search of 王
        const QString savedNames[2] = {QStringLiteral("王阿明"), QStringLiteral("王阿亮")};
        int saves = 0;
        const auto save = [&] {
            if (UpdateChildColumns(saved, {QStringLiteral("姓名")}, {savedNames[saves++ % 2]}) != RowWrite::Written)
                qFatal("the save failed");
            PaintWhatChanged(); // the notices delivered, the repaints they asked for
        };
        // The start reads the children's rows ahead in idle slices; what
        // comes after it is timed once that is done, so that no slice of it
        // is counted in the work timed.
        const auto readAheadDone = [](MainWindow *window) {
            while (auto *warmer = window->findChild<PageWarmer *>()) {
                if (warmer->IsDone())
                    break;
                UserPause(10);
            }
        };
        std::vector<double> cold, savesOpen, savesAlone, firstSavesOpen;
        for (int i = 0; i < Runs; ++i) {
            // No window open: the last one closed the databases on its way
            // out. One save not timed reads the pages the timed one needs.
            if (!OpenSchoolDatabase())
                qFatal("cannot open the school database");
            save();
            UserPause(10);
            savesAlone.push_back(TimeMs(save));
            std::unique_ptr<MainWindow> window = LoggedIn();
            cold.push_back(TimeMs([&] { searchName(TheChildRosterPage()); }));
            // The save comes as a user's would, once the search's own
            // events (its result box closed, the repaints after it) are
            // handled and the reading ahead is done.
            readAheadDone(window.get());
            UserPause(10);
            firstSavesOpen.push_back(TimeMs(save));
            UserPause(10);
            savesOpen.push_back(TimeMs(save));
            if (TheChildRosterPage()->在校生列表框->Model()->RowOf(saved) != 0)
                qFatal("the saved child is not the first row of the search");
        }
        std::unique_ptr<MainWindow> window = LoggedIn();
        // The later searches come once the start's reading ahead is done.
        readAheadDone(window.get());
        ChildRosterPage *roster = TheChildRosterPage();
        ListView *list = roster->在校生列表框;
        BareConnection bare;

        // Times `work` and the bare run of its statements in turn.
        const auto againstFloor = [&](const std::function<void()> &work, int *rows, ListView *shown = nullptr) {
            const QStringList selects = SelectsOf(work);
            *rows = (shown ? shown : list)->Model()->rowCount();
            bare.Run(selects);
            std::vector<double> times, floors;
            for (int i = 0; i < Runs; ++i) {
                floors.push_back(TimeMs([&] { bare.Run(selects); }));
                times.push_back(TimeMs(work));
            }
            return std::pair{Median(times), Median(floors)};
        };
        // Times `show` of a class not shown before and the bare run of its
        // statements in turn: the statements are caught for one class and
        // run for each other with that class's name in them.
        int nextClass = 10;
        const auto againstFloorOverClasses = [&](const std::function<void(const QString &)> &show, int *rows,
                                                 ListView *shown) {
            const QString caught = ClassName(nextClass++);
            const QStringList selects = SelectsOf([&] { show(caught); });
            *rows = shown->Model()->rowCount();
            bare.Run(selects);
            std::vector<double> times, floors;
            for (int i = 0; i < Runs; ++i) {
                const QString className = ClassName(nextClass++);
                QStringList mine = selects;
                for (QString &sql : mine)
                    sql.replace(caught, className);
                floors.push_back(TimeMs([&] { bare.Run(mine); }));
                times.push_back(TimeMs([&] { show(className); }));
            }
            return std::pair{Median(times), Median(floors)};
        };
        const auto choose = [](QComboBox *combo, const QString &text) {
            const int index = combo->findText(text);
            if (index < 0)
                qFatal("no class %s", qPrintable(text));
            ChooseComboItem(combo, index);
        };
        int rows = 0;
        const auto [rosterMs, rosterFloor] = againstFloorOverClasses(
            [&](const QString &className) {
                // The user's choice of a class, which fills the roster once.
                choose(roster->在校生列表班级组合框, className);
                PaintWhatChanged();
            },
            &rows, list);
        add({QStringLiteral("class roster (%1 rows)").arg(rows) + at, rosterMs, rosterFloor, rosterLimit});
        const auto [searchMs, searchFloor] = againstFloor([&] { searchName(roster); }, &rows);
        const int searchRows = rows;
        add({QStringLiteral("school-wide search (%1 rows)").arg(rows) + at, searchMs, searchFloor, searchLimit});
        // The later searches the first stands beside come as it does: after
        // the same pause (the user's login), the main window active (as a
        // window manager makes it again once a message box closes; here no
        // window is active after one), so that the two differ only in what
        // the program holds.
        std::vector<double> laterAfterPause;
        for (int i = 0; i < Runs; ++i) {
            window->activateWindow();
            UserPause(LoginMs);
            laterAfterPause.push_back(TimeMs([&] { searchName(roster); }));
        }
        add({QStringLiteral("  the first after a start") + at, Median(cold), Median(laterAfterPause), coldLimit,
             QStringLiteral("later")});
        // 民族 "汉" finds every child of the school.
        const auto [allMs, allFloor] = againstFloor([&] { search(roster, 2, QStringLiteral("汉")); }, &rows);
        add({QStringLiteral("every child (%1 rows)").arg(rows) + at, allMs, allFloor, large ? 2.0 : 0.0});
        // Sorts of the list of every child by a header click, each after a
        // sort by 学号 (not timed), so that no key of the column is kept.
        for (const int column : {int(RosterColumn::出生日期), int(RosterColumn::联系电话), int(RosterColumn::姓名)}) {
            QHeaderView *header = list->header();
            std::vector<double> times, floors;
            for (int i = 0; i < Runs; ++i) {
                header->setSortIndicator(RosterColumn::学号, Qt::AscendingOrder);
                floors.push_back(TimeMs([&] { SortKeysOnce(list->Model(), column); }));
                times.push_back(TimeMs([&] {
                    header->setSortIndicator(column, Qt::AscendingOrder);
                    PaintWhatChanged();
                }));
            }
            add({QStringLiteral("sort by %1 (%2 rows)")
                         .arg(list->Model()->headerData(column, Qt::Horizontal).toString())
                         .arg(rows)
                     + at,
                 Median(times), Median(floors), large ? 3.0 : 0.0, QStringLiteral("keys")});
        }
        list->header()->setSortIndicator(-1, Qt::AscendingOrder);
        {
            // The finance ledger of a class: its income rows, the window
            // open beside the main window.
            FinanceWindow finance(window.get());
            finance.show();
            QApplication::processEvents();
            ListView *ledger = finance.超级列表框1;
            int ledgerRows = 0;
            const auto [ledgerMs, ledgerFloor] = againstFloorOverClasses(
                [&](const QString &className) {
                    choose(finance.查看班级名组合框, className);
                    PaintWhatChanged();
                },
                &ledgerRows, ledger);
            add({QStringLiteral("finance ledger of a class (%1 rows)").arg(ledgerRows) + at, ledgerMs, ledgerFloor,
                 large ? 3.0 : 0.0});
        }
        add({QStringLiteral("save of a child, search (%1 rows) open").arg(searchRows) + at, Median(savesOpen),
             Median(savesAlone), large ? 1.5 : 0.0, QStringLiteral("alone")});
        notes.append(QStringLiteral("first save after a start, search open, at %1: %2 ms")
                         .arg(children)
                         .arg(Median(firstSavesOpen), 0, 'f', 2));

        if (children == 10000) {
            QTemporaryDir printDir;
            const QString pdf = printDir.filePath(QStringLiteral("list.pdf"));
            int previewPages = 0;
            QString documentName;
            SetModalHandler(
                [&](QDialog *dialog) { return AnswerPrintDialog(dialog, pdf, &previewPages, &documentName); });
            const double before = ResidentMb();
            add({QStringLiteral("print preview of %1 rows").arg(rows), TimeMs([] { PrintPreviewCommand(); }), 0, 0});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            notes.append(QStringLiteral("print preview: memory %1 MB before, %2 MB after it closed")
                             .arg(before, 0, 'f', 0)
                             .arg(ResidentMb(), 0, 'f', 0));
            add({QStringLiteral("PDF of %1 rows").arg(rows), TimeMs([] { PrintCommand(); }), 0, 0});
            SetModalHandler({});
            notes.append(
                QStringLiteral("PDF: %1 pages, %2 KB").arg(PdfPageCount(pdf)).arg(QFileInfo(pdf).size() / 1024));
            if (BuildPagePrintSheet(MainPage::ChildRoster, PrintKind::Print)) {
                const auto [plainMs, plainBytes] = PdfWithCache(PrintDataSource(), false);
                const auto [cachedMs, cachedBytes] = PdfWithCache(PrintDataSource(), true);
                notes.append(QStringLiteral("PDF pages painted: %1 ms, %2 KB with each page's title laid out "
                                            "again; %3 ms, %4 KB with the print's cache")
                                 .arg(plainMs, 0, 'f', 0)
                                 .arg(plainBytes / 1024)
                                 .arg(cachedMs, 0, 'f', 0)
                                 .arg(cachedBytes / 1024));
                ReleasePrintSheet();
            }
        } else {
            const MaintenanceItem school = MaintenanceItems().constFirst();
            window.reset();
            ResetPeakMemory();
            ResetDatabaseMemoryPeak();
            std::unique_ptr<MainWindow> started = LoggedIn();
            searchName(TheChildRosterPage());
            const double before = ResidentMb();
            // The whole backup of the school file as the window makes it:
            // the copy beside the earlier backup, then the swap.
            const double backupMs = TimeMs([&] {
                if (!StartBackup(nullptr) || BackupItem(school).kind != BackupOutcome::Done || !SwapInBackupCopies({0}))
                    qFatal("the backup failed");
            });
            add({QStringLiteral("backup of the school file") + at, backupMs, 0, 0});
            notes.append(QStringLiteral("backup at %1: school file %2 MB; memory %3 MB before, peak %4 MB; "
                                        "SQLite's peak %5 MB (bound %6 MB)")
                             .arg(children)
                             .arg(QFileInfo(RunPath(SchoolDatabaseFile())).size() / (1024.0 * 1024), 0, 'f', 0)
                             .arg(before, 0, 'f', 0)
                             .arg(PeakResidentMb(), 0, 'f', 0)
                             .arg(DatabaseMemoryPeak() / (1024.0 * 1024), 0, 'f', 0)
                             .arg(DatabaseMemoryBoundBytes / (1024 * 1024)));
        }
    };

    measure(0, 10000, 0, 3, 2, false);
    addStartup(10000, 0);
    measure(10000, 100000, 3, 0, 0, true);
    addStartup(100000, 1.2);
    FreeGlobals();

    std::printf("children in %d classes; %u cores; medians of %d runs\n", Classes, std::thread::hardware_concurrency(),
                Runs);
    std::printf("%-56s %12s %12s %-6s %6s %7s\n", "", "time", "floor", "", "ratio", "limit");
    for (const Figure &figure : figures)
        Print(figure);
    for (const QString &note : std::as_const(notes))
        std::printf("%s\n", qPrintable(note));
    std::printf("limits %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
