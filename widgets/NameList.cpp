#include "NameList.h"

NameList NameListFromRows(const ListRows &rows)
{
    NameList list;
    list.ok = rows.ok;
    list.rows.reserve(rows.rows.size());
    for (const QVariantList &cells : rows.rows) {
        NameRow row{cells.value(0).toLongLong(), cells.value(1).toString(),
                    cells.value(2).toString() == QStringLiteral("男")};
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

GenderCounts CountGenders(const RecordListModel &model)
{
    GenderCounts counts;
    counts.male = model.CountOf(QStringLiteral("性别"), QStringLiteral("男"));
    counts.female = model.rowCount() - counts.male; // anything else counts as a woman
    return counts;
}
