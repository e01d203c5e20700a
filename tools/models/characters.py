"""The characters: the player, the farmer, the porter, the seller and eight customer looks.

Each character is one skinned mesh (about 1,500 triangles) on an armature whose bones carry
the names of the prefab rig's joint nodes ("Hips", "LeftUpLeg", ... "RightHand") and whose rest
pose is the rig's, read from the player's prefab here so that the two cannot drift apart: the
game's own Animator clips pose the rig's nodes and the skin follows them. Every part is
weighted wholly to the bone it rides on (a low-poly character bends at its joints like a
jointed toy; the parts overlap there so no gap opens).

Parts are placed in the game's space (metres, +Y up, the character faces +Z, its root on the
ground); `B` turns a game point into Blender's (+Z up, facing -Y), which the exporter turns
back. Writes Models/Characters/<Role>.glb and Customers.glb (eight looks as the meshes
"Customer_0" .. "Customer_7" on one skin), and the clips the characters' controllers play
(assets/anim)."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bpy  # noqa: E402
from mathutils import Matrix, Quaternion, Vector  # noqa: E402

import modelkit as mk  # noqa: E402

# Prefabs whose rig the skins must fit; the first one is the reference the bones are read from.
RIG_PREFABS = ["Prefab/Player/Char.json", "Prefab/garden/farmer.json", "Prefab/Factory/porter.json",
               "Prefab/Market/seller.json", "Prefab/Market/customer.json"]
# Nodes under "Armature" that are things held or worn, not joints.
NOT_JOINTS = {"axe", "Cap"}


# ---------------------------------------------------------------- the rig, read from the prefab
def euler_quat(deg):
    """The engine's rotation for Euler angles in degrees: yaw, then pitch, then roll (Y X Z)."""
    x, y, z = (math.radians(a) for a in deg)
    return (Quaternion((0, 1, 0), y) @ Quaternion((1, 0, 0), x) @ Quaternion((0, 0, 1), z))


def rig_joints(relpath):
    """[(name, parent name, world matrix in game space)] of the rig under the prefab's
    "Armature", parents first."""
    with open(os.path.join(mk.ASSETS, relpath)) as f:
        doc = json.load(f)
    armature = next(c for c in doc["children"] if c["name"] == "Armature")
    out = []

    def walk(node, parent_name, parent_matrix):
        for child in node.get("children", []):
            name = child["name"]
            if name in NOT_JOINTS:
                continue
            pos = Vector(child.get("position", (0, 0, 0)))
            rot = euler_quat(child.get("rotation", (0, 0, 0)))
            scale = child.get("scale", 1)
            scale = Vector(scale if isinstance(scale, list) else (scale,) * 3)
            local = Matrix.Translation(pos) @ rot.to_matrix().to_4x4() @ Matrix.Diagonal(scale.to_4d())
            world = parent_matrix @ local
            out.append((name, parent_name, world))
            walk(child, name, world)

    walk(armature, None, Matrix.Identity(4))
    return out


JOINTS = rig_joints(RIG_PREFABS[0])
JOINT = {name: m for name, _, m in JOINTS}
for other in RIG_PREFABS[1:]:
    theirs = {name: m for name, _, m in rig_joints(other)}
    for name, m in JOINT.items():
        if name not in theirs or any(abs(a - b) > 1e-5 for ra, rb in zip(m, theirs[name]) for a, b in zip(ra, rb)):
            raise SystemExit(f"characters: the rig of {other} differs from {RIG_PREFABS[0]} at {name}")


def at(name, offset=(0, 0, 0)):
    """A point in game space: `offset` in the joint's own (rest) frame."""
    return tuple(JOINT[name] @ Vector(offset))


