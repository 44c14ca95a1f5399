/*
 * Runs each data writer once against a freshly seeded school and checks the change notice it
 * queues. Each test row names a WriterCase, builds a FrameFixture seeded by SeedSchool, snapshots
 * every file in the run directory, and listens to Events().Changed while the writer runs and while
 * DeliverChanges() flushes the queue. The row passes when nothing arrives during the call and the
 * writer's result matches the case. For an expected success, the files must have changed, and a
 * notice with exactly the case's kind, class name and record must have been delivered with the
 * files already in their final state.
 */
#include "TestRegistry.h"
#include "common/TestSupport.h"

#include "children/AttendancePage.h"
#include "children/BookIssueWindow.h"
#include "children/ChildRecords.h"
#include "children/CommentLibrary.h"
#include "children/CourseSchedule.h"
#include "children/ScoreSheet.h"
#include "children/StatusMoves.h"
#include "core/Administrators.h"
#include "core/ClassSettings.h"
#include "core/Configuration.h"
#include "core/DataBackup.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "core/RunDirectory.h"
#include "finance/ClassFees.h"
#include "finance/FeeBooking.h"
#include "finance/FeeNamesFile.h"
#include "finance/FeeRenewal.h"
#include "platform/SheetDatabaseProvider.h"
#include "staff/SalaryTable.h"
#include "staff/TeacherRecords.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <functional>

