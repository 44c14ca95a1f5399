#include "CjkFonts.h"

#include <QFont>
#include <QStringList>

void RegisterCjkFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString uming = QStringLiteral("AR PL UMing CN");
    const QString ukai = QStringLiteral("AR PL UKai CN");
    const QString zenhei = QStringLiteral("WenQuanYi Zen Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {uming, zenhei});
    QFont::insertSubstitutions(QStringLiteral("新宋体"), {uming, zenhei});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {zenhei, uming});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {ukai, uming, zenhei});
    QFont::insertSubstitutions(QStringLiteral("楷体"), {ukai, uming, zenhei});
}
