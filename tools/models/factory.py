"""The factory's models: grinder, roaster, molds, packers, containers, belts, output tables,
covers, floors, the hall's dressing, and the chocolate items (cocoa lumps and the five bars).

    blender -b --factory-startup -P tools/models/factory.py

Writes assets/Models/Factory/<Name>.glb and world 1's `<Name>_1.glb`. Parts that move on their
own (the grinder's hopper and gear, a mold's press, a packer's head) are meshes of their own in
the file, each modelled round the pivot of the prefab node that moves it, so a prefab shows one
with "mesh" on that node. Every other mesh is modelled round its prefab node's origin.

Coordinates below are the game's (x east, y up, z north, the camera south of everything looking
north): `gbox` and friends turn them into Blender's (z up) for modelkit. A machine's front, the
side the camera sees, faces -z."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402

import modelkit as mk  # noqa: E402

# The factory's two looks, as the factory's prefabs colour their pads and labels: world 0 cool
# greys and teal, world 1 terracotta and gold.
LOOKS = [
    dict(world=0, floor="#cfd8de", floorEdge="#b7c2ca", seam="#bcc7cf", wall="#8fa3b3", wallTop="#6f8597",
         accent="#2bb3a3", accent2="#1f8f83", metal="#b8c2cc", dark="#46505c", belt="#3a414b",
         rail="#c7cfd6", table="#c58b57", tableTop="#e0ad78", crate="#d7a868", hazard="#ffc83d"),
    dict(world=1, floor="#eedcc0", floorEdge="#d9c19e", seam="#dcc7a6", wall="#c9825a", wallTop="#a7613e",
         accent="#e0a526", accent2="#b97f12", metal="#d8c3a5", dark="#5a3d2c", belt="#4a3a31",
         rail="#e2ccb0", table="#9c5b37", tableTop="#c98a5c", crate="#c9955a", hazard="#f2d04a"),
]

BELT_TOP = 0.55   # world y of a belt's surface
BELT_W = 0.62     # belt width
TILE = 0.8        # length of one belt section


# ---------------------------------------------------------------- game-space shape helpers
def g(p):
    """A game point (x, y up, z north) in Blender's frame (z up)."""
    return (p[0], -p[2], p[1])


def gs(s):
    return (s[0], s[2], s[1])


def gbox(size, loc, color, bevel=0.0, yaw=0.0):
    """A box of game extents `size` centred on game point `loc`, turned `yaw` degrees about up."""
    return mk.box(gs(size), g(loc), color, rot=(0, 0, -yaw), bevel=bevel)


def gcyl(radius, length, loc, color, axis="y", segments=12):
    """A cylinder along the game axis `axis` centred on `loc`."""
    rot = {"y": (0, 0, 0), "x": (0, 90, 0), "z": (90, 0, 0)}[axis]
    return mk.cylinder(radius, length, g(loc), color, rot=rot, segments=segments)


def gcone(r1, r2, length, loc, color, axis="y", segments=12, flip=False):
    """A cone along `axis`, base `r1` at the low end (the high end when `flip`)."""
    rot = {"y": (0, 0, 0), "x": (0, 90, 0), "z": (90, 0, 0)}[axis]
    if flip:
        rot = (rot[0] + 180, rot[1], rot[2])
    return mk.cone(r1, r2, length, g(loc), color, rot=rot, segments=segments)


def gsphere(radius, loc, color, scale=(1, 1, 1), segments=8, rings=5):
    return mk.sphere(radius, g(loc), color, scale=gs(scale), segments=segments, rings=rings)


def _poly_object(name, verts, faces, color):
    m = bpy.data.meshes.new(name)
    m.from_pydata([g(v) for v in verts], [], faces)
    m.update()
    obj = bpy.data.objects.new(name, m)
    bpy.context.scene.collection.objects.link(obj)
    return mk._paint(obj, color)


