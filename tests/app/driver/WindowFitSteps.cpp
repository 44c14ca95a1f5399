#include "WindowFitSteps.h"

#include "children/ChildRecords.h"
#include "core/DataStore.h"
#include "finance/ClassFees.h"
#include "finance/ReceiptWindow.h"
#include "platform/Sheet.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/WindowFit.h"
#include "staff/TeacherRecords.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

namespace {

struct Step
{
    QString what;
    // Opens a window (which the scenario then measures and closes), or
    // shows a page of the main window (which is measured).
    std::function<void(QMainWindow *)> act;
    bool page = false;
    // The window the step opens is a message box, measured before it is
    // answered.
    bool box = false;
};

QMainWindow *MainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
            return main;
    }
    return nullptr;
}

void Trigger(QMainWindow *main, const QString &text)
{
    for (QAction *action : main->findChildren<QAction *>()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    std::fprintf(stdout, "NOACTION %s\n", qPrintable(text));
}

void Click(QMainWindow *main, const QString &button)
{
    if (auto *b = main->findChild<QPushButton *>(button))
        b->click();
    else
        std::fprintf(stdout, "NOACTION %s\n", qPrintable(button));
}

std::function<void(QMainWindow *)> Menu(const QString &text)
{
    return [text](QMainWindow *main) { Trigger(main, text); };
}

QList<Step> Steps()
{
    const auto page = [](const QString &text) { return Step{text, Menu(text), true}; };
    const auto window = [](const QString &text) { return Step{text.trimmed(), Menu(text), false}; };
    return {
        page(QStringLiteral("查看幼儿资料")),
        page(QStringLiteral("在校幼儿列表")),
        page(QStringLiteral("转退幼儿列表")),
        page(QStringLiteral("成绩录入查询")),
        {QStringLiteral("平均成绩统计"), [](QMainWindow *main) { Click(main, QStringLiteral("平均成绩统计钮")); },
         true},
        page(QStringLiteral("幼儿考勤管理")),
        page(QStringLiteral("查看教员档案")),
        page(QStringLiteral("在职教员列表")),
        page(QStringLiteral("打开工资表一")),
        window(QStringLiteral("添加幼儿资料")),
        window(QStringLiteral("修改幼儿资料")),
        window(QStringLiteral("添加教员档案")),
        window(QStringLiteral("修改教员档案")),
        window(QStringLiteral("编辑课程表")),
        window(QStringLiteral("智能评语录入")),
        window(QStringLiteral("校务设置")),
        window(QStringLiteral("系统数据维护")),
        window(QStringLiteral("幼儿发书")),
        window(QStringLiteral("幼儿续费")),
        window(QStringLiteral("管理员设置")),
        window(QStringLiteral("设置界面风格")),
        // The windows that act on the child, the teacher or the salary
        // table a page shows.
        page(QStringLiteral("查看幼儿资料")),
        window(QStringLiteral("调整幼儿班级")),
        window(QStringLiteral("幼儿转学退学")),
        page(QStringLiteral("查看教员档案")),
        window(QStringLiteral("教员退休操作")),
        page(QStringLiteral("打开工资表一")),
        window(QStringLiteral("标题设置  ")),
        window(QStringLiteral("财务管理")),
        {QStringLiteral("收据"),
         [](QMainWindow *main) {
             OpenReceiptWindow(QStringLiteral("张三"), QStringLiteral("大一班"), QDate(2023, 9, 1), QDate(2024, 1, 31),
                               ClassFees{}, main);
         }},
        {QStringLiteral("打印预览"),
         [](QMainWindow *main) {
             Sheet sheet;
             sheet.SetSheetSize(10, 5);
             PreviewSheet(sheet, main);
         },
         false},
        window(QStringLiteral("关于")),
        {QStringLiteral("消息框"),
         [](QMainWindow *) { ShowMessage(QStringLiteral("修改数据已保存！"), QStringLiteral("提示")); }, false, true},
        // The user makes the main window smaller, minimises and restores it.
        {QStringLiteral("缩小"), [](QMainWindow *main) { main->resize(main->size() - QSize(80, 60)); }, true},
        {QStringLiteral("最小化"), [](QMainWindow *main) { main->showMinimized(); }, true},
        {QStringLiteral("还原"), [](QMainWindow *main) { main->showNormal(); }, true},
    };
}

// A class, a child and a teacher, so that every window opens with data.
void SeedSchool()
{
    (void)SchoolDatabase().ExecuteSql(
        QStringLiteral("INSERT INTO 班级表 (所在班级, 班主任) VALUES ('大一班', '李老师')"));
    ChildRecord c;
    c.学号 = 1;
    c.姓名 = QStringLiteral("张三");
    c.性别 = QStringLiteral("男");
    c.所在班级 = QStringLiteral("大一班");
    (void)InsertChildAndCounter(c);
    TeacherRecord t;
    t.编号 = 1;
    t.姓名 = QStringLiteral("赵老师");
    t.性别 = QStringLiteral("女");
    (void)InsertTeacher(t);
    (void)WriteTeacherCounter(1);
}

void Print(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString RectText(const QRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The frame the window manager has put round `w`, as the platform knows it
// now (QWidget::frameGeometry() keeps the one of the window's last move).
QMargins MarginsOf(const QWidget *w)
{
    return w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
}

QRect FrameOf(const QWidget *w)
{
    return w->geometry().marginsAdded(MarginsOf(w));
}

void Measure(QWidget *w, const QString &what)
{
    // For a person to look at: KG_FIT_SHOTS names a folder for a screenshot
    // of each window as measured (ImageMagick's import).
    static int shot = 0;
    if (const QString shots = qEnvironmentVariable("KG_FIT_SHOTS"); !shots.isEmpty())
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           QStringLiteral("%1/%2-%3.png").arg(shots).arg(++shot, 2, 10, QLatin1Char('0')).arg(what)});
    Print(QStringLiteral("FIT %1 %2").arg(what, RectText(FrameOf(w))));
    if (MovedToFit(w))
        Print(QStringLiteral("MOVED %1").arg(what));
    // The frame of the window it was opened over, for the centring.
    if (const QWidget *parent = w->parentWidget())
        Print(QStringLiteral("OVER %1 %2").arg(what, RectText(FrameOf(parent->window()))));
    // The smallest frame the window's layout allows.
    const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    const QMargins frame = FrameMargins(w);
    Print(QStringLiteral("MIN %1 %2 %3")
              .arg(what)
              .arg(least.width() + frame.left() + frame.right())
              .arg(least.height() + frame.top() + frame.bottom()));
    // The page shown: the smallest size of its layout and the room its
    // scroll area gives it.
    if (const auto *pages = w->findChild<QTabWidget *>(QStringLiteral("选择夹1"))) {
        if (const auto *scroller = qobject_cast<QScrollArea *>(pages->currentWidget());
            scroller && scroller->widget()) {
            const QSize least = scroller->widget()->minimumSizeHint();
            Print(QStringLiteral("PAGE %1 %2 %3 %4 %5")
                      .arg(what)
                      .arg(least.width())
                      .arg(least.height())
                      .arg(scroller->viewport()->width())
                      .arg(scroller->viewport()->height()));
        }
    }
    for (QPushButton *button : w->findChildren<QPushButton *>()) {
        if (button->window() != w || !button->isVisible())
            continue;
        const QRect place(button->mapTo(w, QPoint(0, 0)), button->size());
        if (!w->rect().contains(place))
            Print(QStringLiteral("CUT %1 %2").arg(what, button->text()));
    }
}

// Asks the X server, in one round trip, where the inside of `w` is and what
// frame the window manager has put round it, and compares that with what
// Qt holds. They differ while a request of the program's (a move, a resize)
// waits for the window manager, or while an answer of the window manager
// waits in the program's queue.
bool ServerAgrees(QWidget *w)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return true;
    xcb_connection_t *c = x11->connection();
    const auto id = xcb_window_t(w->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static const QByteArray extentsName("_NET_FRAME_EXTENTS");
    const auto atomCookie = xcb_intern_atom(c, 1, uint16_t(extentsName.size()), extentsName.constData());
    const auto geometryCookie = xcb_get_geometry(c, id);
    const auto placeCookie = xcb_translate_coordinates(c, id, root, 0, 0);
    auto *atom = xcb_intern_atom_reply(c, atomCookie, nullptr);
    auto *geometry = xcb_get_geometry_reply(c, geometryCookie, nullptr);
    auto *place = xcb_translate_coordinates_reply(c, placeCookie, nullptr);
    bool agrees =
        geometry && place && QRect(place->dst_x, place->dst_y, geometry->width, geometry->height) == w->geometry();
    if (agrees && atom && atom->atom != XCB_ATOM_NONE) {
        auto *extents =
            xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        // Left, right, top, bottom; a window manager that does not set them
        // is taken at Qt's word.
        if (extents && xcb_get_property_value_length(extents) == 16) {
            const auto *m = static_cast<const uint32_t *>(xcb_get_property_value(extents));
            agrees = MarginsOf(w) == QMargins(int(m[0]), int(m[2]), int(m[1]), int(m[3]));
        }
        std::free(extents);
    }
    std::free(atom);
    std::free(geometry);
    std::free(place);
    return agrees;
}

// A window counts as settled once the window manager has framed, placed
// and activated it, the program has fitted it with that frame, and the X
// server holds the geometry Qt holds. A minimised window once it is hidden.
struct Watch
{
    explicit Watch(QWidget *w = nullptr) : window(w) {}

    QPointer<QWidget> window;
    int ticks = 0;

    bool Settled()
    {
        ++ticks;
        const QWindow *handle = window->windowHandle();
        if (window->windowState() & Qt::WindowMinimized)
            return !handle || !handle->isExposed();
        // A window the fit moved or shrank has settled once the window
        // manager has carried that out.
        return handle && handle->isExposed() && !MarginsOf(window).isNull() && !AwaitsFrame(window)
            && QApplication::activeWindow() == window && ServerAgrees(window)
            && (!MovedToFit(window) || AvailableArea(window).contains(FrameOf(window)));
    }
    // A guard against a window manager that never frames or activates the
    // window: the scenario goes on and the window is named as unsettled.
    bool GaveUp() const { return ticks > 2000; }
};

bool AnswerBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return false;
    Print(QStringLiteral("MESSAGE %1").arg(box->text().simplified()));
    for (auto button : {QMessageBox::Ok, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Yes}) {
        if (QAbstractButton *b = box->button(button)) {
            b->click();
            return true;
        }
    }
    box->reject();
    return true;
}

} // namespace

