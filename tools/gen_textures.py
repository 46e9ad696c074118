#!/usr/bin/env python3
"""Generates the game's textures, sprites and icons into assets/textures/ (standard library only).

Every picture is drawn from fixed seeds, so running the tool again gives the same files:
    python3 tools/gen_textures.py            # writes assets/textures/
    python3 tools/gen_textures.py --out DIR  # somewhere else

Resource names are the paths below without ".png" (the texture loader adds "textures/" and the
extension), e.g. "Clothes/suit_blue_flame" or "Tracks/Icons/desert_storm_2"; materials name the
ground and prop textures by file ("textures/road.png"). Item, track and trophy pictures follow the
names in the content catalogue (resources/Data.json).
"""
import argparse
import json
import math
import os
import random
import struct
import zlib

# ---------------------------------------------------------------------------------------------
# PNG writing and a tiny RGBA canvas


def write_png(path, w, h, rgba):
    """rgba: bytearray of w*h*4, row 0 at the top."""
    raw = bytearray()
    stride = w * 4
    prev = bytearray(stride)
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        # The "up" filter compresses smooth pictures much better than none.
        raw.append(2)
        raw.extend((row[i] - prev[i]) & 255 for i in range(stride))
        prev = row

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(lerp(c1[i], c2[i], t) for i in range(len(c1)))


def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def get(self, x, y):
        return self.px[y * self.w + x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c) if len(c) == 4 else [c[0], c[1], c[2], 1.0]

    def blend(self, x, y, c, a=None):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = c[3] if a is None else a * (c[3] if len(c) > 3 else 1)
        if a <= 0:
            return
        d = self.px[y * self.w + x]
        out_a = a + d[3] * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            d[i] = (c[i] * a + d[i] * d[3] * (1 - a)) / out_a
        d[3] = out_a

    def shade(self, fn):
        """fn(u, v, x, y) -> colour for every pixel (u, v in 0..1, v from the top)."""
        for y in range(self.h):
            for x in range(self.w):
                self.set(x, y, fn((x + 0.5) / self.w, (y + 0.5) / self.h, x, y))

    def fill_shape(self, inside, color, soft=1.0):
        """inside(x, y) -> signed distance in pixels (negative inside)."""
        for y in range(self.h):
            for x in range(self.w):
                d = inside(x + 0.5, y + 0.5)
                if d < soft:
                    self.blend(x, y, color, clamp01(0.5 - d / (2 * soft)) if soft > 0 else 1)

    def save(self, path):
        out = bytearray(self.w * self.h * 4)
        for i, p in enumerate(self.px):
            for k in range(4):
                out[i * 4 + k] = int(clamp01(p[k]) * 255 + 0.5)
        write_png(path, self.w, self.h, out)


# ---------------------------------------------------------------------------------------------
# Noise


class Noise:
    """Tileable value noise with octaves."""

    def __init__(self, seed, cells=8):
        rnd = random.Random(seed)
        self.cells = cells
        self.grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def value(self, u, v, cells):
        scale = cells
        x, y = u * scale, v * scale
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        n = self.cells

        def g(i, j):
            return self.grid[(j % cells) % n][(i % cells) % n] if cells <= n else self.grid[j % n][i % n]

        a = lerp(g(x0, y0), g(x0 + 1, y0), fx)
        b = lerp(g(x0, y0 + 1), g(x0 + 1, y0 + 1), fx)
        return lerp(a, b, fy)

    def fbm(self, u, v, base=4, octaves=4):
        total, amp, norm, cells = 0.0, 1.0, 0.0, base
        for _ in range(octaves):
            total += self.value(u, v, cells) * amp
            norm += amp
            amp *= 0.5
            cells *= 2
        return total / norm


def as_detail(c, keep=0.3, mean=0.82):
    """Track materials carry their own colour and multiply it with the texture, so ground and prop
    textures keep only a hint of hue and a bright, even level: the material decides the colour."""
    total, n = 0.0, 0
    for p in c.px:
        if p[3] > 0.5:
            total += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]
            n += 1
    gain = mean / (total / n) if n and total > 0 else 1.0
    for p in c.px:
        lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]
        for i in range(3):
            p[i] = clamp01(lerp(lum, p[i], keep) * gain)
    return c


def make_noise(seed):
    return Noise(seed, 64)


# ---------------------------------------------------------------------------------------------
# Environment


def dirt_road(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 5)
        ruts = 0.5 + 0.5 * math.cos((u * 4) * 2 * math.pi)  # tyre grooves along v
        pebbles = 1.0 if n.value(u * 7.3, v * 7.3, 64) > 0.86 else 0.0
        c = mix(hexc("6b4a2f"), hexc("9a7450"), h)
        c = mix(c, hexc("553820"), ruts * 0.25)
        c = mix(c, hexc("b59a7a"), pebbles * 0.5)
        return c
    return f


