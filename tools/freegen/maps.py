#!/usr/bin/env python3
"""Writes the free world's maps Play2..Play7 (content/scenes/PlayN.json) from Play1: the same
pools, light, camera and joystick, and per map its own field (size and colour), paths, water,
rocks and trees, 4 to 8 houses of growing kinds on a ring, the nest, the three buildings with
the meat stack, the ad pickups and stand, the boss and the next-map sign. Seeded: the same
script writes the same maps. Run from the repository root."""
import copy
import json
import math
import os
import random

SCENES = os.path.join("content", "scenes")
MAT = "Free/Materials/"

# Per map index 1..6: field half-size, ground colour material, house kinds (HouseData Lv with
# the person template of the same kind), and the ring radius of the houses.
MAPS = {
    1: dict(half=30, ground="GroundDry", kinds=[1, 2, 2, 3], ring=15),
    2: dict(half=32, ground="GroundMoss", kinds=[2, 3, 3, 4, 4], ring=16),
    3: dict(half=32, ground="GroundSand", kinds=[3, 4, 4, 5, 5], ring=17),
    4: dict(half=34, ground="GroundDry", kinds=[3, 4, 5, 5, 6, 6], ring=18),
    5: dict(half=35, ground="GroundMoss", kinds=[4, 5, 5, 6, 6, 7, 7], ring=19),
    6: dict(half=36, ground="GroundSand", kinds=[5, 5, 6, 6, 7, 7, 7, 7], ring=20),
}
PEOPLE = {1: "Walker", 2: "Jogger", 3: "Worker", 4: "Guard", 5: "Farmer", 6: "Soldier", 7: "Knight"}
ROOFS = ["Roof", "RoofBlue", "RoofGreen"]
GROUNDS = {"GroundDry": "#9FB86A", "GroundMoss": "#6FA46A", "GroundSand": "#CDBB85"}


def material(name, colour):
    path = os.path.join("content", "resources", "Free", "Materials", name + ".mat.json")
    with open(path, "w") as f:
        json.dump({"shading": "Lit", "color": colour, "floats": {"_Glossiness": 0.1}}, f, indent=1)
        f.write("\n")


def obj(name, pos, scale, mat, mesh="Meshes/Box", collide=True, obstacle=True, shadows=True):
    comps = [{"type": "MeshRenderer", "mesh": mesh, "material": MAT + mat, "castShadows": shadows}]
    if collide:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    if obstacle:
        comps.append({"type": "NavMeshSource", "shape": "Box", "size": [1, 1, 1], "isObstacle": True})
    return {"name": name, "position": list(pos), "scale": list(scale), "components": comps}


def tree(name, x, z, tree_mat="Tree"):
    return {"name": name, "position": [x, 0, z], "components": [
        {"type": "BoxCollider", "size": [1, 4, 1], "center": [0, 2, 0]},
        {"type": "NavMeshSource", "shape": "Box", "size": [1.2, 4, 1.2], "isObstacle": True}],
        "children": [
            {"name": "Trunk", "position": [0, 1, 0], "scale": [0.4, 2, 0.4],
             "components": [{"type": "MeshRenderer", "mesh": "Meshes/Cylinder", "material": MAT + "Trunk", "castShadows": True}]},
            {"name": "Crown", "position": [0, 2.8, 0], "scale": [2.2, 2.2, 2.2],
             "components": [{"type": "MeshRenderer", "mesh": "Meshes/Sphere", "material": MAT + tree_mat, "castShadows": True}]}]}


def clear(p, taken, room):
    return all(math.hypot(p[0] - q[0], p[1] - q[1]) >= room + r for q, r in taken)