// Every function that changes stored data sends the change notice itself,
// after the change is stored (the files on disk already hold it when the
// notice goes out), naming what changed; a write that fails sends none.
namespace {

// One shared date for every move, attendance entry, fee booking and retirement, both in the seed
// and in the writers.
const QDate Day(2024, 9, 1);

// Sets only the number, name, class and a fixed gender. Every other field keeps the default of
// ChildRecord.
ChildRecord Child(qint64 number, const QString &name, const QString &className)
{
    ChildRecord child;
    child.学号 = number;
    child.姓名 = name;
    child.性别 = QStringLiteral("女");
    child.所在班级 = className;
    return child;
}

// Sets only the number, name and a fixed gender. Every other field keeps the default of
// TeacherRecord.
TeacherRecord Teacher(qint64 number, const QString &name)
{
    TeacherRecord teacher;
    teacher.编号 = number;
    teacher.姓名 = name;
    teacher.性别 = QStringLiteral("女");
    return teacher;
}

// Returns false when the query or the write-back setup fails. The row then fails on the result
// comparison, not on a missing notice.
bool CommitOneScore()
{
    SheetDatabaseProvider provider;
    provider.SetConnectionText(SchoolDatabase().GetConnectionText());
    if (!provider.SetQueryText(ScoreQueryText(MidTermExam, 0, 0), {QStringLiteral("大一班")})
        || !ConfigureScoreWriteBack(provider, MidTermExam))
        return false;
    // Edits one cell so that CommitScores has a change to store for 大一班.
    provider.DataSheet().SetCellText(1, 3, QStringLiteral("90"));
    return CommitScores(provider, QStringLiteral("大一班"));
}

// The steps run in this order, and && stops at the first one that fails. Only maintenance item 0
// is backed up, swapped, staged and restored.
bool RestoreSchoolDatabase()
{
    QString reason;
    return StartBackup(&reason) && BackupItem(MaintenanceItems().at(0)).kind == BackupOutcome::Done
        && SwapInBackupCopies({0}) && StageBackups({0}).kind == RestoreProblem::None
        && RestoreStagedBackups({0}) == RestoreSwap::Done;
}

// The seed inserts exactly one attendance row, so the minimum 编号 is that row's id. On an empty
// table the null field converts to 0.
qint64 AnyAttendanceId()
{
    return SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT min(编号) FROM 考勤表")).ReadField(1).toLongLong();
}

// A delivered DataChange must match kind, className and record exactly. An empty className
// therefore requires a notice with an empty class name. A record of -1 alone makes the test expect
// a false result and no notices at all.
struct WriterCase
{
    std::function<bool()> write;
    DataKind kind;
    QString className;
    int record = 0;
};

// The writers, by the name of their test row. A kind of AllData with a
// false result marks a write that must fail and send nothing.
const QHash<QString, WriterCase> &Writers()
{
    // Built once and shared by every row. The same call can appear under two names to require two
    // notices from one write. For example, MoveChildOut(1) must announce both FormerChildren and
    // Children for record 1, and DeleteClassWithChildren must announce both Classes and Children
    // for 大一班. Child 77, teacher 77, class 无此班 and user 无此人 are never seeded.
    static const QHash<QString, WriterCase> writers{
        {"InsertChild", {[] { return InsertChild(Child(8, "孙莉", "大一班")); }, DataKind::Children, "大一班", 8}},
        {"InsertChildAndCounter",
         {[] { return InsertChildAndCounter(Child(9, "周兰", "大二班")); }, DataKind::Children, "大二班", 9}},
        {"UpdateChild",
         {[] { return UpdateChild(*LoadChild(ChildTable::AtSchool, 1)); }, DataKind::Children, "大一班", 1}},
        {"UpdateChildColumns",
         {[] { return UpdateChildColumns(1, {"家庭住址"}, {QStringLiteral("新街1号")}) == RowWrite::Written; },
          DataKind::Children,
          {},
          1}},
        {"UpdateChildPaidUpColumn",
         {[] { return UpdateChildColumns(1, {"到期日期"}, {QStringLiteral("2027年1月1日")}) == RowWrite::Written; },
          DataKind::Renewal,
          {},
          1}},
        {"DeleteChildRecord", {[] { return DeleteChildRecord(ChildTable::AtSchool, 1); }, DataKind::Children, {}, 1}},
        {"DeleteFormerChild", {[] { return DeleteChildRecord(ChildTable::Left, 2); }, DataKind::FormerChildren, {}, 2}},
        {"MoveChildOut", {[] { return MoveChildOut(1, Day, "转学"); }, DataKind::FormerChildren, {}, 1}},
        {"MoveChildOutAtSchool", {[] { return MoveChildOut(1, Day, "转学"); }, DataKind::Children, {}, 1}},
        {"ChangeChildClass", {[] { return ChangeChildClass(1, "大二班"); }, DataKind::Children, {}, 1}},
        {"ReEnrollChild", {[] { return ReEnrollChild(ChildTable::Left, 2, "大一班"); }, DataKind::Children, {}, 2}},
        {"StoreChildPaidUpDate", {[] { return StoreChildPaidUpDate(1, Day); }, DataKind::Renewal, {}, 1}},
        {"SaveChildComments", {[] { return SaveChildComments(1, "好", "很好"); }, DataKind::Comments, {}, 1}},
        {"CommitScores", {CommitOneScore, DataKind::Scores, "大一班", 0}},
        {"InsertAttendanceRecord",
         {[] { return InsertAttendanceRecord("1", "王芳", "大一班", Day, "10", "病假"); }, DataKind::Attendance,
          "大一班", 1}},
        {"DeleteAttendanceRecord",
         {[] { return DeleteAttendanceRecord(AnyAttendanceId()); }, DataKind::Attendance, {}, 0}},
        {"InsertRefundRecord",
         {[] { return InsertRefundRecord("大一班", "1", "王芳", "10", Day, "甲"); }, DataKind::FeePayments, "大一班",
          1}},
        {"WriteTextbookNames", {[] { return WriteTextbookNames({"识字"}); }, DataKind::Textbooks, {}, 0}},
        {"StoreBookIssue", {[] { return StoreBookIssue(0, "王芳", {"识字"}); }, DataKind::Textbooks, {}, 0}},
        {"WriteScheduleCell",
         {[] { return WriteScheduleCell("大一班", 1, 1, "语文"); }, DataKind::CourseSchedule, "大一班", 0}},
        {"AddClass",
         {[] { return AddClass("大三班", "吴", "通用") == AddClassResult::Added; }, DataKind::Classes, "大三班", 0}},
        {"DeleteClassWithChildren", {[] { return DeleteClassWithChildren("大一班"); }, DataKind::Classes, "大一班", 0}},
        {"DeleteClassChildren", {[] { return DeleteClassWithChildren("大一班"); }, DataKind::Children, "大一班", 0}},
        {"UpdateHeadTeacher", {[] { return UpdateHeadTeacher("大一班", "郑"); }, DataKind::HeadTeachers, "大一班", 0}},
        {"SaveSubjectNames", {[] { return SaveSubjectNames("大一班", {"语文"}); }, DataKind::Subjects, "大一班", 0}},
        {"SaveSubjectNamesForAllClasses",
         {[] { return SaveSubjectNamesForAllClasses({"语文"}); }, DataKind::Subjects, {}, 0}},
        {"ChangeSchoolName", {[] { return ChangeSchoolName("新苗幼儿园"); }, DataKind::SchoolSettings, {}, 0}},
        {"SaveClassFees",
         {[] {
              ClassFees fees;
              fees.Amounts[0] = 650;
              return SaveClassFees("大一班", fees);
          },
          DataKind::Fees, "大一班", 0}},
        {"WriteFeeNames", {[] { return WriteFeeNames({"学费"}); }, DataKind::Fees, {}, 0}},
        {"BookChildFee",
         {[] { return BookChildFee("大一班", "1", "王芳", Day, "650", "甲") == FeeBooking::Booked; },
          DataKind::FeePayments, "大一班", 1}},
        {"InsertTeacher", {[] { return InsertTeacher(Teacher(5, "钱")); }, DataKind::Teachers, {}, 5}},
        {"AddNewTeacher", {[] { return AddNewTeacher(Teacher(6, "孙")); }, DataKind::Teachers, {}, 6}},
        {"UpdateTeacher",
         {[] { return UpdateTeacher(*LoadTeacher(TeacherTable::OnDuty, 1)); }, DataKind::Teachers, {}, 1}},
        {"UpdateTeacherColumns",
         {[] { return UpdateTeacherColumns(1, {"家庭住址"}, {QStringLiteral("新街2号")}) == RowWrite::Written; },
          DataKind::Teachers,
          {},
          1}},
        {"RetireTeacher", {[] { return RetireTeacher(1, Day, "退休"); }, DataKind::Teachers, {}, 1}},
        {"TransferTeacher", {[] { return TransferTeacher(1, Day, "调动"); }, DataKind::Teachers, {}, 1}},
        {"ReinstateTeacher", {[] { return ReinstateTeacher(TeacherTable::Retired, 2); }, DataKind::Teachers, {}, 2}},
        {"DeleteTeacher", {[] { return DeleteTeacher(TeacherTable::OnDuty, 1); }, DataKind::Teachers, {}, 1}},
        {"WriteSalaryFile",
         {[] { return WriteSalaryFile(SalaryTableFile(2), Sheet()); }, DataKind::SalaryTables, {}, 2}},
        {"WriteSalaryTableTitle",
         {[] { return WriteSalaryTableTitle(SalaryTableKey(3), "三月工资"); }, DataKind::SalaryTables, {}, 3}},
        {"InsertAdministrator",
         {[] { return InsertAdministrator(AdministratorDatabase(), "admin2", "pw", "1111"); },
          DataKind::Administrators,
          {},
          0}},
        {"UpdateAdministrator",
         {[] { return UpdateAdministrator(AdministratorDatabase(), "admin1", "admin3", {}, "0111"); },
          DataKind::Administrators,
          {},
          0}},
        {"UpdateAdministratorPassword",
         {[] { return UpdateAdministrator(AdministratorDatabase(), "admin1", "admin1", "new", "0111"); },
          DataKind::Administrators,
          {},
          0}},
        {"UpdateOwnAccount",
         {[] { return UpdateOwnAccount(AdministratorDatabase(), "admin1", "admin4", "new"); },
          DataKind::Administrators,
          {},
          0}},
        {"DeleteAdministrator",
         {[] { return DeleteAdministrator(AdministratorDatabase(), "admin1"); }, DataKind::Administrators, {}, 0}},
        {"RestoreStagedBackups", {RestoreSchoolDatabase, DataKind::AllData, {}, 0}},
        // Writes that change nothing announce nothing.
        {"DeleteMissingChild", {[] { return DeleteChildRecord(ChildTable::AtSchool, 77); }, DataKind::AllData, {}, -1}},
        {"UpdateMissingHeadTeacher", {[] { return UpdateHeadTeacher("无此班", "郑"); }, DataKind::AllData, {}, -1}},
        {"DeleteMissingTeacher", {[] { return DeleteTeacher(TeacherTable::OnDuty, 77); }, DataKind::AllData, {}, -1}},
        {"UpdateMissingChildColumns",
         {[] { return UpdateChildColumns(77, {"家庭住址"}, {QStringLiteral("无")}) == RowWrite::Written; },
          DataKind::AllData,
          {},
          -1}},
        {"DeleteMissingAdministrator",
         {[] { return DeleteAdministrator(AdministratorDatabase(), "无此人"); }, DataKind::AllData, {}, -1}},
    };
    return writers;
}

// The bytes of every file in the run directory, by path. A database's
// journal and a writer's temporary file exist only while a write is under
// way; a comparison of two states leaves them out by taking the files of
// the state before and after the write.
using StoredFiles = QMap<QString, QByteArray>;
// Keys are the paths the iterator yields, so snapshots taken in one run compare path for path.
StoredFiles ReadStoredFiles()
{
    StoredFiles files;
    // Hidden and system files are included so that any file a writer leaves behind shows up in the
    // comparison.
    QDirIterator it(RunDirectory(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened is recorded as "?" rather than skipped, so it still appears
        // as a key.
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

// Whether `seen` already holds the files as the write left them (`after`),
// for every file there before or after it.
bool SameStoredFiles(const StoredFiles &seen, const StoredFiles &before, const StoredFiles &after)
{
    // A name may occur twice, which only repeats a check. A file present only before the write has
    // an empty value in after, so seen must lack it too. Files found only in seen are not checked.
    QStringList names = before.keys() + after.keys();
    return std::all_of(names.cbegin(), names.cend(),
                       [&](const QString &name) { return seen.value(name) == after.value(name); });
}

// Two classes; 王芳 (1) in 大一班, 李丽 (2) among the leavers; teachers 1 on
// duty and 2 retired; the administrator admin1.
bool SeedSchool()
{
    UseFastPasswordHashing(true);
    // All four stores must open; otherwise the fixture's seed fails.
    if (!OpenSchoolDatabase() || !OpenTeacherDatabase() || !OpenAdministratorDatabase() || !OpenBookIssueStore())
        return false;
    // The order matters. Child 2 and teacher 2 must exist before they are moved out and retired.
    // These two are the targets of the DeleteFormerChild, ReEnrollChild and ReinstateTeacher rows.
    return AddClass("大一班", "周", "通用") == AddClassResult::Added
        && AddClass("大二班", "吴", "通用") == AddClassResult::Added && InsertChild(Child(1, "王芳", "大一班"))
        && InsertChild(Child(2, "李丽", "大一班")) && MoveChildOut(2, Day, "转学")
        && InsertAttendanceRecord("1", "王芳", "大一班", Day, "5", "事假") && InsertTeacher(Teacher(1, "赵"))
        && InsertTeacher(Teacher(2, "李")) && RetireTeacher(2, Day, "退休")
        && InsertAdministrator(AdministratorDatabase(), "admin1", "pw", "1111");
}

} // namespace

// Runs one row per entry of Writers(); each row gets a fresh fixture.
class WritersAnnounceTest : public QObject
{
    Q_OBJECT
private slots:
    // Registers DataChange with Qt's meta-type system so it can be carried by DataEvents signals.
    void initTestCase() { qRegisterMetaType<DataChange>(); }

    // QHash order is unspecified, so the names are sorted to give the rows a stable order.
    void writerAnnounces_data()
    {
        QTest::addColumn<QString>("writer");
        QStringList names = Writers().keys();
        names.sort();
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void writerAnnounces()
    {
        QFETCH(QString, writer);
        // The seed runs inside the fixture, and the main-frame callback does nothing.
        FrameFixture f("writer fixture", SeedSchool, [](MainFrame *) {});
        const WriterCase &c = Writers().value(writer);
        // Each notice with the files as they were when it was delivered: a
        // window that refreshes on it reads them then.
        QList<std::pair<DataChange, StoredFiles>> notices;
        // Flushes the notices the seed queued, so that only the writer's own notices are captured.
        DeliverChanges(); // the fixture's own
        const StoredFiles before = ReadStoredFiles();
        // The lambda captures notices and c by reference. It is disconnected before the row
        // returns, so it never outlives them.
        const QMetaObject::Connection listening =
            QObject::connect(&Events(), &DataEvents::Changed, [&](const DataChanges &changes) {
                // One snapshot per delivery is shared by every change in that batch.
                const StoredFiles files = ReadStoredFiles();
                for (const DataChange &change : changes)
                    notices.append({change, files});
            });
        const bool expectWritten = c.record >= 0;
        const bool written = c.write();
        // Nothing is delivered inside the writer's call.
        QCOMPARE(notices.size(), 0);
        DeliverChanges();
        QObject::disconnect(listening);
        // Compared after delivery, so a failed write that still queued a notice is caught by the
        // check that follows.
        QCOMPARE(written, expectWritten);
        if (!expectWritten) {
            QCOMPARE(notices.size(), 0);
            return;
        }
        const StoredFiles after = ReadStoredFiles();
        // An expected success must alter at least one stored file; otherwise the notice test would
        // pass trivially.
        QVERIFY2(before != after, "the write changed no file");
        // The first matching notice is used. Other notices from the same write are allowed.
        const auto seen = std::find_if(notices.cbegin(), notices.cend(), [&](const auto &notice) {
            const DataChange &change = notice.first;
            return change.kind == c.kind && change.className == c.className && change.record == c.record;
        });
        QVERIFY2(seen != notices.cend(), "the expected notice was not sent");
        // Compares the files as they stood at that delivery with the final state, over every file
        // present before or after the write.
        QVERIFY2(SameStoredFiles(seen->second, before, after), "the notice was sent before the write was stored");
    }
};

#include "WritersAnnounceTest.moc"
KG_TEST(WritersAnnounceTest)
