#!/usr/bin/env python3
"""Writes the free world's building templates (content/resources/Free/DiamondMachine.json,
GeneRoom.json, MeatGrinder.json): the shared "Lock" / "Show" / "Unlock" layout that Unlock
reads, the machine trigger, and each building's own parts; and the ad pickups and stands
(ADPickup*.json, ADStand.json, NextLevel.json). Run from the repository root."""
import json
import os

OUT = os.path.join("content", "resources", "Free")


def box(name, pos, scale, material, mesh="Meshes/Box", shadows=True, **extra):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material, "castShadows": shadows}]}
    o.update(extra)
    return o


def text(name, pos, value, size=0.7, color="#FFFFFF"):
    return {"name": name, "position": list(pos),
            "components": [{"type": "WorldText", "text": value, "size": size, "color": color,
                            "outlineWidth": 0.2, "outlineColor": "#101010", "billboard": True}]}


def lock(size):
    """The locked look: a grey pad the creature pays on, the price and the gauge."""
    w = size[0]
    return {"name": "Lock", "components": [
        {"type": "ChildTriggerEvent"},
        {"type": "BoxCollider", "size": [w, 2, size[2]], "center": [0, 1, 0], "isTrigger": True}],
        "children": [
            {"name": "Root", "children": [
                box("Pad", (0, 0.05, 0), (w, 0.1, size[2]), "Free/Materials/Lock", shadows=False),
                text("Scale", (0, 2.2, 0), "0/0", 0.8)]},
            {"name": "Pregress", "position": [0, 1.4, 0], "children": [
                text("ProgressTxt", (0, 0.5, 0), "0%", 0.6, "#C8FFC8"),
                box("ProgressBack", (0, 0, 0), (w * 0.8, 0.15, 0.15), "Free/Materials/MachineDark", shadows=False),
                {"name": "ProgressValue", "position": [-w * 0.4, 0, 0], "children": [
                    box("Bar", (w * 0.4, 0, -0.02), (w * 0.8, 0.18, 0.18), "Free/Materials/Gauge", shadows=False)]}]}]}


def building(name, component, index, size, show, unlock_children):
    return {"name": name, "components": [
        {"type": component, "MachineIndex": index},
        {"type": "BoxCollider", "size": [size[0], 3, size[2]], "center": [0, 1.5, 0], "isTrigger": True}],
        "children": [lock(size), {"name": "Show", "active": False, "children": show},
                     {"name": "Unlock", "children": unlock_children}]}


def diamond_machine():
    model = {"name": "Model", "children": [
        box("Base", (0, 0.4, 0), (3.2, 0.8, 3.2), "Free/Materials/MachineDark"),
        box("Body", (0, 1.6, 0), (2.4, 1.6, 2.4), "Free/Materials/Machine"),
        box("Hopper", (0, 2.8, 0), (1.4, 0.8, 1.4), "Free/Materials/Gene", mesh="Meshes/Cylinder"),
        box("DiamondCube", (0, 3.6, 0), (0.6, 0.6, 0.6), "Effects/Materials/DiamondGem", mesh="Meshes/RoundedBox",
            active=False, rotation=[45, 0, 45]),
        {"name": "Sparks", "position": [0, 3.2, 0], "components": [{"type": "ParticleSystem"}]}]}
    canvas = {"name": "Canvas", "children": [{"name": "Capacity", "position": [0, 4.4, 0], "children": [
        text("Num", (0, 0.45, 0), "0/0", 0.7, "#FFE680"),
        box("Back", (0, 0, 0), (2.4, 0.16, 0.16), "Free/Materials/MachineDark", shadows=False),
        {"name": "Pro", "position": [-1.2, 0, 0], "children": [
            box("Bar", (1.2, 0, -0.02), (2.4, 0.2, 0.2), "Free/Materials/Gauge", shadows=False)]}]}]}
    show = [box("Display", (0, 1.2, 0), (2.4, 2.4, 2.4), "Free/Materials/MachineDark"),
            text("Label", (0, 3.2, 0), "SOON", 0.7, "#B0B0B0")]
    # Its output stack (filled by no flow today; at 32 items it would stop the machine).
    area = {"name": "DiamondArea", "position": [0, 0, -4.6], "components": [
        {"type": "DiamondArea", "m_CollisionType": "MeatArea"},
        {"type": "BoxCollider", "size": [3.2, 2, 3.2], "center": [0, 1, 0], "isTrigger": True}],
        "children": [box("Pad", (0, 0.03, 0), (3.2, 0.06, 3.2), "Free/Materials/Pad", shadows=False),
                     {"name": "StartPoint", "position": [-1.05, 0.3, 1.05]},
                     {"name": "CreatPoint", "position": [0, 0.5, 2.0]}]}
    return building("DiamondMachine", "DiamondMachine", 0, (4, 3, 4), show,
                    [model, {"name": "UI", "children": [text("Label", (0, 5.4, 0), "DIAMONDS", 0.6, "#FFE680")]}, canvas,
                     area])


