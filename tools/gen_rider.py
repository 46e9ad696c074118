#!/usr/bin/env python3
"""Writes the rider model and its ragdoll template from one bone table, so both list the same
bones in the same order.

    python3 tools/gen_rider.py            # writes assets/resources/riders/ of this repository
    python3 tools/gen_rider.py --out DIR  # the same tree somewhere else
"""
import argparse
import json
import os

# name, parent, local offset from the parent joint (rest pose: arms and legs hang straight down),
# shape (kind, centre, size), ragdoll mass in kg, joint (kind, axis, limits)
BONES = [
    ("Hips", None, (0, 1.12, -0.1), ("Box", (0, 0, 0), (0.32, 0.16, 0.2)), 12, None),
    ("Spine", "Hips", (0, 0.1, 0), ("Box", (0, 0.1, 0), (0.3, 0.2, 0.18)), 8, ("cone", (0, 1, 0), (25, 20, 15))),
    ("Chest", "Spine", (0, 0.2, 0), ("Box", (0, 0.13, 0), (0.4, 0.28, 0.22)), 14, ("cone", (0, 1, 0), (20, 15, 15))),
    ("Head", "Chest", (0, 0.3, 0.02), ("Sphere", (0, 0.1, 0), (0.26, 0.26, 0.26)), 5, ("cone", (0, 1, 0), (40, 35, 45))),
    ("LeftUpperArm", "Chest", (-0.22, 0.2, 0), ("Capsule", (0, -0.15, 0), (0.1, 0.15, 0.1)), 2.5,
     ("cone", (0, -1, 0), (80, 70, 60))),
    ("LeftLowerArm", "LeftUpperArm", (0, -0.3, 0), ("Capsule", (0, -0.14, 0), (0.08, 0.14, 0.08)), 1.5,
     ("hinge", (1, 0, 0), (-130, 0))),
    ("LeftHand", "LeftLowerArm", (0, -0.28, 0), ("Sphere", (0, -0.04, 0), (0.09, 0.09, 0.09)), 0.5,
     ("cone", (0, -1, 0), (40, 30, 20))),
    ("RightUpperArm", "Chest", (0.22, 0.2, 0), ("Capsule", (0, -0.15, 0), (0.1, 0.15, 0.1)), 2.5,
     ("cone", (0, -1, 0), (80, 70, 60))),
    ("RightLowerArm", "RightUpperArm", (0, -0.3, 0), ("Capsule", (0, -0.14, 0), (0.08, 0.14, 0.08)), 1.5,
     ("hinge", (1, 0, 0), (-130, 0))),
    ("RightHand", "RightLowerArm", (0, -0.28, 0), ("Sphere", (0, -0.04, 0), (0.09, 0.09, 0.09)), 0.5,
     ("cone", (0, -1, 0), (40, 30, 20))),
    ("LeftUpperLeg", "Hips", (-0.1, -0.05, 0), ("Capsule", (0, -0.21, 0), (0.14, 0.21, 0.14)), 7,
     ("cone", (0, -1, 0), (70, 35, 20))),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.42, 0), ("Capsule", (0, -0.2, 0), (0.11, 0.2, 0.11)), 4,
     ("hinge", (1, 0, 0), (0, 130))),
    ("LeftFoot", "LeftLowerLeg", (0, -0.42, 0), ("Box", (0, -0.03, 0.06), (0.1, 0.08, 0.24)), 1,
     ("cone", (0, -1, 0), (30, 20, 10))),
    ("RightUpperLeg", "Hips", (0.1, -0.05, 0), ("Capsule", (0, -0.21, 0), (0.14, 0.21, 0.14)), 7,
     ("cone", (0, -1, 0), (70, 35, 20))),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.42, 0), ("Capsule", (0, -0.2, 0), (0.11, 0.2, 0.11)), 4,
     ("hinge", (1, 0, 0), (0, 130))),
    ("RightFoot", "RightLowerLeg", (0, -0.42, 0), ("Box", (0, -0.03, 0.06), (0.1, 0.08, 0.24)), 1,
     ("cone", (0, -1, 0), (30, 20, 10))),
]
RIG_FIELDS = ["hips", "spine", "chest", "head", "leftUpperArm", "leftLowerArm", "leftHand", "rightUpperArm",
              "rightLowerArm", "rightHand", "leftUpperLeg", "leftLowerLeg", "leftFoot", "rightUpperLeg",
              "rightLowerLeg", "rightFoot"]
# Rest positions of the limb targets in the rig (on the bars and the pegs).
TARGETS = {"SpineTarget": (0, 0, 0), "LeftHandTarget": (-0.25, 1.2, 0.6), "RightHandTarget": (0.25, 1.2, 0.6),
           "LeftFootTarget": (-0.2, 0.5, 0), "RightFootTarget": (0.2, 0.5, 0)}
# How far the SpineTarget may move from its rest spot.
SPINE_LIMITS = {"minPos": [-0.16, -0.12, -0.08], "maxPos": [0.16, 0.14, 0.12], "maxPosJump": 0.0, "timeLerp": 1}
SUIT = "Clothes/Clothe"
HELMET = "Helmets/Helmet"
GOGGLES = "Glasses/Glasess"
GLOVES = "Gloves/Glove"
BOOTS = "Boots/Boot"
# A bone's shape wears the suit unless named here.
MATERIALS = {"Head": HELMET, "LeftHand": GLOVES, "RightHand": GLOVES, "LeftFoot": BOOTS, "RightFoot": BOOTS}
# Gear worn over a bone's shape, in the shape's unit frame:
# name, mesh, position, rotation in degrees (None: none), scale, material
GEAR = {"Head": [
    ("Visor", "Cube", (0, 0.4, 0.42), (-12, 0, 0), (0.8, 0.05, 0.4), HELMET),
    ("ChinGuard", "Cube", (0, -0.28, 0.38), (25, 0, 0), (0.46, 0.26, 0.3), HELMET),
    ("GogglesBand", "Cylinder", (0, 0.1, 0), None, (1.03, 0.06, 1.03), GOGGLES),
    ("Goggles", "Cube", (0, 0.1, 0.47), None, (0.62, 0.2, 0.14), GOGGLES),
]}


