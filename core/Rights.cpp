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
