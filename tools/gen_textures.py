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


# The road texture spans the road's width (u from the left edge to the right) and repeats along it
# (v). Riders wear it into two packed racing lines, each a darker band of tyre ruts; the loose dirt
# they throw aside gathers lighter at the edges.
ROAD_LINES = (0.37, 0.63)


def road_line_offset(v, k):
    """Sideways wander of racing line k along the road; whole periods, so the texture tiles."""
    return 0.012 * math.sin(2 * math.pi * (v + 0.3 * k)) + 0.004 * math.sin(2 * math.pi * (3 * v + k))


def road_wear(u, v):
    """0..1: how packed the dirt is (1 on a racing line), and the depth of the ruts there."""
    packed, rut = 0.0, 0.0
    for k, centre in enumerate(ROAD_LINES):
        d = abs(u - centre - road_line_offset(v, k))
        packed = max(packed, clamp01(1 - d / 0.09) ** 1.5)
        # Three grooves side by side in each line, the tyres' own paths.
        for g, offset in enumerate((-0.03, 0.028)):
            gd = abs(u - centre - road_line_offset(v, k) - offset - 0.004 * math.sin(2 * math.pi * (2 * v + g + k)))
            rut = max(rut, clamp01(1 - gd / 0.01) * (1.0 if g == 0 else 0.7))
    return packed, rut


def k_of(u):
    """Which racing line a point across the road belongs to (0 left, 1 right)."""
    return 0 if u < 0.5 else 1


def road_height(n):
    def h(u, v):
        packed, rut = road_wear(u, v)
        loose = n.fbm(u, v, 8, 4)
        return loose * (1 - 0.7 * packed) - rut * 0.5
    return h


def dirt_road(n):
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 5)
        packed, rut = road_wear(u, v)
        edge = clamp01(1 - min(u, 1 - u) / 0.14)
        c = mix(hexc("6e4c30"), hexc("9a7450"), h)
        c = mix(c, hexc("46301e"), packed * 0.45)
        # Knobby tread prints across the grooves, a few centimetres apart.
        tread = 0.5 + 0.5 * math.cos(2 * math.pi * v * 160)
        c = mix(c, hexc("3a2616"), rut * (0.22 + 0.14 * tread) * (0.75 + 0.25 * math.sin(2 * math.pi * (v + 0.17 * k_of(u)))))
        c = mix(c, hexc("b08c64"), edge * 0.5 * (0.6 + 0.4 * h))
        clod = clamp01((n.value(u * 5.1 % 1, v * 5.1 % 1, 64) - 0.88) * 8) * (1 - packed)
        c = mix(c, hexc("c4a27a"), clod * 0.6)
        pebble = clamp01((n.value(u * 9.3 % 1, v * 9.3 % 1, 64) - 0.95) * 20) * (1 - packed * 0.8)
        return mix(c, hexc("8a8278"), pebble * 0.7)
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
    """Meadow grass: broad lighter and darker patches (the road shader's larger second lookup
    spreads them over tens of metres), blades, a few dry tufts and clover flowers."""
    def f(u, v, x, y):
        patch = n.fbm(u, v, 2, 3)
        h = n.fbm(u, v, 8, 4)
        blade = n.value(u * 3.1 % 1, v * 0.9 % 1, 64)
        c = mix(hexc("355f24"), hexc("7aa447"), clamp01(patch * 1.4 - 0.2))
        c = mix(c, hexc("2c4e1e"), clamp01(0.5 - h) * 0.8)
        c = mix(c, hexc("8fb85a"), clamp01((blade - 0.65) * 2.5) * 0.4)
        dry = clamp01((n.value(u, v, 16) - 0.72) * 4)
        c = mix(c, hexc("a89a55"), dry * 0.5)
        flower = n.value(u * 7.7 % 1, v * 7.7 % 1, 64)
        return mix(c, hexc("f4f0d8"), clamp01((flower - 0.93) * 14) * 0.8)
    return f


def sand(n):
    """Desert sand: wind ripples, darker gravel patches and pale drifts."""
    def f(u, v, x, y):
        h = n.fbm(u, v, 4, 4)
        drift = n.fbm(u, v, 2, 3)
        ripple = 0.5 + 0.5 * math.sin((v * 14 + n.value(u, v, 4) * 3) * 2 * math.pi)
        c = mix(mix(hexc("c29e62"), hexc("e8cf98"), h), hexc("b08a50"), ripple * 0.25)
        c = mix(c, hexc("f0dcae"), clamp01(drift * 2 - 1.0) * 0.6)
        gravel = clamp01((n.value(u, v, 8) - 0.62) * 3) * clamp01(n.value(u * 6.3 % 1, v * 6.3 % 1, 64) * 2 - 0.6)
        return mix(c, hexc("8a7050"), gravel * 0.5)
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


# Each track's sky, wrapped around the horizon (u: the compass, repeated `tiling` times around
# it by the sky material; v from the zenith at the top to the horizon at the bottom, linear in
# elevation). The bottom row is the horizon colour the track's fog matches (assets/scenes).
SKIES = {
    # A meadow morning: clear blue over a pale horizon, fair-weather cumulus.
    "valley": {"zenith": "2f66b8", "horizon": "bcd4e6", "band": "d4e2ec", "clouds": "cumulus", "cover": 0.9,
               "lit": "ffffff", "shade": "8a98b0", "seed": 211},
    # A desert noon: deep blue overhead, a sandy heat haze along the horizon, thin high streaks.
    "desert": {"zenith": "2a62b8", "mid": "7eaee0", "horizon": "e6d6b4", "band": "f2e4c4", "clouds": "cirrus", "cover": 0.35,
               "lit": "f8f4ec", "shade": "c8ccd4", "seed": 212, "shimmer": True},
    # A forest late afternoon: a golden horizon under a softer blue, clouds lit warm from below.
    "forest": {"zenith": "4a6ea8", "mid": "a4b4cc", "horizon": "e2c8a4", "band": "f0d8b4", "clouds": "cumulus", "cover": 0.6,
               "lit": "ffe2bc", "shade": "8c7c94", "seed": 213},
    # A stadium evening: the last glow low in the west under a night-blue sky with the first stars.
    "stadium": {"zenith": "0c1230", "horizon": "4a4058", "band": "7a5460", "clouds": "dusk", "cover": 0.3,
                "lit": "8a6a78", "shade": "20203a", "seed": 214, "stars": True},
}


def sky_horizon(name):
    """The colour of a sky's bottom row: what the track's fog colour matches."""
    return hexc(SKIES[name]["horizon"])


