#pragma once
// Icons from the installed freedesktop theme, for the tool bar and the home
// page's exit button.
#include <QIcon>
#include <QSize>

// The first of up to three theme names that the theme has, or no icon.
QIcon ThemeIcon(const char *const names[3]);
// A theme icon drawn at exactly `size`: a theme that has the picture only
// in a smaller size gets it scaled up, and a missing one leaves an empty
// square, so that every tool-bar caption stands at one height.
QIcon SizedThemeIcon(const char *const names[3], QSize size);
// The freedesktop theme is used when the platform names none of its own.
void UseInstalledIconTheme();
