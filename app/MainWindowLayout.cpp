// How the main window lays its pages out for its size, and what it does
// when it is activated or left.
#include "MainWindow.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFit.h"
#include "school/Tools.h"

#include <climits>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace {

// Sets a geometry piece by piece, leaving the parts passed as Keep.
constexpr int Keep = INT_MIN;
void Place(QWidget *w, int left, int top, int width, int height)
{
    if (!w)
        return;
    QRect r = w->geometry();
    if (left != Keep)
        r.moveLeft(left);
    if (top != Keep)
        r.moveTop(top);
    if (width != Keep)
        r.setWidth(qMax(0, width));
    if (height != Keep)
        r.setHeight(qMax(0, height));
    w->setGeometry(r);
}

// Calls an invokable `name(int...)` of a grid when the grid offers one.
template <typename... Args>
void CallIfOffered(QObject *object, const char *signature, const char *name, Args... args)
{
    if (object && object->metaObject()->indexOfMethod(signature) >= 0)
        QMetaObject::invokeMethod(object, name, Q_ARG(int, args)...);
}

} // namespace

int SheetGridDisplayScale(SheetGridKind kind, int screenWidth)
{
    static const int score[] = {125, 99, 88, 80, 63};
    static const int salary[] = {125, 100, 87, 80, 64};
    const int *values = kind == SheetGridKind::Score ? score : salary;
    switch (screenWidth) {
    case 800: return values[0];
    case 1024: return values[1];
    case 1152: return values[2];
    case 1280: return values[3];
    default: return values[4];
    }
}

int SheetGridColumnWidth(SheetGridKind kind, int w)
{
    return kind == SheetGridKind::Score ? int(w / 4.0) : int(w / 3.33);
}

int SheetGridColumnCount(SheetGridKind kind)
{
    return kind == SheetGridKind::Score ? 12 : 10;
}

// ---- layout ----------------------------------------------------------------

template <typename T>
T *MainWindow::Unit(const QString &name) const
{
    return 选择夹1->findChild<T *>(name);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    OnMainResized();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == 选择夹1 && event->type() == QEvent::Resize)
        OnMainResized();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            OnMainActivated();
        else
            OnMainDeactivated();
    }
}

void MainWindow::OnMainResized()
{
    // The frame is laid out as a whole without painting the steps between.
    setUpdatesEnabled(false);
    // The window is kept at least 800 x 600, or as large as the available
    // area allows once the frame is counted: on an 800 x 600 screen the
    // frame and title bar take part of those pixels.
    const QRect room = InsideForFrame(this, AvailableArea(this));
    const int leastWidth = room.isEmpty() ? 800 : qMin(800, room.width());
    const int leastHeight = room.isEmpty() ? 600 : qMin(600, room.height());
    const int w = width();
    if (w < leastWidth)
        resize(leastWidth, height());
    else if (height() < leastHeight)
        resize(w, leastHeight);

    // The client area runs from below the menu bar to above the status bar;
    // the tool bar takes its top, the pages the rest.
    const int cw = w;
    // The main window's layout has placed the bars and the page container
    // before this runs; T is the tool-bar band above the pages.
    const int menuHeight = menuBar()->height();
    const int t = 选择夹1->y() - menuHeight;
    const int pageHeight = 选择夹1->height();
    const int ch = t + pageHeight;

    LayoutHomePage(cw, pageHeight, ch);
    LayoutPageFrames(cw);
    Place(进度条1, 110 + 90 + 200 + 8, height() - 进度条1->height() - 2, Keep, Keep);
    进度条1->raise();

    // View page bases, and the grid bases below them.
    const int headerHeight = [this] {
        QWidget *header = Unit<QWidget>(QStringLiteral("查看页外形框"));
        return header ? header->height() : 0;
    }();
    const int baseHeight = pageHeight - headerHeight - 2;
    for (const char *name : {"查看页底座", "查看教员底座"})
        Place(Unit<QWidget>(QString::fromUtf8(name)), Keep, Keep, cw - 4, baseHeight);
    const int gridBaseHeight = baseHeight - 37;
    const struct
    {
        const char *base;
        const char *grid;
    } grids[] = {{"工资表底座", "工资表格"}, {"成绩表底座", "成绩表格"}};
    for (const auto &g : grids) {
        QWidget *base = Unit<QWidget>(QString::fromUtf8(g.base));
        Place(base, Keep, Keep, cw - 12, gridBaseHeight);
        if (base)
            Place(Unit<QWidget>(QString::fromUtf8(g.grid)), 1, Keep, base->width() - 5, base->height() - 3);
    }

    LayoutScoreSheet();
    LayoutSalarySheet();

    // Search bars at the right of the list pages.
    if (QWidget *viewHeader = Unit<QWidget>(QStringLiteral("查看页外形框"))) {
        QWidget *leaverSearch = Unit<QWidget>(QStringLiteral("搜索离校底座"));
        for (QWidget *bar : {leaverSearch, Unit<QWidget>(QStringLiteral("搜索在校生底座"))}) {
            if (bar)
                Place(bar, viewHeader->width() - bar->width() - 15, Keep, Keep, Keep);
        }
        if (leaverSearch)
            Place(Unit<QWidget>(QStringLiteral("搜索教员底座")), viewHeader->width() - leaverSearch->width() - 20, Keep,
                  Keep, Keep);
    }

    LayoutTeacherDetailsPanel();
    LayoutChildDetailsPanel();
    for (int page = 0; page < 12; ++page) {
        if (m_pageLayouts[page] && page != MainPage::ChildView && page != MainPage::TeacherView)
            m_pageLayouts[page](w);
    }
    setUpdatesEnabled(true);
}

