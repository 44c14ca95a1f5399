#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <vector>

namespace {

// An X server of its own with a window manager (openbox, xfwm4), stopped
// when the object goes.
class WindowManagerScreen
{
public:
    WindowManagerScreen(const QSize &size, const QString &manager)
    {
        // The server takes a free display itself (a lock file it creates,
        // so that two suites at once never meet on one) and writes its
        // number once it takes clients (a bound, not a timing).
        m_server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted())
            return;
        QByteArray number;
        while (!number.contains('\n') && m_server.state() == QProcess::Running && m_server.waitForReadyRead(60000))
            number += m_server.readAllStandardOutput();
        if (!number.contains('\n')) {
            m_server.kill();
            m_server.waitForFinished();
            return;
        }
        m_display = u':' + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(env);
        // xfwm4 reads its settings over a D-Bus session and ends at once
        // without one: the manager gets a session of its own where there is
        // none.
        const QString session = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (!session.isEmpty() && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            m_manager.start(session, {QStringLiteral("--"), QStandardPaths::findExecutable(manager)});
        else
            m_manager.start(QStandardPaths::findExecutable(manager), {});
        m_manager.waitForStarted();
        // The window manager is ready once it has named itself on the root
        // window (a bound, not a timing).
        for (int i = 0; i < 600 && m_manager.state() == QProcess::Running; ++i) {
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            probe.waitForFinished();
            if (probe.readAllStandardOutput().contains("window id"))
                break;
            // Also sees a manager that has ended.
            m_manager.waitForFinished(100);
        }
    }
    ~WindowManagerScreen()
    {
        for (QProcess *p : {&m_manager, &m_server}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(10000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        }
    }
    WindowManagerScreen(const WindowManagerScreen &) = delete;
    WindowManagerScreen &operator=(const WindowManagerScreen &) = delete;

    QString Display() const { return m_manager.state() == QProcess::Running ? m_display : QString(); }

private:
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
};

// Desktop panels along the top and the bottom edge: dock windows that
// reserve a strip of the screen (_NET_WM_STRUT_PARTIAL), as a menu bar and a
// task bar do (a height of 0 makes none). Ready once the window manager has
// taken the strips off the work area, which it reports.
class Panels
{
public:
    Panels(const QString &display, const QSize &screen, int top, int bottom)
    {
        static const char *const script = R"(
import sys
from Xlib import X, display, Xatom, Xutil
d = display.Display(); s = d.screen(); root = s.root
w, h, top, bottom = (int(v) for v in sys.argv[1:5])
a = d.intern_atom
def panel(y, bar, strut, partial):
    win = root.create_window(0, y, w, bar, 0, s.root_depth, X.InputOutput, X.CopyFromParent,
                             background_pixel=s.black_pixel)
    win.change_property(a("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [a("_NET_WM_WINDOW_TYPE_DOCK")])
    win.change_property(a("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut)
    win.change_property(a("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, partial)
    win.set_wm_name("panel")
    win.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition | Xutil.USSize | Xutil.PSize,
                            x=0, y=y, width=w, height=bar)
    win.map()
root.change_attributes(event_mask=X.PropertyChangeMask)
if top:
    panel(0, top, [0, 0, top, 0], [0, 0, top, 0, 0, 0, 0, 0, 0, w - 1, 0, 0])
if bottom:
    panel(h - bottom, bottom, [0, 0, 0, bottom], [0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, 0, w - 1])
d.flush()
workarea = a("_NET_WORKAREA")
while True:
    p = root.get_full_property(workarea, Xatom.CARDINAL)
    if p and len(p.value) >= 4 and p.value[1] >= top and p.value[1] + p.value[3] <= h - bottom:
        print("READY", *p.value[:4], flush=True)
        break
    d.next_event()
while True:
    d.next_event()
)";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        m_dock.setProcessEnvironment(env);
        // The system's Python, which the Debian package python3-xlib serves.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStandardPaths::findExecutable(QStringLiteral("python3"));
        m_dock.start(python,
                     {QStringLiteral("-c"), QString::fromLatin1(script), QString::number(screen.width()),
                      QString::number(screen.height()), QString::number(top), QString::number(bottom)});
        // The line comes when the work area is set; the bound only guards a
        // hang, after which the test starts a fresh screen.
        while (m_dock.state() != QProcess::NotRunning && !m_dock.canReadLine() && m_dock.waitForReadyRead(40000)) {}
        const QStringList f = QString::fromLatin1(m_dock.readLine()).trimmed().split(u' ');
        if (f.value(0) == QLatin1String("READY"))
            m_area = QRect(f.value(1).toInt(), f.value(2).toInt(), f.value(3).toInt(), f.value(4).toInt());
    }
    ~Panels()
    {
        m_dock.kill();
        m_dock.waitForFinished();
    }
    Panels(const Panels &) = delete;
    Panels &operator=(const Panels &) = delete;

    // The work area the window manager leaves; invalid when the panels failed.
    QRect WorkArea() const { return m_area; }
    QString Errors() { return QString::fromLocal8Bit(m_dock.readAllStandardError()); }

private:
    QProcess m_dock;
    QRect m_area;
};

QRect RectFrom(const QStringList &fields, int first)
{
    return {fields.value(first).toInt(), fields.value(first + 1).toInt(), fields.value(first + 2).toInt(),
            fields.value(first + 3).toInt()};
}

// Whether the frame `frame` of a window lies in the middle of the frame
// `over` of the window it was opened over: Qt centres it, or the window
// manager by its own rule (xfwm4 puts a dialog over a window filling an
// 800 x 540 area about 40 pixels above its centre), within an eighth of
// that window's size. A dialog opened at the screen's corner lies far
// outside that.
bool CentredOver(const QRect &frame, const QRect &over)
{
    const QPoint off = frame.center() - over.center();
    return qAbs(off.x()) <= qMax(30, over.width() / 8) && qAbs(off.y()) <= qMax(30, over.height() / 8);
}

// Busy loops on every core, as other programs load the machine, stopped
// (by their process ids) when the object goes.
class CpuLoad
{
public:
    CpuLoad()
    {
        for (int i = 0; i < qMax(2, QThread::idealThreadCount()); ++i) {
            auto *loop = new QProcess;
            loop->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            m_loops.emplace_back(loop);
        }
    }
    ~CpuLoad()
    {
        for (const auto &loop : m_loops) {
            loop->kill();
            loop->waitForFinished();
        }
    }
    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> m_loops;
};

// A screen of `size` with the window manager and a panel, for a test to run
// the program driver on; set up afresh when the window manager never takes
// the panel's strip off the work area (seen once on a loaded machine).
struct DesktopScreen
{
    std::unique_ptr<WindowManagerScreen> screen;
    std::unique_ptr<Panels> panels;
    QString errors;

    DesktopScreen(const QSize &size, const QString &manager, int topPanel, int bottomPanel)
    {
        for (int attempt = 0; attempt < 3 && !Ready(); ++attempt) {
            panels.reset();
            screen = std::make_unique<WindowManagerScreen>(size, manager);
            if (screen->Display().isEmpty())
                continue;
            panels = std::make_unique<Panels>(screen->Display(), size, topPanel, bottomPanel);
            errors += panels->Errors();
        }
    }
    bool Ready() const { return screen && !screen->Display().isEmpty() && panels && panels->WorkArea().isValid(); }

    // The environment of a program on this screen, its data in `home`.
    QProcessEnvironment Environment(const QString &home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("DISPLAY"), screen->Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The X libraries keep caches to the end: not what these tests are about.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }
};

} // namespace

// The real program under a real window manager: every window's frame, title
// bar included, lies inside the available screen area, and every button of
// a window lies whole inside it.
class WindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *program : {"Xvfb", "openbox", "xprop", "python3"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program))));
        }
    }

    void framesLieOnTheScreen_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("topPanel");
        QTest::addColumn<int>("bottomPanel");
        const QString openbox = QStringLiteral("openbox");
        const QString xfwm4 = QStringLiteral("xfwm4");
        // clang-format off
        QTest::newRow("openbox 800x600 with a panel") << openbox << QSize(800, 600) << 0 << 33;
        QTest::newRow("openbox 800x600 with two panels") << openbox << QSize(800, 600) << 27 << 33;
        QTest::newRow("openbox 1024x768 with a panel") << openbox << QSize(1024, 768) << 0 << 33;
        QTest::newRow("openbox 1366x768 with two panels") << openbox << QSize(1366, 768) << 27 << 33;
        QTest::newRow("xfwm4 800x600 with two panels") << xfwm4 << QSize(800, 600) << 27 << 33;
        QTest::newRow("xfwm4 1024x768 with a panel") << xfwm4 << QSize(1024, 768) << 0 << 33;
        // clang-format on
    }

    void framesLieOnTheScreen()
    {
        QFETCH(QString, manager);
        QFETCH(QSize, size);
        QFETCH(int, topPanel);
        if (QStandardPaths::findExecutable(manager).isEmpty())
            QSKIP(qPrintable(manager + QStringLiteral(" is not installed")));
        QFETCH(int, bottomPanel);
        DesktopScreen desktop(size, manager, topPanel, bottomPanel);
        QVERIFY2(desktop.screen && !desktop.screen->Display().isEmpty(), "no X server with a window manager started");
        QVERIFY2(desktop.Ready(),
                 qPrintable(QStringLiteral("the panel reserved no strip (python3-xlib?)\n") + desktop.errors));
        Panels &dock = *desktop.panels;
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = desktop.Environment(home.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KG_PROGRAM_DRIVER), {QStringLiteral("window-fit")});
        QVERIFY2(program.waitForFinished(600000), "the program did not end");
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(program.exitCode() == 0, qPrintable(out + errors));
        QVERIFY2(out.contains(QLatin1String("DONE")), qPrintable(out + errors));

        QRect area;
        QStringList problems;
        int measured = 0;
        QRect frame;        // of the window last measured
        bool moved = false; // that window was moved to fit the area
        QHash<QString, QRect> frames;
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u' ');
            const QString kind = f.value(0);
            if (kind == QLatin1String("AREA")) {
                area = RectFrom(f, 1);
                if (area != dock.WorkArea())
                    problems.append(line + QStringLiteral(": not the work area the window manager leaves"));
            } else if (kind == QLatin1String("FIT")) {
                ++measured;
                frame = RectFrom(f, 2);
                moved = false;
                frames.insert(f.value(1), frame);
                if (!area.contains(frame))
                    problems.append(line);
            } else if (kind == QLatin1String("MOVED")) {
                moved = true;
            } else if (kind == QLatin1String("OVER")) {
                // Centred over the window it was opened over, unless it had
                // to be moved to fit the work area.
                if (!moved && !CentredOver(frame, RectFrom(f, 2)))
                    problems.append(line + QStringLiteral(": not centred over it"));
            } else if (kind == QLatin1String("PAGE")) {
                // A page may scroll up and down where the screen is low, but
                // never sideways: every page is at most as wide as the room.
                if (f.value(2).toInt() > f.value(4).toInt())
                    problems.append(line + QStringLiteral(": wider than the window"));
            } else if (kind == QLatin1String("MIN")) {
                if (f.value(2).toInt() > area.width() || f.value(3).toInt() > area.height())
                    problems.append(line);
            } else if (kind == QLatin1String("CUT") || kind == QLatin1String("NOWINDOW")
                       || kind == QLatin1String("NOACTION") || kind == QLatin1String("UNSETTLED")) {
                problems.append(line);
            }
        }
        QVERIFY2(area.isValid(), qPrintable(out));
        // The main window, its nine pages, twenty windows (four of them after
        // the page they act on is shown again), a message box, and the main
        // window made smaller (where the screen leaves it room to be),
        // minimised and restored: it comes back as the user left it.
        QCOMPARE(measured, 37);
        QCOMPARE(frames.value(QStringLiteral("还原")), frames.value(QStringLiteral("缩小")));
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("available %1,%2 %3x%4\n")
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())
                            + problems.join(u'\n')));
    }

    // Message boxes and dialogs open in the middle of the window they are
    // opened over, every time, also while the machine is busy: the window
    // manager's reports while it takes a window in never move one. Each
    // program opens ten of each, the first while its main window is still
    // being taken in, each next one as soon as the one before has closed.
    void boxesOpenOverTheirWindow_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QSize>("size");
        QTest::newRow("openbox 1024x768 under load") << QStringLiteral("openbox") << QSize(1024, 768);
    }
    void boxesOpenOverTheirWindow()
    {
        QFETCH(QString, manager);
        QFETCH(QSize, size);
        DesktopScreen desktop(size, manager, 0, 33);
        QVERIFY2(desktop.Ready(),
                 qPrintable(QStringLiteral("no screen with a window manager and a panel\n") + desktop.errors));
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const int programs = 5;
        const int eachKind = 10;
        QStringList problems;
        int opened = 0;
        CpuLoad load;
        for (int run = 0; run < programs; ++run) {
            QProcess program;
            program.setProcessEnvironment(desktop.Environment(home.path()));
            program.start(QStringLiteral(KG_PROGRAM_DRIVER), {QStringLiteral("placement"), QString::number(eachKind)});
            QVERIFY2(program.waitForFinished(600000), "the program did not end");
            const QString out = QString::fromUtf8(program.readAllStandardOutput());
            const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
            QVERIFY2(program.exitCode() == 0 && out.contains(QLatin1String("DONE")), qPrintable(out + errors));
            QRect frame;
            for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList f = line.split(u' ');
                const QString kind = f.value(0);
                if (kind == QLatin1String("FIT")) {
                    ++opened;
                    frame = RectFrom(f, 2);
                } else if (kind == QLatin1String("OVER")) {
                    if (!CentredOver(frame, RectFrom(f, 2)))
                        problems.append(QStringLiteral("run %1: %2 at %3,%4, over %5")
                                            .arg(run + 1)
                                            .arg(f.value(1))
                                            .arg(frame.x())
                                            .arg(frame.y())
                                            .arg(f.mid(2).join(u' ')));
                } else if (kind == QLatin1String("MOVED") || kind == QLatin1String("UNSETTLED")) {
                    problems.append(QStringLiteral("run %1: %2").arg(run + 1).arg(line));
                }
            }
        }
        QCOMPARE(opened, programs * eachKind * 2);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

KG_TEST(WindowFitTest)
#include "WindowFitTest.moc"
