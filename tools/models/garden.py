"""The cocoa garden's models: the cocoa tree (its pods are separate models the tree shows one
by one as they grow), the pod, the wooden box with its counter sign, the sapling that marks
the plot a player can buy next, and each world's garden scene in one piece (plot beds for all
six trees, fences, the axe gate, flowers) so the whole garden's dressing is a single draw.

World 0 is a green orchard; world 1 (files ending "_1") a tropical coast: sand, bamboo, a
palm-like cocoa tree and a woven basket.

Everything here is placed in the game's own frame: x east, y up, z north (away from the
camera). `G` turns such a point into Blender's Z-up frame, which the exporter turns back.

Also imported by road.py for the shape helpers below (nothing is built on import)."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402

import modelkit as mk  # noqa: E402


def G(x, y, z):
    """A point of the game's frame (y up, z away from the camera) in Blender's frame."""
    return (x, -z, y)


def mesh_object(name, bm):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def paint_faces(obj, colors):
    """One colour per face (`colors[i]` for polygon i, or one colour for all). Faces get their
    own vertices (the model is flat shaded anyway) so the colour can live on the vertices, as
    modelkit's shapes carry theirs."""
    mesh = obj.data
    bm = bmesh.new()
    bm.from_mesh(mesh)
    bmesh.ops.split_edges(bm, edges=bm.edges[:])
    bm.to_mesh(mesh)
    bm.free()
    layer = mesh.color_attributes.new(name="Col", type="BYTE_COLOR", domain="POINT")
    for poly in mesh.polygons:
        value = mk.rgba(colors[poly.index % len(colors)] if isinstance(colors, list) else colors)
        for vi in poly.vertices:
            layer.data[vi].color = value
    return obj


def lathe(profile, segments=8, base=(0, 0, 0), color="wood", ribs=None, twist=0.0, tilt=(0, 0),
          yaw=0.0, name="lathe", bottom=True):
    """A solid of revolution around the game's y axis: `profile` is [(radius, height), ...]
    from the bottom up (a radius of 0 closes that end to a point). `ribs` alternates face
    colours around (a pod's grooves); `tilt` leans the axis (degrees about game x, z);
    `twist` turns each ring by that many degrees more than the one below; `bottom` False
    leaves the underside open (a thing standing on the ground never shows it)."""
    bm = bmesh.new()
    rings = []
    for k, (r, h) in enumerate(profile):
        if r <= 0:
            rings.append([bm.verts.new((0, 0, h))])
            continue
        ring = []
        for i in range(segments):
            a = 2 * math.pi * i / segments + math.radians(twist * k + yaw)
            ring.append(bm.verts.new((r * math.cos(a), r * math.sin(a), h)))
        rings.append(ring)
    colors = []
    for k in range(len(rings) - 1):
        lo, hi = rings[k], rings[k + 1]
        for i in range(segments):
            if len(lo) == 1 and len(hi) == 1:
                continue
            if len(lo) == 1:
                f = [lo[0], hi[i], hi[(i + 1) % segments]]
            elif len(hi) == 1:
                f = [lo[i], lo[(i + 1) % segments], hi[0]]
            else:
                f = [lo[i], lo[(i + 1) % segments], hi[(i + 1) % segments], hi[i]]
            bm.faces.new(f)
            colors.append(ribs[i % len(ribs)] if ribs else (color[k] if isinstance(color, list) else color))
    for ring, up in ((rings[0], False), (rings[-1], True)):
        if len(ring) > 2 and (up or bottom):
            bm.faces.new(ring if up else list(reversed(ring)))
            colors.append(ribs[0] if ribs else (color[0 if not up else -1] if isinstance(color, list) else color))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    obj = mesh_object(name, bm)
    paint_faces(obj, colors)
    obj.rotation_euler = (math.radians(-tilt[0]), math.radians(-tilt[1]), 0)
    obj.location = G(*base)
    return obj


