#pragma once
// The logged-in user's rights: four characters "0"/"1" for children's data,
// teacher records, salary data and administrator (AppState::Rights).
#include <QString>

// The four rights, numbered by their position in the rights text.
enum class Right {
    ChildrenData = 1,
    TeacherRecords = 2,
    SalaryData = 3,
    Administrator = 4,
};
inline constexpr Right AllRights[] = {Right::ChildrenData, Right::TeacherRecords, Right::SalaryData,
                                      Right::Administrator};

QString RightsString();
void SetRightsString(const QString &rights);
// True when the right's position in a well-formed rights text is "1"; a
// text that is not exactly four characters of "0" and "1" grants nothing.
bool HasRight(Right right);
bool HasRight(const QString &rights, Right right);
// All four rights ("1111"), as the super administrator has them.
bool HasAllRights();

// The common refusal "  抱歉！您没有当前的操作权限！  ".
QString NoRightMessage();
