#pragma once
// The logging category of the window pieces the registers share (photo
// boxes, name lists): a failure is logged here with the file and the
// operation, never with a person's data.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(kgLogWidgets)