def blob(radius, center, color, scale=(1, 1, 1), seed=0, jitter=0.12, subdivisions=1):
    """A faceted lump (foliage, bush, rock): an icosphere whose vertices are pushed in and out
    by up to `jitter` of the radius, the same for the same seed. `scale` is in the game's
    axes (x, y up, z)."""
    rng = random.Random(seed)
    obj = mk.ico(radius, loc=G(*center), color=color, scale=(scale[0], scale[2], scale[1]),
                 subdivisions=subdivisions)
    for v in obj.data.vertices:
        f = 1.0 + rng.uniform(-jitter, jitter)
        v.co = v.co * f
    return obj


def frond(root, heading, length, width, droop, colors, fold=0.06, segments=4, rise=0.35):
    """A palm or banana leaf: a strip along a spine leaving `root` (game frame) towards
    `heading` (degrees, 0 = +x, 90 = +z), rising then drooping by `droop` metres at its tip,
    widest a third of the way out, with its two halves folded up by `fold` (a V along the
    midrib). Both sides are faces, so it reads from above and below."""
    rx, ry, rz = root
    dx, dz = math.cos(math.radians(heading)), math.sin(math.radians(heading))
    px, pz = -dz, dx
    bm = bmesh.new()
    rows = []
    for k in range(segments + 1):
        t = k / segments
        y = ry + rise * t - (droop + rise) * t * t
        cx, cz = rx + dx * length * t, rz + dz * length * t
        half = width * 0.5 * math.sin(math.pi * min(1.0, 0.25 + t * 0.9)) if k < segments else 0.0
        mid = bm.verts.new(G(cx, y, cz))
        left = bm.verts.new(G(cx + px * half, y + fold * (half > 0), cz + pz * half))
        right = bm.verts.new(G(cx - px * half, y + fold * (half > 0), cz - pz * half))
        rows.append((left, mid, right))
    colours = []
    # Each half twice, the second on its own vertices wound the other way: a leaf seen from
    # below must not vanish (faces are drawn from their front only).
    for back in (False, True):
        for k in range(segments):
            (l0, m0, r0), (l1, m1, r1) = rows[k], rows[k + 1]
            for quad, side in (([l0, m0, m1, l1], 0), ([m0, r0, r1, m1], 1)):
                verts = [v for i, v in enumerate(quad) if v not in quad[:i]]
                if len(verts) < 3:
                    continue
                if back:
                    verts = [bm.verts.new(v.co) for v in reversed(verts)]
                bm.faces.new(verts)
                colours.append(colors[side % len(colors)])
    obj = mesh_object("frond", bm)
    paint_faces(obj, colours)
    return obj


def gbox(size, center, color, yaw=0.0, bevel=0.0, pitch=0.0, roll=0.0):
    """A box of game-frame extents (x, y, z) centred on a game-frame point, turned `yaw`
    degrees about the vertical (as a prefab's y rotation), `pitch` about x and `roll` about z."""
    obj = mk.box((size[0], size[2], size[1]), loc=G(*center), color=color, bevel=bevel)
    # Roll first, then pitch, then yaw, each about the game's axes (z is Blender's -y).
    obj.rotation_mode = "YXZ"
    obj.rotation_euler = (math.radians(pitch), math.radians(-roll), math.radians(yaw))
    return obj


def gcyl(radius, height, base, color, segments=8, tilt=(0, 0), top=None):
    """An upright cylinder (or a frustum when `top` radius is given) standing on `base`."""
    r2 = radius if top is None else top
    return lathe([(radius, 0), (r2, height)], segments=segments, base=base, color=color, tilt=tilt)


def finish(name, parts=None):
    """Joins the parts into one model (one draw)."""
    return mk.join(name, parts)


def to_node(obj, position, yaw=0.0):
    """Moves a model built in its parent's frame into the frame of the node that will show it
    (a node at `position`, turned `yaw` degrees about the vertical)."""
    from mathutils import Matrix
    node = Matrix.Translation(G(*position)) @ Matrix.Rotation(math.radians(yaw), 4, "Z")
    obj.data.transform(node.inverted())
    return obj


def save(relpath):
    mk.export(relpath)


# ---------------------------------------------------------------------------------------------
# Palettes of the two worlds

