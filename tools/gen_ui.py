#!/usr/bin/env python3
"""Generates the menu art into assets/textures/UI/Menu/ (standard library only).

One style for every menu: dark dirt-brown panels framed in race orange, bold orange and dark
buttons with a bevel underneath, light tab shapes the tab bar tints, tile frames for the selection
strips, a dusk backdrop with dirt hills, and a few menu icons. Drawn from fixed seeds, so running
it again gives the same files:
    python3 tools/gen_ui.py            # writes assets/textures/UI/Menu/
    python3 tools/gen_ui.py --out DIR  # somewhere else

Sprites that stretch get a settings file next to the picture, "<name>.sprite.json" with
{"border": [left, bottom, right, top]} in pixels, which the sprite loader reads for nine-slicing.
Resource names are "UI/Menu/<name>" (e.g. an Image's sprite "UI/Menu/button_orange").
"""
import argparse
import json
import math
import os

from gen_textures import Canvas, capsule, circle, clamp01, hexc, lerp, make_noise, mix, polygon, rounded_rect, union

ORANGE = hexc("ff7a1a")
ORANGE_LIGHT = hexc("ffa347")
ORANGE_DEEP = hexc("c24f06")
DIRT_DARK = hexc("1c1510")
DIRT = hexc("2e2219")
DIRT_LIGHT = hexc("4a3626")
CREAM = hexc("fff4e6")
BLACK = (0, 0, 0, 1)


def grain(noise, u, v, amount):
    """A little dirt in flat fills so large panels do not look plastic."""
    return (noise.fbm(u, v, 8, 3) - 0.5) * amount


def shaded(colour, delta):
    return tuple(clamp01(colour[i] + delta) for i in range(3)) + (colour[3],)


def panel(size, radius, frame, fill_top, fill_bottom, frame_px, seed, header=0):
    """A rounded panel: outer frame, inner fill with a vertical gradient and grain, and an optional
    orange header band `header` pixels high (kept inside the top slice)."""
    c = Canvas(size, size)
    n = make_noise(seed)
    c.fill_shape(rounded_rect(0.5, 0.5, size - 0.5, size - 0.5, radius), frame)
    inner = rounded_rect(frame_px, frame_px, size - frame_px, size - frame_px, max(radius - frame_px, 1))
    for y in range(size):
        for x in range(size):
            d = inner(x + 0.5, y + 0.5)
            if d >= 1:
                continue
            v = y / (size - 1)
            col = mix(fill_top, fill_bottom, v)
            if header and y < header:
                col = mix(ORANGE, ORANGE_DEEP, y / header) if y < header - 3 else ORANGE_DEEP
            col = shaded(col, grain(n, x / size, y / size, 0.06))
            c.blend(x, y, col, clamp01(0.5 - d / 2))
    return c


def button(w, h, radius, top, bottom, bevel, outline=None, seed=3):
    """A bold button: a darker bevel along the bottom edge, a bright lip along the top."""
    c = Canvas(w, h)
    n = make_noise(seed)
    c.fill_shape(rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, radius), bevel)
    face = rounded_rect(0.5, 0.5, w - 0.5, h - 6.5, radius)
    for y in range(h):
        for x in range(w):
            d = face(x + 0.5, y + 0.5)
            if d >= 1:
                continue
            col = mix(top, bottom, clamp01(y / (h - 7)))
            if y < 4:
                col = mix(col, (1, 1, 1, 1), 0.25 * (1 - y / 4))
            col = shaded(col, grain(n, x / w, y / h, 0.04))
            c.blend(x, y, col, clamp01(0.5 - d / 2))
    if outline:
        ring = rounded_rect(1.5, 1.5, w - 1.5, h - 7.5, radius - 1)
        c.fill_shape(lambda x, y: abs(ring(x, y)) - 1.2, outline)
    return c


