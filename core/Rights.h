#pragma once
// The logged-in user's rights: four characters "0"/"1" for children's data,
// teacher records, salary data and administrator (AppState::Rights).
#include <QString>

QString RightsString();
void SetRightsString(const QString &rights);
// True when position 1 .. 4 of a well-formed rights text is "1"; a text that
// is not exactly four characters of "0" and "1" grants nothing.
bool HasRight(int position);
bool HasRight(const QString &rights, int position);
// All four rights ("1111").
bool HasAllRights();

// The common refusal "  抱歉！您没有当前的操作权限！  ".
QString NoRightMessage();