def quad(w, d, loc, color, yaw=0.0, up=True):
    """A flat two-triangle patch: lying face up (w along x, d along z) or, with `up` false,
    standing and facing the camera (-z), w wide and d high. Labels and patterns."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    pts = []
    for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        x, z = a * w / 2, b * d / 2
        if up:
            pts.append((loc[0] + x * c + z * s, loc[1], loc[2] - x * s + z * c))
        else:
            pts.append((loc[0] + x * c, loc[1] + z, loc[2] - x * s))
    faces = [(0, 3, 2, 1)] if up else [(0, 1, 2, 3)]
    return _poly_object("quad", pts, faces, color)


def diamond(w, d, loc, color, yaw=0.0):
    """A flat rhombus lying face up, `w` across x and `d` along z before `yaw`: a leaf, a seal."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    pts = [(loc[0] + x * c + z * s, loc[1], loc[2] - x * s + z * c)
           for x, z in ((-w / 2, 0), (0, -d / 2), (w / 2, 0), (0, d / 2))]
    return _poly_object("diamond", pts, [(0, 3, 2, 1)], color)


def disc(r, loc, color, segments=8, up=True):
    """A flat polygon (face up, or facing the camera)."""
    pts = [loc]
    for i in range(segments):
        a = 2 * math.pi * i / segments
        if up:
            pts.append((loc[0] + r * math.cos(a), loc[1], loc[2] + r * math.sin(a)))
        else:
            pts.append((loc[0] + r * math.cos(a), loc[1] + r * math.sin(a), loc[2]))
    faces = [((0, i + 1, (i + 1) % segments + 1) if up else (0, (i + 1) % segments + 1, i + 1))
             for i in range(segments)]
    return _poly_object("disc", pts, faces, color)


def model(name, build, family="Factory", worlds=(0, 1)):
    """Builds `build(look) -> {mesh name: [parts]}` once per world and writes it: world 0 as
    <name>.glb, world 1 as <name>_1.glb (a model the same in both worlds passes one world)."""
    for w in worlds:
        mk.reset()
        for mesh_name, parts in build(LOOKS[w]).items():
            triangulate(mk.join(mesh_name, list(flat(parts))))
        suffix = "" if w == 0 or len(worlds) == 1 else "_1"
        mk.export("Models/%s/%s%s.glb" % (family, name, suffix))


def triangulate(obj):
    """Welds coincident corners (a bevel wider than its box leaves some), drops the faces that
    leaves without area and splits the rest into triangles, so that the exporter has nothing
    left to decide; then puts the mesh back in modelkit's fixed order."""
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bmesh.ops.remove_doubles(bm, verts=bm.verts[:], dist=1e-5)
    bmesh.ops.dissolve_degenerate(bm, edges=bm.edges[:], dist=1e-5)
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
    bm.to_mesh(obj.data)
    bm.free()
    mk.canonical(obj)


def flat(parts):
    for p in parts:
        if isinstance(p, (list, tuple)):
            yield from flat(p)
        else:
            yield p


def legs(xs, zs, top, color, size=0.09):
    return [gbox((size, top, size), (x, top / 2, z), color) for x in xs for z in zs]


