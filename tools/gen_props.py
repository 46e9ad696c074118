#!/usr/bin/env python3
"""Generates the track props: resource templates and dressing kits into assets/resources/props/,
their two texture atlases into assets/textures/Props/ and their materials into assets/materials/
(standard library only).

    python3 tools/gen_props.py            # writes into assets/
    python3 tools/gen_props.py --out DIR  # the same tree somewhere else

GlassShards: the pieces a glass pane bursts into (the pane is 8 m wide and 2.4 m tall, its foot
0.4 m above the road, centred on the sign's origin). Each shard is a thin box with its own rigid
body on the "Ragdoll" layer, which never touches the bikes, so flying glass cannot knock a rider
off.

DressingKits: the trackside dressing (tyre walls, sponsor boards, flags, marshal posts, pit vans
and tents, stands with their crowd, start lights, rocks and bushes by biome). A kit is a list of
low-polygon parts (unit box, quad, cylinder, cone or ball, posed in the kit's space: +z toward the
road, y up from the ground) that each take one cell of an atlas and a colour. The track builder
merges every part of a stretch of track that shares an atlas into one mesh, so the whole dressing
costs a few draws. "tier" says from which quality tier a kit shows (0 always, 1 from the low
levels up, 2 from the middle levels up); "collider" is a box riders hit, in the kit's space.

PropKits: kits of the same form the track builder draws for single props, each as one mesh on the
dressing's atlas (one draw): TreeConifer, the forest's fir (a trunk under three cones, about 90
triangles against the round tree's 450 in two draws) with TreeConiferFar, the same fir with fewer
sides that the builder draws once it is small on the screen, and Photographer, a trackside photographer
(body, head and camera, +z toward the road).

Fixed seeds keep every file the same from run to run.
"""
import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_textures import Canvas, Noise, clamp01, hexc, mix  # noqa: E402

PANE_WIDTH, PANE_HEIGHT, PANE_BOTTOM = 8.0, 2.4, 0.4
COLUMNS, ROWS = 6, 3


def glass_shards(seed=41):
    rng = random.Random(seed)
    cell_w, cell_h = PANE_WIDTH / COLUMNS, PANE_HEIGHT / ROWS
    shards = []
    for row in range(ROWS):
        for col in range(COLUMNS):
            x = -PANE_WIDTH / 2 + (col + 0.5) * cell_w + rng.uniform(-0.15, 0.15) * cell_w
            y = PANE_BOTTOM + (row + 0.5) * cell_h + rng.uniform(-0.15, 0.15) * cell_h
            w, h = cell_w * rng.uniform(0.55, 0.95), cell_h * rng.uniform(0.55, 0.95)
            shards.append({
                "name": "Shard%d" % len(shards),
                "layer": "Ragdoll",
                "position": [round(x, 3), round(y, 3), 0],
                "rotation": [0, 0, round(rng.uniform(-35, 35), 1)],
                "scale": [round(w, 3), round(h, 3), 0.03],
                "components": [
                    {"type": "MeshFilter", "fields": {"meshName": "Cube"}},
                    {"type": "MeshRenderer", "fields": {"materials": ["GlassShard"], "castShadows": False}},
                    {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                    {"type": "Rigidbody", "fields": {"mass": round(8 * w * h, 2)}},
                ],
            })
    return {"objects": [{"name": "GlassShards", "children": shards}]}


# ---------------------------------------------------------------------------------------------
# Atlases. Both are 512 px squares. The opaque one holds eight sponsor boards (256 x 32 px each,
# the top 128 px) and 6 rows of 64 px cells; the card one holds four crowd strips (256 x 128 px)
# over eight 128 px bush and prop cards.

ATLAS = 512
BRAND_W, BRAND_H, CELL = 256, 32, 64
CROWD_W, CROWD_H, CARD = 256, 128, 128

# Made-up sponsors: (words, board colour, letter colour, stripe colour).
BRANDS = [
    ("KRANKWERX", "d32f2f", "ffffff", "111111"),
    ("DUSTBOLT", "ffd600", "111111", "d32f2f"),
    ("ROOST OIL", "1a237e", "ffeb3b", "ffffff"),
    ("MUDHOG", "2e7d32", "ffffff", "ffd600"),
    ("APEX GRIP", "111111", "ff6d00", "ff6d00"),
    ("HOLESHOT", "ffffff", "1565c0", "d32f2f"),
    ("BRAAP COLA", "c62828", "ffffff", "ffffff"),
    ("TORQ TYRES", "ff6d00", "111111", "111111"),
]

# 5 x 7 letters, rows from the top; '#' is ink.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    " ": ["....."] * 7,
}


