#!/usr/bin/env python3
"""Draws the game's two pictures and writes them as PNG files.

  pictures/explode.png   the explosion shown where the ship touched an obstacle,
                         21 x 19 pixels, 24-bit colour on black
  icons/taldrift-32.png  the window and desktop icon, 32 x 32, 16 colours
  icons/taldrift-64.png  the same icon doubled, for larger launchers
  icons/taldrift.svg     the icon's artwork as a scalable picture, for launchers
  icons/hicolor/NxN/taldrift.png
                         the desktop icon at the usual sizes 16 to 256 but 32,
                         drawn from the scalable artwork, smoothed; at 32 x 32
                         the desktop shows taldrift-32.png, the 16-colour icon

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


# The icon as vector artwork on a 32 x 32 square, the same picture as icon():
# a pixel there at (x, y) covers the square from (x, y) to (x + 1, y + 1), so a
# one-pixel line runs through pixel centres and a two-pixel one half a pixel
# further on. Each item: colour, stroke width, points of a polyline.
def artwork():
    def at(points, shift):
        return [(x + shift, y + shift) for x, y in points]

    rock = [(22, 3), (27, 4), (29, 8), (26, 11), (21, 9), (22, 3)]
    nose, left, right = (21, 12), (9, 17), (16, 24)
    return [
        (GREY, 1, at([(0, 0), (31, 0), (31, 31), (0, 31), (0, 0)], 0.5)),
        (GREEN, 1, at([(19, 28), (29, 21)], 0.5)),
        (WHITE, 1, at(rock, 0.5)),
        (SHIP, 2, at([left, nose, right], 1.0)),
        (SHIP, 2, at([(12, 17), (16, 21)], 1.0)),
        (RED, 1, at([(11, 20), (7, 24)], 0.5)),
        (ORANGE, 1, at([(12, 21), (6, 27)], 0.5)),
        (RED, 1, at([(14, 22), (10, 26)], 0.5)),
    ]


def svg(items):
    def hexcolour(c):
        return "#%02x%02x%02x" % c

    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
        '  <title>Taldrift</title>',
        '  <rect width="32" height="32" fill="%s"/>' % hexcolour(NAVY),
    ]
    for colour, width, points in items:
        path = " ".join("%g,%g" % p for p in points)
        lines.append('  <polyline points="%s" fill="none" stroke="%s" stroke-width="%g" '
                     'stroke-linecap="round" stroke-linejoin="round"/>'
                     % (path, hexcolour(colour), width))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def rendered(items, n, samples=4):
    """The artwork drawn at n x n pixels: samples x samples points a pixel,
    each the colour of the last stroke that covers it, averaged."""
    m = n * samples
    k = 32.0 / m  # artwork units a sample
    grid = [[NAVY] * m for _ in range(m)]
    for colour, width, points in items:
        r = width / 2.0
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            dx, dy = x2 - x1, y2 - y1
            length2 = dx * dx + dy * dy
            lo_x = max(0, int((min(x1, x2) - r) / k))
            hi_x = min(m - 1, int((max(x1, x2) + r) / k) + 1)
            lo_y = max(0, int((min(y1, y2) - r) / k))
            hi_y = min(m - 1, int((max(y1, y2) + r) / k) + 1)
            for sy in range(lo_y, hi_y + 1):
                py = (sy + 0.5) * k
                row = grid[sy]
                for sx in range(lo_x, hi_x + 1):
                    px = (sx + 0.5) * k
                    t = ((px - x1) * dx + (py - y1) * dy) / length2
                    t = min(1.0, max(0.0, t))
                    ex, ey = px - (x1 + t * dx), py - (y1 + t * dy)
                    if ex * ex + ey * ey <= r * r:
                        row[sx] = colour
    out = []
    area = samples * samples
    for y in range(n):
        row = []
        for x in range(n):
            total = [0, 0, 0]
            for sy in range(y * samples, (y + 1) * samples):
                for c in grid[sy][x * samples:(x + 1) * samples]:
                    total[0] += c[0]
                    total[1] += c[1]
                    total[2] += c[2]
            row.append(tuple((v + area // 2) // area for v in total))
        out.append(row)
    return out


HICOLOR_SIZES = (16, 22, 24, 48, 64, 128, 256)


def doubled(img):
    return [[px for px in row for _ in range(2)] for row in img for _ in range(2)]


if __name__ == "__main__":
    write_png(os.path.join(HERE, "pictures", "explode.png"), explosion())
    small = icon()
    write_png(os.path.join(HERE, "icons", "taldrift-32.png"), small)
    write_png(os.path.join(HERE, "icons", "taldrift-64.png"), doubled(small))
    items = artwork()
    with open(os.path.join(HERE, "icons", "taldrift.svg"), "w") as f:
        f.write(svg(items))
    for size in HICOLOR_SIZES:
        folder = os.path.join(HERE, "icons", "hicolor", "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "taldrift.png"), rendered(items, size, 8 if size < 64 else 4))
