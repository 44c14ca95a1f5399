#include "CjkFonts.h"

#include <QFont>
#include <QStringList>

void RegisterCjkFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The Noto CJK families come with a real bold face, so that bold title
    // and statistics rows are bold on paper too; the others are fallbacks.
    const QString notoSerif = QStringLiteral("Noto Serif CJK SC");
    const QString notoSans = QStringLiteral("Noto Sans CJK SC");
    const QString uming = QStringLiteral("AR PL UMing CN");
    const QString ukai = QStringLiteral("AR PL UKai CN");
    const QString zenhei = QStringLiteral("WenQuanYi Zen Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {notoSerif, uming, zenhei});
    QFont::insertSubstitutions(QStringLiteral("新宋体"), {notoSerif, uming, zenhei});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {notoSans, zenhei, uming});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {ukai, uming, zenhei});
    QFont::insertSubstitutions(QStringLiteral("楷体"), {ukai, uming, zenhei});
}
