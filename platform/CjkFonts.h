#pragma once
// The font names that the program's sheets and forms use (宋体, 黑体,
// 楷体_GB2312) are mapped to the CJK fonts installed with the program, so
// that Chinese text never shows or prints as boxes.
#include <QString>

// Registers the substitutions; safe to call more than once. The program calls
// it at start; the sheet painter calls it before it paints.
void RegisterCjkFontSubstitutes();
