#include "NameList.h"

NameList NameListFromRecords(const RecordSet &set)
{
    NameList list;
    list.ok = set.IsValid();
    list.rows.reserve(set.RecordCount());
    for (RecordSet rs = set; !rs.IsPastLastRecord(); rs.MoveToNextRecord()) {
        NameRow row{rs.ReadField(1).toLongLong(), rs.ReadText(2), rs.ReadText(3) == QStringLiteral("男")};
        ++(row.male ? list.maleCount : list.femaleCount);
        list.rows.append(row);
    }
    return list;
}

void GenderCounts::Add(const QString &gender)
{
    ++(gender == QStringLiteral("男") ? male : female);
}

void GenderCounts::Change(const QString &from, const QString &to)
{
    if (from == to)
        return;
    --(from == QStringLiteral("男") ? male : female);
    Add(to);
}
