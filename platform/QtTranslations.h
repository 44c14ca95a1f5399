#pragma once
// Qt's own texts (message-box buttons, print and page-setup dialogs, the
// print preview) read Chinese whatever the desktop's language.

// Installs Qt's Chinese catalogue for the application; safe to call more
// than once. False when the catalogue is not installed.
bool InstallQtChineseTranslations();