# ---------------------------------------------------------------- grinder
def grinder(look):
    """The first hall's grinder ("disintegrator", 2.4 x 2.2 on the ground). "body" stands on the
    node's origin, with the hub the prefab's gear turns on; "hopper" is the rocking funnel with
    its outlet tube, round "Mech_1_root" (1.52 up)."""
    wall, top, acc, dark, metal = look["wall"], look["wallTop"], look["accent"], look["dark"], look["metal"]
    body = [
        gbox((2.3, 1.25, 2.1), (0, 0.72, 0), wall, bevel=0.12),
        gbox((2.42, 0.12, 2.22), (0, 0.08, 0), dark, bevel=0.03),       # plinth
        gbox((2.36, 0.14, 2.16), (0, 0.42, 0), acc),                    # band
        gbox((2.44, 0.14, 2.24), (0, 1.36, 0), top, bevel=0.04),       # top rim
        # a grille on the front and a control box with its lamps beside the gear
        gbox((0.9, 0.5, 0.04), (0.45, 0.85, -1.07), dark),
        [gbox((0.8, 0.05, 0.05), (0.45, 0.68 + 0.1 * i, -1.095), metal) for i in range(4)],
        gbox((0.34, 0.26, 0.1), (0.85, 1.12, -1.1), "#f5f1ea", bevel=0.02),
        gsphere(0.04, (0.77, 1.14, -1.16), "#e0473c"),
        gsphere(0.04, (0.9, 1.14, -1.16), "#7cc04f"),
        # the chimney at the back
        gcyl(0.2, 1.3, (0.4, 1.65, 0.3), dark, segments=10),
        gcyl(0.25, 0.12, (0.4, 2.3, 0.3), top, segments=10),
        # bolts on the band
        [gsphere(0.04, (x, 0.42, -1.09), metal, segments=6, rings=3) for x in (-0.95, -0.3, 0.3, 0.95)],
        # the hub the gear turns on
        gcyl(0.09, 0.1, (-0.75, 0.97, -1.1), metal, axis="z", segments=8),
        # the stock sign in front (node "sign", whose label shows the store)
        sign_board(look, (-0.2, 0, -1.2)),
    ]
    hopper = [
        gcone(0.95, 0.35, 0.8, (-0.3, 0.45, 0), metal, segments=12, flip=True),
        gcyl(0.98, 0.12, (-0.3, 0.86, 0), acc, segments=12),
        gcyl(0.84, 0.02, (-0.3, 0.935, 0), "#3b2417", segments=12),   # the cocoa inside, clear of the rim
        # cocoa pods heaped in the mouth
        [gsphere(0.14, (-0.3 + 0.42 * math.cos(a), 0.94, 0.42 * math.sin(a)), c, scale=(1, 0.8, 1.4), segments=6, rings=4)
         for a, c in ((0.3, "#e07b2a"), (2.1, "#f2b53a"), (4.0, "#9ccc3c"))],
        gcyl(0.3, 0.35, (-0.3, -0.05, 0), dark, segments=10),
        # the outlet: a square duct out of the east side, and its round spout over the belt
        gbox((0.9, 0.36, 0.5), (1.5, -0.9, 0), metal, bevel=0.03),
        gbox((0.92, 0.06, 0.52), (1.5, -0.7, 0), acc),
        gcyl(0.2, 0.22, (2.0, -0.95, 0), dark, axis="x", segments=10),
        gcyl(0.23, 0.05, (2.1, -0.95, 0), acc, axis="x", segments=10),
    ]
    return {"body": body, "hopper": hopper}


# ---------------------------------------------------------------- roaster
def roaster(look):
    """The roaster over spline 0's belt (footprint 1.75 x 1.55): a drum oven on four legs with a
    chimney. Its heater's glow, shown while items pass, is the prefab's light effect."""
    dark, metal, acc = look["dark"], look["metal"], look["accent"]
    body = [
        legs((-0.75, 0.75), (-0.62, 0.62), 1.3, metal, 0.12),
        gbox((1.7, 0.3, 1.5), (0, 1.42, 0), dark, bevel=0.06),            # hood
        gbox((1.76, 0.1, 1.56), (0, 1.3, 0), acc),                        # hood lip
        gcyl(0.45, 1.5, (0, 1.9, 0.05), "#c0c8cf", axis="x", segments=12),  # drum
        [gcyl(0.48, 0.08, (x, 1.9, 0.05), acc, axis="x", segments=12) for x in (-0.6, 0, 0.6)],
        gcyl(0.5, 0.1, (0.78, 1.9, 0.05), dark, axis="x", segments=12),
        gcyl(0.22, 0.12, (-0.8, 1.9, 0.05), dark, axis="x", segments=10),
        gcyl(0.12, 0.55, (0.45, 2.55, 0.3), dark, segments=8),            # chimney
        gcyl(0.16, 0.08, (0.45, 2.84, 0.3), "#e85b2a", segments=8),
        # a thermometer dial on the front of the hood
        disc(0.13, (-0.45, 1.45, -0.76), "#f5f1ea", 10, up=False),
        quad(0.02, 0.1, (-0.45, 1.47, -0.77), "#e0473c", up=False),
        # side rails the belt runs between
        gbox((1.7, 0.12, 0.06), (0, 0.62, -0.4), metal),
        gbox((1.7, 0.12, 0.06), (0, 0.62, 0.4), metal),
    ]
    return {"body": body}


