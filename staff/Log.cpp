/*
 * Defines the kg.staff logging category used by the staff code.
 */
#include "Log.h"

Q_LOGGING_CATEGORY(kgLogStaff, "kg.staff")
