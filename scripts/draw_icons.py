#!/usr/bin/env python3
"""Draws the two programs' icons and writes them as .ico files with 16, 32,
48 (32-bit bitmaps with alpha) and 256 pixel (PNG) images.

Usage: python3 scripts/draw_icons.py [OUTPUT_FOLDER]   (default: resources/)
Only the standard library is needed; each size is drawn at its own size with
4 x 4 samples per pixel, so small images stay sharp.
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 32, 48, 256)
SAMPLES = 4


def rounded_square(x, y, inset=0.03, radius=0.2):
    cx = min(max(x, inset + radius), 1 - inset - radius)
    cy = min(max(y, inset + radius), 1 - inset - radius)
    return math.hypot(x - cx, y - cy) <= radius and inset <= x <= 1 - inset and inset <= y <= 1 - inset


def box(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def bar(x, y, start, end, width):
    """A straight stroke with square ends from start to end."""
    (ax, ay), (bx, by) = start, end
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    along = ((x - ax) * dx + (y - ay) * dy) / length
    across = abs((x - ax) * dy - (y - ay) * dx) / length
    return 0 <= along <= length and across <= width / 2


def star(x, y, cx, cy, size):
    dx, dy = abs(x - cx), abs(y - cy)
    return dx * dy <= size * size * 0.04 and dx <= size and dy <= size


def blend(top, bottom, y):
    return tuple(round(a + (b - a) * y) for a, b in zip(top, bottom))


def cleaner_colour(x, y):
    """A blue tile with a white Z swept clean and a yellow sparkle."""
    if not rounded_square(x, y):
        return None
    if star(x, y, 0.79, 0.2, 0.11):
        return (255, 213, 74)
    if (box(x, y, 0.24, 0.24, 0.74, 0.36) or box(x, y, 0.26, 0.66, 0.76, 0.78)
            or bar(x, y, (0.70, 0.33), (0.30, 0.69), 0.13)):
        return (255, 255, 255)
    return blend((52, 152, 230), (18, 78, 168), y)


def maker_colour(x, y):
    """An orange tile with a written page and a pencil."""
    if not rounded_square(x, y):
        return None
    if bar(x, y, (0.80, 0.36), (0.52, 0.76), 0.11):
        return (40, 64, 120)
    if bar(x, y, (0.52, 0.76), (0.47, 0.83), 0.05):
        return (40, 64, 120)
    if box(x, y, 0.22, 0.16, 0.68, 0.84):
        if x > 0.56 and y < 0.28:  # the folded corner, with the tile showing behind it
            return blend((247, 170, 48), (220, 118, 26), y) if x - 0.56 > y - 0.16 else (200, 205, 215)
        for line in (0.40, 0.52, 0.64):
            if box(x, y, 0.29, line, 0.56, line + 0.045):
                return (150, 160, 175)
        return (255, 255, 255)
    return blend((247, 170, 48), (220, 118, 26), y)


def render(colour_at, size):
    """Rows of (r, g, b, a) pixels, top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(t / covered) for t in total) + (round(255 * covered / SAMPLES ** 2),))
        rows.append(row)
    return rows


def bitmap_image(rows):
    """A 32-bit icon bitmap: header, colour rows from the bottom, an empty AND mask."""
    size = len(rows)
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, size * size * 4 + mask_row * size, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    return header + pixels + bytes(mask_row * size)


def png_image(rows):
    size = len(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_icon(path, colour_at):
    images = [png_image(render(colour_at, size)) if size >= 256 else bitmap_image(render(colour_at, size))
              for size in SIZES]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(SIZES, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as out:
        out.write(directory + b"".join(images))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    write_icon(os.path.join(folder, "cleaner.ico"), cleaner_colour)
    write_icon(os.path.join(folder, "rulesmaker.ico"), maker_colour)


if __name__ == "__main__":
    main()
