#include "Rights.h"

#include "AppState.h"

QString RightsString()
{
    return State().Rights;
}

void SetRightsString(const QString &rights)
{
    State().Rights = rights;
}

bool HasRight(const QString &rights, int position)
{
    if (rights.size() != 4 || position < 1 || position > 4)
        return false;
    for (QChar c : rights) {
        if (c != u'0' && c != u'1')
            return false;
    }
    return rights.at(position - 1) == u'1';
}

bool HasRight(int position)
{
    return HasRight(RightsString(), position);
}

bool HasAllRights()
{
    return HasRight(1) && HasRight(2) && HasRight(3) && HasRight(4);
}

QString NoRightMessage()
{
    return QStringLiteral("  抱歉！您没有当前的操作权限！  ");
}
