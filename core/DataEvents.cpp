#include "DataEvents.h"

DataEvents &Events()
{
    static DataEvents events;
    return events;
}

void AnnounceChange(DataKind kind, const QString &className, int record)
{
    emit Events().Changed(DataChange{kind, className, record});
}