def cumulus_field(rnd, count, low, high, tiling):
    """Puffy clouds: each a few overlapping rounded puffs on a flat base, as (u, base elevation in
    degrees, puffs). Degrees run around the compass once per `tiling` repeat of the texture."""
    clouds = []
    for _ in range(count):
        base = rnd.uniform(low, high)
        # Nearer clouds (higher up the sky) look bigger.
        size = 4 + 22 * math.sin(math.radians(base + 3))
        puffs = []
        for k in range(rnd.randint(5, 9)):
            dx = rnd.uniform(-1.3, 1.3) * size
            r = size * rnd.uniform(0.45, 0.8)
            puffs.append((dx, r * rnd.uniform(0.3, 0.7), r, r * 0.75))
        clouds.append((rnd.random(), base, puffs))
    return clouds


def cumulus_at(clouds, n, u, deg, tiling):
    """Cloud cover 0..1 and how far up the cloud's body the point lies (0 base, 1 top)."""
    best, height = 0.0, 0.0
    span = 360.0 / tiling
    for cu, base, puffs in clouds:
        du = ((u - cu + 0.5) % 1.0 - 0.5) * span
        if abs(du) > 50 or deg < base - 1 or deg > base + 35:
            continue
        for dx, dy, rx, ry in puffs:
            x, y = (du - dx) / rx, (deg - base - dy) / ry
            d = 1 - (x * x + y * y)
            if d > 0:
                # The base is flat: the cover stops sharply below it.
                d *= clamp01((deg - base) / 0.8 + 0.5)
                if d > best:
                    best, height = d, clamp01((deg - base) / (dy + ry))
    if best > 0:
        best = clamp01((best + (n.fbm(u, deg / 30, 12, 3) - 0.5) * 0.9) * 1.3)
    return best, height


def cirrus_at(n, u, deg):
    """Thin high streaks drawn out along the wind (across the compass)."""
    streak = n.fbm(u, deg / 90 * 0.3, 6, 4) * 0.7 + n.value(u, deg / 90 * 2.5, 24) * 0.3
    return clamp01((streak - 0.5) * 3.0) * clamp01((deg - 3) / 6) * clamp01((70 - deg) / 20)


