#include "DataEvents.h"

DataEvents &Events()
{
    static DataEvents events;
    return events;
}
