#!/usr/bin/env python3
"""Draws the interface icons the configuration and the templates name (colours, hats,
limbs, arms, DNA strands and DNA machines) as PNG files under content/resources/Icons.

Pure Python (zlib and struct only), so it runs anywhere the build runs. Shapes are signed
distance functions in a unit square (x right, y up, -1..1); each pixel takes the coverage
of every layer from its distance, which gives smooth edges without supersampling.

    python3 tools/artgen/icons.py [CONTENT_DIR]

The output is committed; run the script again after changing a drawing.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 160

# ---- colour helpers ----

def hexc(text, a=1.0):
    text = text.lstrip('#')
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def hsv(h, s, v, a=1.0):
    h = h % 1.0
    i = int(h * 6)
    f = h * 6 - i
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r, g, b, a)


# ---- distance functions (negative inside) ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, angle=0.0):
    ca, sa = math.cos(angle), math.sin(angle)

    def d(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        k = math.hypot(u / rx, v / ry)
        return (k - 1.0) * min(rx, ry)
    return d


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float('inf')
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t) - r
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def ring(f, width):
    return lambda x, y: abs(f(x, y)) - width


# ---- canvas ----

class Icon:
    def __init__(self):
        self.layers = []  # (distance function, colour or colour function, bounding box)

    def add(self, f, color, bounds=(-1, -1, 1, 1)):
        self.layers.append((f, color, bounds))
        return self

    def shadowed(self, f, color, offset=0.05, bounds=(-1, -1, 1, 1)):
        """A soft drop shadow below the shape, then the shape."""
        self.add(lambda x, y: f(x, y + offset) - 0.02, (0.05, 0.02, 0.1, 0.28), bounds)
        return self.add(f, color, bounds)

    def render(self, size=SIZE):
        px = 2.0 / size
        rows = []
        for j in range(size):
            y = 1.0 - (j + 0.5) * px
            row = bytearray()
            for i in range(size):
                x = -1.0 + (i + 0.5) * px
                r = g = b = a = 0.0
                for f, color, (x0, y0, x1, y1) in self.layers:
                    if x < x0 - px or x > x1 + px or y < y0 - px or y > y1 + px:
                        continue
                    d = f(x, y)
                    cover = max(0.0, min(1.0, 0.5 - d / px))
                    if cover <= 0.0:
                        continue
                    c = color(x, y) if callable(color) else color
                    sa = c[3] * cover
                    na = sa + a * (1 - sa)
                    if na > 0:
                        r = (c[0] * sa + r * a * (1 - sa)) / na
                        g = (c[1] * sa + g * a * (1 - sa)) / na
                        b = (c[2] * sa + b * a * (1 - sa)) / na
                    a = na
                row += bytes((int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5)))
            rows.append(bytes(row))
        return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 4
    raw = b''.join(b'\x00' + r for r in rows)

    def chunk(tag, data):
        return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def vertical(top, bottom, y0=-1.0, y1=1.0):
    return lambda x, y: mix(bottom, top, max(0.0, min(1.0, (y - y0) / (y1 - y0))))


# ---- drawings ----

# The body colours, as the skin materials Materials/Venom/Skin0..8 paint the body: base and rim.
SKINS = [
    ('#0E0B14', (0.55, 0.25, 1.0)), ('#B0141E', (1.0, 0.55, 0.35)), ('#1640C8', (0.4, 0.85, 1.0)),
    ('#11A04A', (0.7, 1.0, 0.4)), ('#6A1FC0', (1.0, 0.45, 0.95)), ('#D9A21B', (1.0, 0.95, 0.6)),
    ('#E8E8F0', (0.6, 0.7, 1.0)), ('#E0489A', (1.0, 0.75, 0.9)), ('#0FA3A3', (0.5, 1.0, 0.95)),
]


def venom_head(base, rim):
    """The creature's head in a skin: a glossy blob with a rim light and two slanted eyes."""
    ic = Icon()
    body = union(ellipse(0, -0.02, 0.78, 0.72), ellipse(0, -0.45, 0.55, 0.35))
    rimc = (rim[0], rim[1], rim[2], 1.0)
    dark = mix(base, (0, 0, 0, 1), 0.35)
    ic.shadowed(body, lambda x, y: mix(dark, base, max(0.0, min(1.0, 0.5 + y * 0.6))))
    crescent = intersect(body, subtract(ellipse(0, 0, 0.8, 0.74), ellipse(0.09, -0.08, 0.78, 0.72)))
    ic.add(crescent, (rimc[0], rimc[1], rimc[2], 0.85))
    ic.add(ellipse(-0.3, 0.42, 0.2, 0.1, 0.5), (1, 1, 1, 0.45))
    for s in (-1, 1):
        eye = polygon([(s * 0.08, 0.05), (s * 0.6, 0.28), (s * 0.5, -0.12), (s * 0.18, -0.16)])
        ic.add(lambda x, y, e=eye: e(x, y) - 0.02, (0.02, 0.01, 0.04, 1))
        ic.add(eye, (1, 1, 1, 1))
    mouth = intersect(ellipse(0, -0.48, 0.42, 0.2), box(0, -0.6, 0.5, 0.12))
    ic.add(mouth, (0.05, 0.02, 0.08, 1))
    for k in range(-3, 4):
        ic.add(polygon([(k * 0.11 - 0.045, -0.48), (k * 0.11 + 0.045, -0.48), (k * 0.11, -0.6)]), (1, 1, 1, 1))
    return ic


