#!/usr/bin/env python3
"""Draws Orbisk's picture (a bar chart ringed by an orbit) into PNG files, without any library but zlib.

    python3 tools/icon/draw-icon.py src/app/ui/resources

writes orbisk-16.png ... orbisk-256.png. Each pixel is the average of 8 x 8 samples; shapes are painted in order
over a transparent background, in a 256-unit square scaled to the size.
"""
import math
import struct
import sys
import zlib


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ellipse_ring(cx, cy, rx, ry, angle, width, front):
    """The ring of a tilted ellipse; front True keeps its lower half (drawn over the bars), False the upper half."""
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u = dx * ca + dy * sa
        v = -dx * sa + dy * ca
        outer = (u / (rx + width / 2)) ** 2 + (v / (ry + width / 2)) ** 2 <= 1
        inner = (u / (rx - width / 2)) ** 2 + (v / (ry - width / 2)) ** 2 < 1
        return outer and not inner and ((v >= 0) == front)
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def vertical_gradient(top, bottom, y0, y1):
    def colour(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


def solid(rgb):
    return lambda x, y: rgb


TILT = math.radians(-18)
SHAPES = [
    # the tile
    (rounded_rect(8, 8, 248, 248, 44), vertical_gradient((31, 78, 140), (14, 38, 78), 8, 248)),
    # the back half of the orbit, behind the bars
    (ellipse_ring(128, 140, 104, 38, TILT, 10, False), solid((246, 176, 66))),
    # the bars, rising left to right
    (rounded_rect(58, 150, 92, 206, 5), solid((129, 199, 132))),
    (rounded_rect(110, 110, 144, 206, 5), solid((102, 187, 106))),
    (rounded_rect(162, 64, 196, 206, 5), solid((67, 160, 71))),
    # the base line
    (rounded_rect(46, 206, 210, 216, 4), solid((236, 240, 245))),
    # the front half of the orbit, over the bars, and the body on it
    (ellipse_ring(128, 140, 104, 38, TILT, 10, True), solid((246, 176, 66))),
    (circle(44, 176, 15), solid((255, 224, 130))),
]


def render(size, samples=8):
    scale = 256.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = None
                    for inside, paint in SHAPES:
                        if inside(x, y):
                            colour = paint(x, y)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = samples * samples
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for size in (16, 32, 48, 64, 128, 256):
        with open(f"{folder}/orbisk-{size}.png", "wb") as out:
            out.write(png(size, render(size, 8 if size <= 64 else 4)))


if __name__ == "__main__":
    main()
