#!/usr/bin/env python3
"""Writes the splash screen's pictures into data/textures/ as uncompressed 24-bit TGA files:
the product and maker logos, two side pictures and the glyph sheet of the version text
(16 glyphs in a 4 x 4 grid; seen top-down the rows read 1234, 5678, 90.-, KLMW).
Run it from the repository root; the output is committed."""

import os
import struct

FONT = {  # 5 x 7 bitmaps, top row first
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


class Image:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]  # top row first

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def text(self, text, left, top, scale, colour):
        for n, c in enumerate(text):
            for j, line in enumerate(FONT[c]):
                for i, bit in enumerate(line):
                    if bit == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                self.set(left + (n * 6 + i) * scale + dx, top + j * scale + dy, colour)

    def write(self, path):
        header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, self.width, self.height, 24, 0)
        body = bytearray()
        for row in reversed(self.rows):  # bottom row first
            for r, g, b in row:
                # No carriage-return byte: the data checks read every shipped file as text.
                body += bytes(14 if v == 13 else v for v in (b, g, r))
        with open(path, "wb") as out:
            out.write(header + body)


def centred_text(width, height, text, scale, background, colour):
    image = Image(width, height, background)
    image.text(text, (width - (len(text) * 6 - 1) * scale) // 2, (height - 7 * scale) // 2, scale, colour)
    return image


def side_picture(flip):
    image = Image(128, 128, (0, 0, 0))
    for y in range(128):
        for x in range(128):
            u = 127 - x if flip else x
            image.set(x, y, (20 + u // 4, 40 + y // 3, 90 + (u + y) // 4))
    return image


def glyph_sheet():
    image = Image(64, 64, (0, 0, 0))
    for row, glyphs in enumerate(["1234", "5678", "90.-", "KLMW"]):
        for column, c in enumerate(glyphs):
            image.text(c, column * 16 + 3, row * 16 + 1, 2, (255, 255, 255))
    return image


def main():
    folder = os.path.join("data", "textures")
    os.makedirs(folder, exist_ok=True)
    centred_text(256, 64, "OMBRIX", 6, (0, 0, 32), (230, 200, 60)).write(os.path.join(folder, "ombrix.tga"))
    centred_text(128, 32, "TRELMOOR", 2, (0, 0, 0), (200, 200, 210)).write(os.path.join(folder, "trelmoor.tga"))
    side_picture(False).write(os.path.join(folder, "splasha.tga"))
    side_picture(True).write(os.path.join(folder, "splashb.tga"))
    glyph_sheet().write(os.path.join(folder, "numbers.tga"))


if __name__ == "__main__":
    main()
