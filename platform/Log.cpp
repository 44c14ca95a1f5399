/*
 * Defines the logging category "kg.platform" that the platform code writes to.
 */
#include "Log.h"

Q_LOGGING_CATEGORY(kgLogPlatform, "kg.platform")