def height_to_normal(width, height_fn, strength=2.0):
    c = Canvas(width, width)
    step = 1.0 / width
    for y in range(width):
        for x in range(width):
            u, v = (x + 0.5) * step, (y + 0.5) * step
            dx = height_fn((u + step) % 1, v) - height_fn((u - step) % 1, v)
            dy = height_fn(u, (v + step) % 1) - height_fn(u, (v - step) % 1)
            nx, ny, nz = -dx * strength * width / 8, dy * strength * width / 8, 1.0
            l = math.sqrt(nx * nx + ny * ny + nz * nz)
            c.set(x, y, (nx / l * 0.5 + 0.5, ny / l * 0.5 + 0.5, nz / l * 0.5 + 0.5, 1))
    return c


def grass(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 5)
        blade = n.value(u * 3.1, v * 0.9, 64)
        c = mix(hexc("3f6b2a"), hexc("6f9a3e"), h)
        return mix(c, hexc("86ad52"), clamp01((blade - 0.6) * 2.5) * 0.6)
    return f


def sand(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 4)
        ripple = 0.5 + 0.5 * math.sin((v * 10 + n.value(u, v, 4) * 2) * 2 * math.pi)
        return mix(mix(hexc("c9a86c"), hexc("e3c98f"), h), hexc("b89559"), ripple * 0.2)
    return f


def rock(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 3, 5)
        cracks = abs(n.value(u, v, 6) - 0.5) < 0.03
        c = mix(hexc("5f5a55"), hexc("a39c93"), h)
        return mix(c, hexc("3a3632"), 0.6 if cracks else 0)
    return f


def mud(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 4)
        wet = clamp01((n.value(u, v, 4) - 0.55) * 4)
        return mix(mix(hexc("4a3320"), hexc("6e5034"), h), hexc("2e2014"), wet * 0.6)
    return f


def sky(w, h, n):
    c = Canvas(w, h)

    def f(u, v, x, y):
        elevation = 1 - v  # the bottom row is the horizon
        base = mix(hexc("bfd6ea"), hexc("3d74c4"), clamp01(elevation ** 0.7))
        cloud = n.fbm(u, v * 0.5, 4, 5)
        cloud = clamp01((cloud - 0.52) * 3) * (0.4 + 0.6 * clamp01(elevation * 2))
        return mix(base, (0.97, 0.97, 0.98, 1), cloud * 0.85)
    c.shade(f)
    return c


def dirt(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 5)
        clod = clamp01((n.value(u, v, 16) - 0.7) * 4)
        return mix(mix(hexc("5e4330"), hexc("8a6a4a"), h), hexc("45301f"), clod * 0.5)
    return f


def clay(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 5)
        layers = 0.5 + 0.5 * math.sin((v * 6 + h * 0.8) * 2 * math.pi)
        return mix(mix(hexc("8e4426"), hexc("c0683a"), h), hexc("a35530"), layers * 0.3)
    return f


def forest_floor(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 5)
        needle = abs(math.sin((u * 3 + v * 7) * 40 + h * 9)) > 0.97
        moss = clamp01((n.value(u, v, 4) - 0.5) * 3)
        c = mix(mix(hexc("3b2c1e"), hexc("5a4530"), h), hexc("3f5a2a"), moss * 0.6)
        return mix(c, hexc("8a6a3a"), 0.5 if needle else 0)
    return f


def arena_floor(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 4)
        ruts = 0.5 + 0.5 * math.cos(u * 6 * 2 * math.pi)
        return mix(mix(hexc("4a3a2c"), hexc("6e5843"), h), hexc("3a2d22"), ruts * 0.2)
    return f


def cactus(n):
    def f(u, v, x, y):
        rib = 0.5 + 0.5 * math.cos(u * 8 * 2 * math.pi)
        spine = (x % 16 == 8) and (y % 12 == 0)
        c = mix(hexc("2f6b33"), hexc("5d9a52"), rib * 0.7 + n.value(u, v, 8) * 0.3)
        return hexc("f0e6c0") if spine else c
    return f


def hay(n):
    def f(u, v, x, y):
        straw = n.value(u * 0.3, v * 4, 64)
        return mix(hexc("b8933f"), hexc("e8c977"), clamp01(straw * 1.2 - 0.1))
    return f


def hall(n):
    def f(u, v, x, y):
        ridge = 0.5 + 0.5 * math.sin(u * 16 * 2 * math.pi)
        rust = clamp01((n.fbm(u, v, 4, 4) - 0.6) * 4)
        return mix(mix(hexc("7d8790"), hexc("b5bec6"), ridge), hexc("8a5a3a"), rust * 0.5)
    return f


def arena_wall(n):
    def f(u, v, x, y):
        if 0.35 < v < 0.65:
            panel = int(u * 4) % 3
            return [hexc("d32f2f"), hexc("1565c0"), hexc("f9a825")][panel]
        return mix(hexc("9e9e9e"), hexc("c8c8c8"), n.fbm(u, v, 4, 3))
    return f


