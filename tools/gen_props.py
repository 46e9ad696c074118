#!/usr/bin/env python3
"""Generates the track props' resource templates into assets/resources/props/ (standard library only).

    python3 tools/gen_props.py            # writes assets/resources/props/
    python3 tools/gen_props.py --out DIR  # somewhere else

GlassShards: the pieces a glass pane bursts into (the pane is 8 m wide and 2.4 m tall, its foot
0.4 m above the road, centred on the sign's origin). Each shard is a thin box with its own rigid
body on the "Ragdoll" layer, which never touches the bikes, so flying glass cannot knock a rider
off. A fixed seed keeps the file the same from run to run.
"""
import argparse
import json
import os
import random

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


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "assets", "resources", "props"))
    out = ap.parse_args().out
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "GlassShards.json"), "w") as f:
        json.dump(glass_shards(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
