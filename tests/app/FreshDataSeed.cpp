// The app's tests write fresh data sets before the program starts, with the
// contents the start-up hands to the data store.
#include "app/Program.h"

namespace {
[[maybe_unused]] const bool registered = (RegisterFreshDataContents(), true);
} // namespace