# ---------------------------------------------------------------- mold and packer
def mold(look):
    """A line's mold over its belt (1.0 x 1.1): "frame" is the press's gantry with the control box
    at the front; "press" is the head (rod, ram and the tray of bar cavities) round node
    "head", which the press clip lowers 0.42 as an item passes."""
    metal, acc, dark = look["metal"], look["accent"], look["dark"]
    frame = [
        legs((-0.42, 0.42), (-0.45, 0.45), 1.62, metal, 0.1),
        gbox((1.0, 0.28, 1.1), (0, 1.72, 0), acc, bevel=0.06),
        gbox((1.04, 0.06, 1.14), (0, 1.56, 0), dark),
        gcyl(0.16, 0.22, (0, 1.95, 0), dark, segments=10),               # the press cylinder
        gbox((0.5, 0.3, 0.2), (0, 1.25, -0.62), dark, bevel=0.03),       # control box
        gbox((0.3, 0.12, 0.02), (0, 1.3, -0.73), "#7fe0ff"),
        gbox((0.9, 0.05, 0.06), (0, 0.55, -0.47), look["hazard"]),       # guard rails by the belt
        gbox((0.9, 0.05, 0.06), (0, 0.55, 0.47), look["hazard"]),
    ]
    press = [
        gcyl(0.06, 0.5, (0, 1.35, 0), "#dfe5ea", segments=8),
        gbox((0.74, 0.12, 0.58), (0, 1.12, 0), metal, bevel=0.02),
        gbox((0.7, 0.06, 0.54), (0, 1.03, 0), dark),
        # the cavity tray: three bar-shaped recesses seen from below and the side
        [gbox((0.16, 0.02, 0.4), (x, 0.995, 0), "#2a2422") for x in (-0.22, 0, 0.22)],
    ]
    return {"frame": frame, "press": press}


def packer(look):
    """A line's packer, the processing machine (0.9 x 0.9): "body" is the wrapping station on
    legs with its paper roll; "head" is the wrapping head round node "nozzle", lowered 0.3 by
    the clip as an item passes."""
    metal, wall, dark, acc = look["metal"], look["wall"], look["dark"], look["accent"]
    body = [
        legs((-0.38, 0.38), (-0.38, 0.38), 1.2, metal, 0.1),
        gbox((0.9, 0.35, 0.9), (0, 1.35, 0), wall, bevel=0.06),
        gbox((0.94, 0.06, 0.94), (0, 1.2, 0), dark),
        gbox((0.5, 0.18, 0.02), (0, 1.38, -0.46), "#bfe9ff"),            # window
        # the wrapper roll on top, on two brackets
        gbox((0.06, 0.22, 0.1), (-0.33, 1.62, 0.1), dark),
        gbox((0.06, 0.22, 0.1), (0.33, 1.62, 0.1), dark),
        gcyl(0.14, 0.6, (0, 1.72, 0.1), "#f5f1ea", axis="x", segments=10),
        gcyl(0.145, 0.12, (0, 1.72, 0.1), acc, axis="x", segments=10),
        gbox((0.5, 0.02, 0.3), (0, 1.56, -0.15), "#f5f1ea", yaw=0),      # paper running in
    ]
    head = [
        gbox((0.46, 0.14, 0.36), (0, 1.02, 0), metal, bevel=0.02),
        gbox((0.5, 0.05, 0.4), (0, 0.93, 0), acc),
        gcyl(0.05, 0.3, (0, 1.2, 0), "#dfe5ea", segments=8),
        [gbox((0.04, 0.1, 0.34), (x, 0.86, 0), dark) for x in (-0.2, 0.2)],   # folding jaws
    ]
    return {"body": body, "head": head}


