#pragma once
// The school's classes in 班级表: reading, adding and deleting classes,
// changing a head teacher and saving subject names. Plain functions that the
// settings windows call and tests call directly.
#include "core/ListModel.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>
#include <optional>

struct ClassRow
{
    QString name;
    QString headTeacher;
};

// Byte limits of the boxes (GBK bytes).
inline constexpr int SchoolNameMaxBytes = 24;
inline constexpr int CustomClassNameMaxBytes = 15;
inline constexpr int HeadTeacherMaxBytes = 14;
inline constexpr int SubjectNameMaxBytes = 6;
inline constexpr int SubjectCount = 10;

// Every class with its head teacher, in database order; false when the
// query fails.
[[nodiscard]] bool ReadClassRows(QVector<ClassRow> &rows);
// The same as rows of the class list (rowid, 所在班级, 班主任), keyed by rowid.
ListRows ReadClassList();

enum class AddClassResult { Added, Duplicate, Failed };
// Adds a class row: the name, the head teacher, forty empty course cells,
// the category ("通用" or "自设") and ten empty subject names. A name that
// already exists is refused.
AddClassResult AddClass(const QString &name, const QString &headTeacher, const QString &category);

// Deletes the class and every child at school in it, in one transaction:
// either both go or nothing changes. Graduates, leavers, fees, attendance
// and income of the class stay. The child-number counter is left as it is.
[[nodiscard]] bool DeleteClassWithChildren(const QString &name);

// Sets the head teacher of one class; false unless exactly that row changed.
[[nodiscard]] bool UpdateHeadTeacher(const QString &className, const QString &headTeacher);

// The ten subject names of a class (empty texts when the class has none).
std::optional<QStringList> ReadSubjectNames(const QString &className);
// Writes the ten names to one class; false unless its row changed.
[[nodiscard]] bool SaveSubjectNames(const QString &className, const QStringList &names);
// Writes the ten names to every class.
[[nodiscard]] bool SaveSubjectNamesForAllClasses(const QStringList &names);

// True when a head teacher or name text holds nothing but blanks.
bool IsBlankText(const QString &text);