WORLD = [
    {   # 0: a green orchard
        "bark": "#7a4a2e", "bark_light": "#8f5a3a", "leaf": ["#3f9d48", "#52b555", "#6cc65e", "#2f8a3e"],
        "soil": "#8d5b3d", "soil_dark": "#6f4529", "bed_edge": "#c9b79c", "ground": "#86c95e",
        "fence": "#f2ebe0", "fence_rail": "#e6dccb", "gate": "#8b5a3c", "gate_post": "#e6dccb",
        "board": "#fff3d6", "flowers": ["#fff06a", "#ff6fa5", "#ffffff", "#b58cff"],
        "box": "#c98a4f", "box_dark": "#a8683a", "sprout": "#7cc04f", "stake": "#d7a86e",
        "grass": "#6fb84c", "lawn": ["#84c45a", "#7cbb53"], "path": "#b08a5c", "bed_edge2": "#b9a98f",
    },
    {   # 1: a tropical coast
        "bark": "#9c7a52", "bark_light": "#b89466", "leaf": ["#2f9e6e", "#3fb87c", "#5fcf8d", "#23855a"],
        "soil": "#d9b27a", "soil_dark": "#7a5236", "bed_edge": "#f4e6c8", "ground": "#ecd29a",
        "fence": "#c9b06a", "fence_rail": "#a8903f", "gate": "#b07a45", "gate_post": "#c9b06a",
        "board": "#fff8e8", "flowers": ["#ff5a7a", "#ffb13b", "#ffffff", "#ff7ad0"],
        "box": "#d9b878", "box_dark": "#b8914f", "sprout": "#4fc47f", "stake": "#b89466",
        "grass": "#7fbf6a", "lawn": ["#9fd26a", "#94c95f"], "path": "#e3c48f", "bed_edge2": "#f7c7b0",
    },
]


# ---------------------------------------------------------------------------------------------
# Pod

def pod(w):
    """A cocoa pod hanging from its stem (the stem's top at y 0.22, the pod's middle at the
    origin, 0.42 m long): eight ribbed faces, ripe orange going yellow at the tip."""
    pal = ["#e0832c", "#c96a22"] if w == 0 else ["#e8a23a", "#cf7f2a"]
    parts = [
        lathe([(0, -0.2), (0.07, -0.16), (0.125, -0.08), (0.14, 0.02), (0.12, 0.12), (0.07, 0.18), (0, 0.2)],
              segments=8, ribs=pal, name="pod"),
        gcyl(0.025, 0.09, (0, 0.17, 0), "#5f8f35", segments=5),
    ]
    finish("CocoaPod", parts)


# ---------------------------------------------------------------------------------------------
# Tree

# Where the tree base's ten pod nodes hang (x, y, z): the tree's branches reach them.
PODS = [(-0.32, 0.95, -0.2), (0.32, 1.15, -0.22), (0.02, 1.45, -0.34), (-0.33, 1.6, -0.12), (0.36, 1.75, -0.1),
        (-0.95, 2.0, -0.45), (0.95, 2.05, -0.4), (0.05, 2.0, -0.75), (-0.5, 2.15, -0.8), (0.55, 2.15, -0.8)]


def branch(start, end, r0, r1, color, segments=6):
    """A limb from `start` to `end` (game frame), tapering from r0 to r1."""
    sx, sy, sz = start
    ex, ey, ez = end
    dx, dy, dz = ex - sx, ey - sy, ez - sz
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    obj = lathe([(r0, 0), (r1, length)], segments=segments, color=color, name="limb")
    # Point the limb's +Z (Blender) along the direction in Blender's frame.
    d = G(dx, dy, dz)
    obj.rotation_mode = "QUATERNION"
    from mathutils import Vector
    obj.rotation_quaternion = Vector((0, 0, 1)).rotation_difference(Vector(d).normalized())
    obj.location = G(*start)
    return obj


