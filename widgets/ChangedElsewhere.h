#pragma once
// The messages of an edit window whose record another window changed or
// deleted while it was open (core/FieldMerge.h finds the conflicts).
#include "platform/Database.h"

#include <QStringList>
#include <QVector>

class QWidget;

// What a save writes of one record: some of its columns and their values.
struct ColumnWrite
{
    QStringList columns;
    SqlValues values;
};
// The `changed` columns (indexes into `all`) with their values in `now`.
// When some of them were also changed by another window (`conflicts`), the
// user is asked first, naming those columns; 否 leaves them to the other
// window.
ColumnWrite ColumnsToWrite(QVector<int> changed, const QVector<int> &conflicts, const QStringList &all,
                           const SqlValues &now, QWidget *parent);

// Asks before a save overwrites what another window stored meanwhile in a
// field the user changed too; true to overwrite.
bool ConfirmOverwriteChangedElsewhere(QWidget *parent = nullptr);

// Tells the user that the record was deleted elsewhere and is not saved.
void ReportDeletedElsewhere(QWidget *parent = nullptr);
