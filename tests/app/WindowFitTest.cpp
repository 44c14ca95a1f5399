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

namespace {

// An X server of its own with a window manager (openbox, xfwm4), stopped
// when the object goes.
class WindowManagerScreen
{
public:
    WindowManagerScreen(const QSize &size, const QString &manager)
    {
        for (int n = 150; n < 250 && m_display.isEmpty(); ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
                || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                           {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_server.waitForStarted())
                return;
            // The socket shows once the server takes clients (a bound, not a timing).
            for (int i = 0; i < 300 && m_server.state() == QProcess::Running; ++i) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                    m_display = QStringLiteral(":%1").arg(n);
                    break;
                }
                QThread::msleep(100);
            }
            if (m_display.isEmpty()) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
        if (m_display.isEmpty())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(env);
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
            QThread::msleep(100);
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
        // A screen whose window manager never takes the panel's strip off the
        // work area (seen once on a loaded machine) is set up afresh.
        std::unique_ptr<WindowManagerScreen> fresh;
        std::unique_ptr<Panels> panelShown;
        QString panelErrors;
        for (int attempt = 0; attempt < 3 && !(panelShown && panelShown->WorkArea().isValid()); ++attempt) {
            panelShown.reset();
            fresh = std::make_unique<WindowManagerScreen>(size, manager);
            QVERIFY2(!fresh->Display().isEmpty(), "no X server with a window manager started");
            panelShown = std::make_unique<Panels>(fresh->Display(), size, topPanel, bottomPanel);
            panelErrors += panelShown->Errors();
        }
        WindowManagerScreen &screen = *fresh;
        Panels &dock = *panelShown;
        QVERIFY2(dock.WorkArea().isValid(),
                 qPrintable(QStringLiteral("the panel reserved no strip (python3-xlib?)\n") + panelErrors));
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("DISPLAY"), screen.Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The X libraries keep caches to the end: not what this test is about.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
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
                // to be moved to fit the work area: Qt centres it, or the
                // window manager by its own rule (xfwm4 puts a dialog over a
                // window filling an 800 x 540 area about 40 pixels above its
                // centre), within an eighth of that window's size. A dialog
                // opened at the screen's corner lies far outside that.
                const QRect over = RectFrom(f, 2);
                const QPoint off = frame.center() - over.center();
                const int slackX = qMax(30, over.width() / 8);
                const int slackY = qMax(30, over.height() / 8);
                if (!moved && (qAbs(off.x()) > slackX || qAbs(off.y()) > slackY))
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
};

KG_TEST(WindowFitTest)
#include "WindowFitTest.moc"
