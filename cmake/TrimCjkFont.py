#!/usr/bin/env python3
"""Writes a copy of one face of a CJK font collection for the program's sheets.

Qt's PDF writer gives each glyph the lowest code point that maps to it in its
text layer. The Noto CJK fonts map the Kangxi radicals (U+2F00..) and the CJK
radicals supplement (U+2E80..) to the glyphs of the unified ideographs, so a
PDF's text reads 月 as U+2F49 and 大 as U+2F24. The copy drops every lower code
point whose glyph an ideograph, a CJK symbol or a full-width form also
reaches (胶 shares its glyph with U+3B35 too, ～ with U+301C), so that each
such glyph has the one code point that Chinese text uses; text with a dropped
code point falls back to the installed fonts.

The copy is renamed (family + " Unified") so that it never stands in for the
installed face; only the cmap and name tables change, the glyphs are the
installed ones.

usage: TrimCjkFont.py SOURCE.ttc FAMILY OUTPUT.otf
"""
import sys

from fontTools.ttLib import TTCollection, TTFont

SUFFIX = " Unified"


def rank(code):
    """How much Chinese text prefers a code point (0 most), None if not at all."""
    if 0x4E00 <= code <= 0x9FFF:  # unified ideographs
        return 0
    if 0x3400 <= code <= 0x4DBF:  # extension A
        return 1
    if 0xFF01 <= code <= 0xFF5E or 0xFFE0 <= code <= 0xFFE6:  # full-width forms
        return 2
    if 0x3000 <= code <= 0x303F:  # CJK symbols and punctuation
        return 3
    return None


def face_index(path, family):
    collection = TTCollection(path, lazy=True)
    try:
        for index, face in enumerate(collection.fonts):
            names = face["name"]
            if family in (names.getDebugName(16), names.getDebugName(1)):
                return index
    finally:
        collection.close()
    sys.exit(f"{path}: no face of the family {family!r}")


def dropped_code_points(font):
    """The code points below the one Chinese text uses for the same glyph."""
    by_glyph = {}
    for code, glyph in font.getBestCmap().items():
        by_glyph.setdefault(glyph, []).append(code)
    dropped = set()
    for codes in by_glyph.values():
        ranked = [c for c in codes if rank(c) is not None]
        if ranked:
            keeper = min(ranked, key=lambda c: (rank(c), c))
            dropped.update(c for c in codes if c < keeper)
    return dropped


def rename(font, family):
    names = font["name"]
    postscript = names.getDebugName(6)  # NotoSansCJKsc-Regular
    new_postscript = postscript.replace("-", "Unified-", 1)
    for record in names.names:
        text = record.toUnicode()
        if record.nameID in (1, 4, 16, 18, 21):
            text = text.replace(family, family + SUFFIX)
        elif record.nameID in (3, 6):
            text = text.replace(postscript, new_postscript)
        record.string = text


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, family, output = sys.argv[1:]
    font = TTFont(source, fontNumber=face_index(source, family), lazy=True, recalcBBoxes=False,
                  recalcTimestamp=False)
    dropped = dropped_code_points(font)
    for table in font["cmap"].tables:
        if hasattr(table, "cmap") and table.format != 14:
            for code in dropped:
                table.cmap.pop(code, None)
    rename(font, family)
    font.save(output)


if __name__ == "__main__":
    main()
