/*
 * Defines the finance logging category, named "kg.finance".
 */
#include "Log.h"

Q_LOGGING_CATEGORY(kgLogFinance, "kg.finance")
