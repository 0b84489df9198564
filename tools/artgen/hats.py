#!/usr/bin/env python3
"""Builds the hat models the runner's head wears: mesh files under
content/resources/Meshes/Hats, their materials under content/resources/Materials/Hats and
the prefab content/resources/Run/Hats.json (one child per hat, in the order of the skin
screen's hat list).

Every part is a surface of revolution about +y (a profile of (radius, height) points
turned round 24 times) or a flat extruded outline, with hard edges at every profile
point. Units are scene units; a hat stands on y = 0 and its front is +z.

    python3 tools/artgen/hats.py [CONTENT_DIR]

The output is committed; run the script again after changing a model.
"""
import json
import math
import os
import sys

SEGMENTS = 24


class MeshData:
    def __init__(self):
        self.p, self.n, self.i = [], [], []

    def vertex(self, p, n):
        self.p.append(p)
        self.n.append(n)
        return len(self.p) - 1

    def tri(self, a, b, c):
        pa, pb, pc = self.p[a], self.p[b], self.p[c]
        u = [pb[k] - pa[k] for k in range(3)]
        v = [pc[k] - pa[k] for k in range(3)]
        cr = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        want = [self.n[a][k] + self.n[b][k] + self.n[c][k] for k in range(3)]
        if sum(cr[k] * want[k] for k in range(3)) < 0:  # face along the normals
            b, c = c, b
        self.i += [a, b, c]

    def json(self):
        r = lambda v: [round(x, 4) for x in v]
        return {"positions": [r(v) for v in self.p], "normals": [r(v) for v in self.n], "indices": self.i}


def lathe(mesh, profile, height_at=None, segments=SEGMENTS):
    """Turns the profile [(r, y), ...] about +y. Each profile step is its own band with its
    own normal, so corners stay sharp. height_at(theta, y) may move points up or down."""
    for k in range(len(profile) - 1):
        (r0, y0), (r1, y1) = profile[k], profile[k + 1]
        dr, dy = r1 - r0, y1 - y0
        length = math.hypot(dr, dy) or 1.0
        nr, ny = dy / length, -dr / length
        ring = []
        for s in range(segments + 1):
            t = 2 * math.pi * s / segments
            c, sn = math.cos(t), math.sin(t)
            h0 = height_at(t, y0) if height_at else y0
            h1 = height_at(t, y1) if height_at else y1
            normal = (nr * c, ny, nr * sn)
            ring.append((mesh.vertex((r0 * c, h0, r0 * sn), normal), mesh.vertex((r1 * c, h1, r1 * sn), normal)))
        for s in range(segments):
            a0, a1 = ring[s]
            b0, b1 = ring[s + 1]
            if r0 > 1e-6 or r1 > 1e-6:
                mesh.tri(a0, b0, a1)
                mesh.tri(a1, b0, b1)


def slab(mesh, outline, y0, y1):
    """A flat plate: the outline [(x, z), ...] (convex, any winding) from y0 to y1."""
    top = [mesh.vertex((x, y1, z), (0, 1, 0)) for x, z in outline]
    bottom = [mesh.vertex((x, y0, z), (0, -1, 0)) for x, z in outline]
    for k in range(1, len(outline) - 1):
        mesh.tri(top[0], top[k], top[k + 1])
        mesh.tri(bottom[0], bottom[k], bottom[k + 1])
    cx = sum(x for x, _ in outline) / len(outline)
    cz = sum(z for _, z in outline) / len(outline)
    for k in range(len(outline)):
        (xa, za), (xb, zb) = outline[k], outline[(k + 1) % len(outline)]
        nx, nz = zb - za, -(xb - xa)
        length = math.hypot(nx, nz) or 1.0
        nx, nz = nx / length, nz / length
        if nx * ((xa + xb) / 2 - cx) + nz * ((za + zb) / 2 - cz) < 0:
            nx, nz = -nx, -nz
        a = mesh.vertex((xa, y0, za), (nx, 0, nz))
        b = mesh.vertex((xb, y0, zb), (nx, 0, nz))
        c = mesh.vertex((xb, y1, zb), (nx, 0, nz))
        d = mesh.vertex((xa, y1, za), (nx, 0, nz))
        mesh.tri(a, b, c)
        mesh.tri(a, c, d)


def dome(r, h, base=0.0, steps=8):
    """Profile of a quarter ellipse from the rim (r, base) up to the pole (0, base + h)."""
    return [(r * math.cos(a), base + h * math.sin(a)) for a in [math.pi / 2 * k / steps for k in range(steps + 1)]]