void MainWindow::LayoutHomePage(int cw, int pageHeight, int ch)
{
    首页底色标签->setGeometry(0, 0, cw, pageHeight);
    const int bannerHeight = int(0.6 * ch);
    图片框5->setGeometry(0, ch / 2 - bannerHeight / 2 - 30, cw, bannerHeight);
    ShowHomeTitle(首页校名标签->text());
    const int bannerBottom = 图片框5->y() + 图片框5->height();
    图片框4->move(图片框5->width() - 图片框4->width() - 50,
                  (首页底色标签->height() - bannerBottom) / 2 - 图片框4->height() / 2 + bannerBottom);
    图片框5->raise();
    图片框4->raise();
}

void MainWindow::ShowHomeTitle(const QString &title)
{
    首页校名标签->setText(title);
    // 28 points where the title fits right of the margin; a smaller size
    // where it would be cut at the banner's left edge.
    QFont font = 首页校名标签->font();
    const int room = 图片框5->width() - 80 - 10;
    for (int points = 28; points >= 10; --points) {
        font.setPointSize(points);
        if (QFontMetrics(font).horizontalAdvance(title) + 4 <= room)
            break;
    }
    首页校名标签->setFont(font);
    首页校名标签->adjustSize();
    首页校名标签->move(图片框5->width() - 首页校名标签->width() - 80, 图片框5->height() - 首页校名标签->height());
}

void MainWindow::LayoutPageFrames(int cw)
{
    // View pages: header frames CW - 4 wide, their titles 4 narrower.
    const struct
    {
        const char *frame;
        const char *title;
        int width;
    } frames[] = {
        {"查看页外形框", "查看页标题标签", cw - 4},          {"查看教员外形框", "查看教员标题标签", cw - 4},
        {"离校生列表外形框", "离校生列表标题标签", cw - 12}, {"在校生列表外形框", "在校生列表标题标签", cw - 12},
        {"教员列表外形框", "教员表标题标签", cw - 12},       {"工资表外形框", "工资表标题标签", cw - 12},
        {"成绩表外形框", "成绩表标题标签", cw - 12},         {"平均成绩外形框", "平均成绩标题标签", cw - 12},
    };
    for (const auto &f : frames) {
        QWidget *frame = Unit<QWidget>(QString::fromUtf8(f.frame));
        if (!frame)
            continue;
        Place(frame, Keep, Keep, f.width, Keep);
        Place(Unit<QWidget>(QString::fromUtf8(f.title)), Keep, Keep, f.width - 4, Keep);
    }
    if (QWidget *frame = Unit<QWidget>(QStringLiteral("工资表外形框"))) {
        if (QWidget *date = Unit<QWidget>(QStringLiteral("工资日期标签")))
            Place(date, frame->width() - date->width() - 5, Keep, Keep, Keep);
    }
    if (QWidget *frame = Unit<QWidget>(QStringLiteral("成绩表外形框"))) {
        if (QWidget *shape = Unit<QWidget>(QStringLiteral("外形框1")))
            Place(shape, frame->width() - shape->width() - 5, Keep, Keep, Keep);
        if (QWidget *back = Unit<QWidget>(QStringLiteral("统计表返回钮")))
            Place(back, frame->width() - back->width() - 20, Keep, Keep, Keep);
    }
}

void MainWindow::LayoutSheetGrid(SheetGridKind kind, const QString &gridName)
{
    QWidget *grid = Unit<QWidget>(gridName);
    if (!grid)
        return;
    int screenWidth = 0;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        screenWidth = screen->size().width();
    // The grid offers these when it shows a sheet of 0.1 mm units.
    CallIfOffered(grid, "SetDisplayScale(int)", "SetDisplayScale", SheetGridDisplayScale(kind, screenWidth));
    const int columnWidth = SheetGridColumnWidth(kind, width());
    for (int col = 1; col <= SheetGridColumnCount(kind); ++col)
        CallIfOffered(grid, "SetColumnWidth(int,int)", "SetColumnWidth", col, columnWidth);
    if (isVisible() && grid->isVisible())
        grid->setFocus();
}

void MainWindow::LayoutScoreSheet()
{
    LayoutSheetGrid(SheetGridKind::Score, QStringLiteral("成绩表格"));
}

void MainWindow::LayoutSalarySheet()
{
    LayoutSheetGrid(SheetGridKind::Salary, QStringLiteral("工资表格"));
}

void MainWindow::LayoutTeacherDetailsPanel()
{
    if (m_pageLayouts[MainPage::TeacherView])
        m_pageLayouts[MainPage::TeacherView](width());
}

void MainWindow::LayoutChildDetailsPanel()
{
    if (m_pageLayouts[MainPage::ChildView])
        m_pageLayouts[MainPage::ChildView](width());
}

void MainWindow::OnMainActivated()
{
    static const char *const lists[12] = {
        nullptr,      "查看学生列表框", "毕业离校列表框",     "在校生列表框", nullptr, "查看教员列表框",
        "教员列表框", nullptr,          "平均成绩统计列表框", nullptr,        nullptr, nullptr};
    const int page = 选择夹1->currentIndex();
    if (page == MainPage::Score) {
        LayoutScoreSheet();
    } else if (page == MainPage::Salary) {
        LayoutSalarySheet();
    } else if (page >= 0 && page < 12 && lists[page]) {
        // The list repaints its rows. It is not widened by a pixel and back
        // for that: a change of its width lays its columns out again and
        // would undo the widths the user dragged.
        if (QWidget *list = Unit<QWidget>(QString::fromUtf8(lists[page])))
            list->repaint();
    }
}

void MainWindow::OnMainDeactivated()
{
    if (QWidget *combo = Unit<QWidget>(QStringLiteral("查看班级名组合框")))
        combo->setFocus();
}