def gene_room():
    model = {"name": "Model", "children": [
        box("Floor", (0, 0.1, 0), (4, 0.2, 4), "Free/Materials/MachineDark", shadows=False),
        box("Tube", (0, 1.5, 0), (1.6, 3, 1.6), "Free/Materials/Gene", mesh="Meshes/Cylinder"),
        box("Cap", (0, 3.1, 0), (2, 0.3, 2), "Free/Materials/Machine", mesh="Meshes/Cylinder")]}
    return building("GeneRoom", "GeneModificationRoom", 1, (4, 3, 4), [],
                    [model, {"name": "UI"}, {"name": "TargetPoint", "position": [0, 0, 0]},
                     {"name": "Canvas", "children": [text("Label", (0, 4, 0), "DNA", 0.8, "#8CFFF0")]}])


def meat_grinder():
    model = {"name": "Model", "children": [
        box("Body", (0, 1.2, 0), (2.6, 2.4, 2.6), "Free/Materials/Grinder"),
        box("Mouth", (0, 2.6, 0), (1.8, 0.5, 1.8), "Free/Materials/MachineDark", mesh="Meshes/Cylinder"),
        box("Belt", (0, 0.25, -3.3), (1.2, 0.3, 3.2), "Free/Materials/Belt", shadows=False)]}
    area = {"name": "DiamondArea", "position": [0, 0, -6.2], "components": [
        {"type": "MeatArea", "m_CollisionType": "MeatArea"},
        {"type": "BoxCollider", "size": [3.2, 2, 3.2], "center": [0, 1, 0], "isTrigger": True}],
        "children": [box("Pad", (0, 0.03, 0), (3.2, 0.06, 3.2), "Free/Materials/Pad", shadows=False),
                     {"name": "StartPoint", "position": [-1.05, 0.3, 1.05]},
                     {"name": "CreatPoint", "position": [0, 0.5, 4.4]}]}
    return building("MeatGrinder", "MeatGrinder", 2, (4, 3, 4), [],
                    [model, {"name": "UI"}, {"name": "EnterPoint", "position": [0, 2.8, 0]}, area])


def ad_pickup(kind, label, color):
    """An ADOBJ: a plate that sinks when taken, the "not ready" mark, a model and a trigger."""
    return {"name": "ADPickup", "components": [
        {"type": "ADOBJ", "adType": kind},
        {"type": "BoxCollider", "size": [2, 2, 2], "center": [0, 1, 0], "isTrigger": True}],
        "children": [
            {"name": "ADModel", "children": [
                box("Plinth", (0, 0.15, 0), (2, 0.3, 2), "Free/Materials/MachineDark", shadows=False),
                {"name": "Button", "position": [0, 0, 0.42], "rotation": [-90, 0, 0], "children": [
                    box("Plate", (0, 0, 0.2), (1.6, 1.6, 0.12), color, shadows=False),
                    {"name": "Btn_No", "children": [text("Mark", (0, 0, 1.6), "NO AD", 0.45, "#FF8080")]}]}]},
            {"name": "Model", "children": [
                box("Icon", (0, 1.3, 0), (0.8, 0.8, 0.8), color, mesh="Meshes/RoundedBox", rotation=[0, 45, 0]),
                text("Label", (0, 2.3, 0), label, 0.55, "#FFFFFF")]}]}


def stand(name, component, fields, label, color):
    """An ADTip or UI_3D: a post, a board that grows when the creature comes near, and a
    button that rises over it (a WorldButton on layer 15)."""
    comp = {"type": component}
    comp.update(fields)
    return {"name": name, "components": [comp,
            {"type": "BoxCollider", "size": [5, 3, 5], "center": [0, 1.5, 0], "isTrigger": True}],
            "children": [
                {"name": "Model", "children": [box("Post", (0, 1.2, 0), (0.25, 2.4, 0.25), "Free/Materials/Trunk")]},
                {"name": "Show", "children": [box("Board", (0, 2.6, 0), (2.4, 1.2, 0.2), "Free/Materials/Sign"),
                                              text("Text", (0, 2.6, 0.2), label, 0.55, "#FFFFFF")]},
                {"name": "UI", "position": [0, 4, 0], "children": [{"name": "Root", "children": [
                    {"name": "ADButton", "layer": 15, "components": [
                        {"type": "WorldButton"},
                        {"type": "BoxCollider", "size": [2.2, 1, 0.4], "isTrigger": True}],
                     "children": [box("Plate", (0, 0, 0), (2.2, 1, 0.3), color, shadows=False),
                                  text("Text", (0, 0, 0.3), "GO", 0.6, "#FFFFFF")]}]}]}]}


