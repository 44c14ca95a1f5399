#pragma once
// Enter in a dialog presses no button that the user did not choose, and
// presses the button the user has moved the focus to.
class QDialog;
class QTabWidget;

// Makes no push button of `dialog` an automatic default button, now and each
// time the dialog is shown (buttons made later included). A dialog otherwise
// makes its first button the default, and Enter in any box presses it. A
// button made default on purpose (setDefault) stays the default. Enter on a
// push button that has the focus presses it, as Space does.
void KeepEnterFromButtons(QDialog *dialog);

// Tab and Shift+Tab in every multi-line text box of the program move the
// focus on, as in any other box; Ctrl+Tab types a tab character. Installed
// once for the whole program (later calls do nothing).
void LetTabLeaveTextBoxes();

// Shows the pages of `tabs` without their tab bar, for a window that turns
// its pages itself: the bar is hidden and the tab control leaves the Tab
// chain, so that Tab runs through the boxes and buttons of the page shown
// and never hands the keyboard to the hidden bar (the tab control's focus
// proxy), where it would stay.
void HideTabBar(QTabWidget *tabs);