def hat_icon(index):
    ic = Icon()
    if index == 0:  # top hat: black with a red band
        ic.shadowed(union(box(0, 0.15, 0.42, 0.55, 0.06), ellipse(0, -0.42, 0.85, 0.16)), hexc('#221B33'))
        ic.add(box(0, -0.22, 0.43, 0.1), hexc('#E53E5A'))
        ic.add(box(-0.22, 0.2, 0.06, 0.42, 0.05), (1, 1, 1, 0.12))
    elif index == 1:  # cap: red dome, visor to the right
        dome = intersect(ellipse(-0.1, -0.25, 0.62, 0.72), box(-0.1, 0.25, 0.7, 0.5))
        ic.shadowed(union(dome, ellipse(0.55, -0.26, 0.45, 0.1)), hexc('#E53E5A'))
        ic.add(ellipse(0.55, -0.28, 0.43, 0.07), hexc('#B52A44'))
        ic.add(circle(-0.1, 0.48, 0.08), hexc('#FFFFFF'))
        ic.add(box(-0.1, -0.22, 0.6, 0.05), hexc('#FFFFFF', 0.9))
    elif index == 2:  # crown: gold with three jewels
        pts = [(-0.75, -0.5), (0.75, -0.5), (0.8, 0.45), (0.4, 0.05), (0.0, 0.6), (-0.4, 0.05), (-0.8, 0.45)]
        ic.shadowed(polygon(pts), vertical(hexc('#FFE27A'), hexc('#E0A000')))
        ic.add(box(0, -0.4, 0.76, 0.1), hexc('#C98A00'))
        for x, c in ((-0.4, '#E53E5A'), (0.0, '#2F80ED'), (0.4, '#22C55E')):
            ic.add(circle(x, -0.15, 0.1), hexc(c))
        for x, y in ((-0.8, 0.45), (0.0, 0.6), (0.8, 0.45)):
            ic.add(circle(x, y, 0.08), hexc('#FFF3C0'))
    elif index == 3:  # beanie: green with stripes, a pompom and a cuff
        dome = intersect(ellipse(0, -0.3, 0.7, 0.8), box(0, 0.2, 0.8, 0.6))
        ic.shadowed(union(dome, circle(0, 0.58, 0.17)), hexc('#22C55E'))
        for yy in (0.05, 0.3):
            ic.add(intersect(dome, box(0, yy, 0.8, 0.05)), hexc('#FFFFFF', 0.8))
        ic.add(box(0, -0.45, 0.74, 0.16, 0.08), hexc('#16924A'))
        ic.add(circle(0, 0.58, 0.17), hexc('#FFFFFF'))
    elif index == 4:  # sailor: white cap with a blue band and flat top
        ic.shadowed(union(box(0, -0.05, 0.52, 0.35, 0.15), ellipse(0, 0.28, 0.75, 0.14)), hexc('#F4F6FB'))
        ic.add(box(0, -0.3, 0.52, 0.1), hexc('#2F80ED'))
        ic.add(ellipse(0, -0.5, 0.35, 0.07), hexc('#1B2A5A'))
        ic.add(circle(0, 0.0, 0.08), hexc('#FFC93C'))
    elif index == 5:  # cowboy: brown with curled brim
        crown = union(box(0, 0.05, 0.38, 0.42, 0.18), box(0, -0.15, 0.42, 0.2, 0.05))
        brim = union(ellipse(0, -0.38, 0.82, 0.13), ellipse(-0.72, -0.22, 0.14, 0.2), ellipse(0.72, -0.22, 0.14, 0.2))
        ic.shadowed(union(crown, brim), hexc('#A0622D'))
        ic.add(ellipse(0, 0.42, 0.16, 0.07), hexc('#7A4820'))
        ic.add(box(0, -0.2, 0.42, 0.07), hexc('#4A2A12'))
    elif index == 6:  # wizard: tall violet cone with stars
        ic.shadowed(union(polygon([(-0.45, -0.35), (0.45, -0.35), (0.15, 0.85)]), ellipse(0, -0.42, 0.85, 0.14)),
                    hexc('#6A3FD4'))
        for x, y, r in ((-0.05, 0.0, 0.1), (0.12, 0.35, 0.07), (-0.2, -0.22, 0.06)):
            star = polygon([(x + r * math.cos(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45),
                             y + r * math.sin(math.pi / 2 + k * math.pi / 5) * (1 if k % 2 == 0 else 0.45))
                            for k in range(10)])
            ic.add(star, hexc('#FFE27A'))
    elif index == 7:  # party: striped cone with a pompom
        cone = polygon([(-0.5, -0.6), (0.5, -0.6), (0.0, 0.6)])
        ic.shadowed(cone, hexc('#2F80ED'))
        for k in range(3):
            ic.add(intersect(cone, polygon([(-1, -0.45 + k * 0.4), (1, -0.25 + k * 0.4), (1, -0.1 + k * 0.4),
                                            (-1, -0.3 + k * 0.4)])), hexc('#FFC93C'))
        ic.add(circle(0, 0.66, 0.14), hexc('#E53E5A'))
    else:  # bucket: khaki, sloped brim
        ic.shadowed(union(polygon([(-0.45, -0.2), (0.45, -0.2), (0.35, 0.45), (-0.35, 0.45)]),
                          polygon([(-0.85, -0.45), (0.85, -0.45), (0.5, -0.15), (-0.5, -0.15)])),
                    hexc('#C9B37E'))
        ic.add(box(0, -0.12, 0.44, 0.07), hexc('#8C7A4E'))
        ic.add(ellipse(0, 0.45, 0.35, 0.06), hexc('#B09A66'))
    return ic