def container(look):
    """A line's intake container on the distribution belt (0.95 x 0.95): a hopper bin on legs
    with a window showing its stock."""
    metal, acc2, acc = look["metal"], look["accent2"], look["accent"]
    return {"Container": [
        legs((-0.4, 0.4), (-0.4, 0.4), 0.75, metal, 0.08),
        gbox((0.95, 0.5, 0.95), (0, 0.98, 0), acc2, bevel=0.07),
        gbox((0.99, 0.06, 0.99), (0, 1.24, 0), acc),
        gcone(0.5, 0.15, 0.4, (0, 0.55, 0), metal, segments=10, flip=True),
        gbox((0.4, 0.26, 0.02), (0, 0.98, -0.48), "#bfe9ff"),
        [gsphere(0.07, (x, 0.92, -0.47), "#7a4a2a", scale=(1, 0.8, 0.5), segments=6, rings=3) for x in (-0.1, 0.05)],
    ]}


def turntable(look):
    """The last line's corner: "on" turns items into the line (arrow lit), "off" lets them by."""
    top = BELT_TOP + 0.02
    return {
        "on": [gcyl(0.42, 0.12, (0, top, 0), look["accent"], segments=16),
               gcyl(0.3, 0.02, (0, top + 0.07, 0), "#f5f1ea", segments=16),
               quad(0.1, 0.24, (0, top + 0.085, -0.05), look["accent"]),
               _arrow_head((0, top + 0.09, 0.12), look["accent"])],
        "off": [gcyl(0.42, 0.12, (0, top, 0), look["dark"], segments=16),
                gcyl(0.3, 0.02, (0, top + 0.07, 0), look["belt"], segments=16)],
    }


def _arrow_head(loc, color):
    x, y, z = loc
    return _poly_object("arrow", [(x - 0.16, y, z - 0.08), (x + 0.16, y, z - 0.08), (x, y, z + 0.14)],
                        [(0, 2, 1)], color)


# ---------------------------------------------------------------- belts
def belt(look):
    """One section of belt, TILE long along x, its origin on the middle of the belt's surface
    (BELT_TOP up): rubber belt with chevrons, rollers at both ends, side skirts and rails, a pair
    of legs to the floor. Belts are laid as rows of these, stretched a little to fit."""
    dark, metal, rail = look["dark"], look["metal"], look["rail"]
    h = BELT_TOP
    hw = BELT_W / 2
    parts = [
        gbox((TILE, 0.05, BELT_W - 0.02), (0, -0.025, 0), look["belt"]),
        [gcyl(0.055, BELT_W - 0.04, (x, -0.06, 0), "#8e9aa5", axis="z", segments=8) for x in (-TILE / 2 + 0.06, TILE / 2 - 0.06)],
        gbox((TILE, 0.2, 0.05), (0, -0.13, -hw - 0.02), metal),
        gbox((TILE, 0.2, 0.05), (0, -0.13, hw + 0.02), metal),
        gbox((TILE, 0.06, 0.06), (0, 0.03, -hw - 0.02), rail),
        gbox((TILE, 0.06, 0.06), (0, 0.03, hw + 0.02), rail),
        [gbox((0.07, h - 0.23, 0.07), (0, -(h + 0.23) / 2, z), dark) for z in (-hw + 0.04, hw - 0.04)],
        gbox((0.05, 0.05, BELT_W - 0.1), (0, -h + 0.15, 0), dark),
        [quad(0.05, 0.2, (dx, 0.002, sz * 0.14), "#56606b", yaw=sz * 35) for dx in (-0.2, 0.2) for sz in (-1, 1)],
    ]
    return {"Belt": parts}


