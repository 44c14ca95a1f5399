// Times the children's roster, the school-wide search and the start-up
// against floors measured in the same run.
//
// A school of 60 classes grows to 10,000 and then 100,000 children. Each
// list figure is the whole command (query, rows, list fill) through the
// program's own database unit; its floor is the same query without ORDER BY
// on a connection of its own whose page cache holds the whole file, run once
// before the timing so that every page is in the cache: what SQLCipher can do
// on this data at best. The search is also timed up to the first repaint of
// the shown list. The start-up figure is the work from the preparation of
// the run directory to the login window shown (databases opened with the
// program's own key derivation), the least of several starts; its floor is
// the same start on a fresh data set, the two started in turn. The memory a
// print preview of 10,000 rows takes, and gives back, is printed too.
//
// Exits with 1 when the school-wide search of 10,000 children takes more
// than 5 times its floor, the class roster of 100,000 children more than 5
// times its floor, or the start-up at 100,000 children more than 1.2 times
// the start-up on a fresh data set.
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/SplashWindow.h"
#include "children/ChildFixture.h"
#include "children/ChildRosterPage.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "platform/ui/ModalRunner.h"
#include "school/AdministratorWindow.h"
#include "widgets/PrintPages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Classes = 60;
constexpr int Starts = 7;

const QString RosterSql =
    QStringLiteral("SELECT 学号, 姓名, 性别, 民族, 所在班级, 班内职务, 出生日期, 入学日期, 联系电话 FROM 学籍表 ");
const QString ByClass = QStringLiteral("WHERE 所在班级=?");
const QString ByName = QStringLiteral("WHERE 姓名 LIKE ? ESCAPE '\\'");

std::vector<double> TimesMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times;
}

double MedianMs(int runs, const std::function<void()> &work)
{
    const std::vector<double> times = TimesMs(runs, work);
    return times[times.size() / 2];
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
            if (!InsertChild(c))
                return false;
        }
        return true;
    });
    if (!added)
        qFatal("could not add children %d to %d", from + 1, to);
}

// The query of a figure without ORDER BY on a connection of its own, its
// cache filled by a first run.
double FloorMs(int runs, const QString &where, const QString &value)
{
    MdbDatabase own(QStringLiteral("floor"));
    if (!own.OpenMdbDatabase(RunPath(SchoolDatabaseFile()), Settings().SchoolDatabasePassword))
        qFatal("cannot open the school database for the floor");
    const auto query = [&] {
        if (!own.QueryRecordSet(RosterSql + where, {value}).IsValid())
            qFatal("the floor query failed");
    };
    query();
    return MedianMs(runs, query);
}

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

// The least of several start-ups on the data set in `dataDir` and, in turn
// with them so that both meet the same load of the machine, on the fresh
// data set in `freshDir`.
struct StartupFigures
{
    double data;
    double fresh;
};
StartupFigures StartupMs(const QString &dataDir, const QString &freshDir)
{
    std::vector<double> times[2];
    for (int i = 0; i < Starts; ++i) {
        for (int set = 0; set < 2; ++set) {
            SetRunDirectory(set == 0 ? dataDir : freshDir);
            QElapsedTimer timer;
            timer.start();
            std::unique_ptr<MainWindow> window = StartUp();
            times[set].push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    SetRunDirectory(dataDir);
    return {*std::min_element(times[0].begin(), times[0].end()), *std::min_element(times[1].begin(), times[1].end())};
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
    return window;
}

// The process's resident memory.
double ResidentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024) : 0;
}

// Resident memory before a print preview of the roster shown, while the
// preview shows its pages, and after it closed.
QString PreviewMemory(ChildRosterPage *roster)
{
    // 民族 "汉" finds every child of the school.
    ChooseComboItem(roster->搜索在校生组合框, 2);
    roster->搜索在校生编辑框->setText(QStringLiteral("汉"));
    roster->全校搜索->click();
    QApplication::processEvents();
    const double before = ResidentMb();
    double shown = 0;
    SetModalHandler([&](QDialog *dialog) {
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        preview->updatePreview();
        shown = ResidentMb();
        return int(QDialog::Rejected);
    });
    double after[2] = {};
    for (double &closed : after) {
        PrintPreviewCommand();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        closed = ResidentMb();
    }
    SetModalHandler({});
    return QStringLiteral("print preview of %1 rows: memory %2 MB before, %3 MB shown, %4 MB after it closed, "
                          "%5 MB after a second preview")
        .arg(roster->在校生列表框->Model()->rowCount())
        .arg(before, 0, 'f', 0)
        .arg(shown, 0, 'f', 0)
        .arg(after[0], 0, 'f', 0)
        .arg(after[1], 0, 'f', 0);
}