def gate(n):
    def f(u, v, x, y):
        stripe = int((u + v) * 8) % 2
        return mix(hexc("e0e0e0") if stripe else hexc("263238"), hexc("808080"), n.value(u, v, 32) * 0.15)
    return f


def checker_flag(w, h):
    c = Canvas(w, h)
    c.shade(lambda u, v, x, y: hexc("111111") if (int(u * 8) + int(v * 6)) % 2 else hexc("f5f5f5"))
    return c


def fence(size):
    c = Canvas(size, size)

    def f(u, v, x, y):
        post = (u % 0.5) < 0.08
        plank = (0.15 < v < 0.35) or (0.55 < v < 0.75)
        if not (post or plank):
            return (0, 0, 0, 0)
        grain = 0.5 + 0.5 * math.sin((v * 40 if post else u * 3 + v * 30) * math.pi)
        return mix(hexc("7a5533"), hexc("a57a4c"), grain * 0.6)
    c.shade(f)
    return c


def bark(n):
    def f(u, v, x, y):
        stripes = n.value(u * 1.0, v * 0.12, 64)
        h = n.fbm(u, v, 4, 3)
        return mix(hexc("3b2a1c"), hexc("6e5338"), clamp01(stripes * 0.7 + h * 0.5))
    return f


def leaves(size, seed, palette, needles=False):
    c = Canvas(size, size)
    rnd = random.Random(seed)
    for _ in range(260 if needles else 140):
        cx, cy = rnd.random() * size, rnd.random() * size
        r = size * ((0.015 + rnd.random() * 0.01) if needles else (0.04 + rnd.random() * 0.05))
        angle = rnd.random() * math.pi
        col = mix(hexc(palette[0]), hexc(palette[1]), rnd.random())
        stretch = 5.0 if needles else 1.6
        ca, sa = math.cos(angle), math.sin(angle)

        def leaf(x, y, cx=cx, cy=cy, r=r, ca=ca, sa=sa, stretch=stretch):
            dx, dy = x - cx, y - cy
            lx, ly = dx * ca + dy * sa, -dx * sa + dy * ca
            return (math.sqrt((lx / (r * stretch)) ** 2 + (ly / r) ** 2) - 1) * r
        bb = int(r * stretch) + 2
        for y in range(max(0, int(cy) - bb), min(size, int(cy) + bb)):
            for x in range(max(0, int(cx) - bb), min(size, int(cx) + bb)):
                d = leaf(x + 0.5, y + 0.5)
                if d < 1:
                    c.blend(x, y, col, clamp01(0.5 - d / 2))
    return c


def grass_blades(size, seed):
    c = Canvas(size, size)
    rnd = random.Random(seed)
    for _ in range(60):
        x0 = rnd.random() * size
        height = size * (0.5 + rnd.random() * 0.5)
        lean = (rnd.random() - 0.5) * size * 0.3
        width = size * 0.025
        col = mix(hexc("4c7a2c"), hexc("9cc05a"), rnd.random())
        for y in range(size):
            t = (size - y) / height  # 0 at the bottom row
            if t > 1:
                continue
            cx = x0 + lean * t * t
            half = width * (1 - t)
            for x in range(int(cx - half) - 1, int(cx + half) + 2):
                d = abs(x + 0.5 - cx) - half
                if d < 1:
                    c.blend(x % size, y, mix(col, hexc("2e4a1a"), (1 - t) * 0.5), clamp01(0.5 - d / 2))
    return c


def soft_blob(size, color, power=1.5):
    c = Canvas(size, size)

    def f(u, v, x, y):
        d = math.sqrt((u - 0.5) ** 2 + (v - 0.5) ** 2) * 2
        return (color[0], color[1], color[2], clamp01(1 - d) ** power * color[3])
    c.shade(f)
    return c


def checker_banner(w, h):
    c = Canvas(w, h)

    def f(u, v, x, y):
        band = v < 0.2 or v > 0.8
        if band:
            return hexc("d32f2f")
        check = (int(u * 16) + int((v - 0.2) / 0.6 * 4)) % 2
        return hexc("111111") if check else hexc("f5f5f5")
    c.shade(f)
    return c


# ---------------------------------------------------------------------------------------------
# Gear and liveries

