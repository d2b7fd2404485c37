#!/usr/bin/python3
"""Draws the program's display font "QUAKE" and writes it as a TrueType file.

Every glyph is a set of straight strokes on a grid four units wide and six
high (the capital height); each stroke becomes a rectangle with square ends,
so the letters come out angular. Lower-case letters share the capitals.

Usage: tools/make_font.py [output]   (default: resources/QUAKE___.ttf)
Needs the Debian package python3-fonttools (tools/install-deps.sh font).
"""

import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
X_UNIT = 120          # font units per grid step across
Y_UNIT = 115          # font units per grid step up: capitals are 690 high
HALF_STROKE = 48      # strokes are 96 units thick
SIDE_BEARING = 60
SPACE_WIDTH = 400
# A fixed date keeps the output identical from run to run (2000-04-01).
TIMESTAMP = 3037219200

# The letter O, from which several glyphs start.
RING = [(1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0)]

# Each glyph: a list of polylines of grid points. A single point is a dot.
GLYPHS = {
    "A": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)], [(0, 3), (4, 3)]],
    "B": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)],
          [(3, 3), (4, 2), (4, 1), (3, 0), (0, 0)]],
    "C": [[(4, 6), (1, 6), (0, 5), (0, 1), (1, 0), (4, 0)]],
    "D": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 1), (3, 0), (0, 0)]],
    "E": [[(4, 6), (0, 6), (0, 0), (4, 0)], [(0, 3), (3, 3)]],
    "F": [[(4, 6), (0, 6), (0, 0)], [(0, 3), (3, 3)]],
    "G": [[(4, 6), (1, 6), (0, 5), (0, 1), (1, 0), (4, 0), (4, 3), (2, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(1, 6), (3, 6)], [(1, 0), (3, 0)]],
    "J": [[(4, 6), (4, 1), (3, 0), (1, 0), (0, 1), (0, 2)]],
    "K": [[(0, 0), (0, 6)], [(4, 6), (1, 3), (0, 3)], [(1, 3), (4, 0)]],
    "L": [[(0, 6), (0, 0), (4, 0)]],
    "M": [[(0, 0), (0, 6), (2, 3), (4, 6), (4, 0)]],
    "N": [[(0, 0), (0, 6), (4, 0), (4, 6)]],
    "O": [RING],
    "P": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]],
    "Q": [RING, [(2.5, 1.5), (4.3, -0.5)]],
    "R": [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(2, 3), (4, 0)]],
    "S": [[(4, 6), (1, 6), (0, 5), (0, 4), (1, 3), (3, 3), (4, 2), (4, 1), (3, 0), (0, 0)]],
    "T": [[(0, 6), (4, 6)], [(2, 6), (2, 0)]],
    "U": [[(0, 6), (0, 1), (1, 0), (3, 0), (4, 1), (4, 6)]],
    "V": [[(0, 6), (2, 0), (4, 6)]],
    "W": [[(0, 6), (1, 0), (2, 3), (3, 0), (4, 6)]],
    "X": [[(0, 6), (4, 0)], [(4, 6), (0, 0)]],
    "Y": [[(0, 6), (2, 3), (4, 6)], [(2, 3), (2, 0)]],
    "Z": [[(0, 6), (4, 6), (0, 0), (4, 0)]],
    "0": [RING, [(1, 1.5), (3, 4.5)]],
    "1": [[(1, 5), (2, 6), (2, 0)], [(1, 0), (3, 0)]],
    "2": [[(0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (0, 0), (4, 0)]],
    "3": [[(0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (1, 3)],
          [(3, 3), (4, 2), (4, 1), (3, 0), (0, 0)]],
    "4": [[(3, 0), (3, 6), (0, 2), (4, 2)]],
    "5": [[(4, 6), (0, 6), (0, 3), (3, 3), (4, 2), (4, 1), (3, 0), (0, 0)]],
    "6": [[(4, 6), (1, 6), (0, 5), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "7": [[(0, 6), (4, 6), (1, 0)]],
    "8": [[(1, 3), (0, 4), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (1, 3),
           (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
    "9": [[(4, 3), (1, 3), (0, 4), (0, 5), (1, 6), (3, 6), (4, 5), (4, 1), (3, 0), (0, 0)]],
    ".": [[(0, 0)]],
    ",": [[(0.4, 0.4), (0, -1)]],
    ":": [[(0, 0)], [(0, 4)]],
    ";": [[(0.4, 4)], [(0.4, 0.4), (0, -1)]],
    "!": [[(0, 6), (0, 2)], [(0, 0)]],
    "?": [[(0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (2, 2.5), (2, 2)], [(2, 0)]],
    "-": [[(0, 3), (2, 3)]],
    "_": [[(0, -0.8), (4, -0.8)]],
    "+": [[(0, 3), (3, 3)], [(1.5, 1.5), (1.5, 4.5)]],
    "=": [[(0, 2), (3, 2)], [(0, 4), (3, 4)]],
    "~": [[(0, 3), (1, 4), (2, 3), (3, 4)]],
    "'": [[(0, 6), (0, 4)]],
    '"': [[(0, 6), (0, 4)], [(1, 6), (1, 4)]],
    "(": [[(1, 6.5), (0, 5), (0, 1), (1, -0.5)]],
    ")": [[(0, 6.5), (1, 5), (1, 1), (0, -0.5)]],
    "&": [[(4, 0), (0.8, 4.3), (0.8, 5.3), (1.5, 6), (2.5, 6), (3.2, 5.3), (3.2, 4.6),
           (0, 2), (0, 1), (1, 0), (2.5, 0), (4, 2)]],
    "/": [[(0, -0.5), (3, 6.5)]],
    "@": [[(3, 2), (3, 4), (1, 4), (1, 2), (4, 2), (4, 5), (3, 6), (1, 6), (0, 5),
           (0, 1), (1, 0), (4, 0)]],
}


def glyph_name(char):
    return "space" if char == " " else "uni%04X" % ord(char)


def clockwise(points):
    area = sum(x0 * y1 - x1 * y0
               for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
    return points if area < 0 else list(reversed(points))


def stroke_outline(start, end):
    """The rectangle of one stroke with square ends, in font units."""
    (x0, y0), (x1, y1) = start, end
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5
    ux, uy = (dx / length, dy / length) if length else (1.0, 0.0)
    nx, ny = -uy * HALF_STROKE, ux * HALF_STROKE
    ax, ay = x0 - ux * HALF_STROKE, y0 - uy * HALF_STROKE
    bx, by = x1 + ux * HALF_STROKE, y1 + uy * HALF_STROKE
    corners = [(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)]
    return clockwise([(round(x), round(y)) for x, y in corners])


def draw_glyph(polylines):
    """The glyph's outline and advance width."""
    first = min(x for line in polylines for x, _ in line)
    width = max(x for line in polylines for x, _ in line) - first
    left = SIDE_BEARING + HALF_STROKE
    pen = TTGlyphPen(None)
    for line in polylines:
        points = [(left + (x - first) * X_UNIT, y * Y_UNIT) for x, y in line]
        segments = list(zip(points, points[1:])) or [(points[0], points[0])]
        for start, end in segments:
            outline = stroke_outline(start, end)
            pen.moveTo(outline[0])
            for point in outline[1:]:
                pen.lineTo(point)
            pen.closePath()
    advance = round(left + width * X_UNIT + HALF_STROKE + SIDE_BEARING)
    return pen.glyph(), advance


def empty_glyph():
    return TTGlyphPen(None).glyph()


def build(output):
    order = [".notdef", "space"] + [glyph_name(c) for c in GLYPHS]
    glyphs = {".notdef": empty_glyph(), "space": empty_glyph()}
    advances = {".notdef": SPACE_WIDTH, "space": SPACE_WIDTH}
    cmap = {ord(" "): "space"}
    for char, polylines in GLYPHS.items():
        name = glyph_name(char)
        glyphs[name], advances[name] = draw_glyph(polylines)
        cmap[ord(char)] = name
        if char.isalpha():
            cmap[ord(char.lower())] = name

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    metrics = {}
    for name in order:
        glyph = builder.font["glyf"][name]
        left_side = getattr(glyph, "xMin", 0) if glyph.numberOfContours else 0
        metrics[name] = (advances[name], left_side)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=900, descent=-200)
    builder.setupNameTable({
        "familyName": "QUAKE",
        "styleName": "Regular",
        "uniqueFontIdentifier": "Kinoreel Vezidir: QUAKE Regular",
        "fullName": "QUAKE",
        "psName": "QUAKE-Regular",
        "version": "Version 1.000",
    })
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, sTypoLineGap=100,
                     usWinAscent=900, usWinDescent=200, sxHeight=690, sCapHeight=690,
                     achVendID="KVZR", fsType=0)
    builder.setupPost()
    builder.updateHead(created=TIMESTAMP, modified=TIMESTAMP)
    builder.save(output)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "QUAKE___.ttf")
    build(output)
    print("wrote", output)


if __name__ == "__main__":
    main()
