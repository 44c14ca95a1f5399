// The staff tests write fresh data sets as the program does: with the empty
// salary table in the five salary files.
#include "staff/SalaryTable.h"

namespace {
[[maybe_unused]] const bool registered = (RegisterEmptySalaryTable(), true);
} // namespace