# Game space (x right, y up, z forward) to Blender's (x right, -y forward, z up).
TO_BLENDER = Matrix(((1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


def B(p):
    x, y, z = p
    return (x, -z, y)


def armature():
    """The armature object: one bone per joint, its head at the joint and its rest frame the
    joint's (an upright bone of roll 0 exports as the identity rotation, so every bone is
    built upright and then turned as its joint is)."""
    data = bpy.data.armatures.new("Armature")
    obj = bpy.data.objects.new("Armature", data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    upright = TO_BLENDER.copy()  # the frame of a bone along +Z with roll 0
    for name, parent, world in JOINTS:
        bone = data.edit_bones.new(name)
        bone.head = (0, 0, 0)
        bone.tail = (0, 0, 0.1)
        bone.roll = 0
        bone.matrix = TO_BLENDER @ world @ TO_BLENDER.inverted() @ upright
        if parent:
            bone.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


# ---------------------------------------------------------------- parts in game space
def bind(obj, bone, color=None):
    """Weights every vertex of a part wholly to `bone`."""
    group = obj.vertex_groups.new(name=bone)
    group.add(list(range(len(obj.data.vertices))), 1.0, "REPLACE")
    return obj


def ball(r, p, color, bone, scale=(1, 1, 1), seg=10, rings=6):
    sx, sy, sz = scale
    return bind(mk.sphere(r, loc=B(p), color=color, scale=(sx, sz, sy), segments=seg, rings=rings), bone)


def gem(r, p, color, bone, scale=(1, 1, 1)):
    """A faceted blob: curls, buns, puffs."""
    sx, sy, sz = scale
    return bind(mk.ico(r, loc=B(p), color=color, scale=(sx, sz, sy), subdivisions=1), bone)


def block(size, p, color, bone, bevel=0.0, rot=(0, 0, 0)):
    """A box of game extents `size`; `rot` turns it about the game's x, y, z (degrees)."""
    sx, sy, sz = size
    obj = mk.box((sx, sz, sy), loc=B(p), color=color, bevel=bevel)
    _turn(obj, rot)
    return bind(obj, bone)


def disc(r, h, p, color, bone, seg=12, r2=None, rot=(0, 0, 0)):
    """An upright cylinder (or cone when `r2` is given) of height `h` centred on `p`."""
    if r2 is None:
        obj = mk.cylinder(r, h, loc=B(p), color=color, segments=seg)
    else:
        obj = mk.cone(r, r2, h, loc=B(p), color=color, segments=seg)
    _turn(obj, rot)
    return bind(obj, bone)


def _turn(obj, rot):
    if any(rot):
        q = euler_quat(rot)
        obj.rotation_mode = "QUATERNION"
        obj.rotation_quaternion = (TO_BLENDER.to_3x3() @ q.to_matrix() @ TO_BLENDER.to_3x3().inverted()).to_quaternion()


def limb(a, b, r1, r2, color, bone, seg=8, over=(0.0, 0.0)):
    """A tapered tube from game point `a` (radius r1) to `b` (radius r2), lengthened by
    `over` metres past each end so neighbouring parts overlap at the joints."""
    a, b = Vector(a), Vector(b)
    d = (b - a).normalized()
    a, b = a - d * over[0], b + d * over[1]
    obj = mk.cone(r1, r2, (b - a).length, loc=B((a + b) / 2), color=color, segments=seg)
    obj.rotation_mode = "QUATERNION"
    obj.rotation_quaternion = Vector((0, 0, 1)).rotation_difference(Vector(B(b - a)))
    return bind(obj, bone)


def paint(obj, fn):
    """Repaints the faces of a part whose centre (game space) `fn` maps to a colour. The part's
    faces are split apart first, so that a face's colour stays its own on its own vertices."""
    import bmesh
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bmesh.ops.split_edges(bm, edges=bm.edges[:])
    bm.to_mesh(obj.data)
    bm.free()
    bpy.context.view_layer.update()
    layer = obj.data.color_attributes["Col"]
    m = obj.matrix_world
    for poly in obj.data.polygons:
        c = m @ poly.center
        color = fn((c.x, c.z, -c.y))
        if color:
            value = mk.rgba(color)
            items = poly.vertices if layer.domain == "POINT" else poly.loop_indices
            for i in items:
                layer.data[i].color = value
    return obj


def checks(a, b, cell):
    """A check pattern (plaid shirts) over game x and y."""
    return lambda p: a if (math.floor(p[0] / cell) + math.floor(p[1] / cell)) % 2 else b


def stripes(a, b, cell):
    """Horizontal bands (striped shirts)."""
    return lambda p: a if math.floor(p[1] / cell) % 2 else b


# ---------------------------------------------------------------- the body every look shares
HEAD_R = 0.3


def head(look):
    """Head, face and ears on the "Head" bone."""
    skin = look["skin"]
    h = lambda o: at("Head", o)  # noqa: E731
    parts = [ball(HEAD_R, h((0, 0, 0)), skin, "Head", scale=(1.04, 0.96, 1.0), seg=12, rings=7)]
    for s in (-1, 1):
        parts.append(ball(0.045, h((0.1 * s, 0.02, 0.275)), "black", "Head", scale=(0.8, 1.2, 0.5), seg=6, rings=4))
        parts.append(ball(0.016, h((0.1 * s - 0.012, 0.045, 0.3)), "white", "Head", seg=4, rings=3))
        parts.append(ball(0.05, h((0.18 * s, -0.07, 0.23)), look.get("cheek", "#f59a9a"), "Head",
                          scale=(1, 0.6, 0.5), seg=6, rings=4))
        if look.get("ears", True):
            parts.append(ball(0.065, h((0.305 * s, -0.01, 0.0)), skin, "Head", scale=(0.5, 1, 0.8), seg=6, rings=4))
    parts.append(ball(0.04, h((0, -0.04, 0.3)), look.get("nose", skin), "Head", seg=6, rings=4))
    parts.append(block((0.09, 0.018, 0.03), h((0, -0.125, 0.265)), "#9b3b3b", "Head", rot=(-25, 0, 0)))
    return parts


def torso(look):
    g = look.get("girth", 1.0)
    centre = at("Spine", (0, 0.21, 0.0))
    t = ball(0.265, centre, look["shirt"], "Spine", scale=(g, 1.27, 0.84 * g), seg=14, rings=9)
    pelvis = disc(0.215 * g, 0.2, at("Hips", (0, -0.03, 0)), look["pants"], "Hips", seg=12, r2=0.2 * g)
    for fn in look.get("paint", []):
        paint(t, fn)
        paint(pelvis, fn)
    parts = [t, pelvis]
    if look.get("belt"):
        parts.append(disc(0.232 * g, 0.05, at("Hips", (0, 0.06, 0)), look["belt"], "Hips", seg=12))
    return parts


def legs(look):
    parts = []
    shin_color = look.get("shins", look["pants"])
    for side in ("Left", "Right"):
        hip, knee = at(side + "UpLeg"), at(side + "Leg")
        ankle = at(side + "Leg", (0, -0.22, 0))
        parts.append(limb(hip, knee, 0.1, 0.088, look["pants"], side + "UpLeg", over=(0.04, 0.03)))
        parts.append(limb(knee, ankle, 0.086, 0.072, shin_color, side + "Leg", over=(0.02, 0.0)))
        if look.get("cuffs"):
            parts.append(disc(0.08, 0.04, at(side + "Leg", (0, -0.2, 0)), look["cuffs"], side + "Leg", seg=8))
        foot = at(side + "Leg", (0, -0.245, 0.045))
        parts.append(ball(0.1, foot, look["shoes"], side + "Leg", scale=(0.9, 0.58, 1.4), seg=8, rings=4))
        if look.get("soles"):
            parts.append(block((0.17, 0.025, 0.27), at(side + "Leg", (0, -0.29, 0.045)), look["soles"], side + "Leg"))
    return parts


def arms(look):
    parts = []
    sleeve = look.get("sleeve", "short")
    for side in ("Left", "Right"):
        shoulder, elbow, wrist = at(side + "Arm"), at(side + "ForeArm"), at(side + "Hand")
        parts.append(ball(0.1, at(side + "Arm", (0, -0.02, 0)), look.get("shoulder", look["shirt"]), side + "Arm",
                          seg=8, rings=4))
        upper = look["shirt"] if sleeve in ("short", "long") else look["skin"]
        if sleeve == "short":
            parts.append(limb(shoulder, at(side + "Arm", (0, -0.15, 0)), 0.092, 0.086, look["shirt"], side + "Arm",
                              over=(0.0, 0.0)))
            upper = look["skin"]
        parts.append(limb(shoulder, elbow, 0.078, 0.068, upper, side + "Arm", over=(0.0, 0.03)))
        lower = look["shirt"] if sleeve == "long" else look["skin"]
        parts.append(limb(elbow, wrist, 0.066, 0.058, lower, side + "ForeArm", over=(0.02, 0.0)))
        parts.append(ball(0.08, at(side + "Hand", (0, -0.03, 0)), look.get("hands", look["skin"]), side + "Hand",
                          scale=(0.9, 1.05, 1.0), seg=6, rings=4))
    return parts


# ---------------------------------------------------------------- hair and hats (on "Head")
def hb(r, o, color, scale=(1, 1, 1), seg=10, rings=6):
    return ball(r, at("Head", o), color, "Head", scale=scale, seg=seg, rings=rings)


def bowl(color, back=0.04, up=0.05, r=0.318):
    """Short hair: a head-sized ball set up and back, so it shows over the crown, the back and
    a fringe above the eyes (and never below the ears)."""
    return [hb(r, (0, max(up, 0.03), -back), color, scale=(1.0, 1, 1))]


def hair_long(color):
    return bowl(color) + [block((0.56, 0.5, 0.22), at("Head", (0, -0.12, -0.16)), color, "Head", bevel=0.08)]


def hair_bun(color):
    return bowl(color) + [gem(0.13, at("Head", (0, 0.34, -0.08)), color, "Head")]


def hair_pigtails(color, tie):
    parts = bowl(color)
    for s in (-1, 1):
        parts.append(gem(0.12, at("Head", (0.33 * s, -0.05, -0.08)), color, "Head", scale=(0.8, 1.2, 0.9)))
        parts.append(ball(0.045, at("Head", (0.29 * s, 0.05, -0.07)), tie, "Head", seg=6, rings=4))
    return parts


def hair_afro(color):
    return [gem(0.4, at("Head", (0, 0.14, -0.1)), color, "Head", scale=(1.05, 0.88, 0.9))]


def hair_spiky(color):
    parts = bowl(color, up=0.04)
    for i, (x, z, tilt) in enumerate([(-0.14, 0.1, 20), (0, 0.14, 0), (0.14, 0.1, -20), (-0.08, -0.1, 15), (0.08, -0.1, -15)]):
        parts.append(disc(0.075, 0.16, at("Head", (x, 0.33, z)), color, "Head", seg=5, r2=0.0, rot=(0, 0, tilt)))
    return parts


def cap(color, brim=None, button="white", backwards=False):
    """A baseball cap: a dome over the crown, a brim and a button on top."""
    brim = brim or color
    s = -1 if backwards else 1
    return [hb(0.318, (0, 0.13, 0), color, scale=(1.02, 0.62, 1.02)),
            disc(0.19, 0.03, at("Head", (0, 0.14, 0.2 * s)), brim, "Head", seg=12, rot=(-10 * s, 0, 0)),
            hb(0.045, (0, 0.33, 0), button, seg=6, rings=4)]


def beanie(color, rim, pompom):
    return [hb(0.325, (0, 0.1, 0), color, scale=(1.02, 0.8, 1.02)),
            disc(0.325, 0.08, at("Head", (0, 0.12, 0)), rim, "Head", seg=14),
            gem(0.08, at("Head", (0, 0.4, 0)), pompom, "Head")]


def sun_hat(color, band):
    return [disc(0.52, 0.03, at("Head", (0, 0.15, 0)), color, "Head", seg=16),
            disc(0.28, 0.2, at("Head", (0, 0.25, 0)), color, "Head", seg=12, r2=0.24),
            disc(0.285, 0.05, at("Head", (0, 0.18, 0)), band, "Head", seg=12)]


def straw_hat():
    return [disc(0.56, 0.035, at("Head", (0, 0.14, 0)), "#e8c35a", "Head", seg=16),
            disc(0.27, 0.22, at("Head", (0, 0.25, 0)), "#e8c35a", "Head", seg=12, r2=0.22),
            disc(0.275, 0.06, at("Head", (0, 0.19, 0)), "#b5462e", "Head", seg=12)]


def visor(color):
    """A shop visor: a band round the head and a long brim, the hair showing on top."""
    return [disc(0.322, 0.07, at("Head", (0, 0.13, 0)), color, "Head", seg=14),
            disc(0.21, 0.03, at("Head", (0, 0.12, 0.2)), color, "Head", seg=12, rot=(-8, 0, 0))]


def glasses(color):
    parts = []
    for s in (-1, 1):
        parts.append(disc(0.065, 0.02, at("Head", (0.1 * s, 0.02, 0.3)), color, "Head", seg=10, rot=(90, 0, 0)))
    parts.append(block((0.08, 0.02, 0.02), at("Head", (0, 0.04, 0.31)), color, "Head"))
    return parts


# ---------------------------------------------------------------- clothes and gear (on "Spine")
def rel(p):
    """A game point relative to the "Spine" joint at rest."""
    o = at("Spine")
    return p[0] - o[0], p[1] - o[1], p[2] - o[2]


def spine(o):
    return at("Spine", o)


def overalls(color):
    """Overalls painted on the body: trousers up to the waist, a bib on the chest, straps over
    the shoulders."""
    def fn(p):
        x, y, z = rel(p)
        if y < 0.06:
            return color
        if z > 0.05 and abs(x) < 0.15 and y < 0.3:
            return color
        if 0.085 < abs(x) < 0.15 and y >= 0.3:
            return color
        return None
    return fn


def vest(color, band):
    """A work vest, open at the front, with a reflective band."""
    def fn(p):
        x, y, z = rel(p)
        if not (0.0 < y < 0.44) or (z > 0 and abs(x) < 0.055):
            return None
        return band if 0.16 < y < 0.23 else color
    return fn


def sash(color):
    """A carrying strap across the body from the right shoulder to the left hip."""
    return lambda p: color if abs(rel(p)[0] + (rel(p)[1] - 0.22) * 0.9) < 0.045 and rel(p)[1] > -0.02 else None


def apron(color, strings):
    """A shop apron over the front from the chest down, on strings round the neck and waist."""
    def fn(p):
        x, y, z = rel(p)
        if z > 0.06 and abs(x) < 0.2 and y < 0.36:
            return color
        if -0.02 < y - 0.02 < 0.035:
            return strings
        if y >= 0.36 and 0.08 < abs(x) < 0.13 and z > -0.02:
            return strings
        return None
    return fn


def apron_skirt(color):
    """The apron's lower half hanging in front of the thighs."""
    return [block((0.34, 0.2, 0.03), at("Hips", (0, -0.13, 0.2)), color, "Hips")]


def bib_buttons(color):
    return [ball(0.026, spine((0.11 * s, 0.29, 0.205)), color, "Spine", seg=6, rings=4) for s in (-1, 1)]


def bow_tie(color):
    return [block((0.06, 0.07, 0.03), spine((-0.04, 0.47, 0.16)), color, "Spine", rot=(0, 0, 90)),
            block((0.06, 0.07, 0.03), spine((0.04, 0.47, 0.16)), color, "Spine", rot=(0, 0, 90)),
            ball(0.022, spine((0, 0.47, 0.175)), color, "Spine", seg=6, rings=4)]


def scarf(color):
    return [disc(0.17, 0.08, spine((0, 0.47, 0.0)), color, "Spine", seg=12),
            block((0.08, 0.24, 0.04), spine((0.07, 0.34, 0.18)), color, "Spine", rot=(-20, 0, 8))]


def star(color):
    """A five-point star badge on the chest: the hero's mark."""
    return [disc(0.075, 0.03, spine((0, 0.27, 0.225)), color, "Spine", seg=5, rot=(90, 0, 0))]


def cape(color):
    """The hero's short cape, hanging from the shoulders down the back and flaring out."""
    top, bottom = spine((0, 0.44, -0.2)), spine((0, -0.06, -0.31))
    obj = mk.cone(0.36, 0.22, 0.5, loc=B(((top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2,
                                          (top[2] + bottom[2]) / 2)), color=color, segments=4)
    # A square frustum turned edge-on, flattened into a slab and leaned back with the body.
    obj.rotation_euler = (0, 0, math.radians(45))
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=False)
    obj.scale = (1, 0.1, 1)
    obj.rotation_euler = (math.atan2(top[2] - bottom[2], top[1] - bottom[1]), 0, 0)
    return [bind(obj, "Spine"), disc(0.14, 0.04, spine((0, 0.46, 0)), color, "Spine", seg=10)]


def backpack(color, flap):
    return [block((0.3, 0.34, 0.14), spine((0, 0.22, -0.26)), color, "Spine", bevel=0.04),
            block((0.31, 0.1, 0.1), spine((0, 0.36, -0.27)), flap, "Spine", bevel=0.03)]


def handbag(color):
    return [block((0.05, 0.5, 0.03), spine((0.0, 0.24, 0.2)), color, "Spine", rot=(0, 0, 40)),
            block((0.18, 0.15, 0.08), spine((0.24, -0.06, 0.1)), color, "Spine")]


# ---------------------------------------------------------------- the roles
SKIN = ["skin_1", "skin_2", "skin_3", "skin_4"]

ROLES = {
    # The hero: red cap and star, sunny shirt, jeans, red trainers, a brown belt.
    "Player": dict(skin="skin_1", shirt="#ffcf3a", pants="#3f6fc8", shoes="#e0473c", soles="white", belt="#7a4e2c",
                   extras=lambda L: cap("#e8453c", "#c8302a", "white") + bowl("#6b3a1f", back=0.07, up=0.0)
                   + star("#e8453c") + cape("#e0473c")),
    # Straw hat, denim overalls over a red plaid shirt, brown boots.
    "Farmer": dict(skin="skin_2", shirt="#d9503c", sleeve="long", pants="#3d6fa8", shoes="#6b4226",
                   cuffs="#35608f", girth=1.06,
                   paint=[checks("#d9503c", "#f2a35e", 0.09), overalls("#3d6fa8")],
                   extras=lambda L: straw_hat() + bowl("#3a2416", back=0.07, up=-0.03) + bib_buttons("#f7c948")),
    # Charcoal cap, orange work vest with a reflective band, a carrying strap, grey work
    # trousers, gloves.
    "Porter": dict(skin="skin_3", shirt="#8e9aa5", sleeve="short", pants="#4a4f5a", shoes="#2a2422",
                   hands="#c98a3a", paint=[vest("#ff7a1a", "#f5f1ea"), sash("#6b4226")],
                   extras=lambda L: cap("#2e3440", "#2e3440", "#f08a34") + bowl("#1f1410", back=0.08, up=-0.02)),
    # Shop visor, white shirt with a red bow tie, chocolate apron, dark trousers.
    "Seller": dict(skin="skin_1", shirt="#f5f1ea", sleeve="long", pants="#2b3f73", shoes="#2a2422",
                   paint=[apron("#6b3a20", "#f3e3c3")],
                   extras=lambda L: visor("#2bb3a3") + bowl("#c7772e", back=0.05, up=0.03) + apron_skirt("#6b3a20")
                   + bow_tie("#e0473c")),
}

# Shoppers: no workwear, every one a different head, shirt, skin and build.
CUSTOMERS = [
    dict(skin="skin_1", shirt="#8a5cc7", pants="#2b3f73", shoes="#f5f1ea", soles="#9a9a9a",
         extras=lambda L: hair_long("#f2c14e") + handbag("#e0473c")),
    dict(skin="skin_3", shirt="#f5f1ea", paint=[stripes("#3f7fd9", "#f5f1ea", 0.07)], pants="#c9b48a",
         shoes="#7a4e2c", extras=lambda L: cap("#4f9a3c", "#2f6e2a", "#f5f1ea", backwards=True)
         + bowl("#2a2422", back=0.05, up=0.0)),
    dict(skin="skin_4", shirt="#c0405a", pants="#6f7b86", shoes="#2a2422", girth=1.12,
         extras=lambda L: hair_afro("#2a1a12")),
    dict(skin="skin_2", shirt="#f08bb0", sleeve="long", pants="#f5f1ea", shoes="#e0473c",
         extras=lambda L: hair_bun("#4a2a1a") + glasses("#2a2422")),
    dict(skin="skin_1", shirt="#2bb3a3", pants="#4a2a1a", shoes="#2a2422", girth=0.94,
         extras=lambda L: beanie("#e0473c", "#f5f1ea", "#f5f1ea") + bowl("#b07a4a", back=0.06, up=-0.02)
         + scarf("#f7c948")),
    dict(skin="skin_3", shirt="#3f7fd9", sleeve="long", pants="#2b3f73", shoes="#f5f1ea", soles="#e0473c",
         extras=lambda L: hair_pigtails("#d96a9a", "#f7c948") + backpack("#8a5cc7", "#f08bb0")),
    dict(skin="skin_2", shirt="#9a9a9a", sleeve="long", pants="#2a2422", shoes="#7a4e2c", girth=1.08,
         extras=lambda L: sun_hat("#f3e3c3", "#3f7fd9") + bowl("#d9d9d9", back=0.08, up=-0.04)
         + [block((0.16, 0.04, 0.03), at("Head", (0, -0.085, 0.29)), "#d9d9d9", "Head")]),
    dict(skin="skin_4", shirt="#4f9a3c", paint=[checks("#4f9a3c", "#2f6e2a", 0.1)], pants="#c9b48a",
         shoes="#3f7fd9", soles="white", extras=lambda L: hair_spiky("#f08a34")),
]


def character(name, look):
    """One look's parts joined into one skinned mesh on `ARMATURE`."""
    before = set(bpy.context.scene.objects)
    head(look)
    torso(look)
    legs(look)
    arms(look)
    look["extras"](look)
    parts = [o for o in bpy.context.scene.objects if o not in before and o.type == "MESH"]
    obj = mk.join(name, parts)
    obj.parent = ARMATURE
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = ARMATURE
    tris = sum(len(p.vertices) - 2 for p in obj.data.polygons)
    print(f"characters: {name} {tris} triangles")
    return obj


# ---------------------------------------------------------------- animation clips
# The clips the characters' controllers play (assets/anim/<name>.json), posed on the rig's
# joints as local Euler angles in degrees (the engine's yaw-pitch-roll order) and the hips'
# local position. +x on a limb swings it backwards, -x forwards; +z turns a hanging arm to
# the character's left (+x side outwards for the right arm). A clip of the Base layer keys
# every joint any Base clip moves, so that a state never inherits a pose from the one before;
# the Carry layer keys only the arms. Lengths and event times of the game's clips are what
# the game waits on (the chop's hit, the walk's footsteps at its start and middle) and stay.
BODY = ["Hips", "Spine", "Neck", "Head", "LeftUpLeg", "LeftLeg", "RightUpLeg", "RightLeg",
        "LeftArm", "LeftForeArm", "RightArm", "RightForeArm"]
ARMS = ["LeftArm", "LeftForeArm", "RightArm", "RightForeArm"]
REST = {"LeftArm": (0, 0, -6), "RightArm": (0, 0, 6)}
HIPS_Y = 0.6


def joint_path(name):
    path = {}
    for joint, parent, _ in JOINTS:
        path[joint] = (path[parent] + "/" if parent else "Armature/") + joint
    return path[name]


def clip(length, poses, loop=True, joints=BODY, events=None, hips=None, ease=True):
    """A clip from `poses`: [(time, {joint: angles})], a joint left out of a pose keeping its
    rest angles there; `hips` [(time, y)] moves the hips up and down. With `ease` every stretch
    between two poses gets in-between keys on a smooth curve (the engine blends keys
    linearly)."""
    tracks = []
    times = [t for t, _ in poses]

    def keyed(values):
        keys = []
        for i, (t, v) in enumerate(values):
            keys.append({"time": round(t, 4), "value": [round(c, 3) for c in v]})
            if ease and i + 1 < len(values):
                t2, v2 = values[i + 1]
                if v2 != v:
                    for f in (0.25, 0.5, 0.75):
                        w = f * f * (3 - 2 * f)
                        keys.append({"time": round(t + (t2 - t) * f, 4),
                                     "value": [round(a + (b - a) * w, 3) for a, b in zip(v, v2)]})
        return keys

    for joint in joints:
        values = [(t, pose.get(joint, REST.get(joint, (0, 0, 0)))) for t, pose in poses]
        tracks.append({"path": joint_path(joint), "property": "rotation", "keys": keyed(values)})
    if "Hips" in joints:
        ys = hips or [(times[0], HIPS_Y)]
        tracks.append({"path": joint_path("Hips"), "property": "position",
                       "keys": keyed([(t, (0, y, 0)) for t, y in ys])})
    out = {"length": length, "loop": loop, "tracks": tracks}
    if events:
        out["events"] = [{"time": t, "function": f} for t, f in events]
    return out


def arm(side, x, z=0.0, y=0.0):
    """A side's arm angles with `z` outwards (mirrored for the left arm)."""
    rest = REST[side + "Arm"][2]
    return (x, y if side == "Right" else -y, rest + (z if side == "Right" else -z))


def mirror(pose):
    """A pose with left and right swapped (yaw and roll turned the other way)."""
    out = {}
    for joint, (x, y, z) in pose.items():
        other = joint.replace("Left", "#").replace("Right", "Left").replace("#", "Right")
        out[other] = (x, -y, -z)
    return out


def clips():
    c = {}
    # Standing: breathing, the arms swaying out a little, the head turning now and then.
    calm = {"LeftForeArm": (-8, 0, 0), "RightForeArm": (-8, 0, 0)}
    c["player_idle"] = clip(2.0, [
        (0.0, {**calm}),
        (1.0, {**calm, "Spine": (3, 0, 0), "Neck": (-3, 0, 0), "Head": (0, 0, 3),
               "LeftArm": arm("Left", 0, 4), "RightArm": arm("Right", 0, 4)}),
        (2.0, {**calm})], hips=[(0.0, 0.6), (1.0, 0.588), (2.0, 0.6)])
    # Shoppers look about them while they wait, shifting their weight.
    c["customer_idle"] = clip(3.2, [
        (0.0, {**calm}),
        (0.8, {**calm, "Hips": (0, 0, 2), "Spine": (2, 0, 0), "Neck": (0, 25, 0), "Head": (4, 8, 0),
               "LeftArm": arm("Left", 0, 3), "LeftUpLeg": (0, 0, 3), "RightUpLeg": (0, 0, 3)}),
        (1.6, {**calm, "Spine": (3, 0, 0)}),
        (2.4, {**calm, "Hips": (0, 0, -2), "Neck": (0, -25, 0), "Head": (-4, -8, 0),
               "RightArm": arm("Right", 0, 3), "LeftUpLeg": (0, 0, -3), "RightUpLeg": (0, 0, -3)}),
        (3.2, {**calm})], hips=[(0.0, 0.6), (0.8, 0.592), (1.6, 0.6), (2.4, 0.592), (3.2, 0.6)])
    # Walking: a foot lands at the start and the middle; the hips bob and swing, the arms
    # swing against the legs, the head keeps looking ahead.
    step = {"LeftUpLeg": (-34, 0, 0), "LeftLeg": (8, 0, 0), "RightUpLeg": (30, 0, 0), "RightLeg": (20, 0, 0),
            "LeftArm": arm("Left", 30, 2), "LeftForeArm": (-25, 0, 0),
            "RightArm": arm("Right", -32, 2), "RightForeArm": (-35, 0, 0),
            "Hips": (0, -6, 0), "Spine": (7, 5, 0), "Neck": (-3, 0, 0), "Head": (0, 1, 0)}
    passing = {"LeftUpLeg": (0, 0, 0), "LeftLeg": (5, 0, 0), "RightUpLeg": (-5, 0, 0), "RightLeg": (60, 0, 0),
               "LeftArm": arm("Left", 0, 4), "LeftForeArm": (-28, 0, 0),
               "RightArm": arm("Right", 0, 4), "RightForeArm": (-28, 0, 0),
               "Spine": (7, 0, 0), "Neck": (-3, 0, 0)}
    c["player_walk"] = clip(0.6, [(0.0, step), (0.15, passing), (0.3, mirror(step)), (0.45, mirror(passing)),
                                  (0.6, step)],
                            hips=[(0.0, 0.585), (0.15, 0.655), (0.3, 0.585), (0.45, 0.655), (0.6, 0.585)])
    # The axe: wind up over the right shoulder, strike (the hit at 0.24 s), follow through.
    stance = {"LeftUpLeg": (-14, 0, -4), "LeftLeg": (10, 0, 0), "RightUpLeg": (8, 0, 4), "RightLeg": (8, 0, 0)}
    c["player_chop"] = clip(0.42, [
        (0.0, {}),
        (0.14, {**stance, "Spine": (-12, 20, 0), "Neck": (6, -10, 0), "RightArm": arm("Right", -172, 8),
                "RightForeArm": (-35, 0, 0), "LeftArm": arm("Left", -45, 10), "LeftForeArm": (-30, 0, 0)}),
        (0.24, {**stance, "Spine": (18, -10, 0), "Neck": (-8, 6, 0), "RightArm": arm("Right", -72, 0),
                "RightForeArm": (-5, 0, 0), "LeftArm": arm("Left", -25, 6), "LeftForeArm": (-20, 0, 0)}),
        (0.3, {**stance, "Spine": (14, -8, 0), "RightArm": arm("Right", -58, 0), "LeftArm": arm("Left", -20, 6)}),
        (0.42, {})], loop=False, events=[(0.24, "JudgeAttrackTree")],
        hips=[(0.0, 0.6), (0.14, 0.585), (0.24, 0.55), (0.3, 0.56), (0.42, 0.6)])
    # A slap to wake a sleeper: the right hand swings out and across, the body turning with it.
    c["player_slap"] = clip(0.45, [
        (0.0, {}),
        (0.12, {"Spine": (0, 22, 0), "RightArm": arm("Right", -80, 70), "RightForeArm": (-20, 0, 0),
                "LeftArm": arm("Left", -10, 20), "Head": (0, -10, 0)}),
        (0.25, {"Spine": (4, -22, 0), "RightArm": arm("Right", -88, -20), "RightForeArm": (-5, 0, 0),
                "LeftArm": arm("Left", 10, 25), "Head": (0, 10, 0), "LeftUpLeg": (-10, 0, 0)}),
        (0.45, {})], loop=False)
    # The farmer naps sitting on the ground, legs out, head on its chest, breathing slowly.
    sit = {"LeftUpLeg": (-86, 0, -10), "RightUpLeg": (-86, 0, 10), "LeftLeg": (-6, 0, 0), "RightLeg": (-6, 0, 0),
           "LeftArm": arm("Left", -40, 14), "RightArm": arm("Right", -40, 14),
           "LeftForeArm": (-45, 0, 0), "RightForeArm": (-45, 0, 0)}
    c["farmer_sleep"] = clip(3.0, [
        (0.0, {**sit, "Spine": (30, 0, -3), "Neck": (28, 0, 0), "Head": (0, 0, 12)}),
        (1.5, {**sit, "Spine": (36, 0, 3), "Neck": (36, 0, 0), "Head": (4, 0, 8)}),
        (3.0, {**sit, "Spine": (30, 0, -3), "Neck": (28, 0, 0), "Head": (0, 0, 12)})],
        hips=[(0.0, 0.16), (1.5, 0.15), (3.0, 0.16)])
    # The porter dozes standing, still holding its load, swaying and nodding.
    doze = {"LeftLeg": (8, 0, 0), "RightLeg": (8, 0, 0), "LeftUpLeg": (-6, 0, 0), "RightUpLeg": (-6, 0, 0)}
    c["porter_sleep"] = clip(3.0, [
        (0.0, {**doze, "Hips": (0, 0, -2), "Spine": (10, 0, 0), "Neck": (34, 0, -6), "Head": (0, 0, -8)}),
        (1.5, {**doze, "Hips": (0, 0, 2), "Spine": (14, 0, 0), "Neck": (42, 0, 6), "Head": (0, 0, 8)}),
        (3.0, {**doze, "Hips": (0, 0, -2), "Spine": (10, 0, 0), "Neck": (34, 0, -6), "Head": (0, 0, -8)})],
        hips=[(0.0, 0.585), (1.5, 0.575), (3.0, 0.585)])
    # The seller at the till: takes the goods, scans them across, nods, waves the customer off.
    till = {"LeftArm": arm("Left", -32, 4), "RightArm": arm("Right", -32, 4),
            "LeftForeArm": (-45, 0, 0), "RightForeArm": (-45, 0, 0)}
    c["seller_serve"] = clip(2.4, [
        (0.0, {**till}),
        (0.4, {**till, "Spine": (6, 16, 0), "RightArm": arm("Right", -80, 22), "RightForeArm": (-10, 0, 0)}),
        (0.8, {**till, "Spine": (6, -12, 0), "RightArm": arm("Right", -62, -22), "RightForeArm": (-35, 0, 0),
               "Head": (8, -10, 0)}),
        (1.2, {**till, "Neck": (14, 0, 0)}),
        (1.5, {**till, "Neck": (-4, 0, 0)}),
        (1.9, {**till, "LeftArm": arm("Left", -165, 22), "LeftForeArm": (-25, 0, 0), "Head": (0, 0, -6)}),
        (2.1, {**till, "LeftArm": arm("Left", -165, 8), "LeftForeArm": (-5, 0, 0), "Head": (0, 0, -6)}),
        (2.4, {**till})], hips=[(0.0, 0.6), (1.2, 0.58), (1.5, 0.615), (1.8, 0.6), (2.4, 0.6)])
    # Carrying (the Carry layer, arms only): the player holds the tall stack up at the chest,
    # shoppers and porters their few bars low in front, the farmer the straps of the basket on
    # its back.
    c["player_carry"] = clip(0.5, [
        (0.0, {"LeftArm": arm("Left", -78, -14), "RightArm": arm("Right", -78, -14),
               "LeftForeArm": (-14, 0, 0), "RightForeArm": (-14, 0, 0)}),
        (0.25, {"LeftArm": arm("Left", -74, -14), "RightArm": arm("Right", -74, -14),
                "LeftForeArm": (-18, 0, 0), "RightForeArm": (-18, 0, 0)}),
        (0.5, {"LeftArm": arm("Left", -78, -14), "RightArm": arm("Right", -78, -14),
               "LeftForeArm": (-14, 0, 0), "RightForeArm": (-14, 0, 0)})], joints=ARMS)
    c["hold_low"] = clip(0.5, [
        (0.0, {"LeftArm": arm("Left", -50, -14), "RightArm": arm("Right", -50, -14),
               "LeftForeArm": (-32, 0, 0), "RightForeArm": (-32, 0, 0)}),
        (0.25, {"LeftArm": arm("Left", -47, -14), "RightArm": arm("Right", -47, -14),
                "LeftForeArm": (-36, 0, 0), "RightForeArm": (-36, 0, 0)}),
        (0.5, {"LeftArm": arm("Left", -50, -14), "RightArm": arm("Right", -50, -14),
               "LeftForeArm": (-32, 0, 0), "RightForeArm": (-32, 0, 0)})], joints=ARMS)
    c["farmer_carry"] = clip(0.5, [
        (0.0, {"LeftArm": arm("Left", -18, 22), "RightArm": arm("Right", -18, 22),
               "LeftForeArm": (-120, 0, 0), "RightForeArm": (-120, 0, 0)}),
        (0.5, {"LeftArm": arm("Left", -18, 22), "RightArm": arm("Right", -18, 22),
               "LeftForeArm": (-120, 0, 0), "RightForeArm": (-120, 0, 0)})], joints=ARMS)
    for name, data in c.items():
        path = os.path.join(mk.ASSETS, "anim", name + ".json")
        with open(path, "w") as f:
            f.write(json.dumps(data, separators=(",", ":")) + "\n")
        print("wrote", "anim/" + name + ".json")


def main():
    global ARMATURE
    for role, look in ROLES.items():
        mk.reset()
        ARMATURE = armature()
        obj = character(role, look)
        mk.export(f"Models/Characters/{role}.glb", [ARMATURE, obj])
    mk.reset()
    ARMATURE = armature()
    looks = [character(f"Customer_{i}", look) for i, look in enumerate(CUSTOMERS)]
    mk.export("Models/Characters/Customers.glb", [ARMATURE] + looks)
    clips()


ARMATURE = None
if __name__ == "__main__":
    main()
