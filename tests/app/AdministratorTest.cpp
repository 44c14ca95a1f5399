/*
 * Drives the administrator window through a LoginFixture: the fixture stores the given accounts,
 * logs one in, runs a lambda inside the window, and records every message box shown and every
 * answer queued for it. Each test then checks three things: the recorded texts, the list box and
 * its UserRole marks, and the rows read back from the store. Rights travel as a text with one '0'
 * or '1' per right, and passwords are checked only through VerifyPassword on the stored hash. Each
 * test builds its own fixture, so no accounts carry over from one test to the next.
 */
#include "app/LoginFixture.h"
#include "common/TestRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace {
// Each account is a name, a password and a rights text; 张老师 is the only one with all four rights,
// which the refusals about the only super administrator rely on.
const QList<Account> Staff = {{"张老师", "abc123", "1111"}, {"李老师", "pw2", "1110"}, {"王老师", "w3", "0001"}};
// The padding spaces are part of the texts, since the tests compare them exactly with what the
// window shows.
const QString NameTaken = QStringLiteral("输入的管理员用户名已经存在！请重新输入用户名！");
const QString Modified = QStringLiteral("   当前管理员数据被成功修改！  ");

// Clearing first stops TypeText from appending to what the window put there; after 修改 the name box
// already holds the selected name, for example.
void Type(QLineEdit *edit, const QString &text)
{
    edit->clear();
    TypeText(edit, text);
}

// Expects at least four characters. Position i ticks box i only when it is '1', so "1100" ticks
// boxes 0 and 1 and clears boxes 2 and 3.
void SetRights(AdministratorWindow *w, const QString &rights)
{
    for (int i = 0; i < 4; ++i)
        w->权限选择框[i]->setChecked(rights.at(i) == u'1');
}

void SelectRow(AdministratorWindow *w, const QString &name)
{
    // Exact match, so 李老师 never selects 李园长 after a rename.
    const auto items = w->管理员列表框->findItems(name, Qt::MatchExactly);
    // A failing QVERIFY returns from this helper only, before any row is selected.
    QVERIFY(!items.isEmpty());
    w->管理员列表框->setCurrentItem(items.first());
}

// Names come in the order storedRows gives them, and addRefusals and deleteFlows compare that
// order too.
QStringList StoredNames()
{
    QStringList names;
    for (const AdministratorRecord &r : LoginFixture::storedRows())
        names << r.Name;
    return names;
}

AdministratorRecord StoredRow(const QString &name)
{
    for (const AdministratorRecord &r : LoginFixture::storedRows()) {
        if (r.Name == name)
            return r;
    }
    // With no match the record is default-built, so its empty Rights fails every comparison
    // against a four-character text.
    return {};
}
} // namespace

class AdministratorTest : public QObject
{
    Q_OBJECT

private slots:
    // Each named right reads its own position; a malformed text grants none.
    void rightsText_data()
    {
        // A rights text grants anything only when it is exactly four characters of '0' and '1';
        // any other length, or one foreign character, grants nothing at all, not just at that
        // position.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("granted"); // one character per right, in AllRights order
        QTest::addColumn<bool>("all");
        QTest::newRow("children and salaries") << "1010"
                                               << "1010" << false;
        QTest::newRow("teachers and administrator") << "0101"
                                                    << "0101" << false;
        QTest::newRow("all four") << "1111"
                                  << "1111" << true;
        QTest::newRow("too short") << "111"
                                   << "0000" << false;
        QTest::newRow("too long") << "11111"
                                  << "0000" << false;
        QTest::newRow("foreign character") << "11x1"
                                           << "0000" << false;
        QTest::newRow("empty") << ""
                               << "0000" << false;
    }

    void rightsText()
    {
        QFETCH(QString, rights);
        QFETCH(QString, granted);
        QFETCH(bool, all);
        SetRightsString(rights);
        QString read;
        // Builds the granted text in AllRights order; "0101" reads back as "0101" only if each
        // right reads its own position.
        for (Right right : AllRights)
            read += HasRight(right) ? u'1' : u'0';
        QCOMPARE(read, granted);
        QCOMPARE(HasAllRights(), all);
        SetRightsString(QString());
    }

