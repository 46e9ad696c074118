#!/usr/bin/env python3
"""Draws the home screen and loading screen backgrounds from the catalogue's track pictures
(standard library only). Same input, same files:
    python3 tools/gen_frontend_art.py            # writes assets/textures/UI/Frontend/
    python3 tools/gen_frontend_art.py --out DIR

The home background is a slanted strip of track pictures under a dark blue wash that keeps the
left side calm for the buttons; the loading background is one track picture, darkened towards
the bottom where the tip line sits. Both are 960 x 540: the screen stretches them, and the soft
content hides the scaling.
"""
import argparse
import os
import struct
import zlib

from gen_textures import write_png

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TRACKS = os.path.join(ROOT, "assets", "textures", "Tracks", "Sprites")
W, H = 960, 540


def read_png(path):
    """8-bit RGB or RGBA PNG without interlacing -> (w, h, rows of (r, g, b))."""
    data = open(path, "rb").read()
    pos, idat, w, h, kind = 8, b"", 0, 0, 6
    while pos < len(data):
        size, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if tag == b"IHDR":
            w, h, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6), path
        elif tag == b"IDAT":
            idat += body
        pos += 12 + size
    n = 4 if kind == 6 else 3
    raw, stride = zlib.decompress(idat), w * n
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b, c = prev[i], prev[i - n] if i >= n else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * n:x * n + 3]) for x in range(w)])
        prev = line
    return w, h, rows


def sample(pic, u, v):
    """Bilinear: the pictures are scaled up, and nearest pixels would show their steps."""
    w, h, rows = pic
    fx = min(w - 1.001, max(0.0, u * w - 0.5))
    fy = min(h - 1.001, max(0.0, v * h - 0.5))
    x, y = int(fx), int(fy)
    tx, ty = fx - x, fy - y
    top = mix(rows[y][x], rows[y][x + 1], tx)
    bottom = mix(rows[y + 1][x], rows[y + 1][x + 1], tx)
    return mix(top, bottom, ty)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


NAVY = (12, 22, 44)
ORANGE = (242, 120, 24)


def home_background(pictures):
    out = bytearray(W * H * 4)
    slant, tiles = 0.35, len(pictures)
    for y in range(H):
        v = y / H
        for x in range(W):
            u = x / W
            # Slanted columns of track pictures across the right two thirds.
            s = u + (1 - v) * slant
            k = int(s * 3.0) % tiles
            local = (s * 3.0) % 1.0
            c = sample(pictures[k], local, v)
            gap = local < 0.012 or local > 0.988
            if gap:
                c = ORANGE
            # Dark wash: strong on the left (buttons), light on the right.
            wash = 0.9 - 0.6 * max(0.0, min(1.0, (u - 0.4) / 0.45))
            c = mix(c, NAVY, wash if not gap else wash * 0.5)
            # Vignette at the top and bottom edges.
            edge = min(v, 1 - v)
            if edge < 0.12:
                c = mix(c, (0, 0, 0), (0.12 - edge) / 0.12 * 0.5)
            i = (y * W + x) * 4
            out[i:i + 4] = bytes((int(c[0]), int(c[1]), int(c[2]), 255))
    return out


def loading_background(picture):
    out = bytearray(W * H * 4)
    for y in range(H):
        v = y / H
        for x in range(W):
            u = x / W
            c = sample(picture, u, v)
            c = mix(c, NAVY, 0.35 + 0.55 * max(0.0, (v - 0.45) / 0.55))
            # A thin orange rule above the tip line.
            if abs(v - 0.80) < 0.003 and 0.08 < u < 0.92:
                c = ORANGE
            i = (y * W + x) * 4
            out[i:i + 4] = bytes((int(c[0]), int(c[1]), int(c[2]), 255))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "textures", "UI", "Frontend"))
    args = ap.parse_args()
    names = ["free_green_valley", "free_red_canyon", "free_arena_night", "free_pine_ridge",
             "free_dune_run"]
    pictures = [read_png(os.path.join(TRACKS, n + ".png")) for n in names]
    write_png(os.path.join(args.out, "home_background.png"), W, H, home_background(pictures))
    write_png(os.path.join(args.out, "loading_background.png"), W, H,
              loading_background(read_png(os.path.join(TRACKS, "world_championship_1.png"))))


if __name__ == "__main__":
    main()