def orchard_tree():
    """World 0's cocoa tree: a short forked trunk whose limbs carry the pods in front, under a
    round crown of leaf clumps that sits back (north), so the pods face the camera."""
    p = WORLD[0]
    parts = [
        lathe([(0.42, 0), (0.3, 0.12), (0.22, 0.35), (0.2, 1.2), (0.17, 1.85)], segments=7, color=p["bark"],
              twist=6, name="trunk"),
        branch((0.0, 1.5, 0.0), (0.95, 2.25, -0.4), 0.12, 0.06, p["bark_light"]),
        branch((0.0, 1.6, 0.0), (-0.95, 2.2, -0.45), 0.12, 0.06, p["bark_light"]),
        branch((0.0, 1.7, 0.0), (0.1, 2.35, -0.8), 0.11, 0.05, p["bark_light"]),
        branch((0.05, 1.8, -0.2), (0.55, 2.4, -0.85), 0.07, 0.04, p["bark_light"]),
        branch((0.0, 1.8, -0.2), (-0.5, 2.4, -0.85), 0.07, 0.04, p["bark_light"]),
        branch((0.0, 1.8, 0.0), (0.0, 2.5, 0.35), 0.13, 0.08, p["bark"]),
    ]
    crown = [((0.0, 2.95, 0.35), 0.95, (1.25, 0.78, 1.0)), ((0.85, 2.7, 0.15), 0.62, (1, 0.85, 1)),
             ((-0.85, 2.72, 0.2), 0.62, (1, 0.85, 1)), ((0.15, 3.45, 0.2), 0.55, (1, 0.9, 1)),
             ((0.5, 2.9, -0.45), 0.5, (1, 0.8, 1)), ((-0.45, 2.95, -0.5), 0.5, (1, 0.8, 1)),
             ((0.0, 2.75, 0.95), 0.6, (1.2, 0.8, 1))]
    for i, (c, r, s) in enumerate(crown):
        parts.append(blob(r, c, p["leaf"][i % 4], scale=s, seed=10 + i))
    # Roots spreading into the bed.
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.4
        parts.append(branch((0.0, 0.12, 0.0), (0.55 * math.cos(a), 0.0, 0.55 * math.sin(a)), 0.09, 0.03, p["bark"], 4))
    finish("CocoaTree", parts)


def palm_tree():
    """World 1's cocoa tree: a leaning ringed palm trunk with a fan of fronds on top; the pods
    hang on its short lower limbs, the same places as in world 0 (the tree base is shared)."""
    p = WORLD[1]
    rings = []
    h = 0.0
    for k in range(9):
        r = 0.24 - 0.012 * k
        rings += [(r + 0.03, h), (r, h + 0.2)]
        h += 0.38
    trunk = lathe(rings, segments=7, color=[p["bark"] if i % 2 else p["bark_light"] for i in range(len(rings))],
                  tilt=(0, 6), name="trunk")
    top = (0.35, h - 0.05, 0.0)
    parts = [trunk]
    # Limbs low on the trunk that carry the pods (cocoa fruits grow from the old wood).
    parts += [branch((0.05, 1.4, 0), (0.95, 2.2, -0.4), 0.09, 0.04, p["bark"]),
              branch((0.08, 1.5, 0), (-0.95, 2.15, -0.45), 0.09, 0.04, p["bark"]),
              branch((0.1, 1.6, 0), (0.05, 2.25, -0.8), 0.08, 0.04, p["bark"]),
              branch((0.1, 1.7, -0.2), (0.55, 2.3, -0.85), 0.06, 0.03, p["bark"]),
              branch((0.1, 1.7, -0.2), (-0.5, 2.3, -0.85), 0.06, 0.03, p["bark"])]
    parts.append(blob(0.32, top, p["bark_light"], scale=(1, 0.7, 1), seed=3, jitter=0.05))
    for i in range(9):
        heading = 40 * i + 15
        length = 1.9 if i % 2 else 1.6
        parts.append(frond(top, heading, length, 0.55, 0.7 + 0.25 * (i % 3), [p["leaf"][i % 4], p["leaf"][(i + 1) % 4]]))
    parts.append(frond((top[0], top[1] + 0.1, top[2]), 100, 1.0, 0.4, -0.2, [p["leaf"][2]], rise=0.6))
    for i, (x, z) in enumerate([(0.25, 0.1), (0.45, -0.12), (0.3, -0.2)]):
        parts.append(mk.sphere(0.11, loc=G(x, top[1] - 0.2, z), color="#6e4a2a", segments=6, rings=4))
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.4
        parts.append(branch((0.0, 0.1, 0.0), (0.45 * math.cos(a), 0.0, 0.45 * math.sin(a)), 0.08, 0.03, p["bark"], 4))
    finish("CocoaTree", parts)


