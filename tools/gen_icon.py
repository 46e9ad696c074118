#!/usr/bin/env python3
"""Draws the desktop icon (packaging/motocross.png): a rider on a dirt bike over a sunset badge.

Standard library only, no randomness: running it again gives the same file.
    python3 tools/gen_icon.py [--out FILE] [--size N]
"""
import argparse
import math
import os

from gen_textures import Canvas, clamp01, hexc, mix


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def capsule(x0, y0, x1, y1, r):
    def d(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = clamp01(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def icon(size):
    s = size
    c = Canvas(s, s)
    top, bottom = hexc("#ff9a2e"), hexc("#7a1f0e")
    # Badge: a warm sky over a dark dirt hill.
    def badge(x, y):
        return math.hypot(x - s / 2, y - s / 2) - s * 0.47
    for y in range(s):
        for x in range(s):
            d = badge(x + 0.5, y + 0.5)
            if d < 1:
                sky = mix(top, bottom, (y / s) ** 1.3)
                hill = s * (0.74 + 0.05 * math.sin(x / s * math.pi * 2.2))
                col = hexc("#2b1a10") if y > hill else sky
                c.blend(x, y, col, clamp01(0.5 - d / 2))
    c.fill_shape(ring(s / 2, s / 2, s * 0.455, s * 0.035), hexc("#1b1b1f"), 1.2)
    c.fill_shape(circle(s * 0.5, s * 0.42, s * 0.16), hexc("#ffe07a", 0.9), 1.5)  # sun
    ink = hexc("#111216")
    # Bike in the air, nose up: two wheels, frame, fork, rider.
    wheel_r = s * 0.105
    rear, front = (s * 0.30, s * 0.66), (s * 0.68, s * 0.56)
    for cx, cy in (rear, front):
        c.fill_shape(ring(cx, cy, wheel_r, s * 0.035), ink, 1.2)
        c.fill_shape(circle(cx, cy, s * 0.02), ink, 1.0)
    frame = union(capsule(rear[0], rear[1], s * 0.47, s * 0.53, s * 0.022),     # swingarm
                  capsule(s * 0.43, s * 0.50, s * 0.62, s * 0.44, s * 0.03),   # tank and seat
                  capsule(s * 0.62, s * 0.42, front[0], front[1], s * 0.018),  # fork
                  capsule(s * 0.36, s * 0.50, s * 0.50, s * 0.46, s * 0.025))  # rear fender
    c.fill_shape(frame, ink, 1.2)
    rider = union(circle(s * 0.55, s * 0.27, s * 0.045),                       # helmet
                  capsule(s * 0.53, s * 0.31, s * 0.47, s * 0.41, s * 0.035),   # back
                  capsule(s * 0.53, s * 0.33, s * 0.62, s * 0.38, s * 0.018),   # arm
                  capsule(s * 0.47, s * 0.41, s * 0.53, s * 0.47, s * 0.025),   # thigh
                  capsule(s * 0.53, s * 0.47, s * 0.49, s * 0.53, s * 0.02))    # shin
    c.fill_shape(rider, ink, 1.2)
    c.fill_shape(capsule(s * 0.57, s * 0.265, s * 0.61, s * 0.255, s * 0.012), hexc("#ff6a1a"), 1.0)  # visor
    # Dirt roost from the rear wheel.
    for i in range(7):
        a = math.radians(200 + i * 9)
        r = s * (0.13 + 0.025 * i)
        c.fill_shape(circle(rear[0] + math.cos(a) * r, rear[1] - math.sin(a) * r * 0.6, s * (0.018 - 0.0015 * i)),
                     hexc("#3a2416", 0.85), 1.0)
    return c


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "packaging", "motocross.png"))
    ap.add_argument("--size", type=int, default=128)
    args = ap.parse_args()
    icon(args.size).save(args.out)


if __name__ == "__main__":
    main()