# ---------------------------------------------------------------- tables, covers, floors
def output_table(look):
    """A line's output table (2.0 x 1.25, top 0.86 up; wider levels stretch it along x): a
    wooden table with a raised rim, its tray of bars, legs and a shelf underneath."""
    wood, top = look["table"], look["tableTop"]
    return {"Table": [
        gbox((2.0, 0.1, 1.25), (0, 0.8, 0), top, bevel=0.03),
        gbox((2.04, 0.06, 1.29), (0, 0.72, 0), wood),
        gbox((2.0, 0.06, 0.05), (0, 0.88, -0.62), wood),                 # rim front and back
        gbox((2.0, 0.06, 0.05), (0, 0.88, 0.62), wood),
        gbox((0.05, 0.06, 1.25), (-0.99, 0.88, 0), wood),
        gbox((0.05, 0.06, 1.25), (0.99, 0.88, 0), wood),
        legs((-0.9, 0.9), (-0.5, 0.5), 0.72, wood, 0.1),
        gbox((1.8, 0.05, 1.0), (0, 0.22, 0), wood),                      # low shelf
        [gbox((0.5, 0.3, 0.4), (x, 0.4, 0.05), look["crate"], bevel=0.02) for x in (-0.55, 0.35)],
        gbox((0.5, 0.04, 0.02), (-0.55, 0.45, -0.16), "#7a4a2a"),
        gbox((0.5, 0.04, 0.02), (0.35, 0.45, -0.16), "#7a4a2a"),
    ]}


def tarp(look):
    """A machine under a tarpaulin, a locked line's or hall's place: unit size (1 x 1 x 1, on the
    ground), light grey so the prefab's tint gives it its look; scaled to the cover's size."""
    return {"Tarp": [
        gbox((1.0, 0.92, 1.0), (0, 0.46, 0), "#f2f2f2", bevel=0.12),
        gbox((1.04, 0.08, 1.04), (0, 0.9, 0), "#ffffff", bevel=0.03),
        gbox((1.06, 0.08, 1.06), (0, 0.05, 0), "#d6d6d6", bevel=0.02),
        # ropes over the top and down the sides
        [gbox((0.03, 0.96, 1.03), (x, 0.48, 0), "#a08a6a") for x in (-0.25, 0.25)],
        gbox((1.03, 0.04, 0.03), (0, 0.7, -0.505), "#a08a6a"),
    ]}


def hall_floor(look):
    """The first hall's floor (13 x 6.8, node at its centre): tiles with seams, a raised edge,
    the accent line along its north side and hazard stripes by the drop-off."""
    parts = [gbox((13.2, 0.04, 7.0), (0, 0.03, 0), look["floorEdge"]),
             gbox((13.0, 0.05, 6.8), (0, 0.045, 0), look["floor"]),
             quad(13.0, 0.12, (0, 0.0705, 3.3), look["accent"])]
    for i in range(1, 8):
        parts.append(quad(0.03, 6.6, (-6.5 + 13.0 * i / 8, 0.0703, 0), look["seam"]))
    for j in range(1, 4):
        parts.append(quad(12.8, 0.03, (0, 0.0703, -3.4 + 6.8 * j / 4), look["seam"]))
    return {"HallFloor": parts}


def line_floor(look):
    """A line's strip of floor (3.4 wide, 1 long along z: the prefab stretches it), tiled, with
    a walkway stripe down its west side."""
    parts = [gbox((3.4, 0.05, 1.0), (0, 0.045, 0), look["floor"]),
             quad(0.03, 1.0, (-0.85, 0.0703, 0), look["seam"]),
             quad(0.03, 1.0, (0.85, 0.0703, 0), look["seam"]),
             quad(0.08, 1.0, (1.66, 0.0704, 0), look["floorEdge"])]
    return {"LineFloor": parts}


def sign_board(look, at):
    """The grinder's stock sign standing at `at`: a post and a cream board 1.9 up with a cocoa
    bean beside where the count is written."""
    x, _, z = at
    return [gcyl(0.05, 1.55, (x, 0.78, z), look["dark"], segments=8),
            gbox((1.35, 0.62, 0.06), (x, 1.9, z), "#fff6df", bevel=0.1),
            gbox((1.43, 0.7, 0.04), (x, 1.9, z + 0.03), look["accent"], bevel=0.1),
            gsphere(0.09, (x - 0.47, 1.9, z - 0.05), "#7a4a2a", scale=(1, 1.3, 0.6), segments=6, rings=4)]


