#pragma once
// Enter in a dialog's box presses no button that the user did not choose.
class QDialog;

// Makes no push button of `dialog` an automatic default button, now and each
// time the dialog is shown (buttons made later included). A dialog otherwise
// makes its first button the default, and Enter in any box presses it. A
// button made default on purpose (setDefault) stays the default.
void KeepEnterFromButtons(QDialog *dialog);
