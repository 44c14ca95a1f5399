#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

// An X server of its own with the openbox window manager, stopped when the
// object goes.
class WindowManagerScreen
{
public:
    explicit WindowManagerScreen(const QSize &size)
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
        m_manager.start(QStandardPaths::findExecutable(QStringLiteral("openbox")), {});
        m_manager.waitForStarted();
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
        for (const char *program : {"Xvfb", "openbox"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program))));
        }
    }

    void framesLieOnTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        // clang-format off
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1366x768") << QSize(1366, 768);
        // clang-format on
    }

    void framesLieOnTheScreen()
    {
        QFETCH(QSize, size);
        WindowManagerScreen screen(size);
        QVERIFY2(!screen.Display().isEmpty(), "no X server with a window manager started");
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
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u' ');
            const QString kind = f.value(0);
            if (kind == QLatin1String("AREA")) {
                area = RectFrom(f, 1);
            } else if (kind == QLatin1String("FIT")) {
                ++measured;
                if (!area.contains(RectFrom(f, 2)))
                    problems.append(line);
            } else if (kind == QLatin1String("MIN")) {
                if (f.value(2).toInt() > area.width() || f.value(3).toInt() > area.height())
                    problems.append(line);
            } else if (kind == QLatin1String("CUT") || kind == QLatin1String("NOWINDOW")
                       || kind == QLatin1String("NOACTION")) {
                problems.append(line);
            }
        }
        QVERIFY2(area.isValid(), qPrintable(out));
        // The main window, its eight pages and fourteen windows.
        QCOMPARE(measured, 23);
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
