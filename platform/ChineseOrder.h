#pragma once
// Chinese (pinyin) order of texts, used by the ZH collation of the
// databases and by list sorting.
#include <QString>

int CompareChinese(const QString &a, const QString &b);
