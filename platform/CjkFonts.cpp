#include "CjkFonts.h"

#include "Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace {

// The folder of the font copies: the installed program's, found from its
// own folder wherever it was installed to, or the build tree's when it runs
// from there.
QDir ProgramFontFolder()
{
    const QDir installed(QCoreApplication::applicationDirPath() + QStringLiteral("/" KG_FONT_DIR_FROM_PROGRAM));
    if (!installed.entryList({QStringLiteral("*.otf")}, QDir::Files).isEmpty())
        return QDir(installed.canonicalPath());
    return QDir(QStringLiteral(KG_FONT_DIR));
}

// Loads the font copies the build wrote.
void LoadProgramFonts()
{
    const QDir dir = ProgramFontFolder();
    const QStringList files = dir.entryList({QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        qCWarning(kgLogPlatform) << "no font files in" << dir.path() << "- the installed CJK fonts are used";
    else
        qCInfo(kgLogPlatform).noquote() << "print fonts from" << dir.path();
    for (const QString &name : files)
        if (QFontDatabase::addApplicationFont(dir.filePath(name)) < 0)
            qCWarning(kgLogPlatform) << "font file" << dir.filePath(name) << "could not be loaded";
}

} // namespace

void RegisterCjkFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    LoadProgramFonts();
    // The Noto CJK families come with a real bold face, so that bold title
    // and statistics rows are bold on paper too; the others are fallbacks.
    // AR PL UKai, UMing and WenQuanYi give no two code points of Chinese text
    // one glyph, so they need no copy.
    const QString notoSerif = QStringLiteral("Noto Serif CJK SC");
    const QString notoSans = QStringLiteral("Noto Sans CJK SC");
    const QString copy = QStringLiteral(" Unified");
    const QString uming = QStringLiteral("AR PL UMing CN");
    const QString ukai = QStringLiteral("AR PL UKai CN");
    const QString zenhei = QStringLiteral("WenQuanYi Zen Hei");
    const QStringList song{notoSerif + copy, notoSerif, uming, zenhei};
    const QStringList kai{ukai, uming, zenhei};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("新宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("黑体"), {notoSans + copy, notoSans, zenhei, uming});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), kai);
    QFont::insertSubstitutions(QStringLiteral("楷体"), kai);
}
