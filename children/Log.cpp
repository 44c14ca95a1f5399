/*
 * Defines the children's logging category under the name kg.children.
 */
#include "Log.h"

Q_LOGGING_CATEGORY(kgLogChildren, "kg.children")