def hall_decor(look):
    """The first hall's dressing along its south side, as world places (node "decor" stands at
    the world origin): "West" cocoa crates, a pallet of sacks and a potted plant, "East" sacks
    and barrels. Two clusters, each turning see-through only for a player right behind it;
    the west one clear of where the player starts (0, -21)."""
    crate, acc, acc2, dark = look["crate"], look["accent"], look["accent2"], look["dark"]

    def cocoa_box(x, z, s, yaw=0.0, y=0.0):
        out = [gbox((s, s * 0.85, s), (x, y + s * 0.425, z), crate, bevel=0.03, yaw=yaw)]
        for dy in (0.2, 0.65):
            out.append(gbox((s + 0.02, 0.05, s + 0.02), (x, y + s * 0.85 * dy + 0.05, z), "#9c6a3a", yaw=yaw))
        out += [gsphere(s * 0.17, (x + dx * s, y + s * 0.88, z + dz * s), c, scale=(1, 0.8, 1.4), segments=6, rings=4)
                for dx, dz, c in ((-0.2, -0.1, "#e07b2a"), (0.15, 0.1, "#f2b53a"), (0.1, -0.2, "#9ccc3c"))]
        return out

    west = cocoa_box(1.9, -20.7, 0.7) + cocoa_box(2.1, -20.65, 0.6, yaw=20, y=0.6) + cocoa_box(1.2, -20.8, 0.55, yaw=-10)
    west += [gbox((1.6, 0.14, 1.1), (3.2, 0.07, -21.6), crate)]
    west += [gsphere(0.34, (3.2 + dx, 0.4 + dy, -21.6 + dz), c, scale=(1.2, 0.75, 0.9), segments=8, rings=5)
             for dx, dy, dz, c in ((-0.4, 0, -0.1, "#b8925f"), (0.35, 0, 0.05, "#c9a36b"), (0, 0.38, 0, "#b8925f"))]
    east = [gsphere(0.4, (8.8, 0.35, -21.6), "#b8925f", scale=(1, 0.8, 0.8), segments=8, rings=5),
            gsphere(0.33, (9.35, 0.3, -21.5), "#c9a36b", scale=(1, 0.8, 0.8), segments=8, rings=5)]
    for x, z, c in ((10.6, -21.6, acc2), (11.28, -21.5, acc)):
        east += [gcyl(0.3, 0.8, (x, 0.4, z), c, segments=12),
                 gcyl(0.315, 0.05, (x, 0.2, z), dark, segments=12),
                 gcyl(0.315, 0.05, (x, 0.62, z), dark, segments=12)]
    # between the pallet and the roaster's staff pad, off the belt that runs south at x 12.2
    plant = [gcone(0.25, 0.3, 0.4, (5.6, 0.2, -20.9), look["wallTop"], segments=10),
             mk.ico(0.38, g((5.6, 0.7, -20.9)), "#4caf50", scale=(1, 1, 1.1)),
             mk.ico(0.22, g((5.75, 1.0, -20.8)), "#6cc04f")]
    return {"West": west + plant, "East": east}


# ---------------------------------------------------------------- chocolate items
# Kinds 1..5 by line: chocolate, its lighter relief, wrapper, wrapper pattern, label colour.
KINDS = [
    dict(name="milk", choc="#a8693f", relief="#bd7c4e", wrap="#2f7fe0", mark="#9cc8ff", label="#fff6df"),
    dict(name="dark", choc="#4a2817", relief="#5c3420", wrap="#d93b3b", mark="#7a1e1e", label="#f3c74f"),
    dict(name="white", choc="#f6ecd6", relief="#fff8ea", wrap="#8a55e6", mark="#f5f1ea", label="#ffd23f"),
    dict(name="strawberry", choc="#f08aa8", relief="#f7a8bf", wrap="#ffffff", mark="#f08aa8", label="#e0473c"),
    dict(name="mint", choc="#6ccf9a", relief="#8fe0b4", wrap="#1d7a4c", mark="#9be3b6", label="#f5f1ea"),
]
WRAP_X0, WRAP_X1 = -0.03, 0.22   # the wrapper covers the bar's east part (bar 0.42 long on x)
WRAP_TOP = 0.13