bool WindowFitStep()
{
    static int next = -1;
    static Watch watch;
    static QSet<QWidget *> known;
    static bool waitingForWindow = false;
    static int idleTicks = 0;
    static QString what;
    QMainWindow *main = MainWindow();
    if (!main)
        return false;
    // A message box the step opened is measured first, then answered.
    static bool measuringBox = false;
    if (!measuringBox && AnswerBox())
        return false;
    if (next < 0) {
        SeedSchool();
        Print(QStringLiteral("AREA %1").arg(RectText(AvailableArea(main))));
        next = 0;
        what = QStringLiteral("主窗口");
        watch = Watch{main};
        return false;
    }
    if (watch.window) {
        if (!watch.Settled()) {
            if (!watch.GaveUp())
                return false;
            Print(QStringLiteral("UNSETTLED %1").arg(what));
        }
        Measure(watch.window, what);
        if (watch.window != main) {
            known.remove(watch.window);
            if (auto *dialog = qobject_cast<QDialog *>(watch.window.data()))
                dialog->reject();
            else
                watch.window->close();
        }
        watch = Watch{};
        measuringBox = false;
        return false;
    }
    if (waitingForWindow) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isWindow() && w != main && !known.contains(w)
                && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) {
                known.insert(w);
                watch = Watch{w};
                waitingForWindow = false;
                return false;
            }
        }
        if (++idleTicks > 300) {
            Print(QStringLiteral("NOWINDOW %1").arg(what));
            waitingForWindow = false;
        }
        return false;
    }
    // The next step starts once the window closed last has gone and the
    // window manager has given the main window back the focus: a message
    // box opened before that would be opened over the window that went.
    static int returnTicks = 0;
    if (QApplication::activeWindow() != main && !(main->windowState() & Qt::WindowMinimized) && ++returnTicks <= 2000)
        return false;
    returnTicks = 0;
    const QList<Step> steps = Steps();
    if (next >= steps.size()) {
        Print(QStringLiteral("DONE"));
        return true;
    }
    const Step step = steps.at(next++);
    what = step.what;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            known.insert(w);
    }
    if (step.page) {
        step.act(main);
        watch = Watch{main};
    } else {
        waitingForWindow = true;
        measuringBox = step.box;
        idleTicks = 0;
        // Posted: a modal window runs its own loop, in which the timer goes on.
        QMetaObject::invokeMethod(
            qApp, [act = step.act, main] { act(main); }, Qt::QueuedConnection);
    }
    return false;
}