# ---------------------------------------------------------------------------------------------
# Box, sign, sapling

def wood_box(w):
    """The cocoa box: a slatted crate 0.8 x 0.56 m, 0.36 m high, open on top (world 1: a woven
    basket with a rope rim). The origin is the middle of its floor."""
    p = WORLD[w]
    parts = [gbox((0.8, 0.06, 0.56), (0, 0.04, 0), p["box_dark"])]
    if w == 0:
        for x in (-0.37, 0.37):
            parts.append(gbox((0.07, 0.36, 0.56), (x, 0.2, 0), p["box"]))
        for z in (-0.25, 0.25):
            for y in (0.1, 0.29):
                parts.append(gbox((0.8, 0.14, 0.06), (0, y, z), p["box"]))
        for x in (-0.37, 0.37):
            for z in (-0.25, 0.25):
                parts.append(gbox((0.08, 0.38, 0.08), (x, 0.19, z), p["box_dark"]))
    else:
        weave = [p["box"], p["box_dark"]]
        for k, y in enumerate((0.07, 0.15, 0.23, 0.31)):
            for x in (-0.37, 0.37):
                parts.append(gbox((0.06, 0.08, 0.56), (x, y, 0), weave[k % 2]))
            for z in (-0.25, 0.25):
                parts.append(gbox((0.8, 0.08, 0.06), (0, y, z), weave[(k + 1) % 2]))
        for x in (-0.3, 0.3):
            parts.append(branch((x, 0.34, -0.27), (x, 0.34, 0.27), 0.02, 0.02, "#8a6a3a", 5))
    finish("WoodBox", parts)


def box_sign(w):
    """The post and board of the box's counter: the board's face (where the number stands) is
    at (0, 1.15, -0.03), towards the camera."""
    p = WORLD[w]
    parts = [gcyl(0.05, 1.15, (0, 0, 0), p["stake"], segments=6),
             gbox((0.95, 0.6, 0.06), (0, 1.15, 0), p["board"], bevel=0.04),
             gbox((1.01, 0.66, 0.04), (0, 1.15, 0.02), p["gate"])]
    finish("BoxSign", parts)


def sapling(w):
    """A young tree 1.5 m tall in its planting hole, tied to a stake: the plot a player can buy
    next. Its origin is the tree's place."""
    p = WORLD[w]
    parts = [lathe([(0.6, 0), (0.55, 0.05), (0.3, 0.09), (0, 0.1)], segments=10, color=p["soil_dark"]),
             gcyl(0.05, 1.1, (0, 0.05, 0), p["bark"], segments=5, top=0.03),
             gcyl(0.035, 1.3, (0.2, 0.0, 0.05), p["stake"], segments=4),
             gbox((0.24, 0.05, 0.05), (0.1, 0.7, 0.03), "#e8d9a8")]
    if w == 0:
        leaves = [(0.2, 0.95, -0.05), (-0.2, 1.05, 0.0), (0.0, 1.35, -0.05), (0.12, 0.8, 0.05), (-0.1, 1.25, 0.12),
                  (0.15, 1.2, 0.1)]
        for i, c in enumerate(leaves):
            parts.append(blob(0.2, c, p["leaf"][i % 4], scale=(1.3, 0.6, 1.0), seed=40 + i, jitter=0.08))
    else:
        for i in range(6):
            parts.append(frond((0, 1.15, 0), 60 * i + 15, 0.55, 0.22, 0.2, [p["leaf"][i % 4]], segments=3, rise=0.25))
    finish("Sapling", parts)


# ---------------------------------------------------------------------------------------------
# The garden scene (local to the garden's root; its trees stand on the grid below)

