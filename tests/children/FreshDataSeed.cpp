// The children's tests write fresh data sets as the program does: with the
// comment library's seed rows in the school database.
#include "children/CommentLibrary.h"

namespace {
[[maybe_unused]] const bool registered = (RegisterCommentLibrarySeed(), true);
} // namespace
