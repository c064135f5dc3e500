#!/usr/bin/env python3
"""Draws the shooting HUD's marker textures (64 x 64 RGBA PNGs) into this folder: the crosshair, the
lock-on brackets, and the arrow that points at an enemy off the screen.

Run it again after changing a shape: python3 content/textures/make_textures.py
Only the standard library is used: each pixel is worked out from its distance to the shape, with a
dark outline so the markers read on sky and on ground alike.
"""
import math
import os
import struct
import zlib

SIZE = 64
HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, pixels):
    rows = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def render(distance, colour, width, outline=1.5):
    """A shape given by `distance(x, y)` (pixels to its centre line), stroked `width` wide."""
    out = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            d = distance(i + 0.5 - SIZE / 2, j + 0.5 - SIZE / 2)
            core = max(0.0, min(1.0, width / 2 + 0.5 - d))
            edge = max(0.0, min(1.0, width / 2 + outline + 0.5 - d))
            a = core + (1 - core) * edge * 0.7
            mix = core / a if a > 0 else 0
            rgb = [int(round(c * mix)) for c in colour]
            row.append((*rgb, int(round(255 * a))))
        out.append(row)
    return out


def crosshair(x, y):
    ring = abs(math.hypot(x, y) - 10)
    arms = 1e9
    for ax, ay in ((x, y), (y, x)):
        along = abs(ax)
        if 15 <= along <= 28:
            arms = min(arms, abs(ay))
        else:
            arms = min(arms, math.hypot(min(abs(along - 15), abs(along - 28)), ay))
    dot = max(0.0, math.hypot(x, y) - 1.0)
    return min(ring, arms, dot)


def brackets(x, y, gap=12, reach=26):
    """Four corner brackets of a square `reach` pixels from the centre, open `gap` pixels round the middle."""
    ax, ay = abs(x), abs(y)
    best = 1e9
    for u, v in ((ax, ay), (ay, ax)):
        # the leg along u at v == reach, from u == gap to u == reach
        du = 0 if gap <= u <= reach else min(abs(u - gap), abs(u - reach))
        best = min(best, math.hypot(du, v - reach))
    return best


def locked(x, y):
    return min(brackets(x, y, gap=10, reach=22), max(0.0, math.hypot(x, y) - 2.5))


def polygon_distance(x, y, points):
    """Signed distance to a closed polygon: negative inside."""
    best = 1e9
    inside = False
    n = len(points)
    for k in range(n):
        ax, ay = points[k]
        bx, by = points[(k + 1) % n]
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -best if inside else best


def render_filled(distance, colour, outline=2.0):
    """A filled shape given by its signed distance, with a dark outline round it."""
    out = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            d = distance(i + 0.5 - SIZE / 2, j + 0.5 - SIZE / 2)
            core = max(0.0, min(1.0, 0.5 - d))
            edge = max(0.0, min(1.0, outline + 0.5 - d))
            a = core + (1 - core) * edge * 0.75
            mix = core / a if a > 0 else 0
            rgb = [int(round(c * mix)) for c in colour]
            row.append((*rgb, int(round(255 * a))))
        out.append(row)
    return out


# Pointing up (the image's top row is up): a broad head over a short stem.
ARROW = [(0, -28), (24, -2), (9, -2), (9, 26), (-9, 26), (-9, -2), (-24, -2)]


def arrow(x, y):
    return polygon_distance(x, y, ARROW)


if __name__ == "__main__":
    write_png(os.path.join(HERE, "crosshair.png"), render(crosshair, (255, 255, 255), 2.5))
    write_png(os.path.join(HERE, "locked.png"), render(locked, (235, 60, 40), 3.5))
    write_png(os.path.join(HERE, "arrow.png"), render_filled(arrow, (245, 80, 55)))
