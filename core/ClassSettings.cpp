/*
 * Reads and writes 班级表 through the school database and hands each write's success to
 * AnnounceIfStored together with a data kind and, mostly, the class name. The subject helpers
 * build the ten 科目 column names from SubjectCount. Every subject write binds exactly ten name
 * values, matching the ten placeholders that SubjectAssignments produces.
 */
#include "ClassSettings.h"

#include "DataEvents.h"
#include "DataStore.h"

namespace {

// Numbering starts at 1 to match the column names: SubjectColumn(3) gives "科目3".
QString SubjectColumn(int i)
{
    return QStringLiteral("科目%1").arg(i);
}

// "科目1 = ?, 科目2 = ?, ..." for the ten subject columns.
QString SubjectAssignments()
{
    QStringList parts;
    for (int i = 1; i <= SubjectCount; ++i)
        parts.append(SubjectColumn(i) + QStringLiteral(" = ?"));
    return parts.join(QStringLiteral(", "));
}

// Always yields SubjectCount values. Three names give those three followed by seven empty texts,
// and names past the tenth are dropped, so the values line up with the ten ? marks of
// SubjectAssignments.
SqlValues TenNames(const QStringList &names)
{
    SqlValues values;
    for (int i = 0; i < SubjectCount; ++i)
        values.append(i < names.size() ? names[i] : QString());
    return values;
}

} // namespace

bool ReadClassRows(QVector<ClassRow> &rows)
{
    rows.clear();
    RecordSet set =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 所在班级, 班主任 FROM 班级表 ORDER BY rowid"));
    if (!set)
        return false;
    for (set.MoveToFirstRecord(); !set.IsPastLastRecord(); set.MoveToNextRecord())
        rows.append({set.ReadText(QStringLiteral("所在班级")), set.ReadText(QStringLiteral("班主任"))});
    set.CloseRecordSet();
    return true;
}

ListRows ReadClassList()
{
    return ListRowsFrom(
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT rowid, 所在班级, 班主任 FROM 班级表 ORDER BY rowid")));
}

AddClassResult AddClass(const QString &name, const QString &headTeacher, const QString &category)
{
    MdbDatabase &db = SchoolDatabase();
    // count(*) returns one row even when no class matches, so 重复 reads 0 for a new name and any
    // value of 1 or more means the name is taken.
    RecordSet count =
        db.QueryRecordSet(QStringLiteral("SELECT count(*) AS 重复 FROM 班级表 WHERE 所在班级 = ?"), {name});
    if (!count)
        return AddClassResult::Failed;
    const qint64 duplicates = count.ReadInt(QStringLiteral("重复"));
    count.CloseRecordSet();
    if (duplicates >= 1)
        return AddClassResult::Duplicate;

    // Name, head teacher, 星期11 .. 星期58, category, 科目1 .. 科目10: 53 values.
    SqlValues values{name, headTeacher};
    // The placeholder count handed to InsertRowSql is values.size(): 2 + 40 + 1 + 10 = 53.
    for (int i = 0; i < 40; ++i)
        values.append(QString());
    values.append(category);
    for (int i = 0; i < SubjectCount; ++i)
        values.append(QString());
    return AnnounceIfStored(db.ExecuteSql(InsertRowSql(QStringLiteral("班级表"), values.size()), values),
                            DataKind::Classes, name)
        ? AddClassResult::Added
        : AddClassResult::Failed;
}

bool DeleteClassWithChildren(const QString &name)
{
    const bool stored = SchoolDatabase().ExecuteSteps({
        {QStringLiteral("DELETE FROM 班级表 WHERE 所在班级 = ?"), {name}, true},
        {QStringLiteral("DELETE FROM 学籍表 WHERE 所在班级 = ?"), {name}, false},
    });
    // The class's children went with it.
    if (stored)
        AnnounceChange(DataKind::Children, name);
    // When both deletes were stored, Children is announced first and Classes after it.
    return AnnounceIfStored(stored, DataKind::Classes, name);
}

bool UpdateHeadTeacher(const QString &className, const QString &headTeacher)
{
    MdbDatabase &db = SchoolDatabase();
    // The ChangedRows() == 1 test turns an unknown class name into a failure, although an UPDATE
    // that matches no row still runs without error.
    return AnnounceIfStored(
        db.ExecuteSql(QStringLiteral("UPDATE 班级表 SET 班主任 = ? WHERE 所在班级 = ?"), {headTeacher, className})
            && db.ChangedRows() == 1,
        DataKind::HeadTeachers, className);
}

std::optional<QStringList> ReadSubjectNames(const QString &className)
{
    QStringList columns;
    for (int i = 1; i <= SubjectCount; ++i)
        columns.append(SubjectColumn(i));
    RecordSet set = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT %1 FROM 班级表 WHERE 所在班级 = ?").arg(columns.join(QStringLiteral(", "))),
        {className});
    if (!set)
        return std::nullopt;
    QStringList names;
    for (int i = 1; i <= SubjectCount; ++i)
        names.append(set.ReadText(SubjectColumn(i)));
    set.CloseRecordSet();
    return names;
}

bool SaveSubjectNames(const QString &className, const QStringList &names)
{
    MdbDatabase &db = SchoolDatabase();
    SqlValues values = TenNames(names);
    values.append(className);
    // The class name is appended after the ten names as the eleventh value, binding the WHERE
    // placeholder.
    return AnnounceIfStored(
        db.ExecuteSql(QStringLiteral("UPDATE 班级表 SET %1 WHERE 所在班级 = ?").arg(SubjectAssignments()), values)
            && db.ChangedRows() == 1,
        DataKind::Subjects, className);
}

// There is no class name in the announcement and no ChangedRows test, so the result is that of the
// statement alone.
bool SaveSubjectNamesForAllClasses(const QStringList &names)
{
    // Every class, also those never shown; one statement, so all or none.
    return AnnounceIfStored(
        SchoolDatabase().ExecuteSql(QStringLiteral("UPDATE 班级表 SET %1").arg(SubjectAssignments()), TenNames(names)),
        DataKind::Subjects);
}

// trimmed() removes the surrounding whitespace, so both "" and "   " count as blank.
bool IsBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}
