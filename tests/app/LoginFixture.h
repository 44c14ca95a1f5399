#pragma once
// A started main window over a fresh run directory, as the login finds it.
#include "common/TestSupport.h"

#include "app/AppState.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/SplashWindow.h"
#include "core/AdministratorWindow.h"
#include "core/Administrators.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "platform/ModalRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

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
        State().DialogMode = 0;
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

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempRunDirectory run;
    MessageRecorder messages;
    std::unique_ptr<MainWindow> main;
};