def tab(w, h):
    """Light tab shape with a slanted right edge; the tab bar tints it (dark when selected)."""
    c = Canvas(w, h)
    slant = h * 0.35
    body = polygon([(2, 2), (w - 2, 2), (w - 2 - slant, h - 2), (2, h - 2)])
    c.fill_shape(body, (1, 1, 1, 1))
    c.fill_shape(lambda x, y: body(x, y) if y > h - 8 else 1e9, (0.82, 0.82, 0.82, 1))
    return c


def tile_frame(size):
    """Frame of a strip tile: a thin cream rim over a see-through dark fill and an orange corner."""
    c = Canvas(size, size)
    c.fill_shape(rounded_rect(0.5, 0.5, size - 0.5, size - 0.5, 14), (1, 0.96, 0.9, 0.95))
    c.fill_shape(rounded_rect(4, 4, size - 4, size - 4, 11), (0.11, 0.08, 0.06, 0.55))
    c.fill_shape(lambda x, y: max(rounded_rect(4, 4, size - 4, size - 4, 11)(x, y), x + y - size * 0.38), ORANGE)
    return c


def backdrop(w, h, seed):
    """The menu background: dusk sky over two rows of dirt hills, with racing light streaks."""
    c = Canvas(w, h)
    n = make_noise(seed)
    sky_top, sky_low = hexc("2a1a14"), hexc("c2581e")

    def hill(u, base, amp, freq, phase):
        return base + amp * (0.6 * math.sin(u * freq + phase) + 0.4 * math.sin(u * freq * 2.3 + phase * 1.7))

    for y in range(h):
        v = y / (h - 1)
        for x in range(w):
            u = x / (w - 1)
            col = mix(sky_top, sky_low, clamp01(v * 1.3))
            streak = (u * 1.8 + v * 0.9) % 0.5
            if streak < 0.05 and v < 0.7:
                col = mix(col, ORANGE_LIGHT, 0.12 * (1 - v))
            # Hill edges cover their pixel partly, so the stretched picture shows no steps.
            px = 1.0 / (h - 1)
            far = hill(u, 0.62, 0.06, 7, 1.3)
            near = hill(u, 0.76, 0.07, 4.5, 0.4)
            far_col = mix(hexc("3b2418"), hexc("24170f"), clamp01((v - far) * 4))
            col = mix(col, far_col, clamp01((v - far) / px + 0.5))
            near_col = shaded(mix(DIRT_LIGHT, DIRT_DARK, clamp01((v - near) * 3)), grain(n, u, v, 0.12))
            if abs(((u * 3 + v * 5) % 1.0) - 0.5) < 0.02:
                near_col = shaded(near_col, -0.05)
            col = mix(col, near_col, clamp01((v - near) / px + 0.5))
            c.set(x, y, col)
    return c


