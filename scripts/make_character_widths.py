#!/usr/bin/env python3
"""Prints the ranges of spelling/character_width.cpp from Python's Unicode
data: the characters that take no screen column (combining marks, format
characters, the vowels and finals of conjoining Hangul) and those that take
two (East Asian wide and fullwidth)."""
import sys
import unicodedata


def ranges(test):
    out, start = [], None
    for cp in range(0x110000):
        if test(chr(cp)):
            if start is None:
                start = cp
        elif start is not None:
            out.append((start, cp - 1))
            start = None
    if start is not None:
        out.append((start, 0x10FFFF))
    return out


def zero(c):
    cp = ord(c)
    if cp == 0x00AD:  # the soft hyphen is shown
        return False
    if 0x1160 <= cp <= 0x11FF or 0xD7B0 <= cp <= 0xD7FF:
        return True
    return unicodedata.category(c) in ("Mn", "Me", "Cf")


def wide(c):
    return unicodedata.east_asian_width(c) in ("W", "F") and not zero(c)


def table(name, rs):
    print(f"constexpr Range {name}[] = {{")
    line = "   "
    for a, b in rs:
        item = f" {{0x{a:X}, 0x{b:X}}},"
        if len(line) + len(item) > 118:
            print(line)
            line = "   "
        line += item
    print(line)
    print("};")


print(f"// Unicode {unicodedata.unidata_version}, made by scripts/make_character_widths.py.")
table("kZeroWidth", ranges(zero))
table("kDoubleWidth", ranges(wide))
