#pragma once
// SheetData: a whole sheet as bytes, in the program's own versioned format.
//
// All numbers are little-endian; texts are UTF-8 with a u32 byte length.
//
//   header   "KGSD", u16 version (1), u16 0,
//            u32 rows, u32 columns, u32 fixed rows, u32 merged blocks
//   sizes    u32 height of each row, then u32 width of each column (0.1 mm)
//   cells    row by row, each:
//              u8  border sides (high 4 bits: 1 left, 2 top, 4 right, 8 bottom)
//                  and alignment (low 4 bits: 0 left, 1 centre, 2 right, 3 top left)
//              u8  style value
//              u8  flags (1 bold, 8 read-only), u8 0
//              u32 text colour, u32 back colour (ARGB; alpha 0 = none)
//              u16 font height (0.1 mm; 0 = default), u16 0
//              text font name, text cell text, u32-length picture bytes
//   merges   per block u32 row, column, rows, columns
//   page     the nineteen print settings in their order: i32 each, member 11
//            a text
//
// The reader checks every count, length, value and the end of the data, and
// refuses damaged or foreign bytes.
#include "platform/Sheet.h"

#include <QByteArray>

inline constexpr quint16 SheetDataVersion = 1;

QByteArray GetSheetData(const Sheet &sheet);
// Replaces the sheet's whole content. On failure the sheet is unchanged.
[[nodiscard]] bool SetSheetData(Sheet &sheet, const QByteArray &bytes);