GRID = [(3.75, 6.25), (-3.75, 6.25), (3.75, 0.0), (-3.75, 0.0), (3.75, -6.25), (-3.75, -6.25)]


def fence_run(a, b, p, w, parts, post_gap=2.1):
    """A fence from game point a to b (x, z) on the ground: posts, two rails (world 0: white
    pickets; world 1: bamboo poles lashed to posts)."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    yaw = -math.degrees(math.atan2(bz - az, bx - ax))
    n = max(1, round(length / post_gap))
    for i in range(n + 1):
        t = i / n
        x, z = ax + (bx - ax) * t, az + (bz - az) * t
        if w == 0:
            parts.append(gbox((0.18, 0.95, 0.18), (x, 0.475, z), p["fence"], yaw=yaw))
            parts.append(gbox((0.2, 0.08, 0.2), (x, 0.98, z), p["fence_rail"], yaw=yaw))
        else:
            parts.append(gcyl(0.09, 1.05, (x, 0, z), p["fence_rail"], segments=6))
    mx, mz = (ax + bx) / 2, (az + bz) / 2
    for y in (0.38, 0.74):
        if w == 0:
            parts.append(gbox((length, 0.11, 0.07), (mx, y, mz), p["fence_rail"], yaw=yaw))
        else:
            parts.append(branch((ax, y, az), (bx, y, bz), 0.05, 0.05, p["fence"], 5))


def barrel(center, p, parts, radius=0.32, height=0.8):
    x, y, z = center
    parts.append(lathe([(radius * 0.85, 0), (radius, height * 0.5), (radius * 0.85, height), (0, height)],
                       segments=9, base=center, color=p["box"]))
    for h in (0.15, height - 0.15):
        parts.append(gcyl(radius * 0.95 + 0.02, 0.05, (x, y + h, z), "#6f7b86", segments=9))


SHRUBS = [(-7.8, -6.0), (-7.8, 3.0), (-7.9, 8.6), (7.8, -3.0), (7.8, 5.0), (7.9, 8.6)]


def shrubs(w, p, parts, side):
    """Shrubs inside the fence of one side (-1 west, 1 east): round flowering bushes, or in
    world 1 little banana plants."""
    for i, (x, z) in enumerate(SHRUBS):
        if (x > 0) != (side > 0):
            continue
        if w == 0:
            parts.append(blob(0.55, (x, 0.35, z), p["leaf"][i % 4], scale=(1, 0.8, 1.3), seed=540 + i, jitter=0.08,
                              subdivisions=2))
            parts.append(blob(0.1, (x + 0.2, 0.8, z - 0.3), p["flowers"][i % 4], seed=560 + i, jitter=0.05))
        else:
            parts.append(gcyl(0.08, 0.6, (x, 0, z), p["bark"], segments=5))
            for k in range(5):
                parts.append(frond((x, 0.6, z), 72 * k + 20 * i, 0.9, 0.4, 0.25, [p["leaf"][k % 4]], segments=3))


def work_corner(w, p, parts):
    """The south end of the garden, beyond the last row: a work corner, so the soil is not a
    bare field."""
    if w == 0:
        barrel((-7.2, 0, -9.4), p, parts)
        parts.append(gcyl(0.28, 0.5, (-6.5, 0, -9.6), "#3f7fd9", segments=9, top=0.3))
        # A wheelbarrow full of pods.
        parts.append(gbox((0.8, 0.3, 0.55), (6.2, 0.45, -9.1), p["box"], yaw=20, pitch=8))
        parts.append(gcyl(0.18, 0.08, (6.55, 0.18, -9.3), "#2a2422", segments=8, tilt=(0, 90)))
        for i in range(5):
            parts.append(blob(0.12, (6.05 + 0.12 * i, 0.64, -9.05 + 0.05 * (i % 2)), "#e0832c",
                              scale=(1, 0.8, 1.4), seed=500 + i, jitter=0.05))
        for x in (5.6, 5.8):
            parts.append(gbox((0.05, 0.05, 0.7), (x, 0.5, -8.7), p["box_dark"], yaw=20, pitch=-20))
        # Hay bales and sacks by the south fence.
        for x in (-3.2, -2.2, 2.6):
            parts.append(gcyl(0.42, 0.9, (x, 0.42, -9.9), "#e8c95a", segments=10, tilt=(0, 90)))
        for i, x in enumerate((3.6, 4.1)):
            parts.append(blob(0.3, (x, 0.28, -9.8), "#d8c29a", scale=(1, 1.1, 0.8), seed=520 + i, jitter=0.06))
    else:
        # Coconuts, a dugout bowl, a barrel and tiki torches.
        for i in range(6):
            parts.append(mk.sphere(0.17, loc=G(-7.0 + 0.3 * (i % 3), 0.16 + 0.25 * (i // 3), -9.5 + 0.1 * (i % 2)),
                                   color="#6e4a2a", segments=7, rings=5))
        parts.append(lathe([(0.0, 0), (0.35, 0.1), (0.42, 0.3), (0.4, 0.38)], segments=10, base=(5.5, 0, -9.3),
                           color=p["box_dark"]))
        barrel((6.6, 0, -9.5), p, parts, radius=0.28, height=0.7)
        for x in (-2.8, 2.6):
            parts.append(gcyl(0.06, 1.5, (x, 0, -9.9), p["bark"], segments=5))
            parts.append(lathe([(0.06, 0), (0.14, 0.25), (0, 0.5)], segments=6, base=(x, 1.5, -9.9), color="#f08a34"))


def garden_ground(w, p, parts):
    """The orchard floor inside the fences (world 0 mown lawn in stripes, world 1 light sand),
    packed soil paths in a # between the beds where the farmers walk, and a bed of dark soil
    in a ring of stones (world 1: shells and coral pebbles) at every place a tree can stand, so
    empty plots read as "a tree goes here". Nothing in it stands higher than 0.15 m."""
    for i in range(6):
        z0 = -10.5 + i * (20.3 / 6)
        parts.append(gbox((17.0, 0.04, 20.3 / 6), (0.0, 0.02, z0 + 20.3 / 12), p["lawn"][i % 2]))
    parts.append(gbox((2.4, 0.02, 20.0), (0.0, 0.05, -0.5), p["path"]))
    for z in (3.12, -3.12, -9.2):
        parts.append(gbox((16.4, 0.02, 1.5), (0.0, 0.052, z), p["path"]))
    rng = random.Random(7 + w)
    for gi, (gx, gz) in enumerate(GRID):
        parts.append(lathe([(1.45, 0.03), (1.4, 0.08), (0, 0.085)], segments=14, base=(gx, 0, gz),
                           color=p["soil_dark"], name="bed"))
        stones = 14
        for i in range(stones):
            a = 2 * math.pi * (i + 0.5 * (gi % 2)) / stones
            r = 1.55
            c = (gx + r * math.cos(a), 0.05, gz + r * math.sin(a))
            col = p["bed_edge"] if i % 3 else p["bed_edge2"]
            parts.append(blob(0.16 + 0.04 * rng.random(), c, col, scale=(1.2, 0.6, 1.0), seed=100 + gi * 20 + i,
                              jitter=0.15, subdivisions=1))


def axe_gate(w, p, parts):
    """The axe gate with the short fences beside it and flower rows at their feet: two posts,
    a beam and a board with a painted axe at its west end (the name on the board is the
    prefab's own label)."""
    for x in (-4.3, 4.3):
        if w == 0:
            parts.append(gbox((0.36, 2.8, 0.36), (x, 1.4, 9.8), p["gate_post"], bevel=0.05))
            parts.append(gbox((0.46, 0.14, 0.46), (x, 2.82, 9.8), p["gate"]))
        else:
            # A bamboo post under a little thatched hat.
            parts.append(gcyl(0.2, 3.0, (x, 0, 9.8), p["gate_post"], segments=7, top=0.16))
            parts.append(lathe([(0.45, 0), (0.3, 0.12), (0, 0.45)], segments=8, base=(x, 2.95, 9.8),
                               ribs=["#d9b878", "#c9a25e"]))
    if w == 0:
        parts.append(gbox((9.4, 0.3, 0.3), (0, 2.72, 9.8), p["gate"], bevel=0.06))
    else:
        parts.append(branch((-4.6, 2.7, 9.8), (4.6, 2.7, 9.8), 0.14, 0.14, p["gate"], 7))
    parts.append(gbox((3.8, 0.8, 0.12), (2.2, 2.45, 9.62), p["board"], bevel=0.05))
    parts.append(gbox((3.95, 0.9, 0.08), (2.2, 2.45, 9.7), p["gate"], bevel=0.04))
    parts.append(gbox((0.08, 0.62, 0.04), (0.55, 2.45, 9.55), "#b07a4a", roll=-35))
    parts.append(gbox((0.26, 0.2, 0.05), (0.42, 2.66, 9.54), "#9aa3ad", roll=-35))
    fence_run((-8.5, 9.8), (-4.4, 9.8), p, w, parts)
    fence_run((4.4, 9.8), (8.5, 9.8), p, w, parts)
    for side in (-1, 1):
        for i in range(8):
            x = side * (5.3 + 0.4 * i)
            z = 10.35 + 0.15 * ((i * 7) % 3)
            parts.append(gcyl(0.02, 0.22, (x, 0, z), p["grass"], segments=4))
            parts.append(blob(0.12, (x, 0.26, z), p["flowers"][(i + (side > 0)) % 4], scale=(1, 0.6, 1),
                              seed=200 + i + 10 * side, jitter=0.08, subdivisions=1))
        parts.append(blob(0.45, (side * 7.6, 0.25, 10.6), p["grass"], scale=(2.2, 0.6, 0.8), seed=300 + side))


def fence_south(w, p, parts, extras):
    fence_run((-8.5, -10.5), (8.5, -10.5), p, w, parts)
    work_corner(w, p, extras)


def fence_west(w, p, parts, extras):
    fence_run((-8.5, -10.5), (-8.5, 9.8), p, w, parts)
    shrubs(w, p, extras, -1)


def fence_east(w, p, parts, extras):
    fence_run((8.5, -10.5), (8.5, 9.8), p, w, parts)
    shrubs(w, p, extras, 1)


# The garden scene's pieces: each is built in the garden's frame and shown by the node named
# in the garden prefab (its place x, z and turn), whose own bounds it keeps to: a model
# holding the player within its bounds is faded, so the tall parts stay off the floor's. A
# fence's file holds the fence (mesh "Fence", on the node with the wall's collider, which it
# matches) and what stands inside it (mesh "Extras", on a child node).
GARDEN_PIECES = [
    ("GardenGround", (0.0, 0.0, 0.0), garden_ground),
    ("AxeGate", (0.0, 9.8, 0.0), axe_gate),
    ("GardenFenceS", (0.0, -10.5, 90.0), fence_south),
    ("GardenFenceW", (-8.5, -0.35, 0.0), fence_west),
    ("GardenFenceE", (8.5, -0.35, 0.0), fence_east),
]


BUILDERS = [
    ("CocoaTree", lambda w: orchard_tree() if w == 0 else palm_tree()),
    ("CocoaPod", pod),
    ("WoodBox", wood_box),
    ("BoxSign", box_sign),
    ("Sapling", sapling),
]


def main():
    for w in (0, 1):
        suffix = "" if w == 0 else "_1"
        for name, build in BUILDERS:
            mk.reset()
            build(w)
            save("Models/Garden/%s%s.glb" % (name, suffix))
        for name, (x, z, yaw), build in GARDEN_PIECES:
            mk.reset()
            if name.startswith("GardenFence"):
                parts, extras = [], []
                build(w, WORLD[w], parts, extras)
                to_node(finish("Fence", parts), (x, 0, z), yaw)
                to_node(finish("Extras", extras), (x, 0, z), yaw)
            else:
                parts = []
                build(w, WORLD[w], parts)
                to_node(finish(name, parts), (x, 0, z), yaw)
            save("Models/Garden/%s%s.glb" % (name, suffix))


if __name__ == "__main__":
    main()
