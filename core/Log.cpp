/*
 * Defines the core logging category, named "kg.core".
 */
#include "Log.h"

Q_LOGGING_CATEGORY(kgLogCore, "kg.core")
