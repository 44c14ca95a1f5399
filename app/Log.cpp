/*
 * Defines the kg.app logging category that Log.h declares.
 */
#include "Log.h"

Q_LOGGING_CATEGORY(kgLogApp, "kg.app")