BOSS_COLOURS = ["#7A2E8E", "#2E5E8E", "#8E2E3A", "#2E8E52", "#8E6A2E", "#3A3A3A"]


def boss():
    """The free boss: a big person of six looks (one per boss level), each with its own
    tentacle wrap, on the people's layer so the creature's arm can reach it."""
    models, tentacles = [], []
    for i, colour in enumerate(BOSS_COLOURS):
        mat = "Free/Materials/Boss%d" % i
        models.append({"name": "Model%d" % i, "components": [{"type": "Animator", "controller": "person"}], "children": [
            box("Body", (0, 1.9, 0), (1.4, 1.5, 1.0), mat, mesh="Meshes/Capsule"),
            box("Head", (0, 3.6, 0), (0.9, 0.9, 0.9), mat, mesh="Meshes/Sphere"),
            box("Crown", (0, 4.2, 0), (0.7, 0.25, 0.7), "Free/Materials/Pad", mesh="Meshes/Cylinder"),
            box("ArmL", (-0.95, 2.2, 0), (0.35, 1.1, 0.35), mat, mesh="Meshes/Capsule"),
            box("ArmR", (0.95, 2.2, 0), (0.35, 1.1, 0.35), mat, mesh="Meshes/Capsule"),
            box("LegL", (-0.4, 0.6, 0), (0.45, 0.7, 0.45), mat, mesh="Meshes/Capsule"),
            box("LegR", (0.4, 0.6, 0), (0.45, 0.7, 0.45), mat, mesh="Meshes/Capsule")]})
        tentacles.append(box("Tentacle%d" % i, (0, 2.0, 0), (2.0, 0.4, 2.0), "Effects/Materials/Tentacle",
                             mesh="Meshes/Cylinder", shadows=False))
    return {"name": "Boss", "layer": 11, "components": [
        {"type": "NavAgent", "speed": 2, "radius": 0.8, "height": 4},
        {"type": "CapsuleCollider", "radius": 1.0, "height": 4.2, "center": [0, 2.1, 0], "isTrigger": True},
        {"type": "FreeBoss"}],
        "children": [{"name": "Models", "children": models}, {"name": "Tentacles", "children": tentacles},
                     {"name": "Tip", "active": False, "position": [0, 5, 0], "components": [{"type": "FollowTip"}],
                      "children": [text("Num", (0, 0, 0), "", 0.6)]}]}


def pickup(kind, currency, material):
    return {"name": kind, "layer": 7, "components": [
        {"type": "DiamondObj", "CurrencyType": currency},
        {"type": "BoxCollider", "size": [0.8, 0.8, 0.8], "isTrigger": True}],
        "children": [box("Model", (0, 0, 0), (0.45, 0.45, 0.45), material, mesh="Meshes/RoundedBox", rotation=[45, 0, 45])]}


def main():
    for i, colour in enumerate(BOSS_COLOURS):
        with open(os.path.join(OUT, "Materials", "Boss%d.mat.json" % i), "w") as f:
            json.dump({"shading": "Lit", "color": colour, "floats": {"_Glossiness": 0.3}}, f, indent=1)
            f.write("\n")
    for name, obj in (("DiamondObj", pickup("DiamondObj", "Diamond", "Effects/Materials/DiamondGem")),
                      ("MoneyObj", pickup("MoneyObj", "Money", "Free/Materials/Pad"))):
        with open(os.path.join("content", "resources", "Effects", name + ".json"), "w") as f:
            json.dump(obj, f, indent=1)
            f.write("\n")
    templates = (("DiamondMachine", diamond_machine()), ("GeneRoom", gene_room()), ("MeatGrinder", meat_grinder()),
                 ("ADPickupMoney", ad_pickup("Resources", "+150", "Free/Materials/Pad")),
                 ("ADPickupCapacity", ad_pickup("MaxCapacity", "x20", "Free/Materials/Gene")),
                 ("ADStand", stand("ADStand", "ADTip", {"adType": "Resources"}, "DIAMONDS", "Free/Materials/Gauge")),
                 ("Boss", boss()),
                 ("NextLevel", stand("NextLevel", "UI_3D", {"UI_3DType": "NextLevel"}, "NEXT MAP", "Free/Materials/Gauge")))
    for name, obj in templates:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(obj, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
