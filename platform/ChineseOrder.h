#pragma once
// Chinese (pinyin) order of texts, used by the ZH collation of the
// databases and by list sorting.
#include <QString>

int CompareChinese(QStringView a, QStringView b);
