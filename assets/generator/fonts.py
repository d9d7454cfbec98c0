"""The game's font as a TrueType file.

Usage (through generate.py): `font PATH.otf`. Debian ships Comic Neue only as OpenType with
PostScript (CFF) outlines; this converts the outlines to TrueType quadratic curves with
fontTools (Debian package python3-fonttools) and writes glyf/loca tables, keeping every other
table. Timestamps are not touched, so the output is the same on every run.
"""

import os


def otf_to_ttf(src, dst):
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import TTFont, newTable

    font = TTFont(src, recalcTimestamp=False)
    if font.sfntVersion != "OTTO":  # already TrueType outlines
        font.save(dst)
        return
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf
    for table in ("CFF ", "VORG"):
        if table in font:
            del font[table]
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones",):
        setattr(maxp, field, 1)
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.numGlyphs = len(order)
    font["maxp"] = maxp
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\x00\x01\x00\x00"
    font.save(dst)


def build(entry, target, out_dir):
    tmp = target + ".tmp"
    otf_to_ttf(entry.recipe[1], tmp)
    os.replace(tmp, target)
