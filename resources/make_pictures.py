#!/usr/bin/env python3
"""Draws the game's two pictures and writes them as PNG files.

  pictures/explode.png   the explosion shown where the ship touched an obstacle,
                         21 x 19 pixels, 24-bit colour on black
  icons/taldrift-32.png  the window and desktop icon, 32 x 32, 16 colours
  icons/taldrift-64.png  the same icon doubled, for larger launchers

Standard library only. Run it from anywhere; the files land beside it.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, pixels):
    """pixels: rows of (r, g, b) tuples."""
    height = len(pixels)
    width = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def explosion():
    w, h = 21, 19
    cx, cy = 10.0, 9.0
    # Eleven spikes of uneven length around a hot core.
    spikes = [(i * 360 / 11 + (i % 3) * 7, 5.5 + (i * 7 % 5)) for i in range(11)]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            a = math.degrees(math.atan2(dy, dx)) % 360
            reach = 3.0
            for ang, length in spikes:
                d = min(abs(a - ang), 360 - abs(a - ang))
                if d < 9:
                    reach = max(reach, length * (1 - d / 9) + 3.0 * d / 9)
            if r <= 1.5:
                px = (255, 255, 230)
            elif r <= 3.0:
                px = (255, 230, 60)
            elif r <= reach * 0.7:
                px = (255, 140, 0)
            elif r <= reach:
                px = (220, 30, 0)
            else:
                px = (0, 0, 0)
            row.append(px)
        rows.append(row)
    return rows


# The icon's 16-colour palette (the subset it uses).
NAVY = (0, 0, 64)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREEN = (0, 255, 0)
SHIP = (255, 100, 80)
RED = (255, 0, 0)
ORANGE = (255, 128, 0)
GREY = (128, 128, 128)


def icon():
    n = 32
    img = [[NAVY for _ in range(n)] for _ in range(n)]

    def put(x, y, c):
        if 0 <= x < n and 0 <= y < n:
            img[y][x] = c

    def line(x1, y1, x2, y2, c, width=1):
        steps = int(max(abs(x2 - x1), abs(y2 - y1)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x = x1 + (x2 - x1) * t
            y = y1 + (y2 - y1) * t
            for ox in range(width):
                for oy in range(width):
                    put(int(round(x)) + ox, int(round(y)) + oy, c)

    # A thin frame, a beam across the lower right and a rock at the top right.
    for i in range(n):
        put(i, 0, GREY), put(i, n - 1, GREY), put(0, i, GREY), put(n - 1, i, GREY)
    line(19, 28, 29, 21, GREEN)
    rock = [(22, 3), (27, 4), (29, 8), (26, 11), (21, 9), (22, 3)]
    for (x1, y1), (x2, y2) in zip(rock, rock[1:]):
        line(x1, y1, x2, y2, WHITE)
    # The ship flying up and to the right, with its flames behind it.
    nose, left, right = (21, 12), (9, 17), (16, 24)
    line(*nose, *left, SHIP, 2)
    line(*nose, *right, SHIP, 2)
    line(12, 17, 16, 21, SHIP, 2)
    line(11, 20, 7, 24, RED)
    line(12, 21, 6, 27, ORANGE)
    line(14, 22, 10, 26, RED)
    return img


def doubled(img):
    return [[px for px in row for _ in range(2)] for row in img for _ in range(2)]


if __name__ == "__main__":
    write_png(os.path.join(HERE, "pictures", "explode.png"), explosion())
    small = icon()
    write_png(os.path.join(HERE, "icons", "taldrift-32.png"), small)
    write_png(os.path.join(HERE, "icons", "taldrift-64.png"), doubled(small))
