#pragma once
// The gender counts of the children's and the teachers' lists.
#include "core/ListModel.h"

// The men and women (boys and girls) of a list a window shows.
struct GenderCounts
{
    int male = 0;
    int female = 0;
};
// The men and women among the rows of `model`, by its field 性别 ("男"
// counts as a man, anything else as a woman).
GenderCounts CountGenders(const RecordListModel &model);