PALETTE = {
    "blue_flame": ("1e4fd8", "ff8a00"), "carbon_pro": ("222222", "5a5a5a"), "desert_camo": ("b89a63", "6f5b34"),
    "gold_rush": ("d4a017", "5a3d00"), "green_racer": ("2e9b3c", "f2f2f2"), "midnight": ("141a3a", "6b3fd8"),
    "starter_suit": ("c62828", "f2f2f2"), "apex_450": ("f57c00", "1b1b1b"), "black_mamba": ("1b1b1b", "39d353"),
    "mudhawk_250": ("6d4c41", "ffb300"), "red_comet": ("d50000", "ffffff"), "rookie_125": ("1565c0", "ffffff"),
    "sand_viper": ("e0c070", "8d3a16"), "thunder_350": ("ffd600", "1a237e"), "champion": ("ffd54f", "b71c1c"),
    "enduro": ("455a64", "ff7043"), "mudder": ("5d4037", "a1887f"), "pro_boots": ("fafafa", "d32f2f"),
    "starter_boots": ("424242", "9e9e9e"), "steel_toe": ("9e9e9e", "37474f"), "trail": ("8d6e63", "33691e"),
    "carbon": ("212121", "616161"), "grip": ("1976d2", "212121"), "knuckle_guard": ("e53935", "212121"),
    "mesh": ("eeeeee", "42a5f5"), "pro_grip": ("43a047", "212121"), "starter_gloves": ("616161", "bdbdbd"),
    "amber": ("ffb300", "3e2723"), "clear": ("e3f2fd", "90a4ae"), "iridium": ("7e57c2", "26c6da"),
    "mirror": ("cfd8dc", "eceff1"), "smoke": ("37474f", "78909c"), "starter_goggles": ("212121", "757575"),
    "chrome": ("b0bec5", "eceff1"), "lightning": ("fdd835", "1e88e5"), "shark": ("607d8b", "e53935"),
    "skull": ("212121", "f5f5f5"), "starter_helmet": ("e53935", "fafafa"), "stripe": ("fafafa", "1e88e5"),
}


def colours_for(name):
    key = name.split("_", 1)[1] if "_" in name else name
    if key in PALETTE:
        a, b = PALETTE[key]
    else:
        rnd = random.Random(name)
        a = "%02x%02x%02x" % tuple(rnd.randrange(40, 230) for _ in range(3))
        b = "%02x%02x%02x" % tuple(rnd.randrange(40, 230) for _ in range(3))
    return hexc(a), hexc(b)