def disc(r, y0, y1):
    """A closed flat cylinder: bottom, side, top."""
    return [(0, y0), (r, y0), (r, y1), (0, y1)]


def cone(r, y0, tip, steps=1):
    return [(0, y0), (r, y0)] + [(r * (1 - k / steps), y0 + (tip - y0) * k / steps) for k in range(1, steps + 1)]


MATERIALS = {
    "Black": ("#221B33", 0.7), "Red": ("#E53E5A", 0.5), "Gold": ("#F2B705", 0.9), "Ruby": ("#D61F45", 0.9),
    "Sapphire": ("#2F6BED", 0.9), "Green": ("#22C55E", 0.3), "DarkGreen": ("#148A42", 0.3), "White": ("#F4F6FB", 0.4),
    "Blue": ("#2F80ED", 0.5), "Brown": ("#A0622D", 0.3), "DarkBrown": ("#4A2A12", 0.3), "Violet": ("#6A3FD4", 0.5),
    "Yellow": ("#FFC93C", 0.6), "Khaki": ("#C9B37E", 0.2), "DarkKhaki": ("#8C7A4E", 0.2),
}


def hats():
    """name -> list of parts: (mesh name, MeshData or built-in mesh, material, position, scale)."""
    out = []

    # 0 Top hat
    m = MeshData(); lathe(m, [(0.0, 0.0), (0.42, 0.0), (0.42, 0.035), (0.25, 0.035), (0.26, 0.45), (0.0, 0.45)])
    band = MeshData(); lathe(band, [(0.262, 0.04), (0.267, 0.04), (0.27, 0.12), (0.265, 0.12)])
    out.append(("TopHat", [("TopHat", m, "Black"), ("TopHatBand", band, "Red")]))

    # 1 Cap: a dome and a visor to the front
    m = MeshData(); lathe(m, [(0.0, 0.0), (0.34, 0.0)] + dome(0.34, 0.24))
    visor = MeshData()
    slab(visor, [(0.3 * math.cos(a), 0.18 + 0.3 * math.sin(a)) for a in [math.pi * k / 10 for k in range(11)]], 0.0, 0.03)
    button = ("Sphere", None, "White", (0, 0.24, 0), 0.07)
    out.append(("Cap", [("Cap", m, "Red"), ("CapVisor", visor, "Red"), button]))

    # 2 Crown: a ring whose rim rises to five points, with jewels
    def spikes(t, y):
        if y < 0.1:
            return y
        wave = abs(((t * 5 / (2 * math.pi)) % 1.0) - 0.5) * 2  # 1 at the points, 0 between
        return y + 0.16 * (1 - wave)
    m = MeshData(); lathe(m, [(0.24, 0.28), (0.24, 0.0), (0.3, 0.0), (0.3, 0.28), (0.24, 0.28)], spikes, 40)
    parts = [("Crown", m, "Gold")]
    for k, mat in enumerate(["Ruby", "Sapphire", "Ruby"]):
        a = math.pi / 2 + (k - 1) * 0.7
        parts.append(("Sphere", None, mat, (0.3 * math.cos(a), 0.12, 0.3 * math.sin(a)), 0.08))
    out.append(("Crown", parts))

    # 3 Beanie: a dome with a cuff and a pompom
    m = MeshData(); lathe(m, [(0.0, 0.0), (0.36, 0.0)] + dome(0.36, 0.36))
    cuff = MeshData(); lathe(cuff, disc(0.38, -0.01, 0.1))
    out.append(("Beanie", [("Beanie", m, "Green"), ("BeanieCuff", cuff, "DarkGreen"),
                           ("Sphere", None, "White", (0, 0.38, 0), 0.16)]))

    # 4 Sailor: a white cap with a flat top and a blue band
    m = MeshData(); lathe(m, [(0.0, 0.0), (0.3, 0.0), (0.31, 0.14), (0.36, 0.16), (0.36, 0.2), (0.0, 0.2)])
    band = MeshData(); lathe(band, [(0.303, 0.0), (0.31, 0.0), (0.316, 0.07), (0.308, 0.07)])
    out.append(("Sailor", [("Sailor", m, "White"), ("SailorBand", band, "Blue")]))

    # 5 Cowboy: a rounded crown and a wide brim curling up at its edge
    crown = MeshData(); lathe(crown, [(0.0, 0.0), (0.25, 0.0), (0.26, 0.22)] + [(p[0], p[1]) for p in dome(0.26, 0.1, 0.22, 5)])
    brim = MeshData(); lathe(brim, [(0.0, 0.0), (0.4, -0.01), (0.52, 0.05), (0.56, 0.11), (0.53, 0.11), (0.49, 0.07),
                                    (0.38, 0.02), (0.0, 0.02)])
    band = MeshData(); lathe(band, [(0.252, 0.02), (0.26, 0.02), (0.262, 0.08), (0.256, 0.08)])
    out.append(("Cowboy", [("CowboyCrown", crown, "Brown"), ("CowboyBrim", brim, "Brown"), ("CowboyBand", band, "DarkBrown")]))

    # 6 Wizard: a tall cone on a brim, with a star
    m = MeshData(); lathe(m, cone(0.28, 0.02, 0.8, 4))
    brim = MeshData(); lathe(brim, disc(0.46, 0.0, 0.03))
    out.append(("Wizard", [("Wizard", m, "Violet"), ("WizardBrim", brim, "Violet"),
                           ("Sphere", None, "Yellow", (0.0, 0.38, 0.2), 0.08)]))

    # 7 Party: a cone in three coloured bands and a pompom
    parts = []
    for k, mat in enumerate(["Blue", "Yellow", "Blue"]):
        y0, y1 = k * 0.18, (k + 1) * 0.18
        r0, r1 = 0.24 * (1 - y0 / 0.56), 0.24 * (1 - y1 / 0.56)
        seg = MeshData(); lathe(seg, [(0.0, y0), (r0, y0), (r1, y1), (0.0, y1)])
        parts.append(("Party%d" % k, seg, mat))
    parts.append(("Sphere", None, "Red", (0, 0.56, 0), 0.12))
    out.append(("Party", parts))

    # 8 Bucket: a short truncated cone with a sloped brim
    m = MeshData(); lathe(m, [(0.0, 0.0), (0.3, 0.0), (0.25, 0.26), (0.0, 0.27)])
    brim = MeshData(); lathe(brim, [(0.3, 0.03), (0.47, -0.08), (0.47, -0.05), (0.3, 0.06)])
    band = MeshData(); lathe(band, [(0.295, 0.03), (0.302, 0.03), (0.29, 0.1), (0.283, 0.1)])
    out.append(("Bucket", [("Bucket", m, "Khaki"), ("BucketBrim", brim, "Khaki"), ("BucketBand", band, "DarkKhaki")]))
    return out


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'content')
    res = os.path.join(content, 'resources')
    os.makedirs(os.path.join(res, 'Meshes', 'Hats'), exist_ok=True)
    os.makedirs(os.path.join(res, 'Materials', 'Hats'), exist_ok=True)
    for name, (color, gloss) in MATERIALS.items():
        with open(os.path.join(res, 'Materials', 'Hats', name + '.mat.json'), 'w') as f:
            json.dump({"shading": "Lit", "color": color, "floats": {"_Glossiness": gloss}}, f, indent=1)
            f.write('\n')
    children = []
    for index, (hat, parts) in enumerate(hats()):
        kids = []
        for part in parts:
            if part[1] is None:  # a built-in sphere: name, None, material, position, diameter
                _, _, mat, pos, size = part
                kids.append({"name": "Ball", "position": list(pos), "scale": [size, size, size],
                             "components": [{"type": "MeshRenderer", "mesh": "Meshes/Sphere",
                                             "material": "Materials/Hats/" + mat}]})
                continue
            mesh_name, mesh, mat = part
            with open(os.path.join(res, 'Meshes', 'Hats', mesh_name + '.mesh.json'), 'w') as f:
                json.dump(mesh.json(), f, separators=(',', ':'))
                f.write('\n')
            kids.append({"name": mesh_name, "components": [{"type": "MeshRenderer", "mesh": "Meshes/Hats/" + mesh_name,
                                                             "material": "Materials/Hats/" + mat, "castShadows": True}]})
        children.append({"name": "Hat%d" % index, "active": index == 0, "children": kids})
    prefab = {"name": "Hats", "children": children}
    with open(os.path.join(res, 'Run', 'Hats.json'), 'w') as f:
        json.dump(prefab, f, indent=1)
        f.write('\n')
    print('wrote %d hats' % len(children))


if __name__ == '__main__':
    main()