def disc(c, cx, cy, r, color, soft=1.0):
    """A filled circle, visiting only its bounding box."""
    for y in range(max(0, int(cy - r - 2)), min(c.h, int(cy + r + 2))):
        for x in range(max(0, int(cx - r - 2)), min(c.w, int(cx + r + 2))):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r
            if d < soft:
                c.blend(x, y, color, clamp01(0.5 - d / (2 * soft)))


def rect(c, x0, y0, x1, y1, color):
    for y in range(max(0, int(y0)), min(c.h, int(y1))):
        for x in range(max(0, int(x0)), min(c.w, int(x1))):
            c.blend(x, y, color)


def paste(dst, src, ox, oy):
    for y in range(src.h):
        for x in range(src.w):
            dst.set(ox + x, oy + y, src.get(x, y))


def words(c, text, color, height):
    """Block letters centred on the canvas, `height` pixels tall."""
    px = max(1, height // 7)
    width = len(text) * 6 * px - px
    x0, y0 = (c.w - width) // 2, (c.h - 7 * px) // 2
    for i, ch in enumerate(text):
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    gx, gy = x0 + (i * 6 + col) * px, y0 + row * px
                    rect(c, gx, gy, gx + px, gy + px, color)


def sponsor_board(name, board, ink, stripe):
    c = Canvas(BRAND_W, BRAND_H, hexc(board))
    rect(c, 0, 0, BRAND_W, 3, hexc(stripe))
    rect(c, 0, BRAND_H - 3, BRAND_W, BRAND_H, hexc(stripe))
    # Leave a margin on both sides so the words fit the board.
    px = min(3, (BRAND_W - 16) // (len(name) * 6))
    words(c, name, hexc(ink), 7 * px)
    return c


def noisy(seed, base, dark, scale=8, amount=0.35):
    n = Noise(seed, 32)
    c = Canvas(CELL, CELL)
    c.shade(lambda u, v, x, y: mix(hexc(base), hexc(dark), n.fbm(u, v, scale, 3) * amount * 2))
    return c


def tyre_faces(seed, paint=None):
    """Tyres seen from the front, two rows, the tread gaps dark; painted tyres alternate colour."""
    n = Noise(seed, 32)
    c = Canvas(CELL, CELL, hexc("0a0a0a"))
    for row in range(2):
        for col in range(2):
            cx, cy = 16 + col * 32, 16 + row * 32
            body = hexc(paint[(row + col) % 2]) if paint else hexc("262626")
            disc(c, cx, cy, 15.5, body)
            disc(c, cx, cy, 7, hexc("050505"))
    c.shade(lambda u, v, x, y: mix(c.get(x, y), hexc("000000"), n.value(u, v, 16) * 0.25))
    return c


def stripes(base, other, count, vertical=True):
    c = Canvas(CELL, CELL)
    c.shade(lambda u, v, x, y: hexc(base) if int((u if vertical else v) * count) % 2 == 0 else hexc(other))
    return c


def van_side(body, stripe, ink):
    """A van's livery, the same from either end: one cell serves both sides of the van."""
    c = Canvas(CELL, CELL, hexc(body))
    rect(c, 0, 34, CELL, 44, hexc(stripe))
    for x in (4, 46):  # side windows, behind the cab and at the rear
        rect(c, x, 8, x + 14, 22, hexc("30404a"))
    words(c, "MX", hexc(ink), 14)
    return c


def needles(seed):
    """Fir needles: dark green with lighter tips in short strokes."""
    n = Noise(seed, 32)
    c = Canvas(CELL, CELL)
    c.shade(lambda u, v, x, y: mix(hexc("1f4a26"), hexc("3f7a3a"), clamp01(n.fbm(u * 3, v, 6, 3) * 1.6 - 0.3)))
    return c


def lamp(color):
    c = Canvas(CELL, CELL, hexc("111111"))
    disc(c, 32, 32, 24, mix(hexc(color), hexc("ffffff"), 0.15))
    disc(c, 26, 26, 7, mix(hexc(color), hexc("ffffff"), 0.7))
    return c


def plain(color):
    return Canvas(CELL, CELL, hexc(color))


def seats(color):
    c = Canvas(CELL, CELL, hexc("8a8a86"))
    for i in range(4):
        rect(c, 2 + i * 16, 4, 14 + i * 16, 44, hexc(color))
        rect(c, 2 + i * 16, 44, 14 + i * 16, 50, mix(hexc(color), hexc("000000"), 0.4))
    return c


# Opaque cells by name, in reading order after the boards.
def opaque_cells():
    return [
        ("tyres", tyre_faces(3)),
        ("tyresPainted", tyre_faces(4, ("d32f2f", "f2f2f2"))),
        ("concrete", noisy(5, "b9b7b0", "8d8a82")),
        ("seatsBlue", seats("1e5bc6")),
        ("seatsRed", seats("c62828")),
        ("metal", noisy(6, "c7ccd1", "8f979e", 16, 0.2)),
        ("wood", noisy(7, "9a7045", "6b4a2a", 4, 0.4)),
        ("white", noisy(8, "ffffff", "dcdcdc", 8, 0.2)),
        ("canvasRed", stripes("d32f2f", "f5f5f5", 4)),
        ("canvasBlue", stripes("1565c0", "f5f5f5", 4)),
        ("canvasYellow", stripes("ffc400", "303030", 4)),
        ("vanWhite", van_side("f2f2f2", "d32f2f", "111111")),
        ("vanBlue", van_side("1e4fa8", "ffd600", "ffffff")),
        ("vanBlack", van_side("1c1c1c", "ff6d00", "ff6d00")),
        ("tyreRubber", noisy(9, "1e1e1e", "0a0a0a", 16, 0.3)),
        ("glassDark", noisy(10, "33454f", "1c262c", 4, 0.3)),
        ("lampRed", lamp("ff1a1a")),
        ("lampGreen", lamp("1aff4a")),
        ("lampOff", lamp("3a0a0a")),
        ("rockGrey", noisy(11, "8f8c86", "5e5b55", 6, 0.45)),
        ("rockRed", noisy(12, "b86a3c", "7a3f20", 6, 0.45)),
        ("rockMoss", noisy(13, "6d7461", "3f4a34", 6, 0.5)),
        ("rockDark", noisy(14, "5a5a5e", "343438", 6, 0.4)),
        ("skin", plain("e0ac85")),
        ("vestOrange", stripes("ff6d00", "e0e0e0", 6, False)),
        ("checker", checker(8)),
        ("roofGrey", noisy(15, "707780", "4c535b", 8, 0.3)),
        ("needles", needles(16)),
        ("bark", noisy(17, "5a3d26", "3a2616", 6, 0.45)),
    ]


def checker(count):
    c = Canvas(CELL, CELL)
    c.shade(lambda u, v, x, y: hexc("111111") if (int(u * count) + int(v * count)) % 2 else hexc("f5f5f5"))
    return c


SHIRTS = ["d32f2f", "1565c0", "ffd600", "2e7d32", "f5f5f5", "ff6d00", "6a1b9a", "111111", "00838f", "ec407a"]
SKINS = ["f1c7a5", "e0ac85", "c68642", "8d5524", "ffdbac"]
HAIR = ["2b1b10", "5a3a1e", "111111", "c9a15a", "7a4a24"]


def crowd_strip(seed):
    """A row of spectators on a step, seen from the track: heads, shoulders, some arms up."""
    rng = random.Random(seed)
    c = Canvas(CROWD_W, CROWD_H)
    x = 4.0
    while x < CROWD_W - 12:
        w = rng.uniform(22, 30)
        cx, shirt = x + w / 2, hexc(rng.choice(SHIRTS))
        top = rng.uniform(30, 46)  # standing or sitting a little higher or lower
        if rng.random() < 0.35:  # arms up, cheering
            for side in (-1, 1):
                for t in range(12):
                    disc(c, cx + side * (w * 0.42 + t * 0.6), top + 22 - t * 2.2, 3.2, shirt)
        rect(c, cx - w * 0.45, top + 18, cx + w * 0.45, CROWD_H, shirt)
        disc(c, cx - w * 0.45 + 5, top + 23, 5, shirt)
        disc(c, cx + w * 0.45 - 5, top + 23, 5, shirt)
        disc(c, cx, top + 9, 8.5, hexc(rng.choice(SKINS)))
        if rng.random() < 0.3:  # a cap
            rect(c, cx - 9, top - 1, cx + 9, top + 5, hexc(rng.choice(SHIRTS)))
        else:
            disc(c, cx, top + 4, 7.5, hexc(rng.choice(HAIR)))
        x += w + rng.uniform(1, 5)
    return c


def bush_card(seed, leaf, dark, dry=False):
    """A round shrub of many small leaf clusters on a transparent card; dry bushes are twiggy."""
    rng = random.Random(seed)
    c = Canvas(CARD, CARD)
    if dry:
        for _ in range(60):
            a = rng.uniform(-2.6, -0.5)
            length = rng.uniform(45, 75)
            for t in range(int(length)):
                disc(c, 64 + math.cos(a) * t, 124 + math.sin(a) * t, 1.4, mix(hexc(dark), hexc(leaf), t / length))
        return c
    for i in range(110):
        a, r = rng.uniform(0, math.tau), rng.uniform(0, 1) ** 0.6
        cx, cy = 64 + math.cos(a) * r * 52, 78 + math.sin(a) * r * 44
        shade = clamp01((cy - 30) / 100 + rng.uniform(-0.2, 0.2))
        disc(c, cx, cy, rng.uniform(5, 10), mix(hexc(leaf), hexc(dark), shade))
    return c


def fern_card(seed):
    rng = random.Random(seed)
    c = Canvas(CARD, CARD)
    for frond in range(9):
        a = -math.pi / 2 + rng.uniform(-1.2, 1.2)
        length = rng.uniform(55, 70)
        for t in range(int(length)):
            px, py = 64 + math.cos(a) * t, 126 + math.sin(a) * t + (t / length) ** 2 * 18
            col = mix(hexc("4f8a2b"), hexc("2b5219"), t / length)
            disc(c, px, py, 1.4, col)
            if t % 4 == 0 and t > 6:
                leaf = 9 * (1 - t / length) + 2
                for side in (-1, 1):
                    disc(c, px + side * leaf * math.sin(a) * 0.9, py - side * leaf * math.cos(a) * 0.9,
                         2.2, col)
    return c


def flag_card(color):
    """A waving flag cloth with a pole-side hem."""
    c = Canvas(CARD, CARD)

    def f(u, v, x, y):
        wave = math.sin(u * 7) * 0.06 * u
        if not (0.2 + wave < v < 0.75 + wave):
            return (0, 0, 0, 0)
        shade = 0.85 + 0.15 * math.cos(u * 7)
        base = hexc(color)
        return (base[0] * shade, base[1] * shade, base[2] * shade, 1)
    c.shade(f)
    return c


def card_cells():
    return [
        ("bushMeadow", bush_card(21, "5f9e35", "2d5a1a")),
        ("bushDesert", bush_card(22, "b59a62", "5a4428", dry=True)),
        ("bushForest", fern_card(23)),
        ("bushStadium", bush_card(24, "3f8f3a", "1d4a1c")),
        ("flagRed", flag_card("e53935")),
        ("flagYellow", flag_card("ffd600")),
        ("flagBlue", flag_card("1e63d6")),
        ("flagGreen", flag_card("2eaa4a")),
    ]


def uv_rect(x, y, w, h):
    """Atlas pixels to texture coordinates (v up from the picture's bottom row)."""
    return [round(x / ATLAS, 5), round(1 - (y + h) / ATLAS, 5), round((x + w) / ATLAS, 5), round(1 - y / ATLAS, 5)]


def build_atlases():
    opaque = Canvas(ATLAS, ATLAS, hexc("808080"))
    cells = {}
    for i, (name, board, ink, stripe) in enumerate(BRANDS):
        x, y = (i % 2) * BRAND_W, (i // 2) * BRAND_H
        paste(opaque, sponsor_board(name, board, ink, stripe), x, y)
        cells["brand%d" % i] = uv_rect(x + 1, y + 1, BRAND_W - 2, BRAND_H - 2)
    top = 4 * BRAND_H
    for i, (name, cell) in enumerate(opaque_cells()):
        x, y = (i % 8) * CELL, top + (i // 8) * CELL
        paste(opaque, cell, x, y)
        cells[name] = uv_rect(x + 2, y + 2, CELL - 4, CELL - 4)  # inset: no bleeding at a distance

    cards = Canvas(ATLAS, ATLAS)
    for i in range(4):
        x, y = (i % 2) * CROWD_W, (i // 2) * CROWD_H
        paste(cards, crowd_strip(31 + i), x, y)
        cells["crowd%d" % i] = uv_rect(x, y, CROWD_W, CROWD_H)
    for i, (name, card) in enumerate(card_cells()):
        x, y = (i % 4) * CARD, 2 * CROWD_H + (i // 4) * CARD
        paste(cards, card, x, y)
        cells[name] = uv_rect(x, y, CARD, CARD)
    return opaque, cards, cells


# ---------------------------------------------------------------------------------------------
# Kits


def part(shape, cells, cell, position, scale, euler=(0, 0, 0), color="ffffff", cards=False, crowd=False,
         segments=6, mirrored=False):
    """mirrored: the cell runs right to left, so words read the right way round from outside on each
    side of a box (the unit box's sides show a cell as in a mirror)."""
    uv = cells[cell]
    if mirrored:
        uv = [uv[2], uv[1], uv[0], uv[3]]
    p = {"shape": shape, "position": [round(v, 3) for v in position], "scale": [round(v, 3) for v in scale],
         "cell": uv, "color": list(hexc(color)[:3]) + [1]}
    if any(euler):
        p["euler"] = list(euler)
    if shape in ("cylinder", "cone", "ball"):
        p["segments"] = segments
    if cards:
        p["cards"] = True
    if crowd:
        p["crowd"] = True
    return p


def kit(name, tier, parts, collider=None):
    k = {"name": name, "tier": tier, "parts": parts}
    if collider:
        k["collider"] = [round(v, 3) for v in collider]
    return k


def tyre_wall(cells, painted):
    """4 m of tyres two high, facing the road (+z), with a row of tyre tops."""
    cell = "tyresPainted" if painted else "tyres"
    parts = [part("box", cells, cell, (0, 0.55, 0), (4, 1.1, 0.8))]
    return kit("TyreWall" + ("Painted" if painted else ""), 0, parts, (0, 0.6, 0, 4, 1.2, 0.8))


def board(cells, i):
    """A sponsor board 6 m long standing on the ground, its face toward the road: one box, as there
    are many of them."""
    return kit("Board%d" % i, 0, [
        part("box", cells, "brand%d" % i, (0, 0.6, 0), (6, 1.0, 0.08), mirrored=True),
    ], (0, 0.6, 0, 6, 1.2, 0.3))


def flag(cells, colour):
    return kit("Flag" + colour, 1, [
        part("cylinder", cells, "metal", (0, 2.5, 0), (0.07, 5, 0.07), segments=4),
        part("quad", cells, "flag" + colour, (0.75, 4.3, 0), (1.5, 1.5, 1), euler=(0, 90, 0), cards=True),
    ])


def marshal_post(cells):
    """A small booth on stilts with a marshal in an orange vest holding a yellow flag."""
    return kit("MarshalPost", 1, [
        part("box", cells, "white", (0, 1.1, -0.6), (1.6, 2.2, 1.2)),
        part("box", cells, "roofGrey", (0, 2.3, -0.5), (1.9, 0.15, 1.6)),
        part("box", cells, "glassDark", (0, 1.55, -0.0), (1.2, 0.6, 0.02)),
        part("box", cells, "vestOrange", (0.9, 1.05, 0.5), (0.45, 0.7, 0.28)),
        part("box", cells, "tyreRubber", (0.9, 0.35, 0.5), (0.4, 0.7, 0.24)),
        part("ball", cells, "skin", (0.9, 1.58, 0.5), (0.26, 0.28, 0.26), segments=5),
        part("cylinder", cells, "metal", (1.25, 1.4, 0.5), (0.03, 1.2, 0.03), segments=3),
        part("quad", cells, "flagYellow", (1.25, 1.9, 0.5), (0.7, 0.7, 1), euler=(0, 90, 0), cards=True),
    ], (0, 1.1, -0.3, 2.0, 2.2, 1.8))


def van(cells, livery):
    """A team van parked side-on to the road, its rear toward the pit lane."""
    parts = [
        part("box", cells, livery, (0, 1.35, 0), (5.2, 2.0, 2.1), mirrored=True),
        part("box", cells, "white", (2.95, 1.0, 0), (0.9, 1.4, 2.0)),
        part("box", cells, "glassDark", (3.1, 1.55, 0), (0.7, 0.5, 1.9)),
    ]
    for x in (-1.8, 2.4):
        for z in (-0.95, 0.95):
            parts.append(part("cylinder", cells, "tyreRubber", (x, 0.38, z), (0.76, 0.25, 0.76), euler=(90, 0, 0),
                              segments=5))
    return kit("Van" + livery[3:], 1, parts, (0.3, 1.2, 0, 6.2, 2.4, 2.2))


def tent(cells, canvas):
    """A pit gazebo: four legs, a pyramid roof and a back wall."""
    parts = [part("cone", cells, canvas, (0, 2.75, 0), (4.2, 0.9, 4.2), euler=(0, 45, 0), segments=4),
             part("box", cells, canvas, (0, 1.2, -1.45), (2.9, 2.4, 0.05))]
    for x in (-1.45, 1.45):
        for z in (-1.45, 1.45):
            parts.append(part("box", cells, "metal", (x, 1.15, z), (0.06, 2.3, 0.06)))
    parts.append(part("box", cells, "wood", (0, 0.4, -0.6), (1.8, 0.08, 0.7)))  # a work bench
    return kit("Tent" + canvas[6:], 1, parts)


STAND_STEPS = 5


def stand(cells, seat, roof=True):
    """12 m of grandstand facing the road: five stepped rows (under a roof on posts, or open as an
    arena's terraces), a crowd strip on every row (the crowd shows from tier 2 on its own)."""
    parts, step_h, step_d = [], 0.55, 0.9
    for i in range(STAND_STEPS):
        top = (i + 1) * step_h
        parts.append(part("box", cells, seat, (0, top * 0.5, -(i + 0.5) * step_d), (12, top, step_d)))
    back = -STAND_STEPS * step_d
    height = STAND_STEPS * step_h
    if roof:  # an arena's terraces stand against its own wall
        parts.append(part("box", cells, "concrete", (0, (height + 2.6) * 0.5, back - 0.1),
                          (12.2, height + 2.6, 0.2)))
        parts.append(part("box", cells, "roofGrey", (0, height + 2.7, back * 0.5 + 0.2), (12.6, 0.15, -back + 1.4),
                          euler=(-6, 0, 0)))
        for x in (-5.9, 5.9):
            parts.append(part("box", cells, "metal", (x, (height + 2.6) * 0.5, 0.3), (0.12, height + 2.6, 0.12)))
    for i in range(STAND_STEPS):
        for half in (-1, 1):
            parts.append(part("quad", cells, "crowd%d" % ((i * 2 + (half + 1) // 2) % 4),
                              (half * 3, (i + 1) * step_h + 0.55, -i * step_d - step_d * 0.55), (6, 1.1, 1),
                              euler=(0, 180, 0), cards=True, crowd=True))
    collider = (0, height * 0.5 + 0.5, back * 0.5, 12.4, height + 1, -back + 0.6)
    return kit("Stand" + (seat[5:] if roof else "Open"), 1, parts, collider)


def start_lights(cells, state):
    """The light bar on the start gate's beam: five lamps facing the grid (-z)."""
    parts = [part("box", cells, "tyreRubber", (0, 0, 0), (3.4, 0.8, 0.3))]
    for i in range(5):
        parts.append(part("box", cells, "lamp" + state, (-1.3 + i * 0.65, 0, -0.16), (0.5, 0.5, 0.02)))
    return kit("StartLights" + state, 0, parts)


def rocks(cells, biome, cell):
    rng = random.Random(biome)
    out = []
    boulder = 1.6 if biome == "Desert" else 1.0  # sandstone boulders; elsewhere field stones
    for size, tier, name in ((boulder, 1, "Rock"), (0.45, 2, "Pebbles")):
        parts = []
        for i in range(3 if name == "Rock" else 4):
            a = rng.uniform(0, math.tau)
            r = 0 if i == 0 else rng.uniform(0.5, 1.0) * size
            s = size * (1.6 if i == 0 else rng.uniform(0.6, 1.0))
            parts.append(part("ball", cells, cell, (math.cos(a) * r, s * 0.3, math.sin(a) * r),
                              (s * rng.uniform(1.0, 1.5), s * rng.uniform(0.6, 0.9), s * rng.uniform(0.9, 1.3)),
                              euler=(0, rng.uniform(0, 360), rng.uniform(-10, 10)), segments=4))
        out.append(kit(name + biome, tier, parts))
    return out


def bush(cells, biome):
    size = {"Desert": 1.6, "Forest": 1.8, "Meadow": 1.9, "Stadium": 1.2}[biome]
    return kit("Bush" + biome, 2, [
        part("quad", cells, "bush" + biome, (0, size * 0.5, 0), (size * 1.3, size, 1), cards=True),
        part("quad", cells, "bush" + biome, (0, size * 0.5, 0), (size * 1.3, size, 1), euler=(0, 90, 0), cards=True),
    ])


def dressing_kits(cells):
    kits = [tyre_wall(cells, False), tyre_wall(cells, True)]
    kits += [board(cells, i) for i in range(len(BRANDS))]
    kits += [flag(cells, c) for c in ("Red", "Yellow", "Blue", "Green")]
    kits += [marshal_post(cells)]
    kits += [van(cells, v) for v in ("vanWhite", "vanBlue", "vanBlack")]
    kits += [tent(cells, c) for c in ("canvasRed", "canvasBlue", "canvasYellow")]
    kits += [stand(cells, s) for s in ("seatsBlue", "seatsRed")] + [stand(cells, "seatsRed", roof=False)]
    kits += [start_lights(cells, s) for s in ("Red", "Green", "Off")]
    for biome, cell in (("Meadow", "rockGrey"), ("Desert", "rockRed"), ("Forest", "rockMoss"),
                        ("Stadium", "rockDark")):
        kits += rocks(cells, biome, cell)
        kits.append(bush(cells, biome))
    return {"kits": kits}


def conifer(cells, name="TreeConifer", trunk_sides=5, cone_sides=6):
    """A fir about 8 m tall: the trunk under three stacked cones, each darker toward the ground."""
    parts = [part("cylinder", cells, "bark", (0, 1.5, 0), (0.45, 3, 0.45), segments=trunk_sides)]
    for (y, width, height, shade) in ((3.4, 4.4, 3.6, "c8d0c8"), (5.0, 3.4, 3.0, "e4ebe2"), (6.7, 2.2, 2.6, "ffffff")):
        parts.append(part("cone", cells, "needles", (0, y, 0), (width, height, width), color=shade,
                          segments=cone_sides))
    return kit(name, 1, parts)


def photographer(cells):
    """A photographer 1.7 m tall in a blue jacket, the camera held up to the face toward the road."""
    return kit("Photographer", 1, [
        part("box", cells, "white", (0, 0.72, 0), (0.5, 1.44, 0.32), color="3d6fb0"),
        part("box", cells, "skin", (0, 1.6, 0), (0.24, 0.28, 0.26)),
        part("box", cells, "tyreRubber", (0, 1.62, 0.2), (0.22, 0.15, 0.16)),
    ])


def prop_kits(cells):
    # The fir far away, where it stands a few dozen pixels tall: the same outline with fewer sides.
    far = conifer(cells, "TreeConiferFar", trunk_sides=3, cone_sides=4)
    return {"kits": [conifer(cells), far, photographer(cells)]}


def material(shader, texture, extra=None):
    m = {"shader": shader, "color": [1, 1, 1, 1], "textures": {"_MainTex": texture}}
    m.update(extra or {})
    return m


def write_json(path, value, indent=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=indent)
        f.write("\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "assets"))
    out = ap.parse_args().out
    write_json(os.path.join(out, "resources", "props", "GlassShards.json"), glass_shards())
    opaque, cards, cells = build_atlases()
    opaque.save(os.path.join(out, "textures", "Props", "dressing.png"))
    cards.save(os.path.join(out, "textures", "Props", "dressing_cards.png"))
    write_json(os.path.join(out, "materials", "Dressing.json"),
               material("VertexLit", "textures/Props/dressing.png"), None)
    write_json(os.path.join(out, "materials", "DressingCards.json"),
               material("Cutout", "textures/Props/dressing_cards.png", {"floats": {"_Cutoff": 0.5}}), None)
    write_json(os.path.join(out, "materials", "FinishBanner.json"),
               material("VertexLit", "textures/Props/finish_banner.png"), None)
    write_json(os.path.join(out, "resources", "props", "DressingKits.json"), dressing_kits(cells), None)
    write_json(os.path.join(out, "resources", "props", "PropKits.json"), prop_kits(cells), None)


if __name__ == "__main__":
    main()
