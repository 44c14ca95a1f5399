#pragma once
// The logging category of the core (data store, settings, login,
// configuration, maintenance): every failure is logged here with the file and
// the operation that failed, never with a password, a key or a person's data.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(kgLogCore)
