/*
 * Drives the login window through LoginFixture, covering the start-up login and the re-login. The
 * cases include wrong passwords that end the program on the third try, the built-in administrator
 * allowed only while the administrator table reads as empty, an unreadable administrator file,
 * menus that follow rights, the password length limit, modality and the start-up timer. Dialogs
 * mostly run through SetModalHandler, and the fixture records every message box instead of showing
 * it. flushDeletes runs after a login so that windows removed with deleteLater are gone before the
 * checks.
 */
#include "LoginFixture.h"
#include "common/TestRegistry.h"
#include "core/DataEvents.h"
#include "core/DataFileMessages.h"
#include "core/Settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

namespace {
// Rights are four-character strings. 李老师 has "1110", without the fourth right, which the menu test
// treats as lacking administrator rights.
const QList<Account> TwoAccounts = {{"张老师", "abc123", "1111"}, {"李老师", "pw2", "1110"}};
// The trailing spaces are part of the text and must match exactly.
const QString WrongText = QStringLiteral("用户名或密码错误，请重新登录！  ");
// The text shown on the third failure, which ends the program.
const QString ThirdText = QStringLiteral("抱歉！非本系统管理员无权使用本系统！");
} // namespace

class LoginTest : public QObject
{
    Q_OBJECT

private slots:
    // Columns: whether the sequence runs in the re-login, the chosen name, the passwords typed in
    // order, the expected outcome, and the message texts expected in order.
    void loginSequences_data()
    {
        QTest::addColumn<bool>("relogin");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("right first") << false << "张老师" << QStringList{"abc123"} << true << false << QStringList{};
        // "PW2" is refused where "pw2" is accepted, so the password comparison is case sensitive.
        QTest::newRow("two wrong then right") << false << "李老师" << QStringList{"x", "PW2", "pw2"} << true << false
                                              << QStringList{WrongText, WrongText};
        QTest::newRow("three wrong end") << false << "张老师" << QStringList{"a", "b", "c"} << false << true
                                         << QStringList{WrongText, WrongText, ThirdText};
        // A password that is right for another account is refused three times over, so the
        // password is checked against the chosen account only.
        QTest::newRow("other user's password") << false << "李老师" << QStringList{"abc123", "abc123", "abc123"}
                                               << false << true << QStringList{WrongText, WrongText, ThirdText};
        QTest::newRow("relogin right") << true << "李老师" << QStringList{"pw2"} << true << false << QStringList{};
        QTest::newRow("relogin three wrong end") << true << "李老师" << QStringList{"1", "2", "3"} << false << true
                                                 << QStringList{WrongText, WrongText, ThirdText};
    }
    void loginSequences()
    {
        QFETCH(bool, relogin);
        QFETCH(QString, name);
        QFETCH(QStringList, passwords);
        QFETCH(bool, loggedIn);
        QFETCH(bool, ended);
        QFETCH(QStringList, shown);
        LoginFixture f(TwoAccounts);
        // 张老师 logs in through the start-up login first. The handler then types the passwords into
        // the re-login window and stops once the third failure has ended the program.
        if (relogin) {
            // A first user is logged in when the re-login opens.
            AdministratorWindow *first = f.openLogin();
            LoginFixture::login(first, "张老师", "abc123");
            LoginFixture::flushDeletes();
            QCOMPARE(f.main->StatusText(1), QString("张老师"));
            f.messages.clear();
            SetModalHandler([&](QDialog *d) {
                auto *w = qobject_cast<AdministratorWindow *>(d);
                for (const QString &p : passwords) {
                    if (ProgramHasEnded())
                        break;
                    LoginFixture::login(w, name, p);
                }
                return 0;
            });
            f.main->OnMainMenuReLogin();
        } else {
            AdministratorWindow *w = f.openLogin();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QString("欢迎登录"));
            // Exactly the two stored accounts are offered, and names can only be chosen, never
            // typed.
            QCOMPARE(w->登陆名组合框->count(), 2);
            QVERIFY(!w->登陆名组合框->isEditable());
            for (const QString &p : passwords)
                LoginFixture::login(w, name, p);
        }
        LoginFixture::flushDeletes();
        QCOMPARE(f.messages.texts(), shown);
        QCOMPARE(ProgramHasEnded(), ended);
        // Whatever the outcome, the login window is gone and the administrator database is closed
        // again.
        QVERIFY(!f.main->findChild<AdministratorWindow *>());
        QVERIFY(!AdministratorDatabase().IsOpen());
        if (loggedIn) {
            const QString rights = name == "张老师" ? "1111" : "1110";
            QCOMPARE(f.main->StatusText(1), name);
            QCOMPARE(RightsString(), rights);
            QCOMPARE(State().OperatorName, name);
            QVERIFY(f.main->isVisible());
        } else if (!relogin) {
            QVERIFY(f.main->StatusText(1).isEmpty());
            QVERIFY(RightsString().isEmpty());
        }
        // Ending the program closes the school and teacher databases, and its last box uses the
        // stop icon.
        if (ended) {
            QVERIFY(!SchoolDatabase().IsOpen());
            QVERIFY(!TeacherDatabase().IsOpen());
            QCOMPARE(f.messages.shown().last().icon, MessageIcon::Stop);
            QCOMPARE(f.messages.shown().last().title, QString("错误！"));
        }
    }

    void emptyFieldsAreRefused()
    {
        LoginFixture f(TwoAccounts);
        AdministratorWindow *w = f.openLogin();
        // Pressing 登陆 with nothing typed only asks for the password; it does not count as a failed
        // login and ends nothing.
        QTest::mouseClick(w->登录钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{"请输入管理员密码！  "});
        QCOMPARE(f.messages.shown().last().title, QString("提示"));
        QCOMPARE(w->LoginFailures(), 0);
        QVERIFY(!ProgramHasEnded());
        w->close();
    }

    void builtInLoginOnEmptyTable()
    {
        LoginFixture f;
        AdministratorWindow *w = f.openLogin();
        // With no accounts stored, opening the login announces the built-in administrator, which
        // becomes the only name offered.
        QCOMPARE(f.messages.texts(), QStringList{"目前尚未建立系统管理员数据！现在将使用系统内置的管理员登录！"});
        QCOMPARE(f.messages.shown().first().title, QString("提示"));
        QCOMPARE(w->登陆名组合框->count(), 1);
        QCOMPARE(w->登陆名组合框->currentText(), QString("系统维护者"));
        QCOMPARE(w->账号编辑框->text(), QString("系统维护者"));
        QVERIFY2(w->登陆密码编辑框->text().isEmpty(), "the built-in password never fills a box");
        LoginFixture::login(w, "系统维护者", "38383");
        LoginFixture::flushDeletes();
        QCOMPARE(RightsString(), QString("1111"));
        QCOMPARE(f.main->StatusText(1), QString("系统维护者"));
        QCOMPARE(State().OperatorName, QString("系统维护者"));
        // The built-in login gets all four rights, so administrator settings are shown and the
        // own-account item is hidden.
        QVERIFY(f.main->管理员设置->isVisible());
        QVERIFY(!f.main->修改管理员资料->isVisible());
    }

    // The first-login notice stands over the visible login window.
    void firstLoginNoticeOverTheLoginWindow()
    {
        LoginFixture f;
        QWidget *over = nullptr;
        bool overVisible = false;
        // Records the box's parent and whether that parent was visible at the moment the box
        // appeared.
        SetMessageHandler([&](const ShownMessage &message) {
            over = message.parent;
            overVisible = over && over->isVisible();
            return MessageAnswer::Ok;
        });
        AdministratorWindow *w = f.openLogin();
        QVERIFY(w);
        QCOMPARE(over, static_cast<QWidget *>(w));
        QVERIFY(overVisible);
        // The login page is as high as the others, its rows whole.
        QCOMPARE(w->size(), QSize(460, 215));
        for (QWidget *unit : {static_cast<QWidget *>(w->登录钮), static_cast<QWidget *>(w->登陆密码编辑框)})
            QVERIFY(w->rect().contains(QRect(unit->mapTo(w, QPoint(0, 0)), unit->size())));
        w->close();
    }

    void builtInRefusedOnceAccountExists()
    {
        LoginFixture f({{"张老师", "abc123", "1111"}});
        AdministratorWindow *w = f.openLogin();
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(w->登陆名组合框->findText("系统维护者"), -1);
        w->close();
        // The check itself: a stored row, or a table that was not read, shuts
        // the built-in administrator out.
        QVector<AdministratorRecord> rows = {{"张老师", HashPassword("abc123"), "1111"}};
        // CheckLogin takes the rows, whether the table was read, a name and a password. A stored
        // row refuses the built-in administrator, an unread table refuses it, an empty table that
        // was read admits it, and a wrong password is refused.
        QCOMPARE(CheckLogin(rows, true, "系统维护者", "38383").Kind, LoginKind::Refused);
        QCOMPARE(CheckLogin({}, false, "系统维护者", "38383").Kind, LoginKind::Refused);
        QCOMPARE(CheckLogin({}, true, "系统维护者", "38383").Kind, LoginKind::BuiltIn);
        QCOMPARE(CheckLogin({}, true, "系统维护者", "38384").Kind, LoginKind::Refused);
    }

    // Another copy of the program (or anything else) adds the first
    // account while this login window is open: the built-in administrator
    // is shut out at the moment of login.
    void builtInRefusedWhenAnAccountAppearsMeanwhile()
    {
        LoginFixture f;
        AdministratorWindow *w = f.openLogin();
        QCOMPARE(w->登陆名组合框->currentText(), QString("系统维护者"));
        {
            // Scoped so that this second connection closes before the login window reads the
            // table.
            MdbDatabase other;
            QVERIFY(other.OpenMdbDatabase(f.run.file(AdministratorDatabaseFile()),
                                          Settings().AdministratorDatabasePassword));
            QVERIFY(InsertAdministrator(other, "张老师", "abc123", "1111"));
        }
        LoginFixture::login(w, "系统维护者", "38383");
        // The built-in login is refused: no rights are set, one failure is counted, and the main
        // window stays hidden.
        QVERIFY(RightsString().isEmpty());
        QCOMPARE(w->LoginFailures(), 1);
        QVERIFY(!f.main->isVisible());
        w->close();
    }

    // What readme.txt says to do once every super administrator's password
    // is lost: move data/008.xsk aside; the next login offers the built-in
    // administrator and the other data stays.
    void recoveryNoteLeadsBackIn()
    {
        LoginFixture f({{"张老师", "abc123", "1111"}});
        QVERIFY(WriteRecoveryNote());
        QFile note(f.run.file("readme.txt"));
        QVERIFY(note.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(note.readAll()).contains("data/008.xsk"));
        QVERIFY(SchoolDatabase().ExecuteSql("INSERT INTO 班级表 (所在班级, 班主任) VALUES ('小班', '李')"));
        // Only the administrator file is moved aside; the class row stored just before must still
        // be there after the built-in login.
        QVERIFY(QFile::rename(f.run.file(AdministratorDatabaseFile()), f.run.file("data/008.xsk.old")));
        AdministratorWindow *w = f.openLogin();
        QCOMPARE(f.messages.texts(), QStringList{"目前尚未建立系统管理员数据！现在将使用系统内置的管理员登录！"});
        LoginFixture::login(w, "系统维护者", "38383");
        LoginFixture::flushDeletes();
        QCOMPARE(RightsString(), QString("1111"));
        QCOMPARE(QueryNumber(SchoolDatabase(), "SELECT count(*) FROM 班级表"), 1);
        QVERIFY(QFile::exists(f.run.file("data/008.xsk.old")));
    }

    // The administrator list and the own-account page say so when 用户表
    // cannot be read, as the login does, and do not open.
    void unreadableDatabaseIsReportedByTheAdministratorPages_data()
    {
        QTest::addColumn<bool>("ownAccount");
        QTest::newRow("administrator list") << false;
        QTest::newRow("own account") << true;
    }
    void unreadableDatabaseIsReportedByTheAdministratorPages()
    {
        QFETCH(bool, ownAccount);
        LoginFixture f;
        f.loginAs("系统维护者", "38383");
        // Closed before the file is overwritten with 4096 junk bytes, so the next open must read
        // the damaged file.
        AdministratorDatabase().CloseDatabase();
        QFile damaged(f.run.file(AdministratorDatabaseFile()));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        bool opened = false;
        // opened stays false because the window never reaches the modal handler.
        f.inAdministratorWindow(ownAccount, [&](AdministratorWindow *) { opened = true; });
        QCOMPARE(f.messages.texts(), QStringList{DamagedFileMessage(damaged.fileName())});
        QVERIFY(!opened);
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<AdministratorWindow *>(top));
    }

    void unreadableDatabaseGivesNoLogin()
    {
        LoginFixture f;
        const QString file = f.run.file(AdministratorDatabaseFile());
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        AdministratorWindow *w = f.openLogin();
        // No one can log in to restore it: the box says which file to move
        // away and that the built-in administrator then adds the accounts.
        QCOMPARE(f.messages.texts(), QStringList{DamagedFileMessage(file)});
        QVERIFY(f.messages.lastText().contains(QDir::toNativeSeparators(file)));
        QVERIFY(f.messages.lastText().contains(QStringLiteral("把数据文件夹中的 008.xsk 移到别处保存")));
        QVERIFY(f.messages.lastText().contains(QStringLiteral("内置的管理员")));
        QVERIFY(!f.messages.lastText().contains(QStringLiteral("还原系统数据")));
        // With the file unreadable, no name is offered, so typing a password alone only asks for a
        // user name.
        QCOMPARE(w->登陆名组合框->count(), 0);
        QTest::keyClicks(w->登陆密码编辑框, "38383");
        QTest::mouseClick(w->登录钮, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QString("请输入管理员用户名！  "));
        QVERIFY(RightsString().isEmpty());
        QVERIFY(!f.main->isVisible());
        w->close(); // answered Yes: the program ends
        QVERIFY(ProgramHasEnded());
        QFile check(file);
        QVERIFY(check.open(QIODevice::ReadOnly));
        // The login leaves the damaged file exactly as it was.
        QCOMPARE(check.readAll(), QByteArray(4096, 'x'));
    }

    void menusFollowTheLoggedInRights_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("administrator");
        QTest::newRow("super") << "张老师"
                               << "abc123" << true;
        QTest::newRow("no right 4") << "李老师"
                                    << "pw2" << false;
    }
    void menusFollowTheLoggedInRights()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, administrator);
        LoginFixture f(TwoAccounts);
        LoginFixture::login(f.openLogin(), name, password);
        QCOMPARE(f.main->管理员设置->isVisible(), administrator);
        QCOMPARE(f.main->修改管理员资料->isVisible(), !administrator);
        QCOMPARE(State().OperatorName, name);
        int pageOpened = -1;
        SetModalHandler([&](QDialog *d) {
            pageOpened = qobject_cast<AdministratorWindow *>(d)->CurrentPage();
            d->close();
            return 0;
        });
        f.main->OnMainMenuAdministrators();
        // -1 means the handler never ran: without the fourth right, the rights message is shown
        // instead of the window.
        QCOMPARE(pageOpened, administrator ? 3 : -1);
        if (administrator)
            QVERIFY(f.messages.shown().isEmpty());
        else
            QCOMPARE(f.messages.texts(), QStringList{"  抱歉！您没有当前的操作权限！  "});
    }

    void passwordBoxKeepsItsByteLimit()
    {
        LoginFixture f(TwoAccounts);
        AdministratorWindow *w = f.openLogin();
        // Twenty characters typed and sixteen kept; each ASCII character takes one byte against
        // the limit.
        QTest::keyClicks(w->登陆密码编辑框, QString(20, 'a'));
        QCOMPARE(w->登陆密码编辑框->text(), QString(16, 'a'));
        QCOMPARE(w->登陆密码编辑框->echoMode(), QLineEdit::Password);
        w->close();
    }

    void reloginExitKeepsUserCloseBoxEnds()
    {
        LoginFixture f(TwoAccounts);
        LoginFixture::login(f.openLogin(), "李老师", "pw2");
        LoginFixture::flushDeletes();
        // In the re-login, the exit button returns to the program with the current user still
        // logged in and asks nothing.
        SetModalHandler([](QDialog *d) {
            QTest::mouseClick(qobject_cast<AdministratorWindow *>(d)->退出登陆钮, Qt::LeftButton);
            return 0;
        });
        f.main->OnMainMenuReLogin();
        LoginFixture::flushDeletes();
        QVERIFY(!ProgramHasEnded());
        QCOMPARE(f.main->StatusText(1), QString("李老师"));
        QCOMPARE(RightsString(), QString("1110"));

        // The two queued answers serve the two close questions in order. The first close is
        // answered No and the window stays; the second is answered Yes and the program ends.
        f.messages.queueAnswer(MessageAnswer::No);
        f.messages.queueAnswer(MessageAnswer::Yes);
        SetModalHandler([](QDialog *d) {
            d->close(); // No: the window stays
            if (ProgramHasEnded())
                return 1;
            d->close(); // Yes: the program ends
            return 0;
        });
        f.main->OnMainMenuReLogin();
        LoginFixture::flushDeletes();
        // The same question is asked once for each close.
        QCOMPARE(f.messages.texts(), (QStringList{"您真的要退出系统吗？", "您真的要退出系统吗？"}));
        QCOMPARE(f.messages.shown().first().title, QString("询问"));
        QVERIFY(ProgramHasEnded());
    }

    void startupExitButtonEndsWithoutQuestion()
    {
        LoginFixture f(TwoAccounts);
        QTest::mouseClick(f.openLogin()->退出登陆钮, Qt::LeftButton);
        LoginFixture::flushDeletes();
        QVERIFY(f.messages.shown().isEmpty());
        QVERIFY(ProgramHasEnded());
        QVERIFY(!SchoolDatabase().IsOpen());
    }

    void reloginGoesHomeAndClosesPreviousWindows()
    {
        LoginFixture f(TwoAccounts);
        LoginFixture::login(f.openLogin(), "张老师", "abc123");
        LoginFixture::flushDeletes();
        f.main->EnablePrintAndUncheckSalaryTables();
        f.main->ShowPage(MainPage::Salary);
        // With WA_DeleteOnClose set, closing the widget deletes it, and the QPointer turns null.
        QPointer<QWidget> leftOpen = new QWidget;
        leftOpen->setAttribute(Qt::WA_DeleteOnClose);
        leftOpen->show();
        SetModalHandler([](QDialog *d) {
            LoginFixture::login(qobject_cast<AdministratorWindow *>(d), "李老师", "pw2");
            return 0;
        });
        f.main->OnMainMenuReLogin();
        LoginFixture::flushDeletes();
        QVERIFY(!leftOpen);
        // After the re-login the main window is back on the home page, and printing is disabled
        // again.
        QCOMPARE(f.main->选择夹1->currentIndex(), int(MainPage::Home));
        QVERIFY(!f.main->打印->isEnabled());
        QCOMPARE(State().OperatorName, QString("李老师"));
        QCOMPARE(RightsString(), QString("1110"));
        QVERIFY(f.main->修改管理员资料->isVisible());
    }

    // The account is read from 用户表 when 登陆 is pressed: an account
    // deleted or changed while the login window is open logs in as stored,
    // also when the window heard nothing of the change.
    void loginReadsTheAccountAsStoredNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("rights"); // empty: refused
        // clang-format off
        QTest::newRow("account deleted") << "delete" << "pw2" << "";
        QTest::newRow("rights changed") << "rights" << "pw2" << "1000";
        QTest::newRow("password changed, old one") << "password" << "pw2" << "";
        QTest::newRow("password changed, new one") << "password" << "neu" << "1110";
        // clang-format on
    }
    void loginReadsTheAccountAsStoredNow()
    {
        QFETCH(QString, change);
        QFETCH(QString, password);
        QFETCH(QString, rights);
        LoginFixture f(TwoAccounts);
        AdministratorWindow *w = f.openLogin();
        QVERIFY(w);
        MdbDatabase &db = AdministratorDatabase();
        {
            // Changed behind the window's back, as another copy of the
            // program would: no notice reloads the window's rows.
            const QSignalBlocker quiet(&Events());
            if (change == "delete")
                QVERIFY(DeleteAdministrator(db, "李老师"));
            else if (change == "rights")
                QVERIFY(UpdateAdministrator(db, "李老师", "李老师", QString(), "1000"));
            else
                QVERIFY(UpdateAdministrator(db, "李老师", "李老师", "neu", "1110"));
        }
        LoginFixture::login(w, "李老师", password);
        LoginFixture::flushDeletes();
        QCOMPARE(RightsString(), rights);
        if (rights.isEmpty()) {
            QCOMPARE(f.messages.texts(), QStringList{WrongText});
            QVERIFY(!f.main->isVisible());
            w->close();
        } else {
            QCOMPARE(f.main->StatusText(1), QString("李老师"));
        }
    }

    // The start-up login is modal from its first appearance.
    void startupLoginIsModalWhenShown()
    {
        LoginFixture f(TwoAccounts);
        AdministratorWindow *w = f.openLogin();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(w));
        // A second request raises the open window instead of a second one.
        OpenLoginWindow(f.main.get());
        QCOMPARE(f.main->findChildren<AdministratorWindow *>().size(), 1);
        LoginFixture::login(w, "张老师", "abc123");
        LoginFixture::flushDeletes();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The re-login in its real modal loop: a click on the main window's tool
    // bar does nothing, a second re-login opens no second window, and an
    // account deleted while the window is open is refused.
    void reloginIsModalAndRefusesADeletedAccount()
    {
        LoginFixture f(TwoAccounts);
        LoginFixture::login(f.openLogin(), "张老师", "abc123");
        LoginFixture::flushDeletes();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        QAction *teachers = f.main->工具条1->findChild<QAction *>("教师资料");
        QVERIFY(teachers);
        QWidget *button = f.main->工具条1->widgetForAction(teachers);
        QVERIFY(button);
        QSignalSpy triggered(teachers, &QAction::triggered);
        const int page = f.main->CurrentPage();
        f.messages.clear();
        // An empty handler lets dialogs run their real exec().
        SetModalHandler({}); // the real exec()
        // An earlier test that ended the program left Qt's quit in force, which
        // leaves every event loop at once until the application's loop has run.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        // Runs the application loop once, through the zero-time exit above.
        QCoreApplication::exec();
        bool ran = false;
        bool modal = false;
        int loginWindows = 0;
        // Acts once the window runs in its loop; a guard leaves it after many tries.
        QTimer act;
        act.setInterval(10);
        int tries = 0;
        QObject::connect(&act, &QTimer::timeout, [&] {
            AdministratorWindow *w = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<AdministratorWindow *>(top); found && found->isVisible())
                    w = found;
            }
            if (!w && ++tries < 1000)
                return;
            act.stop();
            if (!w) {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (auto *any = qobject_cast<AdministratorWindow *>(top))
                        QTest::mouseClick(any->退出登陆钮, Qt::LeftButton);
                }
                return;
            }
            ran = true;
            // Checked while the window runs its own loop, so the re-login is modal during its
            // exec, not only after it is shown.
            modal = QApplication::activeModalWidget() == w;
            // Through the window system, where Qt blocks a window under a modal one.
            QTest::mouseClick(f.main->windowHandle(), Qt::LeftButton, {},
                              button->mapTo(f.main.get(), button->rect().center()));
            // A second re-login; a second window, were one to open, is left at once.
            QTimer::singleShot(0, [&] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (auto *other = qobject_cast<AdministratorWindow *>(top); other && other != w)
                        QTest::mouseClick(other->退出登陆钮, Qt::LeftButton);
                }
            });
            f.main->OnMainMenuReLogin();
            // Expects exactly one visible login window after the second request.
            for (QWidget *top : QApplication::topLevelWidgets())
                loginWindows += qobject_cast<AdministratorWindow *>(top) && top->isVisible();
            {
                const QSignalBlocker quiet(&Events()); // the window hears nothing of it
                QVERIFY(DeleteAdministrator(AdministratorDatabase(), "李老师"));
            }
            // The deleted account is refused with the wrong-password text; the exit button then
            // leaves 张老师 logged in with all rights.
            LoginFixture::login(w, "李老师", "pw2");
            QTest::mouseClick(w->退出登陆钮, Qt::LeftButton);
        });
        act.start();
        f.main->OnMainMenuReLogin();
        LoginFixture::flushDeletes();
        QVERIFY(ran);
        QVERIFY(modal);
        QCOMPARE(triggered.count(), 0);
        QCOMPARE(f.main->CurrentPage(), page);
        QCOMPARE(loginWindows, 1);
        QCOMPARE(f.messages.texts(), QStringList{WrongText});
        QCOMPARE(f.main->StatusText(1), QString("张老师"));
        QCOMPARE(RightsString(), QString("1111"));
        QVERIFY(!ProgramHasEnded());
    }

    void startupTimerWaitsForTicksAndTitle()
    {
        // The filled mark moves one place to the right and wraps from last to first; text without
        // marks comes back unchanged.
        QCOMPARE(NextProgressMarks("■ □ □ □ □"), QString("□ ■ □ □ □"));
        QCOMPARE(NextProgressMarks("□ □ □ □ ■"), QString("■ □ □ □ □"));
        QCOMPARE(NextProgressMarks("载入"), QString("载入"));

        LoginFixture f(TwoAccounts);
        const QString title = f.main->windowTitle();
        StartSplashWindow();
        SplashWindow *splash = TheSplashWindow();
        QVERIFY(splash && !splash->isVisible());
        // Stopped so that only the test's own calls tick; its interval is checked as 10 ms.
        splash->启动时钟->stop();
        QCOMPARE(splash->启动时钟->interval(), 10);
        // With an empty main window title, even 20 ticks open no login.
        f.main->setWindowTitle(QString());
        for (int i = 0; i < 20; ++i)
            splash->OnSplashTimerTick();
        QVERIFY2(!f.main->findChild<AdministratorWindow *>(), "no login before the title");
        // A window made afresh counts its ticks from 0.
        f.main->setWindowTitle(title);
        // A fresh start-up window begins at zero ticks: 13 ticks open nothing and the 14th opens
        // the login on page 0.
        StartSplashWindow();
        splash = TheSplashWindow();
        splash->启动时钟->stop();
        for (int i = 0; i < 13; ++i)
            splash->OnSplashTimerTick();
        QVERIFY2(!f.main->findChild<AdministratorWindow *>(), "no login before the 14th tick");
        splash->OnSplashTimerTick();
        auto *w = f.main->findChild<AdministratorWindow *>();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->CurrentPage(), 0);
        LoginFixture::flushDeletes();
        // Once deferred deletes run, the start-up window is gone after the login opened.
        QVERIFY2(!TheSplashWindow(), "the login removes the start-up window");
        LoginFixture::login(w, "张老师", "abc123");
        LoginFixture::flushDeletes();
        QVERIFY(f.main->isVisible());
    }
};

#include "LoginTest.moc"
// Registers LoginTest with the registry from common/TestRegistry.h.
KG_TEST(LoginTest)
