#pragma once
// The logging category of the children's subsystem: every failure
// is logged here with the file and the operation that failed, never with a
// password, a key or a person's data.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(kgLogChildren)
