#pragma once
// The logging category of start-up and the main window: every failure
// is logged here with the file and the operation that failed, never with a
// password, a key or a person's data.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(kgLogApp)
