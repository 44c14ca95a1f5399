#pragma once
// A started main window over a fresh run directory, as the login finds it.
#include "common/TestSupport.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/SplashWindow.h"
#include "core/Administrators.h"
#include "core/AppState.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "platform/ui/ModalRunner.h"
#include "school/AdministratorWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

// Types `text` into `widget` one key at a time, Chinese characters included.
inline void TypeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

struct Account
{
    QString name;
    QString password;
    QString rights;
};

class LoginFixture
{
public:
    explicit LoginFixture(const QList<Account> &accounts = {})
    {
        InitializeGlobals();
        ResetProgramEnded();
        UseFastPasswordHashing(true);
        QVERIFY(run.writeFreshData());
        if (!accounts.isEmpty()) {
            QVERIFY(OpenAdministratorDatabase());
            for (const Account &a : accounts)
                QVERIFY(InsertAdministrator(AdministratorDatabase(), a.name, a.password, a.rights));
            AdministratorDatabase().CloseDatabase();
        }
        main = std::make_unique<MainWindow>();
        main->OnMainCreated();
        DestroySplashWindow(); // tests open the login themselves
    }
    ~LoginFixture()
    {
        SetModalHandler({});
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetProgramEnded();
        FreeGlobals();
    }

    AdministratorWindow *openLogin()
    {
        OpenLoginWindow(main.get());
        return main->findChild<AdministratorWindow *>();
    }

    // Chooses `name` from the name list and types `password`, then clicks 登陆.
    static void login(AdministratorWindow *w, const QString &name, const QString &password)
    {
        const int index = w->登陆名组合框->findText(name);
        if (index >= 0) {
            w->登陆名组合框->setCurrentIndex(index);
            emit w->登陆名组合框->activated(index);
        }
        w->登陆密码编辑框->clear();
        QTest::keyClicks(w->登陆密码编辑框, password);
        QTest::mouseClick(w->登录钮, Qt::LeftButton);
    }

    // Logs `name` in through the start-up login.
    void loginAs(const QString &name, const QString &password)
    {
        login(openLogin(), name, password);
        flushDeletes();
        messages.clear();
    }

    // Opens the administrator window from its menu (page 3 for users with
    // right 4, page 1 otherwise), runs `body` in it, then closes it.
    void inAdministratorWindow(bool ownAccount, const std::function<void(AdministratorWindow *)> &body)
    {
        SetModalHandler([&](QDialog *d) {
            body(qobject_cast<AdministratorWindow *>(d));
            d->close();
            return 0;
        });
        if (ownAccount)
            main->OnMainMenuModifyOwnAccount();
        else
            main->OnMainMenuAdministrators();
        SetModalHandler({});
        flushDeletes();
    }

    // The rows of 用户表 as stored.
    static QVector<AdministratorRecord> storedRows()
    {
        QVector<AdministratorRecord> rows;
        const bool wasOpen = AdministratorDatabase().IsOpen();
        if (!wasOpen && !OpenAdministratorDatabase())
            qWarning("the administrator database does not open");
        if (!LoadAdministrators(AdministratorDatabase(), &rows))
            qWarning("用户表 does not read");
        if (!wasOpen)
            AdministratorDatabase().CloseDatabase();
        return rows;
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempRunDirectory run;
    MessageRecorder messages;
    std::unique_ptr<MainWindow> main;
};