struct Figure
{
    QString name;
    double ms;
    double floorMs;
    double limit; // 0: printed only
};

void Print(const Figure &f)
{
    const double ratio = f.ms / f.floorMs;
    std::printf("%-46s %9.2fms %9.2fms %7.2f %7s%s\n", qPrintable(f.name), f.ms, f.floorMs, ratio,
                f.limit > 0 ? qPrintable(QStringLiteral("<= %1").arg(f.limit)) : "",
                f.limit > 0 && ratio > f.limit ? "  NOT met" : "");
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
    MessageRecorder messages;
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
    QString memory;
    bool met = true;
    const auto add = [&](const Figure &figure) {
        figures.append(figure);
        met = met && (figure.limit <= 0 || figure.ms <= figure.limit * figure.floorMs);
    };
    const auto addStartup = [&](int children, double limit) {
        const StartupFigures starts = StartupMs(run.path(), freshDir.path());
        add({QStringLiteral("start-up to the login window at %1").arg(children), starts.data, starts.fresh, limit});
    };
    const auto measureLists = [&](int from, int children, int runs, double rosterLimit, double searchLimit) {
        // The children are added before the start, whose open sizes the
        // page cache for the file as it now is.
        if (!OpenSchoolDatabase())
            qFatal("cannot open the school database");
        AddChildren(from, children);
        std::unique_ptr<MainWindow> window = LoggedIn();
        ChildRosterPage *roster = TheChildRosterPage();
        ListView *list = roster->在校生列表框;
        const QString className = ClassName(7);
        // The user's choice of a class in the combo box, which fills the
        // roster once.
        const auto rosterFill = [&] { ChooseComboItem(roster->在校生列表班级组合框, 7); };
        const auto search = [&] {
            ChooseComboItem(roster->搜索在校生组合框, 0);
            roster->搜索在校生编辑框->setText(QStringLiteral("王"));
            roster->全校搜索->click();
        };
        const auto searchShown = [&] {
            search();
            list->repaint();
        };
        const QString at = QStringLiteral(" at %1").arg(children);
        rosterFill();
        const int classRows = list->Model()->rowCount();
        const double rosterFloor = FloorMs(runs, ByClass, className);
        add({QStringLiteral("class roster (%1 rows)").arg(classRows) + at, MedianMs(runs, rosterFill), rosterFloor,
             rosterLimit});
        add({QStringLiteral("  its rows alone, in order") + at,
             MedianMs(runs, [&] { (void)ReadClassRoster(className); }), rosterFloor, 0});
        search();
        const int searchRows = list->Model()->rowCount();
        const double searchFloor = FloorMs(runs, ByName, QStringLiteral("王%"));
        add({QStringLiteral("school-wide search (%1 rows)").arg(searchRows) + at, MedianMs(runs, search), searchFloor,
             searchLimit});
        add({QStringLiteral("  with first repaint") + at, MedianMs(runs, searchShown), searchFloor, 0});
        if (children == 10000)
            memory = PreviewMemory(roster);
        messages.clear();
    };

    measureLists(0, 10000, 15, 0, 5);
    addStartup(10000, 0);
    measureLists(10000, 100000, 7, 5, 0);
    addStartup(100000, 1.2);
    FreeGlobals();

    std::printf("children in %d classes; %u cores; lists: median; start-up: least of %d\n", Classes,
                std::thread::hardware_concurrency(), Starts);
    std::printf("%-46s %11s %11s %7s %7s\n", "", "time", "floor", "ratio", "limit");
    for (const Figure &figure : figures)
        Print(figure);
    std::printf("%s\n", qPrintable(memory));
    std::printf("limits %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