def tentacle_chain(points, r0, r1, color_at):
    """A tapered tentacle along a polyline: a chain of capsules from radius r0 to r1."""
    parts = []
    n = len(points) - 1
    for k in range(n):
        t = k / n
        r = r0 + (r1 - r0) * t
        (ax, ay), (bx, by) = points[k], points[k + 1]
        parts.append(capsule(ax, ay, bx, by, r))
    return union(*parts)


def curve(p0, p1, p2, p3, n=24):
    out = []
    for k in range(n + 1):
        t = k / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def limb_icon(index):
    """The walking limbs of body stage `index`: three curled tentacles, thicker and brighter
    with every stage, with suckers from stage 3 and spikes from stage 6."""
    ic = Icon()
    hue = 0.76 - index * 0.07
    base = hsv(hue, 0.75, 0.35 + index * 0.05)
    tip = hsv(hue, 0.55, 0.95)
    width = 0.13 + index * 0.012
    legs = []
    for s, lift in ((-1, 0.0), (0, 0.15), (1, 0.0)):
        pts = curve((s * 0.15, 0.55 + lift * 0.3), (s * 0.7 + 0.05, 0.3), (s * 0.75, -0.55), (s * 0.3 + 0.15, -0.7))
        legs.append((pts, tentacle_chain(pts, width, 0.03, None)))
    body = union(*[l[1] for l in legs])
    ic.shadowed(body, vertical(base, tip, -0.8, 0.6))
    if index >= 3:
        for pts, _ in legs:
            for k in range(4, 20, 4):
                x, y = pts[k]
                ic.add(circle(x + 0.03, y, width * 0.35 * (1 - k / 24)), hexc('#FFD0F0', 0.9))
    if index >= 6:
        for pts, _ in legs:
            for k in range(3, 18, 5):
                x, y = pts[k]
                ic.add(polygon([(x - 0.06, y), (x + 0.06, y), (x - 0.12, y + 0.16)]), hexc('#FFFFFF'))
    ic.add(ellipse(0, 0.62, 0.42, 0.22), hexc('#1A1226'))
    ic.add(ellipse(-0.12, 0.7, 0.12, 0.05), (1, 1, 1, 0.4))
    return ic