def world_position(name):
    by_name = {b[0]: b for b in BONES}
    x = y = z = 0.0
    while name:
        b = by_name[name]
        x, y, z = x + b[2][0], y + b[2][1], z + b[2][2]
        name = b[1]
    return [round(x, 4), round(y, 4), round(z, 4)]


def mesh_components(mesh, material):
    return [{"type": "MeshFilter", "fields": {"meshName": mesh}},
            {"type": "MeshRenderer", "fields": {"materials": [material]}}]


def gear_object(name, mesh, position, rotation, scale, material):
    obj = {"name": name, "position": list(position)}
    if rotation:
        obj["rotation"] = list(rotation)
    obj.update({"scale": list(scale), "components": mesh_components(mesh, material)})
    return obj


def shape_object(bone, layer):
    kind, centre, size = bone[3]
    mesh = {"Box": "Cube", "Sphere": "Sphere", "Capsule": "Capsule"}[kind]
    if kind == "Sphere" and max(size) < 0.15:
        mesh = "SmallSphere"  # a hand is a few pixels across even close up
    obj = {"name": bone[0] + "Shape", "layer": layer, "position": list(centre), "scale": list(size),
           "components": mesh_components(mesh, MATERIALS.get(bone[0], SUIT))}
    if bone[0] in GEAR:
        obj["children"] = [gear_object(*g) for g in GEAR[bone[0]]]
    return obj


def collider(bone):
    kind, centre, size = bone[3]
    if kind == "Box":
        return {"type": "BoxCollider", "fields": {"center": list(centre), "size": list(size)}}
    if kind == "Sphere":
        return {"type": "SphereCollider", "fields": {"center": list(centre), "radius": size[0] / 2}}
    # A unit capsule is 1 m across and 2 m tall: the shape's scale gives radius and height.
    return {"type": "CapsuleCollider",
            "fields": {"center": list(centre), "radius": size[0] / 2, "height": size[1] * 2, "direction": 1}}


def target_object(name, position):
    obj = {"name": name, "position": list(position)}
    if name == "SpineTarget":
        obj["components"] = [{"type": "PositionRotationLimiter", "fields": SPINE_LIMITS}]
    return obj


def rider_model():
    nodes = {}
    for b in BONES:
        nodes[b[0]] = {"name": b[0], "position": list(b[2]), "children": [shape_object(b, "Rider")]}
    roots = []
    for b in BONES:
        (nodes[b[1]]["children"] if b[1] else roots).append(nodes[b[0]])
    paths = {}

    def walk(node, prefix):
        paths[node["name"]] = prefix + node["name"]
        for c in node.get("children", []):
            if not c["name"].endswith("Shape"):
                walk(c, prefix + node["name"] + "/")
    walk(roots[0], "Rider/")
    rig = {f: paths[b[0]] for f, b in zip(RIG_FIELDS, BONES)}
    rig.update({"spineTarget": "Rider/SpineTarget", "leftHandTarget": "Rider/LeftHandTarget",
                "rightHandTarget": "Rider/RightHandTarget", "leftFootTarget": "Rider/LeftFootTarget",
                "rightFootTarget": "Rider/RightFootTarget", "animator": "Rider"})
    children = roots + [target_object(n, p) for n, p in TARGETS.items()]
    return {"objects": [{"name": "Rider", "layer": "Rider", "components": [
        {"type": "Animator", "fields": {"layerWeights": [1, 0]}},
        {"type": "RiderRig", "fields": rig},
        {"type": "MotocrossRagdoll", "fields": {"bones": [paths[b[0]] for b in BONES], "spine": paths["Spine"]}},
    ], "children": children}]}


def joint(bone):
    kind, axis, limits = bone[5]
    fields = {"connectedBody": "Ragdoll/" + bone[1], "anchor": [0, 0, 0], "axis": list(axis)}
    if kind == "cone":
        fields.update({"type": 0, "swingSpan1": limits[0], "swingSpan2": limits[1], "twistSpan": limits[2]})
    else:
        fields.update({"type": 1, "lowLimit": limits[0], "highLimit": limits[1]})
    return {"type": "Joint", "fields": fields}


def ragdoll():
    # Bodies sit side by side under the root (one rigid body each); joints hold the skeleton.
    children = []
    for b in BONES:
        comps = [{"type": "Rigidbody", "fields": {"mass": b[4], "drag": 0.05, "angularDrag": 0.3}}, collider(b)]
        if b[5]:
            comps.append(joint(b))
        children.append({"name": b[0], "layer": "Ragdoll", "position": world_position(b[0]), "components": comps,
                         "children": [shape_object(b, "Ragdoll")]})
    return {"objects": [{"name": "Ragdoll", "layer": "Ragdoll", "components": [
        {"type": "MotocrossRagdoll", "fields": {"bones": ["Ragdoll/" + b[0] for b in BONES], "spine": "Ragdoll/Spine"}},
    ], "children": children}]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "assets"))
    riders = os.path.join(ap.parse_args().out, "resources", "riders")
    write(os.path.join(riders, "RiderModel.json"), rider_model())
    write(os.path.join(riders, "Ragdoll.json"), ragdoll())


if __name__ == "__main__":
    main()
