/*
 * Defines the kg.widgets logging category that the header declares.
 */
#include "Log.h"

Q_LOGGING_CATEGORY(kgLogWidgets, "kg.widgets")
