#!/usr/bin/python3
"""Makes the web build's font: a subset of Noto Sans CJK JP (face 0 of the Debian collection)
as woff2, covering every character written in the game's sources (its texts and tables in
both languages), printable ASCII, the kana, and common Japanese punctuation and full-width
forms. Anything else (a name a player types) falls back to the phone's own font.

usage: make_font_subset.py OUT.woff2 SOURCE_DIR [FONT.ttc]
Needs Debian's python3-fonttools and python3-brotli.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

DEFAULT_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def characters(source_dir):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    ranges = [
        (0x3000, 0x303F),  # CJK punctuation
        (0x3040, 0x309F),  # hiragana
        (0x30A0, 0x30FF),  # katakana
        (0xFF01, 0xFF5E),  # full-width ASCII
        (0xFF61, 0xFF9F),  # half-width katakana
        (0x2010, 0x2027),  # dashes, quotes, ellipsis
        (0x2190, 0x2193),  # arrows
        (0x25A0, 0x25CF),  # squares, triangles, circles
        (0x2600, 0x2606),  # stars
    ]
    for lo, hi in ranges:
        chars.update(chr(c) for c in range(lo, hi + 1))
    chars.update("×÷±°·")
    for root, _dirs, files in os.walk(source_dir):
        for name in files:
            if name.endswith((".cpp", ".h", ".inc", ".txt", ".tsv", ".csv", ".json")):
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(ch for ch in f.read() if ord(ch) >= 0x80)
    return chars


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, source_dir = sys.argv[1], sys.argv[2]
    font_path = sys.argv[3] if len(sys.argv) > 3 else DEFAULT_FONT
    if not os.path.exists(font_path):
        sys.exit("make_font_subset: %s is missing (Debian package fonts-noto-cjk)" % font_path)
    if font_path.endswith(".ttc"):
        font = TTCollection(font_path, lazy=False).fonts[0]
    else:
        font = TTFont(font_path)
    cmap = font.getBestCmap()
    wanted = characters(source_dir)
    unicodes = sorted(ord(c) for c in wanted if ord(c) in cmap)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "palt", "vert", "liga", "locl", "ccmp"]
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=unicodes)
    sub.subset(font)
    tmp = out + ".tmp"
    font.flavor = "woff2"
    font.save(tmp)
    os.replace(tmp, out)
    missing = len(wanted) - len(unicodes)
    print("make_font_subset: %d characters -> %s (%d bytes)%s" % (
        len(unicodes), out, os.path.getsize(out),
        ", %d not in the font" % missing if missing else ""))


if __name__ == "__main__":
    main()