def build(index, base):
    cfg = MAPS[index]
    rnd = random.Random(1000 + index)
    half = cfg["half"]
    scene = copy.deepcopy(base)
    keep = []
    for o in scene["objects"]:
        n = o.get("name", "")
        if n.startswith(("Fence", "Rock", "Tree", "Path", "Pond")) or n in ("Ground", "FreeControl"):
            continue
        keep.append(o)
    control = next(o for o in base["objects"] if o.get("name") == "FreeControl")
    objects = []
    # The field on its own navigation source, and its fence.
    objects.append({"name": "Ground", "layer": 12, "position": [0, 0, 0],
                    "components": [{"type": "NavMeshSource", "shape": "Quad", "size": [half * 2 - 4, 1, half * 2 - 4]}],
                    "children": [{"name": "Field", "scale": [half / 2.8, 1, half / 2.8], "components": [
                        {"type": "MeshRenderer", "mesh": "Meshes/Plane", "material": MAT + cfg["ground"], "castShadows": False}]}]})
    for i, (pos, scale) in enumerate([((0, 1, half - 1), (half * 2, 2, 1)), ((0, 1, -(half - 1)), (half * 2, 2, 1)),
                                      ((half - 1, 1, 0), (1, 2, half * 2)), ((-(half - 1), 1, 0), (1, 2, half * 2))]):
        # A fence runs the length of a side: a round shadow blob sized by that length would
        # darken the whole field, so the fences cast none.
        objects.append(obj("Fence%d" % i, pos, scale, "Wall", obstacle=False, shadows=False))

    taken = [((0, 1), 4)]  # the creature's start
    nest = (rnd.uniform(-4, 4), rnd.uniform(-9, -6))
    taken.append((nest, 4))
    sign = (nest[0] + 7, nest[1] + 1)
    taken.append((sign, 3))
    # Houses on a ring, the doors toward the middle.
    kinds = cfg["kinds"]
    houses = []
    start = rnd.uniform(0, math.pi * 2)
    for i, lv in enumerate(kinds):
        a = start + i * math.pi * 2 / len(kinds)
        p = (round(math.cos(a) * cfg["ring"], 1), round(math.sin(a) * cfg["ring"], 1))
        yaw = round(math.degrees(math.atan2(-p[0], -p[1])), 1)
        houses.append((p, yaw, lv))
        taken.append((p, 7))
    # Buildings in free corners; the grinder's stack lies 6 in front of it (-z).
    corner = half - 8
    spots = [(-corner, corner - 4), (corner, corner - 4), (-corner, -corner + 6), (corner, -corner + 6)]
    rnd.shuffle(spots)
    buildings = [("DiamondMachine", spots[0]), ("GeneRoom", spots[1]), ("MeatGrinder", spots[2])]
    for _, p in buildings:
        taken.append((p, 5))
    taken.append(((spots[2][0], spots[2][1] - 6), 3))
    pickups = [("AD_Capacity", "ADPickupCapacity"), ("AD_Money", "ADPickupMoney"), ("ADStand", "ADStand")]
    picks = []
    for name, tpl in pickups:
        for _ in range(200):
            p = (round(rnd.uniform(-half + 6, half - 6), 1), round(rnd.uniform(-half + 6, half - 6), 1))
            if clear(p, taken, 3):
                picks.append((name, tpl, p))
                taken.append((p, 3))
                break
    # Paths from the nest to each house (flat, walkable), a pond and scattered obstacles.
    for i, (p, _, _) in enumerate(houses):
        dx, dz = p[0] - nest[0], p[1] - nest[1]
        length = math.hypot(dx, dz)
        objects.append({"name": "Path%d" % i, "position": [round((p[0] + nest[0]) / 2, 2), 0.01, round((p[1] + nest[1]) / 2, 2)],
                        "rotation": [0, round(math.degrees(math.atan2(dx, dz)), 1), 0], "scale": [2.2, 0.02, round(length, 2)],
                        "components": [{"type": "MeshRenderer", "mesh": "Meshes/Box", "material": MAT + "Path", "castShadows": False}]})
    for _ in range(200):
        p = (round(rnd.uniform(-half + 8, half - 8), 1), round(rnd.uniform(-half + 8, half - 8), 1))
        if clear(p, taken, 5):
            r = round(rnd.uniform(2.5, 4), 1)
            objects.append(obj("Pond", (p[0], 0.02, p[1]), (r * 2, 0.05, r * 2), "Water", mesh="Meshes/Cylinder", shadows=False))
            taken.append((p, r + 1))
            break
    rocks = trees = 0
    for _ in range(600):
        if rocks + trees >= 10 + index * 2:
            break
        p = (round(rnd.uniform(-half + 3, half - 3), 1), round(rnd.uniform(-half + 3, half - 3), 1))
        if not clear(p, taken, 2.5):
            continue
        if rnd.random() < 0.5:
            rocks += 1
            s = round(rnd.uniform(1.2, 2.4), 2)
            objects.append(obj("Rock%d" % rocks, (p[0], s * 0.35, p[1]), (s, s * 0.7, s), "Rock", mesh="Meshes/RoundedBox"))
        else:
            trees += 1
            objects.append(tree("Tree%d" % trees, p[0], p[1]))
        taken.append((p, 1.5))

    children = []
    for c in control["children"]:
        n = c.get("name")
        if n in ("FreeVenom", "Upgrade"):
            children.append(copy.deepcopy(c))
    children.append({"prefab": "Free/Nest", "name": "Nest", "position": [round(nest[0], 1), 0, round(nest[1], 1)]})
    children.append({"prefab": "Free/NextLevel", "name": "NextLevel", "position": [round(sign[0], 1), 0, round(sign[1], 1)],
                     "active": False})
    for i, (p, yaw, lv) in enumerate(houses):
        children.append({"prefab": "Free/House", "name": "House%d" % (i + 1), "position": [p[0], 0, p[1]], "rotation": [0, yaw, 0],
                         "overrides": [{"path": "", "components": {"AIMap": {"LV": lv, "TargetAI": "People/" + PEOPLE[lv]}}},
                                       {"path": "Unlock/Model/Roof",
                                        "components": {"MeshRenderer": {"material": MAT + ROOFS[(i + index) % 3]}}}]})
    for name, p in buildings:
        children.append({"prefab": "Free/" + name, "name": name, "position": [p[0], 0, p[1]]})
    for name, tpl, p in picks:
        children.append({"prefab": "Free/" + tpl, "name": name, "position": [p[0], 0, p[1]]})
    children.append({"prefab": "Free/Boss", "name": "Boss", "position": [0, 0, round(cfg["ring"] * 0.5, 1)]})
    fc = {k: v for k, v in control.items() if k != "children"}
    fc = copy.deepcopy(fc)
    for comp in fc.get("components", []):
        if comp.get("type") == "FreeControl":
            comp["PlaySceneIndex"] = index
    fc["children"] = children
    scene["objects"] = keep[:3] + objects + [fc] + keep[3:]
    return scene


def main():
    for name, colour in GROUNDS.items():
        material(name, colour)
    with open(os.path.join(SCENES, "Play1.json")) as f:
        base = json.load(f)
    for index in MAPS:
        with open(os.path.join(SCENES, "Play%d.json" % (index + 1)), "w") as f:
            json.dump(build(index, base), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
