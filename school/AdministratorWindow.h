#pragma once
// The administrator window: login (page 0), own account (page 1), adding or
// modifying an administrator (page 2) and the administrator list (page 3).
// It opens on the page it is made for.
#include "core/Administrators.h"
#include "core/FieldBaseline.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The page the window opens on.
enum class AdministratorPage { Login = 0, OwnAccount = 1, List = 3 };

class AdministratorWindow : public QDialog
{
    Q_OBJECT
public:
    // `relogin`: the login page is a second login while a user is logged in,
    // who stays logged in when it is left.
    explicit AdministratorWindow(QWidget *owner = nullptr, AdministratorPage page = AdministratorPage::Login,
                                 bool relogin = false);
    ~AdministratorWindow() override; // OnAdministratorDestroying

    // True when 用户表 was read without error when the window opened.
    bool TableRead() const { return m_tableRead; }
    int CurrentPage() const;
    // Failed logins since the window opened; the third ends the program.
    int LoginFailures() const { return m_loginFailures; }
    // The login page's opening notice (no administrator yet, or 用户表
    // unreadable), shown once the window is visible.
    void ShowLoginNotice();
    // 用户表 changed: the name lists are read again, keeping the names chosen.
    void ReloadRows();

    // Page 0: login
    QComboBox *登陆名组合框 = nullptr;
    QLineEdit *账号编辑框 = nullptr;
    QToolButton *图形按钮6 = nullptr; // drop arrow: opens the login-name list behind 账号编辑框
    QLineEdit *登陆密码编辑框 = nullptr;
    QPushButton *登录钮 = nullptr;
    QPushButton *退出登陆钮 = nullptr;
    // Page 1: own account
    QComboBox *改用户名组合框 = nullptr;
    QLineEdit *原密码编辑框 = nullptr;
    QLineEdit *新密码编辑框 = nullptr;
    QLineEdit *确认密码编辑框 = nullptr;
    QPushButton *修改确定钮 = nullptr;
    QPushButton *修改取消按钮 = nullptr;
    // Page 2: add or modify
    QGroupBox *分组框1 = nullptr; // holds the name, password and rights units of the page
    QLineEdit *添加修改用户名 = nullptr;
    QLineEdit *添加修改密码框1 = nullptr; // the password (new password when modifying)
    QLineEdit *添加修改密码框2 = nullptr; // the password again, to confirm
    QLabel *标签3 = nullptr;              // "密码：" when adding, "新密码：" when modifying
    QLabel *标签4 = nullptr;              // "确认新密码："
    QLabel *标签5 = nullptr;              // the hint on what adding or modifying does
    QCheckBox *权限选择框[4] = {}; // 权限选择框1 .. 权限选择框4: the four rights, in the order of AllRights
    QPushButton *添加修改确定钮 = nullptr;
    QPushButton *添加修改取消钮 = nullptr;
    // Page 3: administrator list
    QListWidget *管理员列表框 = nullptr;
    QPushButton *添加钮 = nullptr;
    QPushButton *修改钮 = nullptr;
    QPushButton *删除钮 = nullptr;
    QPushButton *退出钮 = nullptr;

public slots:
    void OnAdministratorLoginNameSelected();
    void OnAdministratorLoginNameDropClicked();
    void OnAdministratorLoginClicked();
    void OnAdministratorLoginExitClicked();
    void OnAdministratorOwnNameSelected();
    void OnAdministratorOwnAccountOkClicked();
    void OnAdministratorOwnAccountCancelClicked();
    void OnAdministratorAddClicked();
    void OnAdministratorModifyClicked();
    void OnAdministratorDeleteClicked();
    void OnAdministratorExitClicked();
    void OnAdministratorEditOkClicked();
    void OnAdministratorEditCancelClicked();
    void reject() override; // Escape behaves as the close box

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLoginPage();
    void BuildOwnAccountPage();
    void BuildEditPage();
    void BuildListPage();
    void OnAdministratorCreated();
    void LoadAdministratorRows();
    void OfferBuiltInAdministrator();
    void SelectRowNamed(const QString &name);
    int SelectedRow() const;
    int RowNamed(const QString &name) const;
    // The account at row `row` of the list; empty past its end.
    AdministratorRecord RecordAt(int row) const;
    int SuperAdministratorCount() const;
    bool NameTaken(const QString &name) const;
    void HandleFailedLogin();
    void CompleteLogin(const QString &name, const QString &rights);
    bool OnAdministratorCloseQuery();
    void CloseQuietly();
    void ShowAdministratorPage(int page);
    void OnAdministratorActivated();

    QStackedWidget *m_pages = nullptr;
    // The accounts of 用户表 as read, in the order of 管理员列表框's rows.
    QVector<AdministratorRecord> m_records;
    bool m_tableRead = false;
    bool m_addMode = true;
    bool m_closingQuietly = false;
    AdministratorPage m_openingPage;
    bool m_relogin;
    int m_loginFailures = 0;
    QString m_openingNotice;
    // The administrator the edit page modifies, and the rights it showed.
    QString m_editName;
    // The name and rights of the account being changed, as loaded.
    FieldBaseline m_editFields;
    QString m_openingNoticeTitle;
};

// Opens the login page modeless, owned by the main window (start-up).
void OpenLoginWindow(QWidget *main);
// Opens the window modal with no owner on `page`.
void OpenAdministratorWindowModal(AdministratorPage page, bool relogin = false);