def bar(kind, foil):
    """A finished chocolate bar of `kind` (0-based), 0.42 x 0.1 x 0.26 on the ground: the west
    part bare, showing the chocolate's colour and its squares, the east part in the kind's
    wrapper, whose pattern and label tell the kinds apart without their colours:
    milk stripes across, dark a diamond seal, white dots, strawberry a sash, mint a leaf."""
    k = KINDS[kind]
    cx = (WRAP_X0 + WRAP_X1) / 2
    top = WRAP_TOP + 0.001
    parts = [
        gbox((0.4, 0.1, 0.26), (-0.01, 0.05, 0), k["choc"]),
        gbox((0.09, 0.03, 0.09), (-0.15, 0.11, -0.055), k["relief"]),
        gbox((0.09, 0.03, 0.09), (-0.15, 0.11, 0.055), k["relief"]),
        gbox((WRAP_X1 - WRAP_X0, 0.13, 0.29), (cx, 0.065, 0), k["wrap"]),
        gbox((0.025, 0.135, 0.295), (WRAP_X0, 0.0675, 0), foil),
    ]
    if kind == 0:    # milk: two stripes across the wrapper and a cream label between them
        parts += [quad(0.03, 0.29, (cx - 0.08, top, 0), k["mark"]), quad(0.03, 0.29, (cx + 0.08, top, 0), k["mark"]),
                  quad(0.1, 0.16, (cx, top + 0.001, 0), k["label"])]
    elif kind == 1:  # dark: a gold diamond seal on a dark band
        parts += [quad(0.25, 0.07, (cx, top, 0), k["mark"]),
                  quad(0.11, 0.11, (cx, top + 0.001, 0), k["label"], yaw=45)]
    elif kind == 2:  # white: white dots at the corners round a yellow round label
        parts += [quad(0.04, 0.04, (cx + dx, top, dz), k["mark"]) for dx in (-0.08, 0.08) for dz in (-0.09, 0.09)]
        parts += [disc(0.06, (cx, top + 0.001, 0), k["label"], 6)]
    elif kind == 3:  # strawberry: a pink sash across the white wrapper and a red berry label
        parts += [quad(0.05, 0.36, (cx, top, 0), k["mark"], yaw=35),
                  disc(0.05, (cx + 0.02, top + 0.001, 0.02), k["label"], 6)]
    else:            # mint: a white leaf label and a light zigzag of three chevrons
        parts += [diamond(0.07, 0.16, (cx, top + 0.001, -0.01), k["label"], yaw=30)]
        parts += [quad(0.03, 0.03, (cx + dx, top, 0.11), k["mark"], yaw=45) for dx in (-0.08, 0, 0.08)]
    # the label's word on the front of the wrapper, a thin stroke the camera sees
    parts.append(quad(0.16, 0.03, (cx, 0.07, -0.146), k["label"], up=False))
    return parts


def bars(look):
    foil = "#f3c74f" if look["world"] else "#e9edf2"
    return {"Bar%d" % (i + 1): bar(i, foil) for i in range(5)}


def cocoa_lump(look):
    """The items before a line (0.3 x 0.16 x 0.24): a lump of cocoa mass with nibs on top, in
    light greys that the prefab tints, pale fresh from the grinder, dark once roasted."""
    return {"Lump": [gbox((0.3, 0.12, 0.24), (0, 0.06, 0), "#ffffff"),
                     gbox((0.24, 0.04, 0.18), (0, 0.14, 0), "#ffffff"),
                     [gbox((0.05, 0.03, 0.05), (x, 0.17, z), "#c8c8c8", yaw=30) for x, z in ((-0.07, -0.04), (0.05, 0.05))]]}


def main():
    model("Grinder", grinder)
    model("Roaster", roaster)
    model("Mold", mold)
    model("Packer", packer)
    model("Container", container)
    model("Turntable", turntable)
    model("Belt", belt, worlds=(0,))  # one conveyor serves both worlds
    model("Table", output_table)
    model("Tarp", tarp, worlds=(0,))
    model("HallFloor", hall_floor)
    model("LineFloor", line_floor)
    model("HallDecor", hall_decor)
    model("Bars", bars)
    model("Cocoa", cocoa_lump, worlds=(0,))


if __name__ == "__main__":
    main()