namespace {

// A dialog of a fixed size, as the program's small windows are.
class PlacedDialog : public QDialog
{
public:
    explicit PlacedDialog(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("对话框"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("请确认。"), this));
        auto *button = new QPushButton(QStringLiteral("确 定"), this);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
        setFixedSize(360, 220);
    }
};

} // namespace

int RunPlacement(int count)
{
    KeepWindowsOnScreen();
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("主窗口"));
    main.setCentralWidget(new QLabel(QStringLiteral("幼儿园"), &main));
    FillAvailableArea(&main);
    main.show();

    // The windows open one after the other as a user's work opens them: the
    // first while the main window is still being taken in, each next one as
    // soon as the one before has closed.
    QString what;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            for (int i = 1; i <= count; ++i) {
                what = QStringLiteral("消息框-%1").arg(i);
                ShowMessage(QStringLiteral("您确认要修改当前管理员的数据吗？"), QStringLiteral("询问"),
                            MessageIcon::Question, MessageButtons::Ok, &main);
                what = QStringLiteral("对话框-%1").arg(i);
                PlacedDialog dialog(&main);
                dialog.exec();
            }
            Print(QStringLiteral("AREA %1").arg(RectText(AvailableArea(&main))));
            Print(QStringLiteral("DONE"));
            qApp->quit();
        },
        Qt::QueuedConnection);

    // Each window is measured once the window manager has framed, placed
    // and activated it, then closed.
    Watch watch;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget *shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        if (watch.window != shown)
            watch = Watch{shown};
        if (!watch.Settled() && !watch.GaveUp())
            return;
        if (watch.GaveUp())
            Print(QStringLiteral("UNSETTLED %1").arg(what));
        Print(QStringLiteral("FIT %1 %2").arg(what, RectText(FrameOf(shown))));
        if (MovedToFit(shown))
            Print(QStringLiteral("MOVED %1").arg(what));
        Print(QStringLiteral("OVER %1 %2").arg(what, RectText(FrameOf(&main))));
        watch = Watch{};
        if (auto *dialog = qobject_cast<QDialog *>(shown))
            dialog->reject();
    });
    user.start();
    return QApplication::exec();
}
