/*
 * Sets a GbkValidator parented to the edit, so it is deleted with it.
 */
#include "GbkInput.h"

#include <QLineEdit>

void LimitGbkInput(QLineEdit *edit, int maxBytes)
{
    edit->setValidator(new GbkValidator(maxBytes, edit));
}
