#pragma once
// The font names that the program's sheets and forms use (宋体, 黑体,
// 楷体_GB2312) are mapped to the CJK fonts installed with the program, so
// that Chinese text never shows or prints as boxes.
//
// 宋体 and 黑体 map first to the program's own copies of Noto Serif and Noto
// Sans CJK SC (written at build time, see cmake/PrintFonts.cmake): the
// installed faces give a radical and its ideograph one glyph, and a PDF's text
// would then read 月 as the radical ⽉. The copies map each such glyph from
// the ideograph only. Without them the installed faces are used.
#include <QString>

// Loads the program's font copies and registers the substitutions; safe to
// call more than once. The program calls it at start; the sheet painter
// calls it before it paints.
void RegisterCjkFontSubstitutes();