    // The built-in 系统维护者 account logs in over an empty store. Opening with false gives the
    // "设置管理员资料" window rather than the own-account one.
    void firstAdministratorNeedsAllRights()
    {
        LoginFixture f;
        f.loginAs("系统维护者", "38383");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            QCOMPARE(w->windowTitle(), QString("设置管理员资料"));
            QCOMPARE(w->管理员列表框->count(), 0);
            QTest::mouseClick(w->添加钮, Qt::LeftButton);
            QCOMPARE(w->CurrentPage(), 2);
            QCOMPARE(w->分组框1->title(), QString("添加管理员数据"));
            Type(w->添加修改用户名, "园长");
            Type(w->添加修改密码框1, "secret");
            Type(w->添加修改密码框2, "secret");
            // Without box 1 the first account lacks a right, so it is refused with an Information
            // box and nothing is stored.
            w->权限选择框[1]->setChecked(false);
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.shown().last().icon, MessageIcon::Information);
            QVERIFY(f.messages.lastText().startsWith("第一次创建的管理员必须拥有全部的操作权限！"));
            QVERIFY(StoredNames().isEmpty());
            w->权限选择框[1]->setChecked(true);
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QVERIFY(f.messages.lastText().contains("添加管理员数据成功！管理员权限为：超级管理员"));
            // After a successful add the window stays on page 2 with the boxes emptied for the
            // next entry. The new row's UserRole 1 marks all four rights.
            QCOMPARE(w->CurrentPage(), 2);
            QVERIFY(w->添加修改用户名->text().isEmpty());
            QCOMPARE(w->管理员列表框->count(), 1);
            QCOMPARE(w->管理员列表框->item(0)->data(Qt::UserRole).toInt(), 1);
        });
        const AdministratorRecord stored = StoredRow("园长");
        QCOMPARE(stored.Rights, QString("1111"));
        // The stored value must differ from the typed password and carry the argon2 prefix. The
        // check with "Secret" shows that verification is case-sensitive.
        QVERIFY2(stored.PasswordHash != "secret" && stored.PasswordHash.startsWith("$argon2"), "stored as a hash");
        QVERIFY(VerifyPassword(stored.PasswordHash, "secret"));
        QVERIFY(!VerifyPassword(stored.PasswordHash, "Secret"));
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password1");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("passwordsEmptied");
        // clang-format off
        QTest::newRow("existing name") << "李老师" << "p" << "p" << "1000" << NameTaken << false;
        // Adding while a row is selected still counts that row's name as taken.
        QTest::newRow("selected row's name") << "张老师" << "p" << "p" << "1000" << NameTaken << false;
        // The built-in account's name is reserved even though it has no stored row.
        QTest::newRow("built-in name") << "系统维护者" << "p" << "p" << "1000" << NameTaken << false;
        QTest::newRow("blank name") << "   " << "p" << "p" << "1000" << "管理员的用户名或密码不能有空数据！" << false;
        QTest::newRow("blank password") << "新人" << "  " << "  " << "1000" << "管理员的用户名或密码不能有空数据！"
            << false;
        QTest::newRow("no rights") << "新人" << "p" << "p" << "0000" << "    管理员最少要有一项操作权限！    " << false;
        QTest::newRow("mismatch") << "新人" << "p1" << "p2" << "1000" << "输入的密码与确认密码不一致！" << true;
        // clang-format on
    }
    void addRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password1);
        QFETCH(QString, password2);
        QFETCH(QString, rights);
        QFETCH(QString, message);
        QFETCH(bool, passwordsEmptied);
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            // 张老师 is selected before 添加 so that the "selected row's name" row can run.
            SelectRow(w, "张老师");
            QTest::mouseClick(w->添加钮, Qt::LeftButton);
            Type(w->添加修改用户名, name);
            Type(w->添加修改密码框1, password1);
            Type(w->添加修改密码框2, password2);
            SetRights(w, rights);
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.texts(), QStringList{message});
            QCOMPARE(w->管理员列表框->count(), 3);
            QCOMPARE(w->添加修改密码框1->text().isEmpty(), passwordsEmptied);
        });
        QCOMPARE(StoredNames(), (QStringList{"张老师", "李老师", "王老师"}));
    }

    // Each box keeps only part of what is typed: the name box takes 7 of 8 characters, and the
    // first password box takes 14 of 20.
    void boxesKeepTheirByteLimits()
    {
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            QTest::mouseClick(w->添加钮, Qt::LeftButton);
            TypeText(w->添加修改用户名, "一二三四五六七八");
            QCOMPARE(w->添加修改用户名->text(), QString("一二三四五六七"));
            // keyClicks instead of Type, since the box is still empty after 添加.
            QTest::keyClicks(w->添加修改密码框1, QString(20, 'x'));
            QCOMPARE(w->添加修改密码框1->text(), QString(14, 'x'));
        });
    }

    void addOrdinaryAdministrator()
    {
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            QTest::mouseClick(w->添加钮, Qt::LeftButton);
            Type(w->添加修改用户名, "赵老师");
            Type(w->添加修改密码框1, "z9");
            Type(w->添加修改密码框2, "z9");
            SetRights(w, "1100");
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), QString("   添加管理员数据成功！管理员权限为：普通管理员   "));
            QCOMPARE(w->管理员列表框->count(), 4);
            // The new account is appended as row 3. UserRole 0 marks rights short of "1111".
            QCOMPARE(w->管理员列表框->item(3)->data(Qt::UserRole).toInt(), 0);
            QCOMPARE(w->管理员列表框->item(3)->text(), QString("赵老师"));
        });
        QCOMPARE(StoredRow("赵老师").Rights, QString("1100"));
        QVERIFY(VerifyPassword(StoredRow("赵老师").PasswordHash, "z9"));
    }

    void modifyKeepsOrChangesPassword_data()
    {
        QTest::addColumn<QString>("password1");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<QString>("loginWith");
        // clang-format off
        QTest::newRow("empty keeps") << "" << "" << "pw2";
        QTest::newRow("new typed twice") << "neu" << "neu" << "neu";
        // clang-format on
    }
    void modifyKeepsOrChangesPassword()
    {
        QFETCH(QString, password1);
        QFETCH(QString, password2);
        QFETCH(QString, loginWith);
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            // 修改 with nothing selected only prompts. That prompt is message 0, which is why the
            // confirmation is checked at index 1.
            QTest::mouseClick(w->修改钮, Qt::LeftButton);
            QCOMPARE(f.messages.texts(), QStringList{"请选择要修改的管理员用户名！"});
            SelectRow(w, "李老师");
            QTest::mouseClick(w->修改钮, Qt::LeftButton);
            QCOMPARE(w->分组框1->title(), QString("修改管理员数据"));
            QVERIFY2(w->添加修改密码框1->text().isEmpty() && w->添加修改密码框2->text().isEmpty(),
                     "stored passwords never fill a box");
            // The boxes are loaded from the stored "1110": box 0 ticked, box 3 not.
            QVERIFY(w->权限选择框[0]->isChecked() && !w->权限选择框[3]->isChecked());
            Type(w->添加修改用户名, "李园长");
            Type(w->添加修改密码框1, password1);
            Type(w->添加修改密码框2, password2);
            SetRights(w, "1100");
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.texts().last(), Modified);
            QCOMPARE(f.messages.shown().at(1).text, QString("您确认要修改当前管理员的数据吗？"));
            // After a confirmed modification the window moves to page 3 and shows the new name in
            // the same row.
            QCOMPARE(w->CurrentPage(), 3);
            QCOMPARE(w->管理员列表框->item(1)->text(), QString("李园长"));
        });
        const AdministratorRecord row = StoredRow("李园长");
        QCOMPARE(row.Rights, QString("1100"));
        QVERIFY(VerifyPassword(row.PasswordHash, loginWith));
        // Renaming another account leaves the logged-in operator's status text alone.
        QCOMPARE(f.main->StatusText(1), QString("张老师"));
    }

    void modifyRefusals()
    {
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            // Only one box filled: the new password must be typed twice.
            SelectRow(w, "李老师");
            QTest::mouseClick(w->修改钮, Qt::LeftButton);
            // A new password in one box only is refused with the blank-data message.
            Type(w->添加修改密码框1, "only");
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), QString("管理员的用户名或密码不能有空数据！"));
            // Renaming onto another account.
            Type(w->添加修改密码框1, "");
            Type(w->添加修改用户名, "王老师");
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), NameTaken);
            // Cancelled confirmation changes nothing.
            Type(w->添加修改用户名, "李老师");
            SetRights(w, "0100");
            f.messages.queueAnswer(MessageAnswer::Cancel);
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(w->CurrentPage(), 2);
            // The only super administrator keeps all rights.
            QTest::mouseClick(w->添加修改取消钮, Qt::LeftButton);
            QCOMPARE(w->CurrentPage(), 3);
            SelectRow(w, "张老师");
            QTest::mouseClick(w->修改钮, Qt::LeftButton);
            // Clearing any box of the only "1111" account is refused, so 张老师 keeps "1111".
            w->权限选择框[2]->setChecked(false);
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QVERIFY(f.messages.lastText().startsWith("  目前张老师是唯一的超级管理员，不能修改为普通管理员！"));
        });
        QCOMPARE(StoredRow("张老师").Rights, QString("1111"));
        QCOMPARE(StoredRow("李老师").Rights, QString("1110"));
    }

    void modifyOwnRightsTakesEffectAndGoesHome()
    {
        // Two accounts with all rights, so 张老师 may give up its own rights here.
        LoginFixture f({{"张老师", "abc123", "1111"}, {"周老师", "z", "1111"}});
        f.loginAs("张老师", "abc123");
        // The print action is enabled and the salary page shown first, so the checks after the
        // window closes show the effect of the own-rights change.
        f.main->EnablePrintAndUncheckSalaryTables();
        f.main->ShowPage(MainPage::Salary);
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            SelectRow(w, "张老师");
            QTest::mouseClick(w->修改钮, Qt::LeftButton);
            Type(w->添加修改用户名, "张园长");
            SetRights(w, "1001");
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), Modified);
        });
        // Changing one's own rights updates the program-wide rights text, the operator name and
        // the status bar at once. The main window returns to its home page with printing disabled.
        QCOMPARE(RightsString(), QString("1001"));
        QCOMPARE(f.main->StatusText(1), QString("张园长"));
        QCOMPARE(State().OperatorName, QString("张园长"));
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Home));
        QVERIFY(!f.main->打印->isEnabled());
    }

    // Rights changed here and by another window meanwhile: the question
    // names them as the window does; 否 to the only change writes nothing
    // and says so, 是 writes this window's rights.
    void rightsChangedElsewhereAsk_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes") << true << Modified << "1000";
        QTest::newRow("no") << false << QStringLiteral("没有要保存的修改！") << "0110";
    }
    void rightsChangedElsewhereAsk()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, after);
        QFETCH(QString, stored);
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            SelectRow(w, "李老师");
            QTest::mouseClick(w->修改钮, Qt::LeftButton);
            SetRights(w, "1000");
            // Writes "0110" straight into the store between opening the edit and confirming it, as
            // another window would.
            QVERIFY(UpdateAdministrator(AdministratorDatabase(), "李老师", "李老师", QString(), "0110"));
            // Emptied so that the recorded texts start with the confirmation.
            f.messages.clear();
            // The first answer confirms the modification; the second answers the overwrite
            // question. With 否 the stored "0110" stays and "没有要保存的修改！" is shown.
            f.messages.queueAnswer(MessageAnswer::Ok);
            f.messages.queueAnswer(overwrite ? MessageAnswer::Yes : MessageAnswer::No);
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(
                f.messages.texts(),
                (QStringList{QStringLiteral("您确认要修改当前管理员的数据吗？"),
                             QStringLiteral("权限已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"), after}));
        });
        QCOMPARE(StoredRow("李老师").Rights, stored);
    }

    void changesThatTouchNoRowFail()
    {
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            // Another session removed the row meanwhile: it is not written
            // back, and the list shows the rows as stored.
            QVERIFY(AdministratorDatabase().ExecuteSql("delete from 用户表 where 用户名 = ?", {"李老师"}));
            SelectRow(w, "李老师");
            QTest::mouseClick(w->修改钮, Qt::LeftButton);
            SetRights(w, "1000");
            QTest::mouseClick(w->添加修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), QString("  该管理员数据已被删除！修改数据没有保存！  "));
            QCOMPARE(w->CurrentPage(), 3);
            QCOMPARE(w->管理员列表框->count(), 2);
            QCOMPARE(LoginFixture::storedRows().size(), 2);
            // Deleting a row that is already gone reports a failure, yet the list still drops to
            // the single stored row.
            QVERIFY(AdministratorDatabase().ExecuteSql("delete from 用户表 where 用户名 = ?", {"王老师"}));
            SelectRow(w, "王老师");
            QTest::mouseClick(w->删除钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), QString("删除管理员数据失败！"));
            QCOMPARE(w->管理员列表框->count(), 1);
        });
    }

    void deleteFlows()
    {
        LoginFixture f(Staff);
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            QTest::mouseClick(w->删除钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), QString("请选择要删除的管理员用户名！"));
            SelectRow(w, "张老师");
            QTest::mouseClick(w->删除钮, Qt::LeftButton);
            // The only super administrator cannot be deleted while other accounts remain.
            QVERIFY(f.messages.lastText().startsWith("       张老师是目前唯一的超级管理员！"));
            SelectRow(w, "李老师");
            // Cancel keeps all 3 rows. The second click has no answer queued, and the count then
            // drops to 2, so the recorder's default answer lets the deletion through.
            f.messages.queueAnswer(MessageAnswer::Cancel);
            QTest::mouseClick(w->删除钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), QString("    您确定要删除用户名为李老师的管理员数据吗？    "));
            QCOMPARE(w->管理员列表框->count(), 3);
            QTest::mouseClick(w->删除钮, Qt::LeftButton);
            QCOMPARE(w->管理员列表框->count(), 2);
            QCOMPARE(w->管理员列表框->item(1)->text(), QString("王老师"));
        });
        QCOMPARE(StoredNames(), (QStringList{"张老师", "王老师"}));
    }

    // With a single account, deleting the only super administrator is allowed and empties the
    // store, unlike the refusal in deleteFlows.
    void lastAdministratorMayBeDeleted()
    {
        LoginFixture f({{"张老师", "abc123", "1111"}});
        f.loginAs("张老师", "abc123");
        f.inAdministratorWindow(false, [&](AdministratorWindow *w) {
            SelectRow(w, "张老师");
            QTest::mouseClick(w->删除钮, Qt::LeftButton);
            QCOMPARE(w->管理员列表框->count(), 0);
        });
        QVERIFY(StoredNames().isEmpty());
    }

    void ownAccount_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("changed") << "李园长" << "pw2" << "n1" << "n1" << Modified;
        QTest::newRow("name of another") << "张老师" << "pw2" << "n1" << "n1" << NameTaken;
        QTest::newRow("built-in name") << "系统维护者" << "pw2" << "n1" << "n1" << NameTaken;
        QTest::newRow("blank new password") << "李老师" << "pw2" << " " << " " << "管理员的用户名或密码不能有空数据！";
        // The old password differs from pw2 only in case and is still refused.
        QTest::newRow("wrong old password") << "李老师" << "PW2" << "n1" << "n1" << "您输入的管理员原密码有错误！";
        QTest::newRow("mismatch") << "李老师" << "pw2" << "n1" << "n2" << "输入的新密码与确认新密码不一致！";
        // clang-format on
    }
    void ownAccount()
    {
        QFETCH(QString, newName);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        LoginFixture f(Staff);
        f.loginAs("李老师", "pw2");
        // true opens the own-account mode, titled "修改管理员资料": page 1, the combo filled with the
        // logged-in name and the old-password box empty.
        f.inAdministratorWindow(true, [&](AdministratorWindow *w) {
            QCOMPARE(w->windowTitle(), QString("修改管理员资料"));
            QCOMPARE(w->CurrentPage(), 1);
            QCOMPARE(w->改用户名组合框->currentText(), QString("李老师"));
            QVERIFY(w->原密码编辑框->text().isEmpty());
            w->改用户名组合框->setEditText(newName);
            Type(w->原密码编辑框, oldPassword);
            Type(w->新密码编辑框, newPassword);
            Type(w->确认密码编辑框, confirm);
            QTest::mouseClick(w->修改确定钮, Qt::LeftButton);
            QCOMPARE(f.messages.texts(), QStringList{message});
            // A wrong old password gets a Stop box titled 错误, and the old-password box is emptied.
            if (message == "您输入的管理员原密码有错误！") {
                QCOMPARE(f.messages.shown().last().icon, MessageIcon::Stop);
                QCOMPARE(f.messages.shown().last().title, QString("错误"));
                QVERIFY(w->原密码编辑框->text().isEmpty());
            }
        });
        // On success the status bar, the operator name and the stored row all follow the new name
        // and password; otherwise all three still show 李老师 and pw2.
        const bool changed = message == Modified;
        QCOMPARE(f.main->StatusText(1), changed ? newName : QString("李老师"));
        QCOMPARE(State().OperatorName, changed ? newName : QString("李老师"));
        const AdministratorRecord row = StoredRow(changed ? newName : QString("李老师"));
        QCOMPARE(row.Rights, QString("1110"));
        QVERIFY(VerifyPassword(row.PasswordHash, changed ? newPassword : QString("pw2")));
    }
};

#include "AdministratorTest.moc"
KG_TEST(AdministratorTest)
