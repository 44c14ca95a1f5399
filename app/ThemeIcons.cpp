/*
 * Finds icons in the installed freedesktop theme by trying up to three names in order, and draws
 * them at one fixed size. UseInstalledIconTheme points Qt at the system's icon folders when no
 * other theme is set.
 */
#include "ThemeIcons.h"

#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

QIcon ThemeIcon(const char *const names[3])
{
    // A null entry ends the list, so shorter lists end with nullptr.
    for (int i = 0; i < 3 && names[i]; ++i) {
        if (QIcon::hasThemeIcon(QString::fromUtf8(names[i])))
            return QIcon::fromTheme(QString::fromUtf8(names[i]));
    }
    return {};
}

QIcon SizedThemeIcon(const char *const names[3], QSize size)
{
    QPixmap picture = ThemeIcon(names).pixmap(size);
    if (picture.isNull()) {
        picture = QPixmap(size);
        picture.fill(Qt::transparent);
    } else if (picture.size() != size) {
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QIcon(picture);
}

void UseInstalledIconTheme()
{
    // A platform theme is kept. Only an empty name or the fallback "hicolor" lets Adwaita be set.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataDirs = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory);
    // Skipping folders already listed keeps Qt's own paths first and avoids duplicates.
    for (const QString &dir : dataDirs) {
        if (!paths.contains(dir))
            paths.append(dir);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}
