// The real program, start to exit, with a timer standing in for the user.
// The program's own start-up runs unchanged (StartProgram, the data folder
// from XDG_DATA_HOME, the splash, the login); the timer answers every
// message box with Yes or OK and, depending on the scenario given as the
// first argument, leaves the way a clerk does:
//   login-exit  the login page's "退出"
//   menu-exit   logs in as the built-in administrator, then "退出系统"
//   close-box   logs in, then closes the main window by its close box
//   window-fit  logs in, shows pages and opens windows and writes where
//               the window manager put them (WindowFitSteps.h), then as menu-exit
//   placement N without the program: N message boxes and N dialogs opened
//               over a main window, each written where it opened
// The text of each message box answered is written to the standard output
// ("message: " and the text). The exit status is the program's own; 3 means
// the scenario never ended.
#include "WindowFitSteps.h"
#include "app/Program.h"
#include "core/Settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QWidget *VisibleWindow(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    }
    return nullptr;
}

bool AnswerMessageBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return false;
    // The tests read what the program said.
    std::fprintf(stdout, "message: %s\n", box->text().toUtf8().constData());
    std::fflush(stdout);
    QAbstractButton *button = box->button(QMessageBox::Yes);
    if (!button)
        button = box->button(QMessageBox::Ok);
    if (!button)
        button = box->defaultButton();
    if (button)
        button->click();
    return true;
}

void LogIn(QWidget *login)
{
    auto *password = login->findChild<QLineEdit *>(QStringLiteral("登陆密码编辑框"));
    if (password->text().isEmpty())
        password->setText(Settings().BuiltInAdministratorPassword);
    login->findChild<QPushButton *>(QStringLiteral("登录钮"))->click();
}

void Act(const QString &scenario)
{
    static bool fitted = false;
    if (scenario == QLatin1String("window-fit") && !fitted) {
        if (QWidget *login = VisibleWindow(QStringLiteral("AdministratorWindow")); login && !AnswerMessageBox())
            LogIn(login);
        else
            fitted = WindowFitStep();
        return;
    }
    if (AnswerMessageBox())
        return;
    if (QWidget *login = VisibleWindow(QStringLiteral("AdministratorWindow"))) {
        if (scenario == QLatin1String("login-exit"))
            login->findChild<QPushButton *>(QStringLiteral("退出登陆钮"))->click();
        else
            LogIn(login);
        return;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(w);
        if (!main || !main->isVisible())
            continue;
        if (scenario == QLatin1String("close-box")) {
            main->close();
        } else {
            for (QAction *action : main->findChildren<QAction *>()) {
                if (action->text() == QStringLiteral("退出系统"))
                    action->trigger();
            }
        }
        return;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString());
    QApplication::setApplicationName(QStringLiteral("kindergarten"));
    const QString scenario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("login-exit");
    if (scenario == QLatin1String("placement"))
        return RunPlacement(argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50);

    QTimer user;
    user.setInterval(30);
    // Each step is posted, so that a step that opens a modal loop does not
    // hold the timer: a timer does not fire again while its slot runs.
    QObject::connect(&user, &QTimer::timeout, [&scenario] {
        QMetaObject::invokeMethod(
            qApp, [&scenario] { Act(scenario); }, Qt::QueuedConnection);
    });
    user.start();
    // A guard against a hang only: a first start derives the keys of the
    // fresh databases, slow under the sanitizers on a busy machine, and
    // measuring every window takes longer still.
    QTimer::singleShot(scenario == QLatin1String("window-fit") ? 20 * 60 * 1000 : 10 * 60 * 1000, [] {
        std::fputs("the scenario did not end the program\n", stderr);
        std::_Exit(3);
    });
    return StartProgram();
}