def sky_panorama(name, w, h, tiling=2):
    look = SKIES[name]
    n = make_noise(look["seed"])
    zenith, horizon, band = hexc(look["zenith"]), hexc(look["horizon"]), hexc(look["band"])
    lit, shade = hexc(look["lit"]), hexc(look["shade"])
    rnd = random.Random(look["seed"])
    kind = look["clouds"]
    clouds = []
    if kind in ("cumulus", "dusk"):
        clouds = cumulus_field(rnd, int(14 * look["cover"] + 0.5), 2.5, 20, tiling)
    stars = set()
    if look.get("stars"):
        for _ in range(w * h // 400):
            stars.add((rnd.randrange(w), rnd.randrange(int(h * 0.6))))

    def f(u, v, x, y):
        e = 1 - v  # elevation, 0 at the bottom row
        deg = e * 90
        if "mid" in look:
            # A clear colour low in the sky: straight from a warm horizon to blue reads grey.
            mid = hexc(look["mid"])
            c = mix(horizon, mid, clamp01(e / 0.12)) if e < 0.12 else mix(mid, zenith, clamp01((e - 0.12) / 0.88) ** 0.6)
        else:
            c = mix(horizon, zenith, clamp01(e ** 0.45))
        # A brighter band just above the horizon: haze, or the evening's afterglow.
        c = mix(c, band, clamp01(1 - e / 0.08) ** 2 * 0.7 * clamp01(e / 0.02))
        if look.get("shimmer"):
            # Heat haze: the air over the hot plain wavers in thin bright and dark streaks.
            wave = n.value(u, e * 40 + 0.4 * math.sin(u * 24 * math.pi), 64)
            c = mix(c, band, clamp01(1 - e / 0.09) * clamp01(wave * 1.6 - 0.3) * 0.6)
        cover = 0.0
        if kind == "cirrus":
            cover = cirrus_at(n, u, deg)
            c = mix(c, lit, cover * 0.7)
        elif clouds:
            cover, up = cumulus_at(clouds, n, u, deg, tiling)
            if cover > 0:
                body = mix(shade, lit, clamp01(up * 1.4 + (1 - cover) * 0.3))
                c = mix(c, body, cover * (0.55 if kind == "dusk" else 0.95))
        if (x, y) in stars and cover < 0.05:
            c = mix(c, (1, 1, 0.95, 1), (0.4 + 0.5 * ((x * 7 + y * 13) % 10) / 10) * clamp01(e * 2.5 - 0.4))
        if y == h - 1:
            c = horizon
        return (c[0], c[1], c[2], 1)
    c = Canvas(w, h)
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


def traffic_cone(n):
    """Orange with two reflective white bands, around a cylinder (v runs up its side)."""
    def f(u, v, x, y):
        band = 0.42 < v < 0.54 or 0.66 < v < 0.76
        base = hexc("f4f4f0") if band else hexc("ff6a10")
        return mix(base, hexc("5a3a20"), n.value(u, v, 32) * 0.12 + (0.15 if v < 0.06 else 0))
    return f


def oil_drum(n):
    """A painted steel drum: two raised ribs, chipped paint and a little rust."""
    def f(u, v, x, y):
        rib = min(abs(v - 0.33), abs(v - 0.67)) < 0.025
        rust = clamp01((n.fbm(u, v, 4, 4) - 0.62) * 5)
        paint = mix(hexc("1f5fa8"), hexc("2c79c9"), n.value(u, v, 16) * 0.5)
        if rib or v < 0.03 or v > 0.97:
            paint = mix(paint, hexc("163f70"), 0.6)
        return mix(paint, hexc("7a4a2a"), rust * 0.7)
    return f


def tyre_stack(n):
    """Three old tyres on top of each other: tread blocks, and dark gaps between the tyres."""
    def f(u, v, x, y):
        t = (v * 3) % 1
        if t < 0.06 or t > 0.94:
            return hexc("050505")
        block = (int(u * 48) + int(t * 4)) % 2 == 0 and 0.2 < t < 0.8
        c = hexc("2a2a2a") if block else hexc("161616")
        return mix(c, hexc("3a3a3a"), n.value(u, v, 32) * 0.3)
    return f


def glass_pane(w, h):
    """Pale see-through glass with two bright streaks and a frosted sponsor band."""
    c = Canvas(w, h)

    def f(u, v, x, y):
        streak = max(0.0, 1 - abs((u - 0.8 * v) - 0.2) * 20) + 0.6 * max(0.0, 1 - abs((u - 0.8 * v) - 0.55) * 30)
        band = 0.78 < v < 0.92
        a = 0.28 + 0.45 * streak + (0.35 if band else 0)
        col = mix(hexc("cfe8f5"), hexc("ffffff"), clamp01(streak + (0.5 if band else 0)))
        return (col[0], col[1], col[2], clamp01(a))
    c.shade(f)
    return c


def sign_board(w, h):
    """A white board with a dark frame, for painted words."""
    c = Canvas(w, h)

    def f(u, v, x, y):
        frame = u < 0.02 or u > 0.98 or v < 0.08 or v > 0.92
        return hexc("263238") if frame else hexc("f5f5f2")
    c.shade(f)
    return c


def flash_burst(size):
    """A camera flash: a hot core with a four-point star."""
    c = Canvas(size, size)

    def f(u, v, x, y):
        dx, dy = u - 0.5, v - 0.5
        d = math.sqrt(dx * dx + dy * dy) * 2
        core = clamp01(1 - d) ** 1.2
        rays = clamp01(1 - d) * max(clamp01(1 - abs(dx) * 30), clamp01(1 - abs(dy) * 30))
        return (1, 1, 1, clamp01(core + rays))
    c.shade(f)
    return c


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


def ring(size, inner, outer):
    """A white ring between radii `inner` and `outer` (fractions of the size), soft at both edges."""
    c = Canvas(size, size)

    def f(u, v, x, y):
        d = math.sqrt((u - 0.5) ** 2 + (v - 0.5) ** 2)
        edge = min(d - inner, outer - d) * size
        return (1, 1, 1, clamp01(edge + 0.5))
    c.shade(f)
    return c


def ui_frame(size, radius, thickness):
    """A white rounded border `thickness` pixels wide, clear inside."""
    outer = rounded_rect(0.5, 0.5, size - 0.5, size - 0.5, radius)
    inner = rounded_rect(thickness, thickness, size - thickness, size - thickness, radius - thickness / 2)
    c = Canvas(size, size)

    def f(u, v, x, y):
        ring_distance = max(outer(x + 0.5, y + 0.5), -inner(x + 0.5, y + 0.5))
        return (1, 1, 1, clamp01(0.5 - ring_distance))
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
#
# Every item has its own design; the tier (the item's place in its category by star minimum, 0 to
# 6) decides how rich the finish is: plain matte paint at 0, trims and piping from 2, a glossy
# sheen from 4, metal flake and gold trim at 5 and 6.

# (main, accent, third) colours per item key (the resource name without its category prefix).
PALETTE = {
    # suits
    "starter_suit": ("c62828", "f2f2f2", "7f1010"), "blue_flame": ("1746c9", "ff8a00", "ffe14d"),
    "desert_camo": ("c8ab72", "7a6238", "4d3d22"), "green_racer": ("1f9d3a", "f5f5f5", "111111"),
    "carbon_pro": ("1c1c1e", "d32f2f", "5c5c60"), "gold_rush": ("e0a91c", "111111", "fff3b0"),
    "midnight": ("0d1033", "9c4dff", "29e6ff"),
    # bikes
    "rookie_125": ("1565c0", "ffffff", "0d3c7a"), "sand_viper": ("e3c277", "8d3a16", "3a2a14"),
    "mudhawk_250": ("6d4c41", "ffb300", "2b1d18"), "red_comet": ("d50000", "ffffff", "ffd54f"),
    "thunder_350": ("ffd600", "1a237e", "ffffff"), "black_mamba": ("141414", "39ff6a", "0a5c1f"),
    "apex_450": ("ff6d00", "111111", "ffd54f"),
    # helmets
    "starter_helmet": ("e53935", "fafafa", "9e1c1a"), "stripe": ("fafafa", "1e88e5", "0d47a1"),
    "shark": ("607d8b", "f5f5f5", "e53935"), "lightning": ("fdd835", "1e63d6", "ffffff"),
    "skull": ("151515", "f5f5f5", "e53935"), "chrome": ("b8c4cc", "f4f8fb", "263238"),
    # gloves
    "starter_gloves": ("616161", "9e9e9e", "3a3a3a"), "grip": ("1976d2", "1a1a1a", "90caf9"),
    "mesh": ("f0f0f0", "42a5f5", "1565c0"), "knuckle_guard": ("e53935", "1a1a1a", "ffcdd2"),
    "carbon": ("1c1c1e", "f5f5f5", "5c5c60"), "pro_grip": ("2eaa4a", "111111", "f5f5f5"),
    # boots
    "starter_boots": ("454545", "8a8a8a", "222222"), "trail": ("8d6e63", "4f7a28", "3e2723"),
    "mudder": ("5d4037", "a1887f", "2e1f1a"), "steel_toe": ("7d8a92", "cfd8dc", "263238"),
    "enduro": ("3c4a52", "ff7043", "151515"), "pro_boots": ("fafafa", "d32f2f", "151515"),
    # goggles
    "starter_goggles": ("1d1d1d", "6f6f6f", "3a3a3a"), "clear": ("dcefff", "7aa7c7", "303a40"),
    "amber": ("ffb300", "4e2a10", "ff6f00"), "mirror": ("cfd8dc", "fafafa", "37474f"),
    "smoke": ("2e3a40", "d32f2f", "78909c"), "iridium": ("7e57c2", "26c6da", "ff4081"),
    # every category's champion item
    "champion": ("f2b705", "b71c1c", "fff6c4"),
}
GOLD = hexc("f2b705")


def item_key(name):
    return name.split("_", 1)[1] if "_" in name else name


def colours_for(name):
    key = item_key(name)
    if key in PALETTE:
        return tuple(hexc(c) for c in PALETTE[key])
    rnd = random.Random(name)
    return tuple(hexc("%02x%02x%02x" % tuple(rnd.randrange(40, 230) for _ in range(3))) for _ in range(3))


def scale(c, k):
    return (clamp01(c[0] * k), clamp01(c[1] * k), clamp01(c[2] * k), c[3] if len(c) > 3 else 1)


def stripe(t, centre, half):
    """1 inside a band of half width `half` around `centre`, with a one-texel soft edge."""
    return clamp01((half - abs(t - centre)) * 128 + 0.5)


def zigzag(u, teeth, height):
    return height * abs((u * teeth) % 1 - 0.5) * 2


def flames(u, v, base, reach, tongues=5, seed=0.0):
    """0..1 inside flame tongues rising from v = base towards v = base - reach (v from the top)."""
    top = base - reach * (0.55 + 0.45 * abs(math.sin(u * math.pi * tongues + seed)) *
                          (0.7 + 0.3 * math.sin(u * 23 + seed * 3)))
    return clamp01((v - top) * 40)


def camo(n, u, v, levels):
    h = n.fbm(u, v, 3, 3)
    for i, cut in enumerate(levels):
        if h < cut:
            return i
    return len(levels)


def weave(x, y, cell=4):
    """Carbon twill: two tones from a diagonal 2x2 weave."""
    a = ((x // cell) + (y // cell)) % 2
    t = ((x + y) % (cell * 2)) / (cell * 2.0)
    return (0.25 + 0.5 * t) if a else (0.75 - 0.5 * t)


def star_shape(cx, cy, r):
    return polygon([(cx + r * (1 if i % 2 == 0 else 0.42) * math.sin(i * math.pi / 5),
                     cy - r * (1 if i % 2 == 0 else 0.42) * math.cos(i * math.pi / 5)) for i in range(10)])


def finish(col, tier, u, v, x, y, n, metal=False):
    """The tier's finish over a design colour: matte noise, gloss from tier 4, flake from 5."""
    grain = (n.value(u, v, 32) - 0.5) * (0.08 if tier < 4 else 0.03)
    col = (col[0] + grain, col[1] + grain, col[2] + grain, 1)
    if tier >= 4:
        sheen = math.exp(-((v - 0.3) ** 2) / 0.02) * (0.22 if tier >= 5 else 0.14)
        col = mix(col, (1, 1, 1, 1), sheen)
    if metal or tier >= 5:
        flake = n.value(u * 9.1, v * 9.1, 64)
        if flake > 0.9:
            col = mix(col, (1, 1, 1, 1), (flake - 0.9) * 4)
    return (clamp01(col[0]), clamp01(col[1]), clamp01(col[2]), 1)


def metallic(col, v, strength=0.45):
    """Bright-dark-bright bands of a polished metal seen under a sky."""
    k = 1 + strength * (math.cos(v * math.pi * 2.2) * 0.7 + 0.3 * math.cos(v * math.pi * 7))
    return scale(col, k)


# Suits: the picture covers every face of the body and limb boxes, upright.
def suit_design(key, u, v, x, y, n, c1, c2, c3):
    if key == "blue_flame":
        # Short flames: the blue reads from afar, even in a pack.
        f = flames(u, v, 1.05, 0.38, 4)
        core = flames(u, v, 1.05, 0.2, 4, 1.3)
        col = mix(c1, c2, f)
        col = mix(col, c3, core)
        return mix(col, (1, 1, 1, 1), stripe(v, 0.12, 0.02))
    if key == "desert_camo":
        return [c1, mix(c1, c2, 0.5), c2, c3][camo(n, u, v, [0.42, 0.5, 0.6])]
    if key == "green_racer":
        col = c1
        if abs(u - 0.5) < 0.2 and abs(abs(u - 0.5) - 0.1) < 0.05:
            col = c2
        if u < 0.1 or u > 0.9:
            col = c3
        return mix(col, c2, stripe(v, 0.08, 0.025))
    if key == "carbon_pro":
        col = mix(c1, c3, weave(x, y) * 0.5)
        for p in (0.18, 0.82):
            col = mix(col, c2, stripe(u, p, 0.018))
        return mix(col, c2, stripe(v, 0.9 - 0.25 * abs(u - 0.5), 0.02))
    if key == "gold_rush":
        col = metallic(c1, v, 0.35)
        chevron = (v + abs(u - 0.5) * 0.6) % 0.33
        if chevron < 0.09:
            col = c2
        elif chevron < 0.11:
            col = c3
        return col
    if key == "midnight":
        col = mix(c1, mix(c1, c2, 0.55), clamp01(1 - v) ** 1.5)
        glow = math.exp(-((v - 0.55 - 0.12 * math.sin(u * 9)) ** 2) / 0.0015)
        col = mix(col, c3, glow * 0.9)
        glow2 = math.exp(-((v - 0.72 - 0.1 * math.sin(u * 7 + 2)) ** 2) / 0.0008)
        col = mix(col, c2, glow2 * 0.9)
        if n.value(u * 6.7, v * 6.7, 64) > 0.93:
            col = mix(col, (1, 1, 1, 1), 0.9)
        return col
    if key == "champion":
        col = c1 if v < 0.55 else c2
        check = (int(u * 12) + int(v * 24)) % 2 if 0.52 < v < 0.6 else -1
        if check >= 0:
            col = (0.05, 0.05, 0.05, 1) if check else (1, 1, 1, 1)
        return metallic(col, v, 0.25)
    # starter: plain paint with one chest band
    return mix(c1, c2, stripe(v, 0.35, 0.06))


# Helmets: the sphere's picture runs once round the head (front at u = 0.25, back at 0.75) and
# from the chin (top row) to the crown (bottom row).
def helmet_design(key, u, v, x, y, n, c1, c2, c3):
    up = v  # 0 under the chin, 1 on the crown
    front = 1 - min(abs(u - 0.25), 1 - abs(u - 0.25)) * 4  # 1 at the front, 0 at the sides
    side = abs(math.sin(u * 2 * math.pi))  # 1 at the sides
    if key == "stripe":
        col = c1
        for centre in (0.25, 0.75):
            col = mix(col, c2, stripe(u, centre, 0.05) * (up > 0.35))
            col = mix(col, c3, stripe(abs(u - centre), 0.075, 0.012) * (up > 0.35))
        return col
    if key == "shark":
        col = c1 if up > 0.45 + 0.05 * math.sin(u * 20) else c2
        gills = side > 0.8 and 0.45 < up < 0.7 and (u * 30) % 1 < 0.25
        col = c3 if gills else col
        if front > 0.85 and 0.3 < up < 0.42 and zigzag(u, 40, 0.06) > up - 0.3:
            col = (1, 1, 1, 1)
        return col
    if key == "lightning":
        bolt = 0.55 + 0.18 * ((u * 6) % 1 - 0.5) * (1 if int(u * 6) % 2 else -1)
        col = mix(c1, c2, stripe(up, bolt, 0.045))
        return mix(col, c3, stripe(up, bolt, 0.015))
    if key == "skull":
        col = c1
        # A skull on the forehead and one on the back: cranium, two eye holes, teeth.
        for centre in (0.25, 0.75):
            du, dv = (u - centre) * 2.2, up - 0.62
            if du * du + dv * dv < 0.03 or (abs(du) < 0.1 and -0.22 < dv < 0):
                col = c2
                if (abs(du) - 0.07) ** 2 + (dv + 0.02) ** 2 < 0.003:
                    col = c3 if centre == 0.25 else c1
                if -0.22 < dv < -0.14 and (du * 40) % 1 < 0.3:
                    col = c1
        if abs(up - 0.35) < 0.02:
            col = c3
        return col
    if key == "chrome":
        col = metallic(mix(c1, c2, 0.5 + 0.5 * math.sin(u * 4 * math.pi)), up, 0.5)
        col = mix(col, c3, stripe(up, 0.42, 0.03))
        return mix(col, (0.9, 0.2, 0.2, 1), stripe(up, 0.47, 0.008))
    if key == "champion":
        col = metallic(c1, up, 0.35)
        if 0.4 < up < 0.5:
            col = (0.05, 0.05, 0.05, 1) if (int(u * 32) + int(up * 40)) % 2 else (1, 1, 1, 1)
        if up > 0.78:
            col = c2
        return mix(col, c3, stripe(up, 0.78, 0.012))
    # starter: plain shell with a white band round the middle
    return mix(c1, c2, stripe(up, 0.5, 0.05))


# Gloves, boots and goggles: small pictures on every face of their boxes.
def glove_design(key, u, v, x, y, n, c1, c2, c3):
    if key == "grip":
        return mix(c1, c2, stripe(v % 0.2, 0.1, 0.035))
    if key == "mesh":
        hole = ((u * 14) % 1 - 0.5) ** 2 + ((v * 14) % 1 - 0.5) ** 2 < 0.08
        return mix(c2 if hole else c1, c3, stripe(v, 0.85, 0.06))
    if key == "knuckle_guard":
        hx, hy = (u * 4) % 1 - 0.5, (v * 4) % 1 - 0.5
        plate = v < 0.5 and abs(hx) + abs(hy) * 0.8 < 0.38
        return c2 if plate else mix(c1, c3, stripe(v, 0.75, 0.04))
    if key == "carbon":
        return mix(mix(c1, c3, weave(x, y, 2) * 0.6), c2, stripe(v, 0.8, 0.04))
    if key == "pro_grip":
        col = c2 if (u + v) % 0.33 < 0.12 else c1
        return mix(col, c3, stripe((u + v) % 0.33, 0.14, 0.015))
    if key == "champion":
        col = metallic(c1, v, 0.3) if v < 0.6 else c2
        return mix(col, c3, stripe(v, 0.6, 0.03))
    return mix(c1, c2, stripe(v, 0.8, 0.05))


def boots_design(key, u, v, x, y, n, c1, c2, c3):
    sole = v > 0.86
    if key == "trail":
        col = mix(c1, c2, stripe(v, 0.3, 0.05) + stripe(v, 0.55, 0.05))
    elif key == "mudder":
        col = c1
        if n.fbm(u, v, 4, 3) > 0.58 or (v > 0.6 and n.value(u, v, 16) > 0.45):
            col = c3
        col = mix(col, c2, stripe(v, 0.2, 0.04))
    elif key == "steel_toe":
        col = mix(metallic(c2, v, 0.4), c1, 1.0 if v < 0.55 else 0.0)
        for cx in (0.2, 0.8):
            for cy in (0.2, 0.45, 0.7):
                if (u - cx) ** 2 + (v - cy) ** 2 < 0.002:
                    col = c3
    elif key == "enduro":
        col = c1
        for cy in (0.2, 0.42, 0.64):
            col = mix(col, c2, stripe(v, cy, 0.045))
            if abs(v - cy) < 0.05 and abs(u - 0.78) < 0.08:
                col = metallic((0.8, 0.8, 0.82, 1), v * 8, 0.3)
    elif key == "pro_boots":
        col = c1
        col = mix(col, c2, stripe(v, 0.25, 0.06) + stripe(v, 0.55, 0.06))
        col = mix(col, c3, stripe(u, 0.5, 0.03) * (v < 0.8))
    elif key == "champion":
        col = metallic(c1, v, 0.35)
        for cy in (0.25, 0.5):
            col = mix(col, c2, stripe(v, cy, 0.05))
            col = mix(col, c3, stripe(v, cy + 0.055, 0.01))
    else:
        col = mix(c1, c2, stripe(v, 0.5, 0.04))
    return c3 if sole and key != "steel_toe" else (hexc("222222") if sole else col)


def glasses_design(key, u, v, x, y, n, c1, c2, c3):
    lens = 0.12 < u < 0.88 and 0.22 < v < 0.78
    strap = not lens
    if key == "iridium":
        lens_col = mix(mix(c1, c2, u), c3, clamp01(v * 1.5 - 0.3))
    elif key == "mirror":
        lens_col = metallic(c1, v, 0.6)
    elif key == "clear":
        lens_col = mix(c1, (1, 1, 1, 1), math.exp(-((u - v) ** 2) / 0.02) * 0.7)
    elif key == "amber":
        lens_col = mix(c1, c3, v)
    elif key == "smoke":
        lens_col = mix(c1, c3, 0.3 * (1 - v))
    elif key == "champion":
        lens_col = mix(c2, (1, 0.5, 0.1, 1), math.sin(u * math.pi))
    else:
        lens_col = c1
    if strap:
        frame = c2 if key not in ("champion",) else metallic(GOLD, v, 0.4)
        if key in ("smoke", "iridium") and (u * 10) % 1 < 0.5 and (v < 0.1 or v > 0.9):
            frame = c3
        return frame
    return mix(lens_col, (1, 1, 1, 1), math.exp(-((u - 0.3) ** 2 + (v - 0.35) ** 2) / 0.01) * 0.6)


DESIGNS = {"Clothes": (suit_design, 128), "Helmets": (helmet_design, 128), "Gloves": (glove_design, 64),
           "Boots": (boots_design, 64), "Glasses": (glasses_design, 64)}


def gear_texture(category, name, tier, n):
    design, size = DESIGNS[category]
    c1, c2, c3 = colours_for(name)
    key = item_key(name)
    c = Canvas(size, size)
    c.shade(lambda u, v, x, y: finish(design(key, u, v, x, y, n, c1, c2, c3), tier, u, v, x, y, n,
                                      key in ("chrome", "mirror", "gold_rush", "champion")))
    return c


# Bike liveries: regions of the picture that the bike's parts show (see BikeModel.cpp): the paint of
# fenders and side covers, the graphics of tank and shrouds, and the white number plates whose
# numbers the bike draws itself.
PAINT = (0.55, 0.72, 0.95, 0.95)
GRAPHICS = (0.5, 0.4, 0.95, 0.7)
PLATE = (0.1, 0.1, 0.4, 0.35)


def in_rect(u, v, r):
    return r[0] <= u <= r[2] and r[1] <= v <= r[3]


def livery_graphics(key, s, t, c1, c2, c3, n):
    """Tank and shroud graphics; s runs front to back across the part, t from its top down."""
    if key == "sand_viper":
        return mix(c1, c2, stripe(t, 0.45, 0.07) + stripe(t, 0.65, 0.04))
    if key == "mudhawk_250":
        chevron = (s * 1.2 + abs(t - 0.5) * 0.8) % 0.4
        return c2 if chevron < 0.12 else (c3 if chevron < 0.15 else c1)
    if key == "red_comet":
        tail = stripe(t, 0.5 + 0.25 * (s - 0.3) ** 2, 0.04 + 0.1 * clamp01(s))
        col = mix(c1, c2, tail)
        return c3 if (s - 0.12) ** 2 + (t - 0.48) ** 2 < 0.012 else col
    if key == "thunder_350":
        bolt = 0.5 + 0.25 * (((s * 5) % 1) - 0.5) * (1 if int(s * 5) % 2 else -1)
        return mix(mix(c1, c2, stripe(t, bolt, 0.09)), c3, stripe(t, bolt, 0.025))
    if key == "black_mamba":
        sx, sy = (s * 10) % 1 - 0.5, (t * 6 + 0.5 * (int(s * 10) % 2)) % 1 - 0.5
        scale_edge = sx * sx + sy * sy > 0.18
        col = mix(c1, c3, 0.6) if scale_edge else c1
        return mix(col, c2, stripe(t, 0.5, 0.05))
    if key == "apex_450":
        col = mix(c1, c2, clamp01((t - 0.55) * 6))
        if 0.25 < t < 0.4:
            col = c2 if (int(s * 16) + int(t * 30)) % 2 else (1, 1, 1, 1)
        return mix(col, c3, stripe(t, 0.45, 0.012) + stripe(t, 0.2, 0.012))
    return mix(c1, c2, stripe(t, 0.5, 0.08))


def bike_livery(name, tier, size, n):
    c1, c2, c3 = colours_for(name)
    key = item_key(name)
    c = Canvas(size, size)

    def f(u, v, x, y):
        if in_rect(u, v, PLATE):
            s, t = (u - PLATE[0]) / (PLATE[2] - PLATE[0]), (v - PLATE[1]) / (PLATE[3] - PLATE[1])
            edge = min(s, 1 - s, t, 1 - t)
            border = c3 if tier >= 5 else c1
            return border if edge < 0.06 else (0.96, 0.96, 0.96, 1)
        if in_rect(u, v, GRAPHICS):
            s, t = (u - GRAPHICS[0]) / (GRAPHICS[2] - GRAPHICS[0]), (v - GRAPHICS[1]) / (GRAPHICS[3] - GRAPHICS[1])
            col = livery_graphics(key, s, t, c1, c2, c3, n)
        elif in_rect(u, v, PAINT) and tier >= 3:
            s = (u - PAINT[0]) / (PAINT[2] - PAINT[0])
            col = mix(c1, c2, stripe(s, 0.5, 0.06))
        else:
            col = c1
        return finish(col, tier, u, v, x, y, n, key == "apex_450")
    c.shade(f)
    return c


def plate_digits(cell_w, cell_h):
    """Racing numbers 0-9 side by side: bold black figures on the plates' white."""
    c = Canvas(cell_w * 10, cell_h, (0.96, 0.96, 0.96, 1))
    w, h, r = cell_w * 0.62, cell_h * 0.74, cell_w * 0.1
    # Seven strokes: top, upper right, lower right, bottom, lower left, upper left, middle.
    strokes = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
               "7": "abc", "8": "abcdefg", "9": "abcdfg"}
    for i in range(10):
        x0, y0 = i * cell_w + (cell_w - w) / 2, (cell_h - h) / 2
        x1, y1, ym = x0 + w, y0 + h, y0 + h / 2
        seg = {"a": (x0, y0, x1, y0), "b": (x1, y0, x1, ym), "c": (x1, ym, x1, y1), "d": (x0, y1, x1, y1),
               "e": (x0, ym, x0, y1), "f": (x0, y0, x0, ym), "g": (x0, ym, x1, ym)}
        shape = union(*[capsule(*seg[s], r) for s in strokes[str(i)]])
        c.fill_shape(shape, (0.06, 0.06, 0.07, 1))
    return c


# ---------------------------------------------------------------------------------------------
# Icons: a picture of the item itself, painted with its own texture, on a tile whose frame shows
# the tier (grey, bronze, silver, gold).

TIER_FRAMES = ["5f6b73", "5f6b73", "a0673a", "a0673a", "b9c3cb", "f2b705", "f2b705"]


def icon_tile(size, tier):
    c = Canvas(size, size)
    frame = hexc(TIER_FRAMES[min(tier, 6)])
    c.fill_shape(rounded_rect(1, 1, size - 1, size - 1, size * 0.18), frame)
    inner = rounded_rect(3, 3, size - 3, size - 3, size * 0.15)
    for y in range(size):
        for x in range(size):
            d = inner(x + 0.5, y + 0.5)
            if d < 1:
                col = mix(hexc("3a4350"), hexc("161a20"), y / size)
                c.blend(x, y, col, clamp01(0.5 - d / 2))
    if tier >= 5:
        for i, (sx, sy) in enumerate([(0.16, 0.16), (0.84, 0.16)][: tier - 4]):
            c.fill_shape(star_shape(size * sx, size * sy, size * 0.07), frame)
    return c


def icon_shape(category, s):
    if category == "Bikes":
        return None
    if category == "Helmets":
        return union(circle(s * 0.47, s * 0.47, s * 0.3),
                     polygon([(s * 0.55, s * 0.55), (s * 0.84, s * 0.6), (s * 0.78, s * 0.78), (s * 0.5, s * 0.76)]))
    if category == "Gloves":
        fingers = [capsule(s * (0.33 + 0.1 * i), s * 0.5, s * (0.31 + 0.11 * i), s * 0.2, s * 0.055) for i in range(4)]
        return union(rounded_rect(s * 0.27, s * 0.45, s * 0.71, s * 0.82, s * 0.08),
                     capsule(s * 0.3, s * 0.62, s * 0.15, s * 0.44, s * 0.065), *fingers)
    if category == "Boots":
        return polygon([(s * 0.32, s * 0.14), (s * 0.62, s * 0.14), (s * 0.62, s * 0.58), (s * 0.86, s * 0.68),
                        (s * 0.86, s * 0.84), (s * 0.28, s * 0.84)])
    if category == "Glasses":
        return rounded_rect(s * 0.14, s * 0.34, s * 0.86, s * 0.66, s * 0.1)
    return polygon([(s * 0.35, s * 0.18), (s * 0.65, s * 0.18), (s * 0.9, s * 0.38), (s * 0.8, s * 0.52),
                    (s * 0.7, s * 0.46), (s * 0.7, s * 0.84), (s * 0.3, s * 0.84), (s * 0.3, s * 0.46),
                    (s * 0.2, s * 0.52), (s * 0.1, s * 0.38)])


def paint_shape(c, shape, texture, box, light=True):
    """Fills `shape` with `texture` stretched over `box` (x0, y0, x1, y1), lit from the top left."""
    x0, y0, x1, y1 = box
    for y in range(c.h):
        for x in range(c.w):
            d = shape(x + 0.5, y + 0.5)
            if d >= 1:
                continue
            tu = clamp01((x + 0.5 - x0) / (x1 - x0))
            tv = clamp01((y + 0.5 - y0) / (y1 - y0))
            col = texture.get(min(texture.w - 1, int(tu * texture.w)), min(texture.h - 1, int(tv * texture.h)))
            if light:
                inside = clamp01(-d / (c.w * 0.08))
                col = scale(col, 0.7 + 0.3 * inside + 0.15 * (1 - tv))
            c.blend(x, y, col, clamp01(0.5 - d / 2))


def outline(c, shape, colour, width=1.2):
    c.fill_shape(lambda x, y: abs(shape(x, y)) - width * 0.5, colour, 1.0)


def bike_icon(c, livery, s):
    """Side view: wheels, frame, and the livery's own plastics, graphics and plate."""
    rubber, metal = hexc("141414"), hexc("9aa0a6")
    for cx in (0.26, 0.76):
        c.fill_shape(circle(s * cx, s * 0.68, s * 0.15), rubber)
        c.fill_shape(circle(s * cx, s * 0.68, s * 0.1), hexc("2c2c2c"))
        c.fill_shape(circle(s * cx, s * 0.68, s * 0.03), metal)
    c.fill_shape(capsule(s * 0.76, s * 0.68, s * 0.66, s * 0.3, s * 0.025), hexc("d9a12e"))  # fork
    c.fill_shape(capsule(s * 0.26, s * 0.68, s * 0.48, s * 0.58, s * 0.025), metal)          # swingarm
    c.fill_shape(rounded_rect(s * 0.4, s * 0.5, s * 0.58, s * 0.64, s * 0.02), hexc("5a5f66"))  # engine
    c.fill_shape(capsule(s * 0.58, s * 0.52, s * 0.22, s * 0.4, s * 0.03), hexc("b0b4b8"))   # exhaust
    paint = lambda r: (r[0] * livery.w, r[1] * livery.h, r[2] * livery.w, r[3] * livery.h)
    crop = lambda r: crop_canvas(livery, paint(r))
    tank = polygon([(s * 0.46, s * 0.36), (s * 0.7, s * 0.3), (s * 0.72, s * 0.46), (s * 0.5, s * 0.5)])
    paint_shape(c, tank, crop(GRAPHICS), (s * 0.46, s * 0.3, s * 0.72, s * 0.5))
    rear = polygon([(s * 0.1, s * 0.36), (s * 0.48, s * 0.4), (s * 0.48, s * 0.5), (s * 0.3, s * 0.5)])
    paint_shape(c, rear, crop(PAINT), (s * 0.1, s * 0.36, s * 0.48, s * 0.5))
    front = polygon([(s * 0.66, s * 0.5), (s * 0.92, s * 0.53), (s * 0.9, s * 0.56), (s * 0.68, s * 0.55)])
    paint_shape(c, front, crop(PAINT), (s * 0.66, s * 0.5, s * 0.92, s * 0.56))
    plate = rounded_rect(s * 0.26, s * 0.4, s * 0.4, s * 0.5, s * 0.015)
    paint_shape(c, plate, crop(PLATE), (s * 0.26, s * 0.4, s * 0.4, s * 0.5), False)
    c.fill_shape(rounded_rect(s * 0.36, s * 0.3, s * 0.56, s * 0.35, s * 0.02), hexc("111111"))  # seat
    c.fill_shape(capsule(s * 0.62, s * 0.24, s * 0.74, s * 0.26, s * 0.018), hexc("222222"))  # bar


def crop_canvas(src, box):
    x0, y0, x1, y1 = (int(round(b)) for b in box)
    out = Canvas(max(1, x1 - x0), max(1, y1 - y0))
    for y in range(out.h):
        for x in range(out.w):
            out.set(x, y, src.get(min(src.w - 1, x0 + x), min(src.h - 1, y0 + y)))
    return out


def item_icon(category, name, tier, texture, size):
    c = icon_tile(size, tier)
    s = size
    if category == "Bikes":
        bike_icon(c, texture, s)
        return c
    shape = icon_shape(category, s)
    c.fill_shape(lambda x, y: shape(x - 1.5, y - 2), (0, 0, 0, 0.45), 2.0)  # drop shadow
    if category == "Helmets":
        # The front half of the shell's picture (sides to front to sides), chin at the bottom.
        half = crop_canvas(texture, (0, 0, texture.w / 2, texture.h))
        flipped = Canvas(half.w, half.h)
        for y in range(half.h):
            for x in range(half.w):
                flipped.set(x, y, half.get(x, half.h - 1 - y))
        paint_shape(c, shape, flipped, (s * 0.17, s * 0.17, s * 0.86, s * 0.8))
        visor = polygon([(s * 0.52, s * 0.42), (s * 0.82, s * 0.5), (s * 0.8, s * 0.58), (s * 0.5, s * 0.56)])
        c.fill_shape(visor, (0.08, 0.09, 0.1, 0.9))
    else:
        paint_shape(c, shape, texture, (s * 0.1, s * 0.14, s * 0.9, s * 0.86))
    outline(c, shape, (0, 0, 0, 0.7))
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
    # No backdrop: the cabinet tints a missing trophy black, and its silhouette must show the cup.
    c.fill_shape(union(cup, ring), gold)
    c.fill_shape(rounded_rect(s * 0.34, s * 0.72, s * 0.66, s * 0.78, s * 0.01), dirt)
    c.fill_shape(polygon([(s * 0.36, s * 0.3), (s * 0.64, s * 0.3), (s * 0.6, s * 0.4), (s * 0.4, s * 0.4)]), ground)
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


def ui_row(w, h, fill, accent=None):
    """A results-table row: a rounded bar, with an accent stripe on the left for the player."""
    c = Canvas(w, h)
    c.fill_shape(rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 6), fill)
    if accent:
        c.fill_shape(rounded_rect(0.5, 0.5, 10, h - 0.5, 4), accent)
    return c


# The career menu's places (championships), in menu order.
PLACES = ["green_valley_cup", "desert_storm", "forest_trophy", "stadium_series", "canyon_masters",
          "world_championship"]


def catalogue_items(data_path):
    """(category folder, item name, tier) triples and track / trophy picture names from the catalogue.
    An item's tier is its place in its category by star minimum (0 for the cheapest)."""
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
                items.append((icon.split("/")[0], node["pathItem"], node.get("stars", 0)))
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
    ranked = []
    for category, name, stars in sorted(set(items)):
        tier = sorted({s for c, _, s in items if c == category}).index(stars)
        ranked.append((category, name, min(tier, 6)))
    return ranked, sorted(tracks), sorted(trophies)


DEFAULT_ITEMS = [("Bikes", "bike_rookie_125", 0), ("Clothes", "suit_starter_suit", 0),
                 ("Helmets", "helmet_starter_helmet", 0), ("Gloves", "glove_starter_gloves", 0),
                 ("Boots", "boots_starter_boots", 0), ("Glasses", "goggles_starter_goggles", 0)]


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

    def save_border(rel, pixels):
        """Nine-slice borders of a sprite (its settings file next to the picture)."""
        with open(os.path.join(out, rel + ".sprite.json"), "w") as f:
            f.write(json.dumps({"border": [pixels] * 4}) + "\n")

    # Ground and props: the names the track materials use (materials/*.json).
    for rel, fn, seed, size in [("road", dirt_road, 11, 256), ("dirt", dirt, 17, 256), ("grass", grass, 12, 256),
                                ("sand", sand, 13, 256), ("rock", rock, 14, 256), ("mud", mud, 15, 128),
                                ("clay", clay, 18, 256), ("forestfloor", forest_floor, 19, 256),
                                ("arenafloor", arena_floor, 20, 256), ("bark", bark, 16, 128),
                                ("cactus", cactus, 22, 128), ("haybale", hay, 23, 128), ("hall", hall, 24, 128),
                                ("arenawall", arena_wall, 25, 128), ("gate", gate, 26, 128),
                                ("cone", traffic_cone, 27, 64), ("barrel", oil_drum, 28, 64),
                                ("tyres", tyre_stack, 29, 64)]:
        c = Canvas(size, size)
        c.shade(fn(make_noise(seed)))
        save(as_detail(c), rel)
    road_noise = make_noise(11)
    save(height_to_normal(256, road_height(road_noise), 0.3), "road_normal")
    for name in SKIES:
        save(sky_panorama(name, 512, 128), "Sky/" + name)
    save(as_detail(fence(128)), "fence")
    save(as_detail(leaves(128, 31, ("2f5e22", "6a9a38"))), "tree")
    save(as_detail(leaves(128, 33, ("1e3d1e", "3f6b3a"), needles=True)), "pine")
    save(as_detail(grass_blades(128, 32)), "grass_blades")
    save(as_detail(checker_banner(256, 64)), "banner")
    save(checker_flag(128, 96), "flag")
    save(glass_pane(128, 64), "glass")
    save(sign_board(128, 32), "sign")
    save(flash_burst(64), "FX/flash")
    save(soft_blob(64, (0.62, 0.52, 0.4, 0.9)), "FX/dust")
    save(soft_blob(64, (0.85, 0.85, 0.85, 0.8), 2.0), "FX/smoke")
    save(soft_blob(64, (0, 0, 0, 0.8), 1.0), "FX/shadow_blob")
    save(soft_blob(32, (0.2, 0.15, 0.1, 0.9), 0.5), "FX/skidmark")

    items, tracks, trophies = catalogue_items(args.catalogue)
    if not items:
        items = DEFAULT_ITEMS
    for category, name, tier in items:
        n = make_noise(sum(map(ord, name)))
        if category == "Bikes":
            texture = bike_livery(name, tier, 128, n)
        else:
            texture = gear_texture(category, name, tier, n)
        save(texture, category + "/" + name)
        save(item_icon(category, name, tier, texture, 64), category + "/Icons/" + name)
    save(plate_digits(24, 40), "Bikes/numbers")
    save(suit_bump(128, make_noise(41)), "Clothes/Bump")
    for i, name in enumerate(tracks):
        save(track_picture(name, 64, 64, 100 + i), "Tracks/Icons/" + name)
        save(track_picture(name, 256, 144, 100 + i), "Tracks/Sprites/" + name)
    for name in trophies:
        save(trophy(name, 64), "Trophies/" + name)

    for i, name in enumerate(PLACES):
        save(track_picture(name, 256, 144, 300 + i), "Places/" + name)

    save(ui_panel(64, 16, (1, 1, 1, 1)), "UI/panel")
    save(ui_row(256, 32, (0.16, 0.19, 0.24, 0.92)), "UI/Results/row_odd")
    save(ui_row(256, 32, (0.22, 0.26, 0.32, 0.92)), "UI/Results/row_even")
    save(ui_row(256, 32, (0.55, 0.38, 0.08, 0.95), hexc("ffc107")), "UI/Results/row_player")
    save(ui_panel(64, 16, (0.1, 0.12, 0.16, 0.85), (1, 1, 1, 0.9)), "UI/panel_dark")
    save(ui_panel(64, 30, (1, 1, 1, 1)), "UI/button")
    save(ui_panel(8, 0.01, (1, 1, 1, 1)), "UI/white")
    save(soft_blob(64, (1, 1, 1, 1), 0.05), "UI/circle")
    # Race HUD: the minimap's frame, the boost gauge's ring and the standings rows.
    save(ui_frame(64, 12, 5), "UI/frame")
    save_border("UI/frame", 14)
    save(ring(64, 0.36, 0.48), "UI/ring")
    save(ui_panel(64, 10, (0.92, 0.93, 0.95, 0.92)), "UI/row")
    save(ui_panel(64, 10, hexc("ffca28")), "UI/row_player")
    for name in ("UI/row", "UI/row_player"):
        save_border(name, 12)
    for kind in ["coin", "star", "lock", "play", "pause", "home", "restart", "settings", "left", "right", "up", "down",
                 "boost", "close", "check", "ad", "trophy", "garage"]:
        colour = {"coin": hexc("ffc107"), "star": hexc("ffd54f")}.get(kind, (1, 1, 1, 1))
        save(ui_icon(kind, 64, colour), "UI/Icons/" + kind)


if __name__ == "__main__":
    main()
