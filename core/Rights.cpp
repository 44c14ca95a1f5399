#include "Rights.h"

#include "app/MainWindow.h"

#include <QLabel>

namespace {
QString &FallbackRights()
{
    static QString rights;
    return rights;
}
} // namespace

QString RightsString()
{
    if (MainWindow *w = TheMainWindow())
        return w->权限标签->text();
    return FallbackRights();
}

void SetRightsString(const QString &rights)
{
    FallbackRights() = rights;
    if (MainWindow *w = TheMainWindow())
        w->权限标签->setText(rights);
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
