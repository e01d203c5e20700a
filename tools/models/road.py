"""The world's dressing between and around the business: the fences round the map, the trees,
shrubs and bales standing on it, the bus stop, the exit gate, low ground cover (grass tufts,
flowers, pebbles) and the props that fill the empty floors (lamps, benches, planters, crates),
and the scenery beyond the fences (trees, hills).

Things that stand in many places (a tree, a lamp) are one model drawn instanced; one-off runs
(a fence side, the ground cover) are one model each, so an area's dressing is a single draw.
Tall dressing is kept in models that cover only their own strip of the map, because a model
whose bounds hold the player fades to let the player be seen.

World 0 is green farmland (white fences, round trees, hay, iron lamps); world 1 (files ending
"_1") a tropical coast (bamboo fences, palms, cacti and clay pots, tiki torches, beach
loungers). Positions are in the game's frame, as in garden.py whose shape helpers this uses."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402
import bmesh  # noqa: E402
from garden import (G, barrel, blob, branch, finish, frond, gbox, gcyl, lathe, mesh_object,  # noqa: E402
                    paint_faces)

WORLD = [
    {   # 0: green farmland
        "post": "#f2ebe0", "rail": "#e6dccb", "strip": "#8acb60", "hedge": ["#4cae4f", "#66c15a", "#3f9d48"],
        "trunk": "#8b5a3c", "crown": ["#4cae4f", "#66c15a", "#3f9d48", "#7cc85a"], "ground": "#97d56b",
        "shade": "#7fbd57", "flowers": ["#fff06a", "#ff6fa5", "#ffffff", "#b58cff"], "pebble": "#c9c3b8",
        "tuft": ["#4cae4f", "#66c15a"], "wood": "#b07a4a", "wood_dark": "#7a4e2c", "metal": "#4a5560",
        "glass": "#fff1b8", "accent": "#ff8a5c", "pot": "#c9774a", "hay": "#f1c75a", "hay_dark": "#dcae3f",
        "hill": ["#7dc259", "#8acb60", "#6fb84c"],
    },
    {   # 1: tropical coast
        "post": "#c9b06a", "rail": "#a8903f", "strip": "#e6c78a", "hedge": ["#4f9e45", "#6cb84f", "#3f8a3a"],
        "trunk": "#b0824f", "crown": ["#6cb84f", "#4f9e45", "#3fb87c", "#2f9e6e"], "ground": "#e9c98d",
        "shade": "#d4b073", "flowers": ["#ff5a7a", "#ffb13b", "#ffffff", "#ff7ad0"], "pebble": "#d7b98c",
        "tuft": ["#4f9e45", "#6cb84f"], "wood": "#b8874f", "wood_dark": "#8a5a32", "metal": "#6e4a2a",
        "glass": "#ffb13b", "accent": "#2bb3a3", "pot": "#d8794a", "hay": "#d8794a", "hay_dark": "#b85f36",
        "hill": ["#e3c58a", "#d9b878", "#cfae6c"],
    },
]


# ---------------------------------------------------------------------------------------------
# Fences (along the fence node's local z; the node carries the collider)

def fence(w, length, parts, extras, gap=2.0, hedge=0, lamps=0, seed=0):
    """A fence of `length` metres centred on the origin along z, with lamps every `lamps`
    posts, into `parts`; into `extras` the grass strip at its foot and, when `hedge` is 1 (+x)
    or -1 (-x), a hedge of shrubs on its outer side (they overhang the fence's wall, so they
    are a piece of their own)."""
    p = WORLD[w]
    rng = random.Random(seed)
    n = max(1, round(length / gap))
    for i in range(n + 1):
        z = -length / 2 + length * i / n
        if w == 0:
            parts.append(gbox((0.2, 0.95, 0.2), (0, 0.475, z), p["post"]))
            parts.append(gbox((0.24, 0.06, 0.24), (0, 0.98, z), p["rail"]))
        else:
            parts.append(gcyl(0.1, 1.05, (0, 0, z), p["rail"], segments=6))
            parts.append(gcyl(0.11, 0.05, (0, 0.75, z), p["wood_dark"], segments=6))
        if lamps and i % lamps == lamps // 2:
            lamp(w, (0.0, 0.0, z), parts, height=2.6)
    for y in (0.36, 0.72):
        if w == 0:
            parts.append(gbox((0.07, 0.11, length), (0, y, 0), "#f7f1e6"))
        else:
            parts.append(gbox((0.09, 0.09, length), (0, y, 0), p["post"]))
    if extras is not None:
        extras.append(gbox((1.2, 0.012, length), (0, 0.006, 0), p["strip"]))
    if hedge:
        z = -length / 2 + 0.8
        k = 0
        while z < length / 2 - 0.6:
            r = 0.55 + 0.2 * rng.random()
            extras.append(blob(r, (0.9 * hedge, r * 0.55, z), p["hedge"][k % 3], scale=(1.0, 0.9, 1.3), seed=seed * 1000 + k))
            if k % 4 == 1:
                extras.append(blob(0.09, (0.75 * hedge, r * 1.05, z - 0.2), p["flowers"][k % 4], seed=seed * 1000 + 500 + k,
                                  jitter=0.05))
            z += r * 2.6
            k += 1


def lamp(w, base, parts, height=2.4):
    """World 0: an iron street lamp with a glowing lantern; world 1: a tiki torch."""
    p = WORLD[w]
    x, y, z = base
    if w == 0:
        parts.append(gcyl(0.14, 0.2, (x, y, z), p["metal"], segments=6, top=0.09))
        parts.append(gcyl(0.05, height, (x, y, z), p["metal"], segments=6))
        parts.append(gbox((0.26, 0.34, 0.26), (x, y + height + 0.12, z), p["glass"]))
        parts.append(lathe([(0.22, 0), (0, 0.16)], segments=4, base=(x, y + height + 0.29, z), color=p["metal"],
                           yaw=45))
    else:
        parts.append(gcyl(0.06, height, (x, y, z), p["trunk"], segments=5))
        parts.append(lathe([(0.06, 0), (0.14, 0.25), (0.12, 0.32)], segments=6, base=(x, y + height, z),
                           color=p["wood_dark"]))
        parts.append(lathe([(0.1, 0), (0.08, 0.2), (0, 0.45)], segments=5, base=(x, y + height + 0.32, z),
                           color="#ffb13b"))


def fence_model(w, name, length, strip=True, **kw):
    """One file per fence side holding the fence itself (mesh "Fence", shown by the node with
    the wall's collider) and its strip and hedge (mesh "Hedge", shown by a child node)."""
    mk.reset()
    parts, extras = [], []
    fence(w, length, parts, extras if strip else None, **kw)
    finish("Fence", parts)
    if extras:
        finish("Hedge", extras)
    save(name, w)


# ---------------------------------------------------------------------------------------------
# Things standing in many places (one model, drawn instanced)

def tree(w):
    """The scenery tree (the floor's trees and those beyond the fences; scaled per place):
    world 0 a round broadleaf 3.3 m tall, world 1 a coconut palm 3.8 m tall."""
    p = WORLD[w]
    parts = []
    if w == 0:
        parts.append(lathe([(0.3, 0), (0.22, 0.2), (0.18, 1.3)], segments=6, color=p["trunk"]))
        parts.append(branch((0, 1.1, 0), (0.45, 1.7, -0.1), 0.08, 0.04, p["trunk"], 5))
        crown = [((0, 1.85, 0), 1.0, (1.1, 0.9, 1.05)), ((0.45, 2.45, -0.2), 0.68, (1, 1, 1)),
                 ((-0.5, 2.2, 0.25), 0.62, (1, 1, 1)), ((0.1, 2.8, 0.15), 0.5, (1, 1, 1))]
        for i, (c, r, s) in enumerate(crown):
            parts.append(blob(r, c, p["crown"][i % 4], scale=s, seed=700 + i, subdivisions=2, jitter=0.1))
    else:
        rings = []
        h = 0.0
        for k in range(7):
            r = 0.2 - 0.012 * k
            rings += [(r + 0.03, h), (r, h + 0.16)]
            h += 0.4
        parts.append(lathe(rings, segments=6, color=[p["wood_dark"] if i % 2 else p["trunk"] for i in range(len(rings))],
                           tilt=(0, 7)))
        top = (0.35, h - 0.05, 0.0)
        parts.append(blob(0.22, top, p["wood_dark"], scale=(1, 0.7, 1), seed=3, jitter=0.05))
        for i in range(7):
            parts.append(frond(top, 51 * i + 10, 1.7 if i % 2 else 1.45, 0.5, 0.8 + 0.2 * (i % 3),
                               [p["crown"][i % 4], p["crown"][(i + 1) % 4]]))
        for x, z in ((0.22, 0.12), (0.45, -0.1), (0.3, -0.18)):
            parts.append(mk.sphere(0.1, loc=G(x, top[1] - 0.18, z), color="#6e4a2a", segments=6, rings=4))
    finish("Tree", parts)


def shadow(w, radius, parts, at=(0, 0)):
    """A patch of shaded ground under a thing that casts no shadow blob of its own (the
    lamps, benches, planters and crates; the trees, shrubs, bales and rocks cast theirs)."""
    parts.append(lathe([(radius, 0.004), (radius * 0.98, 0.012), (0, 0.014)], segments=10, base=(at[0], 0, at[1]),
                       color=WORLD[w]["shade"]))


def bush(w):
    """World 0 a flowering shrub; world 1 a cactus with a pink flower."""
    p = WORLD[w]
    parts = []
    if w == 0:
        parts.append(blob(0.6, (0, 0.38, 0), p["crown"][1], scale=(1.3, 0.8, 1.0), seed=800))
        parts.append(blob(0.42, (0.42, 0.33, 0.1), p["crown"][0], seed=801))
        for i, (x, y, z) in enumerate([(0.1, 0.8, -0.35), (-0.45, 0.6, -0.3), (0.55, 0.6, -0.2)]):
            parts.append(blob(0.08, (x, y, z), p["flowers"][i % 4], seed=810 + i, jitter=0.05))
    else:
        parts.append(lathe([(0.2, 0), (0.23, 0.3), (0.22, 1.2), (0.12, 1.42), (0, 1.46)], segments=8,
                           ribs=["#5aa55a", "#4a944a"]))
        for sx, h0, h1 in ((1, 0.7, 1.2), (-1, 0.55, 1.0)):
            parts.append(branch((0, h0, 0), (0.32 * sx, h0, 0), 0.1, 0.1, "#5aa55a", 6))
            parts.append(lathe([(0.11, 0), (0.11, h1 - h0), (0, h1 - h0 + 0.1)], segments=6, base=(0.32 * sx, h0, 0),
                               ribs=["#5aa55a", "#4a944a"]))
        parts.append(blob(0.09, (0, 1.5, 0), "#ff7aa8", seed=820, jitter=0.05))
    finish("Bush", parts)


def hay(w):
    """World 0 a round hay bale lying on its side (1.1 m across, 0.8 m long, along x);
    world 1 a big clay pot."""
    p = WORLD[w]
    parts = []
    if w == 0:
        parts.append(lathe([(0.55, -0.4), (0.55, 0.4)], segments=12, color=p["hay"], tilt=(0, 90)))
        parts[-1].location = G(0, 0.55, 0)
        for x in (-0.41, 0.41):
            parts.append(lathe([(0.4, 0), (0.4, 0.01)], segments=12, color=p["hay_dark"], tilt=(0, 90)))
            parts[-1].location = G(x, 0.55, 0)
        # Twine bands round the bale, a little proud of its face.
        for x in (-0.15, 0.15):
            parts.append(lathe([(0.565, -0.025), (0.565, 0.025)], segments=12, color="#c98a4f", tilt=(0, 90)))
            parts[-1].location = G(x, 0.55, 0)
    else:
        parts.append(lathe([(0.2, 0), (0.4, 0.15), (0.48, 0.45), (0.36, 0.78), (0.24, 0.84), (0.27, 0.98), (0.2, 0.98)],
                           segments=10, color=[p["pot"], p["pot"], "#e8a070", p["pot"], p["pot"], p["hay_dark"]]))
        parts.append(lathe([(0.21, 0), (0, 0.02)], segments=10, base=(0, 0.94, 0), color="#6a4028"))
        for i in range(4):
            parts.append(frond((0, 0.95, 0), 90 * i + 30, 0.6, 0.25, 0.1, [p["crown"][i % 4]], segments=3, rise=0.4))
    finish("Hay", parts)


def rock(w):
    """A pair of boulders beyond the fences (world 0 grey granite, world 1 sandstone)."""
    cols = ["#b9b4aa", "#9d988f"] if w == 0 else ["#d9b98a", "#cdbfae"]
    parts = [blob(0.6, (0, 0.22, 0), cols[0], scale=(1.3, 0.65, 1.0), seed=1100 + w, jitter=0.18),
             blob(0.35, (0.5, 0.16, 0.25), cols[1], scale=(1, 0.75, 1), seed=1110 + w, jitter=0.18)]
    finish("Rock", parts)


def bench(w):
    """A park bench 1.6 m long facing -z (world 1: a beach lounger under a sunshade)."""
    p = WORLD[w]
    parts = []
    if w == 0:
        for x in (-0.65, 0.65):
            parts.append(gbox((0.08, 0.42, 0.45), (x, 0.21, 0), p["metal"]))
            parts.append(gbox((0.08, 0.5, 0.06), (x, 0.65, 0.2), p["metal"]))
        for k in range(3):
            parts.append(gbox((1.6, 0.05, 0.13), (0, 0.44, -0.15 + 0.15 * k), p["wood"]))
        for k in range(2):
            parts.append(gbox((1.6, 0.12, 0.04), (0, 0.62 + 0.17 * k, 0.22), p["wood"]))
    else:
        parts.append(gbox((0.65, 0.05, 1.7), (0, 0.3, 0), "#f5f1ea", pitch=0))
        parts.append(gbox((0.65, 0.05, 0.6), (0, 0.5, 0.95), "#f5f1ea", pitch=35))
        for k in range(5):
            parts.append(gbox((0.66, 0.055, 0.14), (0, 0.31, -0.7 + 0.35 * k), "#2bb3a3"))
        for x in (-0.28, 0.28):
            for z in (-0.75, 0.75):
                parts.append(gbox((0.05, 0.3, 0.05), (x, 0.15, z), p["wood"]))
        parts.append(gcyl(0.035, 2.2, (0.6, 0, 0.3), p["wood_dark"], segments=5))
        parts.append(lathe([(1.05, 0), (0.6, 0.2), (0, 0.35)], segments=8, base=(0.6, 2.05, 0.3),
                           ribs=["#ff5a7a", "#f5f1ea"]))
    shadow(w, 0.9, parts)
    finish("Bench", parts)


def planter(w):
    """A wooden planter 1.4 x 0.6 m full of flowers (world 1: a stone trough of succulents)."""
    p = WORLD[w]
    parts = [gbox((1.4, 0.45, 0.6), (0, 0.225, 0), p["wood"] if w == 0 else "#d9c7a5"),
             gbox((1.46, 0.06, 0.66), (0, 0.45, 0), p["wood_dark"] if w == 0 else "#c4b08c"),
             gbox((1.3, 0.04, 0.5), (0, 0.46, 0), "#6a4028")]
    for i in range(6):
        x = -0.5 + 0.2 * i
        if w == 0:
            parts.append(blob(0.17, (x, 0.58, 0.05 * ((i * 3) % 2)), p["crown"][i % 3], seed=900 + i))
            parts.append(blob(0.08, (x + 0.05, 0.72, -0.08), p["flowers"][i % 4], seed=920 + i, jitter=0.05))
        else:
            parts.append(lathe([(0.1, 0), (0.14, 0.08), (0, 0.22)], segments=6, base=(x, 0.46, 0),
                               ribs=[p["crown"][i % 4], p["crown"][(i + 1) % 4]]))
    shadow(w, 0.8, parts)
    finish("Planter", parts)


def crates(w):
    """A stack of three crates and a sack (world 1: barrels and a heap of coconuts)."""
    p = WORLD[w]
    parts = []
    if w == 0:
        for (x, y, z, yaw) in ((0, 0.3, 0, 0), (0.65, 0.3, 0.1, 12), (0.3, 0.9, 0.05, -8)):
            parts.append(gbox((0.6, 0.6, 0.6), (x, y, z), p["wood"], yaw=yaw))
            parts.append(gbox((0.64, 0.08, 0.64), (x, y + 0.2, z), p["wood_dark"], yaw=yaw))
            parts.append(gbox((0.64, 0.08, 0.64), (x, y - 0.2, z), p["wood_dark"], yaw=yaw))
        parts.append(blob(0.3, (-0.55, 0.28, -0.1), "#d8c29a", scale=(1, 1.1, 0.8), seed=950, jitter=0.06))
    else:
        barrel((0, 0, 0), {"box": p["wood"]}, parts, radius=0.3, height=0.8)
        barrel((0.6, 0, 0.15), {"box": p["wood"]}, parts, radius=0.28, height=0.75)
        for i in range(6):
            parts.append(mk.sphere(0.16, loc=G(-0.55 + 0.28 * (i % 3), 0.15 + 0.24 * (i // 3), -0.3 + 0.05 * i),
                                   color="#6e4a2a", segments=7, rings=5))
    shadow(w, 0.9, parts, at=(0.2, 0))
    finish("Crates", parts)


def lamp_model(w):
    parts = []
    lamp(w, (0, 0, 0), parts)
    shadow(w, 0.3, parts)
    finish("Lamp", parts)


def hill(w):
    """A low faceted hill beyond the fences (radius 1, height 0.45; scaled per place), with a
    few shrubs on its crest."""
    p = WORLD[w]
    rng = random.Random(990 + w)
    parts = [lathe([(1.0, 0), (0.92, 0.14), (0.72, 0.3), (0.42, 0.42), (0, 0.45)], segments=14,
                   color=[p["hill"][0], p["hill"][1], p["hill"][2], p["hill"][0]])]
    for i in range(5):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0.1, 0.55)
        parts.append(blob(0.06, (r * math.cos(a), 0.45 - 0.35 * r * r, r * math.sin(a)), p["crown"][i % 4],
                          scale=(1, 1.4, 1), seed=1000 + i, jitter=0.1))
    finish("Hill", parts)


# ---------------------------------------------------------------------------------------------
# One-off pieces

def east_gate(w):
    """The exit arch over the path at the east fence, 4.4 m wide along z; a sign board on its
    beam faces the market (-x)."""
    p = WORLD[w]
    parts = []
    for z in (-2.2, 2.2):
        if w == 0:
            parts.append(gbox((0.5, 3.0, 0.5), (0, 1.5, z), p["post"]))
            parts.append(gbox((0.62, 0.2, 0.62), (0, 0.1, z), p["rail"]))
        else:
            parts.append(gcyl(0.24, 3.2, (0, 0, z), p["post"], segments=7, top=0.2))
            for k in range(4):
                parts.append(gcyl(0.25, 0.06, (0, 0.6 + 0.7 * k, z), p["wood_dark"], segments=7))
    if w == 0:
        parts.append(gbox((0.6, 0.5, 5.2), (0, 3.1, 0), p["accent"]))
        parts.append(gbox((0.66, 0.1, 5.4), (0, 3.4, 0), "#e0663c"))
    else:
        parts.append(branch((0, 3.05, -2.6), (0, 3.05, 2.6), 0.2, 0.2, p["trunk"], 7))
        for k in range(6):
            parts.append(frond((0, 3.25, -2.2 + 0.88 * k), 90 * (k % 2 * 2 - 1) + 180, 0.9, 0.45, 0.5,
                               [p["crown"][k % 4]], segments=3, rise=0.2))
    finish("EastGate", parts)


def bus_stop(w):
    """The bus stop's pole with its round sign (the sign's text node stands at (0, 2.1, -0.06),
    on the board's face towards the camera) and a timetable box; nothing wider than the pole's
    foot, since the bus's passengers walk past it."""
    p = WORLD[w]
    board = lathe([(0.4, -0.04), (0.4, 0.04)], segments=14, color=p["accent"], tilt=(90, 0))
    board.location = G(0, 2.1, 0.0)
    rim = lathe([(0.44, -0.03), (0.44, 0.03)], segments=14, color="#f5f1ea", tilt=(90, 0))
    rim.location = G(0, 2.1, 0.02)
    parts = [gcyl(0.16, 0.08, (0, 0, 0), "#5f6b77", segments=8), gcyl(0.06, 2.55, (0, 0, 0), "#7b8794", segments=6),
             board, rim, gbox((0.34, 0.46, 0.06), (0, 1.3, -0.08), "#f5f1ea"), gbox((0.26, 0.3, 0.02), (0, 1.32, -0.12),
                                                                                    "#3f7fd9" if w == 0 else "#2bb3a3")]
    finish("BusStop", parts)


# Parts of the floor where nothing low may grow (lots, paths, road, the garden), as
# (x0, z0, x1, z1) rectangles, and the floor's own extent.
FLOOR = (-32.5, -47.5, 37.5, 12.0)
KEEP_CLEAR = [(-12.3, -12.3, 20.3, 5.3), (-0.3, -30.3, 30.3, -13.7), (-50, 5.2, 50, 10.4),
              (-28.0, -45.0, -10.0, -23.8), (-21.8, -20.6, 1.2, -17.4), (-21.8, -24.9, -16.2, -20.1),
              (-3.0, -20.5, 0.0, -10.5), (-4.2, -14.3, 22.2, -11.7), (19.8, -1.9, 38.2, 1.9)]


# Meadow patches (centre x, z and radius) on greens beside the walks.
MEADOWS = [(-3.2, -24.8, 2.4), (-8.6, -22.0, 1.6), (-7.5, -34.0, 2.4), (-26.0, -15.0, 3.0), (-21.0, -9.0, 2.6), (-14.0, -1.0, 2.2),
           (25.0, -7.5, 2.6), (33.0, -40.0, 3.0), (12.0, -38.0, 2.8)]


def clear(x, z, margin=0.0):
    return all(not (x0 - margin <= x <= x1 + margin and z0 - margin <= z <= z1 + margin)
               for x0, z0, x1, z1 in KEEP_CLEAR)


def blade(at, angle, height, color, parts, width=0.11, lean=0.07):
    """A blade of grass: one thin triangle seen from both sides, its tip leaning out from `at`
    towards `angle` (radians)."""
    x, z = at
    dx, dz = math.cos(angle), math.sin(angle)
    bm = bmesh.new()
    for back in (False, True):
        pts = [(x - dz * width / 2, 0.0, z + dx * width / 2), (x + dz * width / 2, 0.0, z - dx * width / 2),
               (x + dx * lean, height, z + dz * lean)]
        verts = [bm.verts.new(G(*q)) for q in pts]
        bm.faces.new(list(reversed(verts)) if back else verts)
    obj = mesh_object("blade", bm)
    paint_faces(obj, color)
    parts.append(obj)


def ground_cover(w):
    """Low cover for the open grass (world 1: sand): tufts, little flower clumps and pebbles,
    none taller than 0.45 m, scattered off the lots and paths. One model at the floor's root."""
    p = WORLD[w]
    rng = random.Random(1200 + w)
    parts = []
    placed = 0
    while placed < 370:
        x = rng.uniform(FLOOR[0], FLOOR[2])
        z = rng.uniform(FLOOR[1], FLOOR[3])
        if not clear(x, z, 0.4):
            continue
        # Thicker where the camera looks most: within a few metres of the lots and paths.
        if clear(x, z, 6.0) and rng.random() < 0.6:
            continue
        kind = rng.random()
        if kind < 0.7:
            h = rng.uniform(0.16, 0.3)
            for k in range(3):
                a = 2 * math.pi * k / 3 + rng.random()
                blade((x, z), a, h * (0.7 + 0.15 * k), p["tuft"][k % 2], parts)
        elif kind < 0.87:
            c = p["flowers"][rng.randrange(4)]
            for k in range(2):
                fx, fz = x + rng.uniform(-0.2, 0.2), z + rng.uniform(-0.2, 0.2)
                blade((fx, fz), rng.uniform(0, 6.3), 0.22, p["tuft"][0], parts, width=0.03, lean=0.02)
                parts.append(lathe([(0.02, 0), (0.08, 0.04), (0, 0.07)], segments=4, base=(fx, 0.21, fz), color=c,
                                   bottom=False))
        else:
            for k in range(rng.randrange(1, 3)):
                r = rng.uniform(0.08, 0.18)
                parts.append(lathe([(r, 0), (r * 0.7, r * 0.4), (0, r * 0.55)], segments=5,
                                   base=(x + 0.25 * k, 0, z + rng.uniform(-0.2, 0.2)), color=p["pebble"],
                                   bottom=False))
        placed += 1
    # Meadows: thick patches of flowers and grass on the greens the camera passes most.
    for mx, mz, r in MEADOWS:
        for k in range(46):
            a, d = rng.uniform(0, 2 * math.pi), r * math.sqrt(rng.random())
            x, z = mx + d * math.cos(a), mz + d * math.sin(a)
            if not clear(x, z, 0.3):
                continue
            if k % 3:
                blade((x, z), rng.uniform(0, 6.3), rng.uniform(0.18, 0.3), p["tuft"][k % 2], parts)
                blade((x, z), rng.uniform(0, 6.3), rng.uniform(0.14, 0.26), p["tuft"][(k + 1) % 2], parts)
            else:
                blade((x, z), rng.uniform(0, 6.3), 0.24, p["tuft"][0], parts, width=0.03, lean=0.02)
                parts.append(lathe([(0.02, 0), (0.09, 0.04), (0, 0.08)], segments=4, base=(x, 0.23, z),
                                   color=p["flowers"][(k // 3) % 4], bottom=False))
    finish("GroundCover", parts)


# The floor's paths (centre x, z and size x, z), as the floor prefab lays them.
PATHS = [(-19.0, -22.5, 5.0, 4.2), (-10.25, -19.0, 22.5, 2.6), (-1.5, -15.5, 2.6, 9.6), (9.0, -13.0, 26.0, 2.0),
         (29.0, 0.0, 18.0, 3.2)]


def boardwalk():
    """World 1's paths as boardwalks: planks across each path's length, a beam along each edge,
    no higher than 6 cm. One model at the floor's root."""
    parts = []
    for k, (cx, cz, sx, sz) in enumerate(PATHS):
        along_x = sx >= sz
        length, width = (sx, sz) if along_x else (sz, sx)
        y = 0.03 + 0.004 * k
        n = int(length / 0.3)
        for i in range(n):
            t = -length / 2 + (i + 0.5) * length / n
            color = ["#c89a62", "#b8874f", "#d2a872"][i % 3]
            if along_x:
                parts.append(gbox((length / n - 0.04, 0.04, width), (cx + t, y, cz), color))
            else:
                parts.append(gbox((width, 0.04, length / n - 0.04), (cx, y, cz + t), color))
        for side in (-1, 1):
            if along_x:
                parts.append(gbox((length, 0.06, 0.12), (cx, y + 0.01, cz + side * (width / 2 + 0.06)), "#8a5a32"))
            else:
                parts.append(gbox((0.12, 0.06, length), (cx + side * (width / 2 + 0.06), y + 0.01, cz), "#8a5a32"))
    finish("Boardwalk", parts)


def coast():
    """World 1's shore north of the map, beyond the fence and the row of palms: a beach, a line
    of surf, shallow and deep water, a pier and two boats. Flat but for the boats and the
    pier (it lies outside the walkable floor). One model at the scenery's root."""
    parts = [gbox((150.0, 0.01, 6.0), (2.5, 0.0, 16.5), "#f4e1b0"),
             gbox((150.0, 0.012, 0.5), (2.5, 0.002, 19.7), "#ffffff"),
             gbox((150.0, 0.01, 6.5), (2.5, -0.004, 23.2), "#7fe0d8"),
             gbox((150.0, 0.01, 64.0), (2.5, -0.008, 58.5), "#2fb8c8")]
    # The pier: planks on posts reaching into the water.
    for i in range(24):
        parts.append(gbox((2.0, 0.08, 0.42), (20.0, 0.45, 17.5 + 0.5 * i), ["#c89a62", "#b8874f"][i % 2]))
    for z in range(18, 30, 3):
        for x in (19.1, 20.9):
            parts.append(gcyl(0.1, 0.9, (x, -0.3, z), "#8a5a32", segments=5))
    # Boats: a hull, a mast and a sail.
    for (x, z, yaw, sail) in ((12.0, 27.0, 20, "#ffffff"), (31.0, 31.0, -30, "#ff8a5c")):
        hull = lathe([(0.0, 0.0), (0.8, 0.15), (1.0, 0.45), (0.95, 0.55)], segments=8, base=(x, -0.1, z),
                     color=["#2b3f73", "#f5f1ea", "#e0473c"])
        hull.scale = (2.2, 0.9, 1.0)
        hull.rotation_euler = (0, 0, math.radians(yaw))
        parts.append(hull)
        parts.append(gcyl(0.06, 3.0, (x, 0.4, z), "#8a5a32", segments=5))
        parts.append(lathe([(1.1, 0), (0, 2.4)], segments=3, base=(x + 0.3, 0.8, z), color=sail))
    for i, (x, z) in enumerate(((-20.0, 24.0), (-8.0, 29.0), (40.0, 24.5), (-40.0, 27.0))):
        parts.append(blob(0.9, (x, 0.0, z), "#cdbfae", scale=(1.4, 0.5, 1.0), seed=1300 + i, jitter=0.2))
    finish("Coast", parts)


def save(name, w):
    mk.export("Models/Road/%s%s.glb" % (name, "" if w == 0 else "_1"))


MODELS = [("Tree", tree), ("Bush", bush), ("Hay", hay), ("Rock", rock), ("Bench", bench), ("Planter", planter), ("Crates", crates),
          ("Lamp", lamp_model), ("Hill", hill), ("EastGate", east_gate), ("BusStop", bus_stop),
          ("GroundCover", ground_cover)]


def main():
    for w in (0, 1):
        for name, build in MODELS:
            mk.reset()
            build(w)
            save(name, w)
        # The fence sides, each with a hedge outside (the fence nodes of north and south are
        # turned a quarter, so their local -x and +x face out): the north one beyond the road
        # with lamps, and the short pieces north of the road ends.
        fence_model(w, "FenceNorth", 71.0, hedge=-1, lamps=4, seed=1)
        fence_model(w, "FenceSouth", 71.0, hedge=1, seed=2)
        fence_model(w, "FenceWest", 52.96, hedge=-1, seed=3)
        fence_model(w, "FenceEast", 52.96, hedge=1, seed=4)
        fence_model(w, "FenceShort", 1.94, strip=False, gap=1.94)
    mk.reset()
    boardwalk()
    save("Boardwalk", 1)
    mk.reset()
    coast()
    save("Coast", 1)


if __name__ == "__main__":
    main()