def hand_icon(index):
    """The attack arm of arm level `index` (0..19): a tentacle arm ending in a claw; its
    colour runs round the colour wheel and it grows thicker level by level."""
    ic = Icon()
    hue = (0.78 + index * 0.05) % 1.0
    color = hsv(hue, 0.7, 0.9)
    dark = hsv(hue, 0.8, 0.4)
    pts = curve((-0.75, -0.75), (-0.8, 0.1), (-0.1, 0.55), (0.28, 0.35))
    width = 0.12 + index * 0.006
    arm = tentacle_chain(pts, width, width * 0.7, None)
    ic.shadowed(arm, vertical(color, dark, -0.8, 0.6))
    x, y = pts[-1]
    claws = [polygon([(x - 0.02, y + 0.1), (x + 0.1, y - 0.02), (x + 0.46, y + 0.22 - k * 0.22)]) for k in range(3)]
    claw = union(*claws)
    ic.add(lambda cx, cy: claw(cx, cy) - 0.035, dark)
    ic.add(claw, hexc('#F4F0FF'))
    ic.add(circle(x, y, width * 0.95), dark)
    # level pips: one per five levels, as a row of dots
    for k in range(index // 5 + 1):
        ic.add(circle(-0.1 + k * 0.2, -0.78, 0.07), hexc('#FFC93C'))
    return ic


def helix(ic, cx, turns, height, width, c1, c2, rung):
    n = 60
    a, b = [], []
    for k in range(n + 1):
        t = k / n
        y = -height / 2 + height * t
        ph = t * turns * 2 * math.pi
        a.append((cx + math.sin(ph) * width, y))
        b.append((cx - math.sin(ph) * width, y))
    for k in range(2, n - 1, 4):
        ic.add(capsule(a[k][0], a[k][1], b[k][0], b[k][1], 0.025), rung)
    ic.add(tentacle_chain(a, 0.06, 0.06, None), c1)
    ic.add(tentacle_chain(b, 0.06, 0.06, None), c2)


def dna_item_icon(index):
    """The DNA strand of stage `index` (0..3): more turns and brighter colours per stage."""
    ic = Icon()
    palettes = [('#22C55E', '#86EFAC'), ('#2F80ED', '#93C5FD'), ('#A855F7', '#E9D5FF'), ('#F59E0B', '#FDE68A')]
    c1, c2 = palettes[index % 4]
    ic.add(circle(0, 0, 0.86), hexc(c1, 0.16))
    helix(ic, 0.0, 1.0 + index * 0.5, 1.5, 0.32, hexc(c1), hexc(c2), hexc('#FFFFFF', 0.8))
    ic.add(circle(0.55, 0.6, 0.2), hexc('#1C0B33'))
    ic.add(box(0.55, 0.6, 0.025, 0.1), hexc('#FFFFFF'))
    ic.add(box(0.55, 0.6, 0.1, 0.025), hexc('#FFFFFF'))
    return ic


def dna_machine_icon(index):
    """The DNA machine of stage `index` (0..4): a cabinet with a glass tube and a strand."""
    ic = Icon()
    hue = [0.58, 0.42, 0.78, 0.08, 0.95][index % 5]
    body = hsv(hue, 0.55, 0.75)
    ic.shadowed(box(0, -0.1, 0.7, 0.78, 0.14), vertical(body, hsv(hue, 0.7, 0.45)))
    ic.add(box(0, 0.08, 0.42, 0.48, 0.2), hexc('#DFF6FF', 0.9))
    helix(ic, 0.0, 1.5, 0.8, 0.2, hsv(hue, 0.8, 0.6), hsv(hue, 0.4, 0.95), hexc('#FFFFFF', 0.7))
    ic.add(box(0, -0.68, 0.6, 0.1, 0.05), hsv(hue, 0.7, 0.35))
    for k in range(index + 1):  # one lamp per stage
        ic.add(circle(-0.48 + k * 0.24, -0.68, 0.06), hexc('#FFE27A'))
    ic.add(box(-0.3, 0.3, 0.05, 0.2, 0.04), (1, 1, 1, 0.55))
    return ic


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'content')
    out = os.path.join(content, 'resources', 'Icons')
    os.makedirs(out, exist_ok=True)
    jobs = []
    for i, (base, rim) in enumerate(SKINS):
        jobs.append(('Color%d' % i, venom_head(hexc(base), rim)))
    for i in range(9):
        jobs.append(('Hat%d' % i, hat_icon(i)))
    for i in range(10):
        jobs.append(('Limb%d' % i, limb_icon(i)))
    for i in range(20):
        jobs.append(('Hand%02d' % i, hand_icon(i)))
    for i in range(4):
        jobs.append(('DNAItem%d' % i, dna_item_icon(i)))
    for i in range(5):
        jobs.append(('DNAMachine%d' % i, dna_machine_icon(i)))
    only = set(sys.argv[2:])
    for name, icon in jobs:
        if only and name not in only:
            continue
        write_png(os.path.join(out, name + '.png'), icon.render())
        print('wrote', name)


if __name__ == '__main__':
    main()
