#pragma once
// Chinese (pinyin) order of texts, used by the ZH collation of the
// databases and by list sorting.
#include <QCollatorSortKey>
#include <QString>

int CompareChinese(QStringView a, QStringView b);
// The key of `text` in the same order: two keys compare as CompareChinese
// compares their texts, at a fraction of its cost (a sort makes each row's
// key once and compares keys).
QCollatorSortKey ChineseSortKey(const QString &text);
