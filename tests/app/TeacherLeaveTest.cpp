// Retirement and transfer from the main window's menu: the teachers' register
// fills in the teacher page of the status-change window, which moves the
// teacher chosen on the view page.
#include "MainWindowFixture.h"
#include "children/StatusChangeWindow.h"
#include "common/TestRegistry.h"
#include "core/DataStore.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ModalRunner.h"
#include "staff/TeacherPages.h"
#include "staff/TeacherViewPage.h"
#include "widgets/ListViewDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TeacherLeaveTest : public QObject
{
    Q_OBJECT
private slots:
    // Clears the handler so that a lambda capturing this test's locals is never called after they
    // are gone.
    void cleanup() { SetModalHandler({}); }

    void menuMovesTheTeacher_data()
    {
        QTest::addColumn<bool>("retire");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        // Each row pairs a menu action with the window title, the reasons offered, the table the
        // teacher moves to and the closing message.
        QTest::newRow("retire") << true << "本校教员退休" << QStringList{"正常退休", "内退"} << "退休表"
                                << "完成教员退休操作！";
        QTest::newRow("transfer") << false << "教员调离本校" << QStringList{"正常调动工作"} << "调离表"
                                  << "完成教员调离操作！";
    }
    void menuMovesTheTeacher()
    {
        QFETCH(bool, retire);
        QFETCH(QString, title);
        QFETCH(QStringList, reasons);
        QFETCH(QString, table);
        QFETCH(QString, message);
        // The setup adds one teacher, number 8, with '-' as leave date and reason, so the view
        // page has exactly one row.
        MainWindowFixture f(
            "teacher leave fixture",
            [] {
                return OpenTeacherDatabase()
                    && TeacherDatabase().ExecuteSql(QStringLiteral("INSERT INTO 教员表 (编号, 姓名, 性别, 离校时间, "
                                                                   "离校原因) VALUES (8, '钱老师', '女', '-', '-')"));
            },
            [](MainWindow *) {});
        ViewTeachersCommand();
        // The menu command acts on the teacher chosen here on the view page.
        ChooseShownRow(TheTeacherViewPage()->查看教员列表框, 0);
        QStringList items;
        QString shownTitle, question;
        int page = -1;
        // Stands in for the modal run: other dialogs are rejected, and the status-change window is
        // read, given 31 August 2024 and a typed reason not in the list, then confirmed by a
        // click, with its result returned.
        SetModalHandler([&](QDialog *dialog) {
            auto *w = qobject_cast<StatusChangeWindow *>(dialog);
            if (!w)
                return int(QDialog::Rejected);
            shownTitle = w->windowTitle();
            page = w->选择夹1->currentIndex();
            question = w->退休标签->text();
            for (int i = 0; i < w->退休调离组合框->count(); ++i)
                items << w->退休调离组合框->itemText(i);
            w->退休日期框->setValue(QDate(2024, 8, 31));
            w->退休调离组合框->setEditText(QStringLiteral("回老家"));
            QTest::mouseClick(w->退休确定钮, Qt::LeftButton);
            return w->result();
        });
        retire ? f.main->OnMainMenuRetireTeacher() : f.main->OnMainMenuTransferTeacher();
        DeliverChanges();
        QCOMPARE(shownTitle, title);
        QCOMPARE(page, int(StatusChangePage::Teacher));
        QCOMPARE(items, reasons);
        QCOMPARE(question, QStringLiteral("您确定姓名为钱老师的教员离开本校吗？"));
        QCOMPARE(f.messages.lastText(), message);
        // The row is now in the target table, with the date stored as text in 年月日 form and the
        // typed reason kept rather than a listed one.
        const RecordSet rs = TeacherDatabase().QueryRecordSet(
            QStringLiteral("SELECT 离校时间, 离校原因 FROM %1 WHERE 编号=8").arg(table));
        QCOMPARE(rs.ReadText(1), QStringLiteral("2024年8月31日"));
        QCOMPARE(rs.ReadText(2), QStringLiteral("回老家"));
        // The moved teacher is gone from the view page's list.
        QCOMPARE(TheTeacherViewPage()->NameCount(), 0);
    }
};

KG_TEST(TeacherLeaveTest)
#include "TeacherLeaveTest.moc"
