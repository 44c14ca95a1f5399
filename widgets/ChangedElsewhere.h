#pragma once
// The messages of an edit window whose record another window changed or
// deleted while it was open (core/FieldMerge.h finds the conflicts).
class QWidget;

// Asks before a save overwrites what another window stored meanwhile in a
// field the user changed too; true to overwrite.
bool ConfirmOverwriteChangedElsewhere(QWidget *parent = nullptr);

// Tells the user that the record was deleted elsewhere and is not saved.
void ReportDeletedElsewhere(QWidget *parent = nullptr);