def icon(kind, size):
    s = size
    shapes = {
        # Career: a chequered race flag on its pole.
        "career": union(capsule(s * 0.2, s * 0.12, s * 0.2, s * 0.9, s * 0.045),
                        polygon([(s * 0.24, s * 0.14), (s * 0.84, s * 0.2), (s * 0.78, s * 0.52), (s * 0.24, s * 0.5)])),
        # Free ride: a knobby wheel.
        "freeride": union(lambda x, y: abs(circle(s / 2, s / 2, s * 0.33)(x, y)) - s * 0.07,
                          circle(s / 2, s / 2, s * 0.08),
                          *[capsule(s / 2, s / 2, s / 2 + s * 0.3 * math.cos(a * math.pi / 3),
                                    s / 2 + s * 0.3 * math.sin(a * math.pi / 3), s * 0.025) for a in range(6)],
                          *[circle(s / 2 + s * 0.42 * math.cos(a * math.pi / 8), s / 2 + s * 0.42 * math.sin(a * math.pi / 8),
                                   s * 0.045) for a in range(16)]),
        # Quit: the power sign.
        "quit": union(lambda x, y: (abs(circle(s / 2, s * 0.54, s * 0.3)(x, y)) - s * 0.06)
                      if not (abs(x - s / 2) < s * 0.14 and y < s * 0.5) else 1e9,
                      capsule(s / 2, s * 0.14, s / 2, s * 0.5, s * 0.06)),
        # Rate: a star.
        "rate": polygon([(s / 2 + s * (0.45 if i % 2 == 0 else 0.19) * math.sin(i * math.pi / 5),
                          s * 0.53 - s * (0.45 if i % 2 == 0 else 0.19) * math.cos(i * math.pi / 5)) for i in range(10)]),
        # Share: three linked dots.
        "share": union(circle(s * 0.72, s * 0.22, s * 0.13), circle(s * 0.26, s * 0.5, s * 0.13),
                       circle(s * 0.72, s * 0.78, s * 0.13),
                       capsule(s * 0.26, s * 0.5, s * 0.72, s * 0.22, s * 0.045),
                       capsule(s * 0.26, s * 0.5, s * 0.72, s * 0.78, s * 0.045)),
        # Invite: a rider's head and shoulders with a plus beside them.
        "invite": union(circle(s * 0.38, s * 0.34, s * 0.15),
                        lambda x, y: max(circle(s * 0.38, s * 0.9, s * 0.3)(x, y), y - s * 0.88),
                        capsule(s * 0.78, s * 0.32, s * 0.78, s * 0.6, s * 0.05),
                        capsule(s * 0.64, s * 0.46, s * 0.92, s * 0.46, s * 0.05)),
        # Back: a bold arrow to the left.
        "back": union(polygon([(s * 0.1, s * 0.5), (s * 0.45, s * 0.18), (s * 0.45, s * 0.82)]),
                      rounded_rect(s * 0.4, s * 0.38, s * 0.88, s * 0.62, s * 0.04)),
    }
    c = Canvas(size, size)
    c.fill_shape(shapes[kind], CREAM, 1.2)
    if kind == "career":
        flag = polygon([(s * 0.24, s * 0.14), (s * 0.84, s * 0.2), (s * 0.78, s * 0.52), (s * 0.24, s * 0.5)])
        for y in range(size):
            for x in range(size):
                if flag(x + 0.5, y + 0.5) < 0 and (int((x - s * 0.24) / (s * 0.12)) + int((y - s * 0.14) / (s * 0.12))) % 2:
                    c.blend(x, y, DIRT_DARK)
    return c


def save_sprite(canvas, folder, name, border=None):
    """Writes <name>.png, and <name>.sprite.json with the nine-slice border when there is one."""
    canvas.save(os.path.join(folder, name + ".png"))
    if border:
        with open(os.path.join(folder, name + ".sprite.json"), "w") as f:
            json.dump({"border": border}, f)
            f.write("\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "assets", "textures", "UI", "Menu"))
    out = ap.parse_args().out

    def save(canvas, name, border=None):
        save_sprite(canvas, out, name, border)

    save(panel(96, 20, ORANGE, DIRT, DIRT_DARK, 4, 5), "panel", [28, 28, 28, 28])
    save(panel(128, 22, ORANGE, DIRT, DIRT_DARK, 5, 6, header=30), "popup_frame", [30, 30, 30, 44])
    save(button(96, 64, 16, ORANGE_LIGHT, ORANGE, ORANGE_DEEP, seed=7), "button_orange", [24, 24, 24, 24])
    save(button(96, 64, 16, DIRT_LIGHT, DIRT, hexc("120d09"), ORANGE, seed=8), "button_dark", [24, 24, 24, 24])
    save(tab(96, 64), "tab", [16, 16, 36, 16])
    save(tile_frame(96), "tile", [30, 30, 30, 30])
    save(backdrop(384, 216, 9), "background")
    for kind in ["career", "freeride", "quit", "rate", "back", "share", "invite"]:
        save(icon(kind, 64), "Icons/" + kind)


if __name__ == "__main__":
    main()
