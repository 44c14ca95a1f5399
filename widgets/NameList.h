#pragma once
// The name lists of the children's and the teachers' windows: number, name
// and gender of each person, counted by gender.
#include "core/ListModel.h"
#include "platform/Database.h"

#include <QString>
#include <QVector>

// One row of a name list.
struct NameRow
{
    qint64 学号 = 0;
    QString 姓名;
    bool male = false;
};
// The men and women (boys and girls) of a list a window shows.
struct GenderCounts
{
    int male = 0;
    int female = 0;
    // One more of `gender` ("男" counts as male, anything else as female).
    void Add(const QString &gender);
    // One person's gender went from `from` to `to`.
    void Change(const QString &from, const QString &to);
};
// The men and women among the rows of `model`, by its field 性别.
GenderCounts CountGenders(const RecordListModel &model);
struct NameList
{
    bool ok = false;
    QVector<NameRow> rows;
    int maleCount = 0;
    int femaleCount = 0;
};
// A name list from a query whose columns are number, name and gender
// ("男" counts as a man, anything else as a woman); also the teachers' lists,
// whose rows keep 编号 in 学号.
NameList NameListFromRows(const ListRows &rows);
