#!/usr/bin/env python3
"""Draws resources/images/UserPresets.png, the picture of the USER preset
directory: a person glyph above a sixteen-step curve, in the plug-in's
palette.

The picture is rendered from signed distance functions (one pixel of
antialiasing at every edge) and written as a PNG with zlib alone, so it can
be regenerated anywhere python3 runs:   python3 scripts/make_user_picture.py
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "resources", "images", "UserPresets.png")

SIZE = 480

BACKGROUND = (0x1D, 0x1D, 0x1D)
ACCENT = (0x00, 0xB8, 0xF8)
LIGHT = (0xEE, 0xE2, 0xDF)
GREY = (0x80, 0x80, 0x80)

# Step heights of the curve, as a sequencer would show them.
STEPS = [0.30, 0.55, 0.80, 1.00, 0.72, 0.48, 0.34, 0.58,
         0.88, 0.70, 0.45, 0.28, 0.50, 0.84, 0.64, 0.40]


# ---------------------------------------------------------------------------
# Shapes: each is (bounding box, signed distance function, colour, opacity)

def circle(cx, cy, r):
    return (cx - r, cy - r, cx + r, cy + r), lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return (x0, y0, x1, y1), distance


def shoulders(cx, cy, rx, ry, cut_y):
    """The upper part of an ellipse, cut flat at cut_y."""

    def distance(x, y):
        ux, uy = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(ux, uy)
        if k == 0.0:
            ellipse = -min(rx, ry)
        else:
            gradient = math.hypot(ux / rx, uy / ry)
            ellipse = (k - 1.0) * k / gradient
        return max(ellipse, y - cut_y)

    return (cx - rx, cy - ry, cx + rx, cut_y), distance


def build_shapes():
    shapes = []

    # Person glyph.
    head_box, head = circle(240.0, 120.0, 60.0)
    shoulders_box, body = shoulders(240.0, 306.0, 122.0, 104.0, 278.0)
    shapes.append((head_box, head, LIGHT, 1.0))
    shapes.append((shoulders_box, body, LIGHT, 1.0))

    # Sixteen steps: a dim track per step and the step's value in the accent.
    left, pitch, width = 48.0, 24.0, 16.0
    bottom, height = 420.0, 108.0
    for i, value in enumerate(STEPS):
        x0 = left + i * pitch + (pitch - width) / 2.0
        box, track = rounded_rect(x0, bottom - height, x0 + width, bottom, 3.0)
        shapes.append((box, track, GREY, 0.28))
        box, bar = rounded_rect(x0, bottom - height * value, x0 + width, bottom, 3.0)
        shapes.append((box, bar, ACCENT, 1.0))
    return shapes


def render():
    pixels = [[list(BACKGROUND) for _ in range(SIZE)] for _ in range(SIZE)]
    for (x0, y0, x1, y1), distance, colour, opacity in build_shapes():
        for y in range(max(0, int(y0) - 2), min(SIZE, int(math.ceil(y1)) + 2)):
            row = pixels[y]
            for x in range(max(0, int(x0) - 2), min(SIZE, int(math.ceil(x1)) + 2)):
                coverage = min(1.0, max(0.0, 0.5 - distance(x + 0.5, y + 0.5)))
                a = coverage * opacity
                if a > 0.0:
                    p = row[x]
                    for c in range(3):
                        p[c] = p[c] + (colour[c] - p[c]) * a
    return [[tuple(int(round(v)) for v in p) for p in row] for row in pixels]


# ---------------------------------------------------------------------------
# PNG writing (8-bit RGB, no interlace)

def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode_png(pixels) -> bytes:
    raw = bytearray()
    previous = bytes(SIZE * 3)
    for row in pixels:
        line = bytes(v for p in row for v in p)
        # "Up" filtering: the flat areas and the vertical bars repeat row
        # after row, which leaves almost nothing but zeros to compress.
        raw.append(2)
        raw.extend((line[i] - previous[i]) & 0xFF for i in range(len(line)))
        previous = line
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main() -> int:
    data = encode_png(render())
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (os.path.relpath(OUTPUT, ROOT), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
