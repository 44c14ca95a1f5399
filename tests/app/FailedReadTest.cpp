#include "MainWindowFixture.h"
#include "common/TestRegistry.h"

#include "app/MainWindow.h"
#include "children/AttendancePage.h"
#include "children/BookIssueWindow.h"
#include "children/ChildPages.h"
#include "children/ChildRecords.h"
#include "children/CommentEntryWindow.h"
#include "children/CourseScheduleWindow.h"
#include "children/GraduatePages.h"
#include "children/ScorePages.h"
#include "core/DataStore.h"
#include "finance/FeeRenewalWindow.h"
#include "finance/FinanceWindow.h"
#include "finance/TuitionSettingsWindow.h"
#include "platform/ui/ModalRunner.h"
#include "school/SchoolSettingsWindow.h"
#include "school/SubjectNamesWindow.h"
#include "widgets/ListView.h"
#include "widgets/NoPhotoPicture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

// A school of one class and one child whose file the disk then fails to
// read.
struct School : MainWindowFixture
{
    School()
        : MainWindowFixture(
            "school", [] { return OpenTeacherDatabase() && OpenAdministratorDatabase() && OpenBookIssueStore(); },
            [](MainWindow *) {})
    {}
};

const QString ClassReadFailed = QStringLiteral("班级数据载入失败！");

// Where the class list is read: what the user does first with the file
// sound (none when nothing), then the step that meets the failing read.
struct Caller
{
    std::function<void(MainWindow *)> before;
    std::function<void(MainWindow *)> step;
    QString failure; // the box that says the read failed
    bool needsChild = false;
};

QHash<QString, Caller> Callers()
{
    const auto none = [](MainWindow *) {};
    return {
        {QStringLiteral("roster page"), {none, [](MainWindow *) { ChildRosterCommand(); }, ClassReadFailed}},
        {QStringLiteral("view page"), {none, [](MainWindow *) { ViewChildrenCommand(); }, ClassReadFailed}},
        {QStringLiteral("child add"), {none, [](MainWindow *) { AddChildCommand(); }, ClassReadFailed}},
        {QStringLiteral("child modify"), {none, [](MainWindow *) { ModifyChildCommand(); }, ClassReadFailed}},
        {QStringLiteral("change class"),
         {[](MainWindow *) { ViewChildrenCommand(); }, [](MainWindow *) { ChangeClassCommand(); }, ClassReadFailed,
          true}},
        {QStringLiteral("attendance page"), {none, [](MainWindow *) { AttendanceCommand(); }, ClassReadFailed}},
        {QStringLiteral("score page"), {none, [](MainWindow *) { ScoresCommand(); }, ClassReadFailed}},
        {QStringLiteral("course schedule"), {none, [](MainWindow *) { CourseScheduleCommand(); }, ClassReadFailed}},
        {QStringLiteral("comment entry"), {none, [](MainWindow *) { OpenCommentEntryWindow(); }, ClassReadFailed}},
        {QStringLiteral("book issue"),
         {none, [](MainWindow *) { (void)OpenBookIssueWindowCommand(); }, ClassReadFailed}},
        {QStringLiteral("finance"), {none, [](MainWindow *m) { m->OpenFinanceWindow(); }, ClassReadFailed}},
        {QStringLiteral("fee renewal"), {none, [](MainWindow *m) { m->OpenFeeRenewalWindow(); }, ClassReadFailed}},
        {QStringLiteral("tuition settings"),
         {none, [](MainWindow *) { OpenTuitionSettingsWindow(); }, ClassReadFailed}},
        {QStringLiteral("subject names"), {none, [](MainWindow *m) { OpenSubjectNamesWindow(m); }, ClassReadFailed}},
    };
}

} // namespace

// A read that fails is never taken for "nothing stored": with the class
// list unreadable every window that reads it says the read failed, none
// says there are no classes, and none sends the user to type classes in.
class FailedReadTest : public QObject
{
    Q_OBJECT

private slots:
    void classListReadFailure_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("failing");
        const QHash<QString, Caller> callers = Callers();
        for (auto it = callers.cbegin(); it != callers.cend(); ++it) {
            QTest::addRow("%s, read fails", qPrintable(it.key())) << it.key() << true;
            // A caller that needs a child first has no school without classes.
            if (!it->needsChild)
                QTest::addRow("%s, no class", qPrintable(it.key())) << it.key() << false;
        }
    }
    void classListReadFailure()
    {
        QFETCH(QString, caller);
        QFETCH(bool, failing);
        const Caller c = Callers().value(caller);
        // The connection is opened with the disk's reads under the test's
        // hand.
        FailingReads reads(QFileInfo(SchoolDatabaseFile()).fileName(), false);
        School school;
        QVERIFY(OpenSchoolDatabase());
        if (failing) {
            QVERIFY(SchoolDatabase().ExecuteSql(
                QStringLiteral("INSERT INTO 班级表 (所在班级, 班主任) VALUES ('大一班', '李')")));
            ChildRecord child;
            child.学号 = 1;
            child.姓名 = QStringLiteral("张三");
            child.性别 = QStringLiteral("男");
            child.所在班级 = QStringLiteral("大一班");
            child.照片 = NoPhotoPicture();
            QVERIFY(InsertChild(child) && WriteChildCounter(1));
        }
        c.before(school.main.get());
        bool settingsOpened = false;
        SetModalHandler([&](QDialog *dialog) {
            settingsOpened = settingsOpened || qobject_cast<SchoolSettingsWindow *>(dialog);
            return int(QDialog::Rejected);
        });
        school.messages.clear();
        reads.setFailing(failing);
        c.step(school.main.get());
        reads.setFailing(false);
        QApplication::processEvents();
        SetModalHandler({});
        const QStringList texts = school.messages.texts();
        for (QWidget *top : QApplication::topLevelWidgets())
            settingsOpened = settingsOpened || (qobject_cast<SchoolSettingsWindow *>(top) && top->isVisible());
        const bool saysNone = texts.join(QString()).contains(QStringLiteral("目前没有班级数据"));
        if (!failing) {
            // The same windows with a sound file and no class: the hint.
            QVERIFY2(saysNone, qPrintable(texts.join(u'|')));
            QVERIFY(!texts.contains(c.failure));
            return;
        }
        QVERIFY2(texts.contains(c.failure), qPrintable(texts.join(u'|')));
        QVERIFY2(!saysNone, qPrintable(texts.join(u'|')));
        QVERIFY(!settingsOpened);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(top) && top->isVisible())
                top->close();
        }
    }
};

KG_TEST(FailedReadTest)
#include "FailedReadTest.moc"
