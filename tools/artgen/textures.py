#!/usr/bin/env python3
"""Draws the tiling textures the run's meshes wear, as PNG files under
content/resources/Textures. Each is drawn in texture space (u across, v along; v = 0 is the
first row of the file, as the renderer samples it) and tiles seamlessly in both directions.
Colours are light greys so that the material's colour tints them.

    python3 tools/artgen/textures.py [CONTENT_DIR]

- Track: the track's floor panels (TrackA, TrackB; 2 x 5 panels on a tile of 8 x 20).
- BeltArrows, BeltArrowsBack: the speed belts' surface, chevrons pointing along +v (fast,
  scrolling forward) or -v (slow, scrolling back).
- PlaneArrows: arrows on a clear ground over the conveyor plane's moving belt, pointing
  along -v (the plane's arrow layer flips v, so they point forward on the track).
- PlaneBelt: the conveyor plane's rubber belt, ridges across its motion.
- RollingDoor: the DNA machine's door: v from 0.5 to 1 the slatted door, below it the dark
  inside; the door material shows half the texture height and "_Offset" lifts it.

The output is committed; run the script again after changing a drawing.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from icons import write_png  # noqa: E402


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smooth(width, d):
    """Coverage of a shape at signed distance d (negative inside), antialiased over width."""
    return clamp(0.5 - d / width)


def wrap(d):
    """Distance to the nearest integer: repeats a shape every texture tile."""
    return abs(d - round(d))


def noise(ix, iy, seed):
    n = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def render(width, height, shade):
    """shade(u, v, px) -> (r, g, b, a) in 0..1 at pixel centres; px is one pixel in v."""
    rows = []
    for y in range(height):
        row = bytearray()
        v = (y + 0.5) / height
        for x in range(width):
            u = (x + 0.5) / width
            r, g, b, a = shade(u, v, x, y)
            row += bytes(int(round(clamp(c) * 255)) for c in (r, g, b, a))
        rows.append(bytes(row))
    return rows


def grey(level, a=1.0):
    return (level, level, level, a)


# ---- drawings ----

def track(u, v, x, y):
    # One panel per tile: a soft groove at its edges, a faint bevel inside, a little grain.
    px = 1.0 / 128
    edge = min(wrap(u), wrap(v))
    groove = smooth(px * 1.5, edge - px * 1.5)
    bevel = smooth(px * 3, edge - px * 6) * 0.5
    grain = (noise(x, y, 3) - 0.5) * 0.03
    level = 0.97 - 0.22 * groove - 0.04 * bevel + grain
    return grey(level)


def chevron(u, v, forward, per_tile=2, px=1.0 / 128):
    """Coverage of chevrons pointing along +v (forward) or -v, per_tile of them per tile."""
    if not forward:
        v = 1.0 - v
    best = 0.0
    for k in range(per_tile):
        vc = (k + 0.5) / per_tile
        # The chevron's front edge: v = vc + h - slope * |u - 0.5|; it is t thick behind it.
        h, slope, t = 0.12 / per_tile * 2, 0.55 / per_tile * 2, 0.07 / per_tile * 2
        side = abs(u - 0.5)
        dv = v - (vc + h - slope * side)
        dv -= round(dv)  # wrap along v
        inside = max(dv, -t - dv, side - 0.36)
        best = max(best, smooth(px * 1.2, inside))
    return best


def belt(forward):
    def shade(u, v, x, y):
        base = 0.72 + (noise(x, y, 7) - 0.5) * 0.04
        rim = smooth(1.0 / 64, 0.06 - min(u, 1 - u))  # darker rims at the sides
        arrow = chevron(u, v, forward)
        level = base * (1 - 0.25 * rim)
        level = level + (1.0 - level) * arrow
        return grey(level)
    return shade


def plane_arrows(u, v, x, y):
    # An arrow (shaft and head) pointing along -v, on a clear ground.
    px = 1.0 / 128
    vv = v
    side = abs(u - 0.5)
    head_tip, head_base = 0.18, 0.52
    head = max(head_tip - vv, vv - head_base, side - 0.42 * (vv - head_tip) / (head_base - head_tip))
    shaft = max(head_base - 0.02 - vv, vv - 0.88, side - 0.13)
    d = min(head, shaft)
    a = smooth(px * 1.5, d)
    return (1.0, 1.0, 1.0, a)


def plane_belt(u, v, x, y):
    ridge = 0.5 + 0.5 * math.cos(2 * math.pi * 4 * v)
    level = 0.58 + 0.22 * ridge ** 3 + (noise(x, y, 11) - 0.5) * 0.04
    return grey(level)


def rolling_door(u, v, x, y):
    height = 256
    if v < 0.5:
        # The inside: dark, a little lighter towards the door's lower edge.
        glow = clamp((v - 0.3) / 0.2)
        return grey(0.10 + 0.10 * glow)
    # The door: eight slats of 16 pixels, each with a groove at its edge and a light lip.
    slat = height / 2 / 8
    f = ((v - 0.5) * height / slat) % 1.0
    to_edge = min(f, 1 - f) * slat  # pixels to the nearest groove
    groove = smooth(1.5, to_edge - 1.5)
    lip = smooth(1.5, abs(f - 0.25) * slat - 1.0) * 0.5
    level = 0.93 - 0.35 * groove + 0.07 * lip
    edge = smooth(1.5, (v - 0.5) * height - 4)  # the door's dark lower edge
    return grey(level * (1 - 0.45 * edge))


TEXTURES = {
    'Track': (128, 128, track),
    'BeltArrows': (64, 128, belt(True)),
    'BeltArrowsBack': (64, 128, belt(False)),
    'PlaneArrows': (64, 128, plane_arrows),
    'PlaneBelt': (32, 64, plane_belt),
    'RollingDoor': (16, 256, rolling_door),
}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'content')
    out = os.path.join(content, 'resources', 'Textures')
    os.makedirs(out, exist_ok=True)
    for name, (w, h, shade) in TEXTURES.items():
        write_png(os.path.join(out, name + '.png'), render(w, h, shade))
        print('textures: wrote', os.path.join(out, name + '.png'))


if __name__ == '__main__':
    main()
