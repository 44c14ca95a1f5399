#include "NameList.h"

GenderCounts CountGenders(const RecordListModel &model)
{
    GenderCounts counts;
    counts.male = model.CountOf(QStringLiteral("性别"), QStringLiteral("男"));
    counts.female = model.rowCount() - counts.male; // anything else counts as a woman
    return counts;
}
