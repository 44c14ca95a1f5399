/*
 * Keeps the rights text in the shared State() and answers each right by its position in that text,
 * after checking that the text is well formed.
 */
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

bool HasRight(const QString &rights, Right right)
{
    const int position = int(right);
    if (rights.size() != 4 || position < 1 || position > 4)
        return false;
    for (QChar c : rights) {
        if (c != u'0' && c != u'1')
            return false;
    }
    // Positions are 1-based, so Right::SalaryData (3) with "0110" reads index 2, a '1', and grants
    // it.
    return rights.at(position - 1) == u'1';
}

bool HasRight(Right right)
{
    return HasRight(RightsString(), right);
}

bool HasAllRights()
{
    const QString rights = RightsString();
    for (Right right : AllRights) {
        if (!HasRight(rights, right))
            return false;
    }
    return true;
}

QString NoRightMessage()
{
    return QStringLiteral("  抱歉！您没有当前的操作权限！  ");
}
