#include "FeeBooking.h"

#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/DateText.h"
#include "platform/ui/MessageBox.h"

namespace {

enum class ChildCheck { Saved, NotSaved, Failed };

ChildCheck CheckChildSaved(const QString &className, const QString &childNumber, const QString &name)
{
    bool isNumber = false;
    const qint64 number = childNumber.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return ChildCheck::NotSaved;
    const RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 学号 FROM 学籍表 WHERE 学号 = ? AND 姓名 = ? AND 所在班级 = ?"),
        {number, name, className});
    if (!rs)
        return ChildCheck::Failed;
    return rs.IsPastLastRecord() ? ChildCheck::NotSaved : ChildCheck::Saved;
}

void ReportFailure()
{
    ShowMessage(QStringLiteral("添加财务记录失败！"), QStringLiteral("提示信息"), MessageIcon::Stop);
}

} // namespace

bool BookChildFee(const QString &className, const QString &childNumber, const QString &name,
                  const std::optional<QDate> &entryDate, const QString &amount)
{
    switch (CheckChildSaved(className, childNumber, name)) {
    case ChildCheck::NotSaved: ShowMessage(QStringLiteral("  请先保存该幼儿的资料，再确认收费！  ")); return false;
    case ChildCheck::Failed: ReportFailure(); return false;
    case ChildCheck::Saved: break;
    }
    MdbDatabase &db = SchoolDatabase();
    const bool booked =
        db.ExecuteSql(QStringLiteral("INSERT INTO 财务表 (所在班级, 学号, 姓名, 收费金额, 收费日期, 操作员) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {className, childNumber.trimmed(), name, amount, DateText(entryDate), State().OperatorName})
        && db.ChangedRows() == 1;
    if (!booked) {
        ReportFailure();
        return false;
    }
    AnnounceChange(DataKind::FeePayments, className, childNumber.trimmed().toInt());
    ShowMessage(QStringLiteral("已记录收费数据！"));
    return true;
}
