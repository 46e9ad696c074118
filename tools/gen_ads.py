#!/usr/bin/env python3
"""Generates the house ads' art into assets/textures/UI/Ads/ (standard library only).

The frame of a full-screen ad, the banner strip, the "AD" badge and the progress bar's fill, in
the menus' dirt-brown and race-orange style. Drawn from fixed seeds, so running it again gives
the same files:
    python3 tools/gen_ads.py            # writes assets/textures/UI/Ads/
    python3 tools/gen_ads.py --out DIR  # somewhere else

Stretched sprites get "<name>.sprite.json" with {"border": [left, bottom, right, top]} (pixels).
Resource names are "UI/Ads/<name>".
"""
import argparse
import math
import os

from gen_textures import Canvas, capsule, mix, rounded_rect, union
from gen_ui import CREAM, DIRT, DIRT_DARK, ORANGE, ORANGE_DEEP, ORANGE_LIGHT, panel, save_sprite


def banner_strip(w, h):
    """A dark strip with an orange rule along its bottom edge."""
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            if y >= h - 4:
                col = ORANGE if y < h - 1 else ORANGE_DEEP
            else:
                col = mix(DIRT, DIRT_DARK, y / (h - 5))
            c.set(x, y, col)
    return c


def letters_ad(x0, y0, size, stroke):
    """The letters "A" and "D" as stroked shapes, `size` pixels tall from (x0, y0)."""
    top, bottom = y0, y0 + size
    a = union(capsule(x0, bottom, x0 + size * 0.32, top, stroke),
              capsule(x0 + size * 0.32, top, x0 + size * 0.64, bottom, stroke),
              capsule(x0 + size * 0.14, y0 + size * 0.62, x0 + size * 0.5, y0 + size * 0.62, stroke))
    dx = x0 + size * 0.86
    r = size / 2
    cy = y0 + r
    parts = [capsule(dx, top, dx, bottom, stroke), capsule(dx, top, dx + size * 0.22, top, stroke),
             capsule(dx, bottom, dx + size * 0.22, bottom, stroke)]
    # The bow of the D: a half ring drawn as short strokes.
    steps = 10
    for i in range(steps):
        t0 = -math.pi / 2 + math.pi * i / steps
        t1 = -math.pi / 2 + math.pi * (i + 1) / steps
        cx = dx + size * 0.22
        parts.append(capsule(cx + math.cos(t0) * r * 0.9, cy + math.sin(t0) * r, cx + math.cos(t1) * r * 0.9,
                             cy + math.sin(t1) * r, stroke))
    return union(a, *parts)


def ad_badge(w, h):
    c = Canvas(w, h)
    c.fill_shape(rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, h * 0.28), ORANGE_DEEP)
    c.fill_shape(rounded_rect(3, 3, w - 3, h - 3, h * 0.24), ORANGE)
    size = h * 0.52
    c.fill_shape(letters_ad(w * 0.2, (h - size) / 2, size, h * 0.07), CREAM)
    return c


def progress_fill(w, h):
    """Orange with a lighter top half, stretched along the bar."""
    c = Canvas(w, h)
    for y in range(h):
        col = mix(ORANGE_LIGHT, ORANGE_DEEP, y / (h - 1))
        for x in range(w):
            c.set(x, y, col)
    return c


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "assets", "textures", "UI", "Ads"))
    out = ap.parse_args().out
    os.makedirs(out, exist_ok=True)

    def save(canvas, name, border=None):
        save_sprite(canvas, out, name, border)

    save(panel(128, 24, ORANGE, DIRT, DIRT_DARK, 5, 11, header=0), "ad_frame", [32, 32, 32, 32])
    save(banner_strip(16, 48), "banner_strip", [2, 8, 2, 2])
    save(ad_badge(84, 48), "ad_badge")
    save(progress_fill(8, 16), "progress_fill")


if __name__ == "__main__":
    main()