def pattern_texture(name, size, n):
    main, accent = colours_for(name)
    key = name.split("_", 1)[1] if "_" in name else name
    c = Canvas(size, size)

    def f(u, v, x, y):
        col = main
        if "flame" in key or "lightning" in key:
            wave = 0.55 + 0.15 * math.sin(u * 12 + math.sin(u * 31) * 0.8)
            if v > wave:
                col = mix(accent, hexc("ffeb3b"), clamp01((v - wave) * 3))
        elif "camo" in key or "mudder" in key:
            if n.fbm(u, v, 3, 3) > 0.52:
                col = accent
        elif "carbon" in key:
            weave = ((x // 4) + (y // 4)) % 2
            col = mix(main, accent, 0.35 if weave else 0.1)
        elif "skull" in key:
            d = math.sqrt((u - 0.5) ** 2 + (v - 0.45) ** 2)
            eye = math.sqrt((abs(u - 0.5) - 0.08) ** 2 + (v - 0.42) ** 2) < 0.05
            col = accent if d < 0.2 and not eye else main
        elif "shark" in key:
            col = accent if v > 0.6 and (u * 8 + v * 4) % 1 < 0.5 else main
        elif "chrome" in key or "mirror" in key or "iridium" in key:
            col = mix(main, accent, 0.5 + 0.5 * math.sin((u + v) * 6))
        else:
            stripe = abs(u - 0.5) < 0.07 or abs(v - 0.3) < 0.04
            col = accent if stripe else main
        grain = (n.value(u, v, 32) - 0.5) * 0.06
        return (clamp01(col[0] + grain), clamp01(col[1] + grain), clamp01(col[2] + grain), 1)
    c.shade(f)
    return c


def bike_livery(name, size, n):
    main, accent = colours_for(name)
    c = Canvas(size, size)
    number = sum(map(ord, name)) % 90 + 10

    def f(u, v, x, y):
        col = main
        if abs(v - 0.5) < 0.08 or (0.62 < v < 0.66):
            col = accent
        if 0.1 < u < 0.4 and 0.1 < v < 0.35:  # number plate
            col = (0.95, 0.95, 0.95, 1)
        shade = 1 - 0.15 * v
        return (col[0] * shade, col[1] * shade, col[2] * shade, 1)
    c.shade(f)
    draw_digits(c, str(number), int(size * 0.14), int(size * 0.14), int(size * 0.16), (0.1, 0.1, 0.1, 1))
    return c


# 3x5 pixel digits for number plates and track numbers.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111",
}


def draw_digits(c, text, x0, y0, height, color):
    cell = max(1, height // 5)
    x = x0
    for ch in text:
        bits = DIGITS.get(ch)
        if bits:
            for i, b in enumerate(bits):
                if b == "1":
                    for yy in range(cell):
                        for xx in range(cell):
                            c.blend(x + (i % 3) * cell + xx, y0 + (i // 3) * cell + yy, color)
        x += cell * 4


def suit_bump(size, n):
    def height(u, v):
        return 0.5 * math.sin(v * 2 * math.pi * 8) ** 2 + 0.2 * n.value(u, v, 16)
    return height_to_normal(size, height, 0.6)


# ---------------------------------------------------------------------------------------------
# Icons


def rounded_rect(x0, y0, x1, y1, r):
    def d(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        inside = min(max(x0 + r - x, x - (x1 - r)), 0) + min(max(y0 + r - y, y - (y1 - r)), 0)
        return math.sqrt(qx * qx + qy * qy) - r + (inside if qx == 0 and qy == 0 else 0)
    return d


def circle(cx, cy, r):
    return lambda x, y: math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = clamp01((px * vx + py * vy) / max(vx * vx + vy * vy, 1e-9))
        return math.sqrt((px - vx * t) ** 2 + (py - vy * t) ** 2) - r
    return d


def polygon(points):
    def d(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            best = min(best, capsule(ax, ay, bx, by, 0)(x, y))
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def icon_tile(size, main, accent):
    c = Canvas(size, size)
    c.fill_shape(rounded_rect(1, 1, size - 1, size - 1, size * 0.18), mix(accent, (0.1, 0.1, 0.12, 1), 0.75))
    c.fill_shape(rounded_rect(3, 3, size - 3, size - 3, size * 0.15), mix(main, (1, 1, 1, 1), 0.15))
    return c


def category_shape(category, s):
    if category == "Bikes":
        return union(circle(s * 0.27, s * 0.68, s * 0.14), circle(s * 0.75, s * 0.68, s * 0.14),
                     capsule(s * 0.27, s * 0.68, s * 0.5, s * 0.45, s * 0.05),
                     capsule(s * 0.5, s * 0.45, s * 0.75, s * 0.68, s * 0.05),
                     capsule(s * 0.38, s * 0.4, s * 0.64, s * 0.4, s * 0.07),
                     capsule(s * 0.64, s * 0.4, s * 0.72, s * 0.28, s * 0.04))
    if category == "Helmets":
        return union(polygon([(s * 0.22, s * 0.7), (s * 0.25, s * 0.38), (s * 0.45, s * 0.22), (s * 0.7, s * 0.25),
                              (s * 0.8, s * 0.45), (s * 0.78, s * 0.7)]),
                     capsule(s * 0.62, s * 0.58, s * 0.85, s * 0.62, s * 0.05))
    if category == "Gloves":
        fingers = [capsule(s * (0.32 + 0.1 * i), s * 0.5, s * (0.3 + 0.11 * i), s * 0.22, s * 0.05) for i in range(4)]
        return union(rounded_rect(s * 0.27, s * 0.45, s * 0.7, s * 0.8, s * 0.08),
                     capsule(s * 0.28, s * 0.6, s * 0.16, s * 0.45, s * 0.06), *fingers)
    if category == "Boots":
        return polygon([(s * 0.35, s * 0.18), (s * 0.6, s * 0.18), (s * 0.6, s * 0.6), (s * 0.85, s * 0.7),
                        (s * 0.85, s * 0.82), (s * 0.3, s * 0.82)])
    if category == "Glasses":
        return union(rounded_rect(s * 0.18, s * 0.38, s * 0.47, s * 0.62, s * 0.08),
                     rounded_rect(s * 0.53, s * 0.38, s * 0.82, s * 0.62, s * 0.08),
                     capsule(s * 0.1, s * 0.5, s * 0.9, s * 0.5, s * 0.03))
    # Clothes: a jersey.
    return polygon([(s * 0.35, s * 0.2), (s * 0.65, s * 0.2), (s * 0.88, s * 0.38), (s * 0.78, s * 0.5),
                    (s * 0.7, s * 0.45), (s * 0.7, s * 0.82), (s * 0.3, s * 0.82), (s * 0.3, s * 0.45),
                    (s * 0.22, s * 0.5), (s * 0.12, s * 0.38)])


def item_icon(category, name, size):
    main, accent = colours_for(name)
    c = icon_tile(size, main, accent)
    c.fill_shape(category_shape(category, size), (0.08, 0.08, 0.1, 0.35), 1.5)
    shape = category_shape(category, size)
    c.fill_shape(lambda x, y: shape(x + 1, y + 1), accent)
    return c


THEMES = {
    "green_valley": ("7cb342", "3d74c4", "8d6e63"), "free_green_valley": ("7cb342", "3d74c4", "8d6e63"),
    "desert": ("e0c070", "f4a460", "b9824a"), "dune": ("e0c070", "87ceeb", "c49a5a"),
    "red_canyon": ("b5562f", "f2a65a", "7b3a1d"), "canyon": ("b5562f", "f2a65a", "7b3a1d"),
    "forest": ("2e5d32", "6fa8dc", "5d4037"), "pine": ("2e5d32", "6fa8dc", "5d4037"),
    "misty": ("5f7f6a", "aab7b8", "5d4037"), "stadium": ("37474f", "0d1b3e", "795548"),
    "arena": ("37474f", "0d1b3e", "795548"), "supercross": ("37474f", "0d1b3e", "795548"),
    "riverside": ("689f38", "81d4fa", "6d4c41"), "world": ("8e24aa", "ffb74d", "6d4c41"),
}


def theme_for(name):
    for key, value in THEMES.items():
        if key in name:
            return tuple(hexc(v) for v in value)
    return hexc("7cb342"), hexc("3d74c4"), hexc("8d6e63")


def track_picture(name, w, h, seed):
    ground, skyc, dirt = theme_for(name)
    rnd = random.Random(seed)
    n = make_noise(seed)
    c = Canvas(w, h)
    horizon = 0.42 + rnd.random() * 0.1
    hills = [rnd.random() * 6.28 for _ in range(3)]

    def f(u, v, x, y):
        hill = horizon - 0.08 * (math.sin(u * 5 + hills[0]) * 0.6 + math.sin(u * 11 + hills[1]) * 0.4)
        if v < hill:
            return mix(skyc, (1, 1, 1, 1), clamp01(v / hill) * 0.5)
        t = (v - hill) / (1 - hill)
        return mix(mix(ground, (0, 0, 0, 1), 0.25), ground, t) if n.fbm(u, v, 4, 3) > 0.3 else ground
    c.shade(f)
    # The track: a winding dirt band towards the horizon.
    phase = rnd.random() * 6.28
    for y in range(int(h * (horizon + 0.05)), h):
        t = (y / h - horizon) / (1 - horizon)
        cx = w * (0.5 + 0.3 * math.sin(t * 4 + phase) * (1 - t * 0.5))
        half = w * (0.02 + 0.12 * t)
        for x in range(int(cx - half) - 1, int(cx + half) + 2):
            d = abs(x + 0.5 - cx) - half
            if d < 1:
                c.blend(x, y, dirt, clamp01(0.5 - d / 2))
    digits = "".join(ch for ch in name.split("_")[-1] if ch.isdigit())
    if digits:
        draw_digits(c, digits, int(w * 0.05), int(h * 0.06), max(5, h // 5), (1, 1, 1, 0.9))
    return c


def trophy(name, size):
    ground, skyc, dirt = theme_for(name)
    gold = hexc("ffc107") if "world" not in name else hexc("ffe082")
    c = Canvas(size, size)
    s = size
    cup = union(polygon([(s * 0.28, s * 0.18), (s * 0.72, s * 0.18), (s * 0.64, s * 0.5), (s * 0.36, s * 0.5)]),
                capsule(s * 0.5, s * 0.5, s * 0.5, s * 0.68, s * 0.05),
                rounded_rect(s * 0.32, s * 0.68, s * 0.68, s * 0.82, s * 0.03))
    handles = union(circle(s * 0.26, s * 0.3, s * 0.09), circle(s * 0.74, s * 0.3, s * 0.09))
    ring = lambda x, y: abs(handles(x, y)) - s * 0.025
    c.fill_shape(circle(s / 2, s / 2, s * 0.47), mix(ground, (0, 0, 0, 1), 0.3))
    c.fill_shape(union(cup, ring), gold)
    c.fill_shape(rounded_rect(s * 0.34, s * 0.72, s * 0.66, s * 0.78, s * 0.01), dirt)
    return c


def ui_icon(kind, size, color=(1, 1, 1, 1)):
    s = size
    c = Canvas(size, size)
    shapes = {
        "coin": circle(s / 2, s / 2, s * 0.42),
        "star": polygon([(s / 2 + s * (0.45 if i % 2 == 0 else 0.2) * math.sin(i * math.pi / 5),
                          s / 2 - s * (0.45 if i % 2 == 0 else 0.2) * math.cos(i * math.pi / 5)) for i in range(10)]),
        "lock": union(rounded_rect(s * 0.22, s * 0.45, s * 0.78, s * 0.88, s * 0.06),
                      lambda x, y: abs(circle(s / 2, s * 0.42, s * 0.2)(x, y)) - s * 0.06 if y < s * 0.45 else 1e9),
        "play": polygon([(s * 0.3, s * 0.18), (s * 0.82, s * 0.5), (s * 0.3, s * 0.82)]),
        "pause": union(rounded_rect(s * 0.25, s * 0.2, s * 0.42, s * 0.8, s * 0.03),
                       rounded_rect(s * 0.58, s * 0.2, s * 0.75, s * 0.8, s * 0.03)),
        "home": union(polygon([(s * 0.5, s * 0.12), (s * 0.9, s * 0.5), (s * 0.1, s * 0.5)]),
                      rounded_rect(s * 0.22, s * 0.45, s * 0.78, s * 0.88, s * 0.02)),
        "restart": lambda x, y: (abs(circle(s / 2, s / 2, s * 0.32)(x, y)) - s * 0.07)
        if not (x > s * 0.5 and y < s * 0.5) else polygon([(s * 0.5, s * 0.02), (s * 0.75, s * 0.18),
                                                            (s * 0.5, s * 0.34)])(x, y),
        "settings": union(lambda x, y: abs(circle(s / 2, s / 2, s * 0.25)(x, y)) - s * 0.08,
                          *[capsule(s / 2 + s * 0.3 * math.cos(a * math.pi / 4), s / 2 + s * 0.3 * math.sin(a * math.pi / 4),
                                    s / 2 + s * 0.4 * math.cos(a * math.pi / 4), s / 2 + s * 0.4 * math.sin(a * math.pi / 4),
                                    s * 0.07) for a in range(8)]),
        "left": polygon([(s * 0.7, s * 0.15), (s * 0.25, s * 0.5), (s * 0.7, s * 0.85)]),
        "right": polygon([(s * 0.3, s * 0.15), (s * 0.75, s * 0.5), (s * 0.3, s * 0.85)]),
        "up": polygon([(s * 0.15, s * 0.7), (s * 0.5, s * 0.25), (s * 0.85, s * 0.7)]),
        "down": polygon([(s * 0.15, s * 0.3), (s * 0.5, s * 0.75), (s * 0.85, s * 0.3)]),
        "boost": polygon([(s * 0.55, s * 0.08), (s * 0.25, s * 0.55), (s * 0.48, s * 0.55), (s * 0.4, s * 0.92),
                          (s * 0.75, s * 0.42), (s * 0.52, s * 0.42)]),
        "close": union(capsule(s * 0.25, s * 0.25, s * 0.75, s * 0.75, s * 0.08),
                       capsule(s * 0.75, s * 0.25, s * 0.25, s * 0.75, s * 0.08)),
        "check": union(capsule(s * 0.2, s * 0.55, s * 0.42, s * 0.75, s * 0.08),
                       capsule(s * 0.42, s * 0.75, s * 0.82, s * 0.28, s * 0.08)),
        "ad": union(rounded_rect(s * 0.1, s * 0.22, s * 0.9, s * 0.78, s * 0.1)),
        "trophy": union(polygon([(s * 0.25, s * 0.15), (s * 0.75, s * 0.15), (s * 0.65, s * 0.5), (s * 0.35, s * 0.5)]),
                        capsule(s * 0.5, s * 0.5, s * 0.5, s * 0.7, s * 0.05),
                        rounded_rect(s * 0.3, s * 0.7, s * 0.7, s * 0.85, s * 0.03)),
        "garage": union(polygon([(s * 0.5, s * 0.1), (s * 0.92, s * 0.4), (s * 0.08, s * 0.4)]),
                        lambda x, y: rounded_rect(s * 0.15, s * 0.4, s * 0.85, s * 0.9, s * 0.02)(x, y)
                        if not (s * 0.3 < x < s * 0.7 and y > s * 0.55) else 1e9),
    }
    c.fill_shape(shapes[kind], color, 1.2)
    if kind == "coin":
        c.fill_shape(circle(s / 2, s / 2, s * 0.3), (1, 1, 1, 0.35))
    if kind == "ad":
        c.fill_shape(polygon([(s * 0.4, s * 0.35), (s * 0.65, s * 0.5), (s * 0.4, s * 0.65)]), (0, 0, 0, 0.6))
    return c


def ui_panel(size, radius, fill, border=None):
    c = Canvas(size, size)
    if border:
        c.fill_shape(rounded_rect(0.5, 0.5, size - 0.5, size - 0.5, radius), border)
        c.fill_shape(rounded_rect(3, 3, size - 3, size - 3, radius - 2), fill)
    else:
        c.fill_shape(rounded_rect(0.5, 0.5, size - 0.5, size - 0.5, radius), fill)
    return c


# ---------------------------------------------------------------------------------------------


def catalogue_items(data_path):
    """(category folder, item name) pairs and track / trophy picture names from the catalogue."""
    items, tracks, trophies = [], set(), set()
    try:
        with open(data_path) as f:
            text = f.read()
    except OSError:
        return items, tracks, trophies

    def walk(node):
        if isinstance(node, dict):
            icon = node.get("pathIcon")
            if isinstance(icon, str) and "/" in icon and isinstance(node.get("pathItem"), str):
                items.append((icon.split("/")[0], node["pathItem"]))
            for key in ("trackIconPath", "trackSpritePath"):
                if isinstance(node.get(key), str):
                    tracks.add(node[key].split("/")[-1])
            if isinstance(node.get("iconPath"), str):
                trophies.add(node["iconPath"].split("/")[-1])
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
    try:
        walk(json.loads(text))
    except ValueError:
        pass
    return sorted(set(items)), sorted(tracks), sorted(trophies)


DEFAULT_ITEMS = [("Bikes", "bike_red_comet"), ("Clothes", "suit_starter_suit"), ("Helmets", "helmet_starter_helmet"),
                 ("Gloves", "glove_starter_gloves"), ("Boots", "boots_starter_boots"),
                 ("Glasses", "goggles_starter_goggles")]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "assets", "textures"))
    ap.add_argument("--catalogue", default=os.path.join(root, "assets", "resources", "Data.json"))
    args = ap.parse_args()
    out = args.out

    # Older names that quality rows (resources/QualityData.json) give the same pictures.
    aliases = {"road": ["Ground/dirt_road"], "road_normal": ["Ground/dirt_road_normal"], "grass": ["Ground/grass"],
               "mud": ["Ground/mud"], "rock": ["Ground/rock"], "sand": ["Ground/sand"], "fence": ["Props/fence"],
               "banner": ["Props/finish_banner"], "bark": ["Props/tree_bark"], "tree": ["Props/tree_leaves"]}

    def save(canvas, rel):
        for name in [rel] + aliases.get(rel, []):
            canvas.save(os.path.join(out, name + ".png"))

    # Ground and props: the names the track materials use (materials/*.json).
    for rel, fn, seed, size in [("road", dirt_road, 11, 256), ("dirt", dirt, 17, 256), ("grass", grass, 12, 256),
                                ("sand", sand, 13, 256), ("rock", rock, 14, 256), ("mud", mud, 15, 128),
                                ("clay", clay, 18, 256), ("forestfloor", forest_floor, 19, 256),
                                ("arenafloor", arena_floor, 20, 256), ("bark", bark, 16, 128),
                                ("cactus", cactus, 22, 128), ("haybale", hay, 23, 128), ("hall", hall, 24, 128),
                                ("arenawall", arena_wall, 25, 128), ("gate", gate, 26, 128)]:
        c = Canvas(size, size)
        c.shade(fn(make_noise(seed)))
        save(as_detail(c), rel)
    road_noise = make_noise(11)
    save(height_to_normal(128, lambda u, v: road_noise.fbm(u, v, 4, 4) + 0.1 * math.cos(u * 8 * math.pi), 0.5), "road_normal")
    save(sky(256, 128, make_noise(21)), "sky")
    save(as_detail(fence(128)), "fence")
    save(as_detail(leaves(128, 31, ("2f5e22", "6a9a38"))), "tree")
    save(as_detail(leaves(128, 33, ("1e3d1e", "3f6b3a"), needles=True)), "pine")
    save(as_detail(grass_blades(128, 32)), "grass_blades")
    save(as_detail(checker_banner(256, 64)), "banner")
    save(checker_flag(128, 96), "flag")
    save(soft_blob(64, (0.62, 0.52, 0.4, 0.9)), "FX/dust")
    save(soft_blob(64, (0.85, 0.85, 0.85, 0.8), 2.0), "FX/smoke")
    save(soft_blob(64, (0, 0, 0, 0.8), 1.0), "FX/shadow_blob")
    save(soft_blob(32, (0.2, 0.15, 0.1, 0.9), 0.5), "FX/skidmark")

    items, tracks, trophies = catalogue_items(args.catalogue)
    if not items:
        items = DEFAULT_ITEMS
    for category, name in items:
        n = make_noise(sum(map(ord, name)))
        if category == "Bikes":
            save(bike_livery(name, 128, n), category + "/" + name)
        else:
            save(pattern_texture(name, 128 if category in ("Clothes", "Helmets") else 64, n), category + "/" + name)
        save(item_icon(category, name, 64), category + "/Icons/" + name)
    save(suit_bump(128, make_noise(41)), "Clothes/Bump")
    for i, name in enumerate(tracks):
        save(track_picture(name, 64, 64, 100 + i), "Tracks/Icons/" + name)
        save(track_picture(name, 256, 144, 100 + i), "Tracks/Sprites/" + name)
    for name in trophies:
        save(trophy(name, 64), "Trophies/" + name)

    save(ui_panel(64, 16, (1, 1, 1, 1)), "UI/panel")
    save(ui_panel(64, 16, (0.1, 0.12, 0.16, 0.85), (1, 1, 1, 0.9)), "UI/panel_dark")
    save(ui_panel(64, 30, (1, 1, 1, 1)), "UI/button")
    save(ui_panel(8, 0.01, (1, 1, 1, 1)), "UI/white")
    save(soft_blob(64, (1, 1, 1, 1), 0.05), "UI/circle")
    for kind in ["coin", "star", "lock", "play", "pause", "home", "restart", "settings", "left", "right", "up", "down",
                 "boost", "close", "check", "ad", "trophy", "garage"]:
        colour = {"coin": hexc("ffc107"), "star": hexc("ffd54f")}.get(kind, (1, 1, 1, 1))
        save(ui_icon(kind, 64, colour), "UI/Icons/" + kind)


if __name__ == "__main__":
    main()
