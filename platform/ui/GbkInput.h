#pragma once
// A line edit that takes only GBK text of a limited length.
#include "platform/Gbk.h"

class QLineEdit;

// Gives `edit` a GbkValidator of `maxBytes`.
void LimitGbkInput(QLineEdit *edit, int maxBytes);
