#!/usr/bin/env python3
"""Writes the factory's assets of both worlds: the factory scene (first hall and five lines),
the conveyor with its eleven splines, the riding and flying chocolate items, the follower, and
the two pooled effects of the upgrade pads. Run from the repository root:
    python3 tools/factory_assets.py
Coordinates are world units; the conveyor's points are local to its root at (10.48, 0.3544, -17.17).
"""
import copy

from asset_io import mesh, model, save, save_variant

CONVEYOR = (10.48, 0.3544, -17.17)
BELT_TOP = 0.55           # world y of the belt surface
ITEM_Y = 0.58             # world y items ride at (model origin on the belt)
RELEASE = (6.6, -17.17)   # where the grinder lets items out
CORNER0 = (12.2, -17.17)
DIST_Z = -24.0            # the distribution belt
PAD_Y = 0.05              # pads, mats and the drop-off lie this far up, above the floors (top 0.07)
LINE_Z = -21.5            # the lines' westward stretch through mold and processing machine
LINE_X = [17.4 + 3.6 * i for i in range(5)]
JOG = 2.6                 # length of the westward stretch
# The output tables stand at the market's south edge, far enough north of the machines that
# the yard between a line's belt and the next line's holds the pick-up mat and the machines'
# pads in view, each clear of the others by more than the player's body (0.7).
TABLE_Z = -15.4
MACHINE_PAD_Z = -18.6     # world z of the mold's and the processing machine's pads
# The line's belt ends under the west end of its output table, so that the table's camera side
# (south, where the pick-up mat lies) stays free: the table stands this far east of the belt.
TABLE_DX = 0.65
MAT = [0.5, 0, -1.35]     # the pick-up mat, from the table's centre
TABLE_PAD_DZ = 2.4        # the table's upgrade pad, north of the table's centre (in view past it)
# The first hall's two staff pads (world x, z).
ROASTER_PAD = (7.2, -19.6)
GRINDER_PAD = (10.4, -19.6)
# Belts, machines and tables are solid to the player only: their blockers lie on this layer,
# which meets nothing but the player's (workers walk the navmesh, items ride through).
SOLID_LAYER = 14
BELT_SOLID = 0.72         # blocked width of a belt (belt, frame and rails)

# Looks of the two worlds: world 0 cool factory greys and teal, world 1 warm terracotta and gold.
LOOKS = [
    dict(floor="#cfd8de", floorEdge="#b7c2ca", wall="#8fa3b3", wallTop="#6f8597", accent="#2bb3a3",
         accent2="#1f8f83", metal="#b8c2cc", dark="#46505c", belt="#3a414b", rail="#c7cfd6",
         roof="#e9eef2", lock="#9aa3ad", lockTop="#7f8994", pad="#ffb02e", table="#c58b57",
         tableTop="#e0ad78", panel=[0.10, 0.14, 0.2, 1], bar=[0.2, 0.85, 0.45, 1], crate="#d7a868"),
    dict(floor="#eedcc0", floorEdge="#d9c19e", wall="#c9825a", wallTop="#a7613e", accent="#e0a526",
         accent2="#b97f12", metal="#d8c3a5", dark="#5a3d2c", belt="#4a3a31", rail="#e2ccb0",
         roof="#f6e8d2", lock="#b89f87", lockTop="#9d846d", pad="#ffb02e", table="#9c5b37",
         tableTop="#c98a5c", panel=[0.22, 0.12, 0.08, 1], bar=[1.0, 0.76, 0.2, 1], crate="#c9955a"),
]


def node(name, pos=None, comps=None, children=None, **kw):
    n = {"name": name}
    if pos is not None:
        n["position"] = [round(v, 4) for v in pos]
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    n.update(kw)
    return n


def label(name, text, size, pos, color="#ffffff", outline=True):
    return node(name, pos, [{"type": "WorldText", "text": text, "size": size, "color": color,
                             "billboard": True, "outline": outline}])


def rect(w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "sizeDelta": [w, h]}


def ui_text(name, text, size, pos, w, h, color=(1, 1, 1, 1), align="center"):
    return node(name, [pos[0], pos[1], 0], [rect(w, h), {"type": "Text", "text": text, "fontSize": size,
                                                         "color": list(color), "alignment": align,
                                                         "outline": True, "wrap": True}])


def panel(look, height=3.2, third="Speed:\n100%", dx=0.0, dz=0.0):
    """The staff panel "UIRoot/upgradeUI/bg/...": a world canvas floating over its machine,
    (`dx`, `dz`) off the machine's centre. From the follow camera a panel must lie beside the
    player standing on its pad, never over it: about 1.75 to a side of the pad, or over a
    machine well behind it."""
    bg = node("bg", [0, 0, 0], [rect(380, 230), {"type": "Image", "color": look["panel"], "cornerRadius": 36,
                                                 "raycastTarget": False}], [
        ui_text("level", "lv 1", 54, (-95, 62), 170, 70, (1, 0.86, 0.35, 1)),
        ui_text("speed", third, 34, (85, 62), 200, 90),
        node("base", [0, -48, 0], [rect(330, 74), {"type": "Image", "color": [0, 0, 0, 0.45], "cornerRadius": 37,
                                                   "raycastTarget": False}], [
            node("percent", [0, 0, 0], [rect(322, 66), {"type": "Image", "color": look["bar"], "cornerRadius": 33,
                                                        "fillMethod": "horizontal", "fillAmount": 0,
                                                        "raycastTarget": False}]),
            ui_text("coin", "$", 46, (-128, 2), 60, 60, (1, 0.85, 0.2, 1)),
            ui_text("num", "0", 50, (12, 0), 220, 66),
        ]),
        node("Max", [0, -48, 0], [rect(330, 74), {"type": "Image", "color": [0.95, 0.35, 0.25, 1],
                                                  "cornerRadius": 37, "raycastTarget": False}],
             [ui_text("txt", "MAX", 52, (0, 0), 300, 66)], active=False),
    ])
    return node("UIRoot", [dx, height, dz], [{"type": "Canvas", "renderMode": "world", "worldUnitsPerPixel": 0.0062}],
                [node("upgradeUI", [0, 0, 0], [rect(400, 250)], [bg])])


def marks(prefix, look, base, spacing=0.22, parent_y=0.05):
    """Five level marks "lv1".."lv5": a row of lamps, lamp i lit at level i."""
    out = []
    for i in range(5):
        lit = [mesh("roundedBox", "#2b3038", size=[spacing * 5 + 0.04, 0.08, 0.03], cornerRadius=0.03,
                    offset=[base[0], base[1], base[2]])]
        lit += [mesh("sphere", "#ffd23f" if j <= i else "#6b727c", radius=min(0.045, spacing * 0.4),
                     offset=[base[0] + (j - 2) * spacing, base[1], base[2] - 0.02]) for j in range(5)]
        out.append(node(prefix + str(i + 1), [0, parent_y, 0], lit, active=(i == 0)))
    return out


def pad(name, look, pos, radius=0.85, ring=None, comps=None, children=None, icon="up"):
    """A pad on the floor: white disc, coloured ring, an arrow or lock icon."""
    ring = ring or look["accent"]
    y = PAD_Y
    m = [mesh("cylinder", "#3a414b", radius=radius + 0.06, height=0.03, offset=[0, y + 0.015, 0], segments=36),
         mesh("cylinder", "#ffffff", radius=radius, height=0.05, offset=[0, y + 0.025, 0], segments=36),
         mesh("ring", ring, radius=radius, innerRadius=radius * 0.8, offset=[0, y + 0.055, 0], segments=36),
         mesh("cylinder", "#f2fbfa" if icon == "up" else "#fff2cf", radius=radius * 0.76, height=0.01,
              offset=[0, y + 0.054, 0], segments=36)]
    if icon == "up":
        m += [mesh("cone", ring, radius=0.26, height=0.3, offset=[0, y + 0.07, 0.12], rotation=[90, 0, 0], segments=3),
              mesh("box", ring, size=[0.16, 0.02, 0.3], offset=[0, y + 0.07, -0.16])]
    return node(name, pos, (comps or []) + m, children)


def blocker(name, pos, boxes, solid=True, nav=True):
    """A node on the solid layer with one static box per (cx, cz, sx, sz) in its own frame
    (`solid`), and the same footprints cut out of the navmesh (`nav`)."""
    comps = []
    for cx, cz, sx, sz in boxes:
        if solid:
            comps.append({"type": "BoxCollider", "static": True, "size": [round(sx, 4), round(sz, 4)],
                          "center": [round(cx, 4), round(cz, 4)]})
        if nav:
            comps.append({"type": "NavObstacle", "shape": "box", "size": [round(sx, 4), 2, round(sz, 4)],
                          "center": [round(cx, 4), 0.5, round(cz, 4)]})
    return node(name, pos, comps, layer=SOLID_LAYER)


def trigger_box(size, layer=None, center=None):
    c = {"type": "BoxCollider", "isTrigger": True, "static": True, "size": size}
    if center:
        c["center"] = center
    return c


def anim_up():
    return {"type": "Animator", "controller": {
        "parameters": [{"name": "Up", "type": "trigger"}],
        "layers": [{"name": "Base", "defaultState": "idle", "states": [
            {"name": "idle"},
            {"name": "up", "clip": {"length": 0.45, "tracks": [
                {"path": "", "property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.15, "value": 1.14},
                                                          {"time": 0.3, "value": 0.95}, {"time": 0.45, "value": 1}]}]}}],
            "transitions": [{"from": "any", "to": "up", "conditions": [{"parameter": "Up"}]},
                            {"from": "up", "to": "idle", "exitTime": 1}]}]}}


def unlock_anim(kind, look, size, event_owner):
    """Unlock animation: the machine's silhouette rises and pops, then SetUseActive shows the real thing."""
    return node("UnlockAnim", [0, 0, 0], [
        {"type": kind},
        {"type": "Animator", "controller": {"parameters": [], "layers": [{"name": "Base", "defaultState": "rise", "states": [
            {"name": "rise", "clip": {"length": 1.0, "tracks": [
                {"path": "Shape", "property": "scale", "keys": [{"time": 0, "value": [1, 0.05, 1]},
                                                               {"time": 0.55, "value": [1.05, 1.15, 1.05]},
                                                               {"time": 0.8, "value": [1, 0.92, 1]},
                                                               {"time": 1.0, "value": [1, 1, 1]}]}],
                "events": [{"time": 1.0, "function": "SetUseActive"}]}}]}]}},
        {"type": "ParticleEffect", "burst": 40, "duration": 1.0, "playOnEnable": True, "lifetime": [0.6, 1.1],
         "startSpeed": [3, 6], "direction": [0, 1, 0], "coneAngle": 50, "gravity": [0, -9, 0],
         "size": [0.16, 0.12, 0.0], "color": ["#ffd23f", look["accent"], "#ffffff00"], "maxParticles": 60, "seed": 7},
    ], [node("Shape", [size[3], 0, size[4]], [mesh("roundedBox", look["accent"], size=[size[0], size[1], size[2]],
                                                  cornerRadius=0.12, offset=[0, size[1] / 2, 0])])], active=False)


# ---------------------------------------------------------------- chocolate items
def fm(name, world, mesh_name=None, **kw):
    """A ModelRenderer of the factory's model `name`, world 1's own copy in world 1."""
    return model("Models/Factory/%s%s.glb" % (name, "_1" if world else ""), mesh_name, **kw)


def chocolate_model(code, world):
    """The model of one item code: a lump of cocoa mass (0 fresh, 1 roasted) or a bar, part
    in its wrapper, whose chocolate colour and wrapper's colour, pattern and label tell the
    kind at a glance (the foil edge is gold in world 1)."""
    if code in (0, 1):
        return [model("Models/Factory/Cocoa.glb", color=["#d9b48a", "#5a3420"][code])]
    if code % 2 == 0:
        return []
    return [fm("Bars", world, "Bar%d" % (code // 2))]


def chocolate_models(world, only=None):
    """Children "0".."11", one per item code; with `only`, the others are empty placeholders
    (a table slot only ever shows its line's code)."""
    out = []
    for code in range(12):
        meshes = chocolate_model(code, world) if only is None or code == only else []
        n = node(str(code), None, meshes or None)
        n["active"] = False
        out.append(n)
    return out


def write(path, doc, world0=None):
    """Writes an asset; with `world0`, the resource path of world 0's copy, world 1's copy is
    written as the values it changes in that one when it can be."""
    if world0:
        save_variant(path, doc, world0)
    else:
        save(path, doc)


def models_ref(world):
    return "Prefab/Factory/ChocolateModels" + ("" if world == 0 else " 1")


def items():
    for w, suffix in ((0, ""), (1, " 1")):
        # One chocolate model per item code, shared by the riding, flying and table pieces.
        like = (lambda name: "Prefab/Factory/" + name) if w else (lambda name: None)
        write("Prefab/Factory/ChocolateModels%s.json" % suffix, node("ChocolateModels", None, None, chocolate_models(w)),
              like("ChocolateModels"))
        write("Prefab/Factory/Chocolate%s.json" % suffix, {
            "prefab": models_ref(w), "name": "Chocolate" + suffix, "tag": "chocolate", "layer": 12, "scale": 1.25,
            "components": [{"type": "ChocolateControl"}]}, like("Chocolate"))
        write("Prefab/Factory/ChocolateEnd%s.json" % suffix, {
            "prefab": models_ref(w), "name": "ChocolateEnd" + suffix, "components": [{"type": "ChocolateEndControl"}]},
            like("ChocolateEnd"))
    # The carried stacks' slots (the player's and the porters', either world) show the same items.
    write("Prefab/Player/ChocolateEnd.json", node("ChocolateEnd", None, [{"type": "ChocolateEndControl"}], chocolate_models(0)))
    write("Prefab/Factory/FollowObj.json", node("FollowObj", None, [{"type": "SplineFollower", "followSpeed": 1}]))


# ---------------------------------------------------------------- conveyor
def local(p):
    return [round(p[0] - CONVEYOR[0], 4), round(ITEM_Y - CONVEYOR[1], 4), round(p[1] - CONVEYOR[2], 4)]


def rounded(points, r=0.35):
    """Polyline corners cut by two extra points each, so the curve turns tightly."""
    out = [points[0]]
    for i in range(1, len(points) - 1):
        a, b, c = points[i - 1], points[i], points[i + 1]
        def toward(p, q, d):
            dx, dz = q[0] - p[0], q[1] - p[1]
            length = (dx * dx + dz * dz) ** 0.5
            return (p[0] + dx / length * d, p[1] + dz / length * d)
        out += [toward(b, a, r), toward(b, c, r)]
    out.append(points[-1])
    return out


BELT_TILE = 0.8  # length of one belt section of the belt model


def belt_meshes(points, look, width=0.62):
    """Belt sections along each straight stretch of a polyline (world x,z) in conveyor-local
    space, each stretch (plus the overlap at its corners) laid with whole sections stretched a
    little to fit: one model drawn once for every belt of the factory."""
    ms = []
    top_local = BELT_TOP - CONVEYOR[1]
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        horizontal = abs(bx - ax) > abs(bz - az)
        length = (abs(bx - ax) if horizontal else abs(bz - az)) + width  # overlap at the corners
        count = max(1, round(length / BELT_TILE))
        stretch = round(length / (count * BELT_TILE), 4)
        for k in range(count):
            f = (k + 0.5) / count
            # from one end of the overlapped stretch to the other
            ex, ez = (width / 2 if bx > ax else -width / 2, 0) if horizontal else (0, width / 2 if bz > az else -width / 2)
            px = ax - ex + (bx - ax + 2 * ex) * f - CONVEYOR[0]
            pz = az - ez + (bz - az + 2 * ez) * f - CONVEYOR[2]
            ms.append(fm("Belt", 0, offset=[round(px, 4), round(top_local, 4), round(pz, 4)],
                         rotation=[0, 0 if horizontal else 90, 0], scale=[stretch, 1, 1]))
    return ms


def belt_boxes(points, width=BELT_SOLID):
    """The blocked rectangles (cx, cz, sx, sz) of a polyline's straight stretches, in
    conveyor-local space, overlapping at the corners."""
    out = []
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        cx, cz = (ax + bx) / 2 - CONVEYOR[0], (az + bz) / 2 - CONVEYOR[2]
        if abs(bx - ax) > abs(bz - az):
            out.append((cx, cz, abs(bx - ax) + width, width))
        else:
            out.append((cx, cz, width, abs(bz - az) + width))
    return out


def machine_footprints():
    """Where the factory's machines and tables stand (world x, z, size x, size z), locked or not.
    The navmesh is baked once when the world is built, while the factory may still be hidden,
    so these footprints live on the conveyor, which is always there."""
    out = [(4.3, CORNER0[1], 2.4, 2.2),    # grinder
           (9.6, CORNER0[1], 1.8, 1.6)]    # roaster
    for n in range(1, 6):
        x0 = LINE_X[n - 1]
        out.append((x0 - JOG + TABLE_DX, TABLE_Z, 2.3, 1.3))          # output table (its biggest model)
        out.append((x0 - 1.35, LINE_Z, 2.6, 1.4))                     # mold and processing machine (the locked cover)
    return out


def paths():
    p = {0: [RELEASE, CORNER0], 1: [CORNER0, (CORNER0[0], DIST_Z), (LINE_X[0], DIST_Z)]}
    for n in range(1, 6):
        x = LINE_X[n - 1]
        # A container releases its items a little past its own intake volume, so that a
        # released item does not fall straight back into it; a corner turns them on the spot.
        start = (x, DIST_Z + 0.6) if n < 5 else (x, DIST_Z)
        p[2 * n] = [start, (x, LINE_Z), (x - JOG, LINE_Z), (x - JOG, TABLE_Z - 0.55)]
        if n < 5:
            p[2 * n + 1] = [(x, DIST_Z), (LINE_X[n], DIST_Z)]
    return p


def conveyor(world):
    look = LOOKS[world]
    children = []
    for i in range(11):
        poly = paths()[i]
        pts = [local(q) for q in rounded(poly)]
        # The belt visuals of a line's own stretch stop short of the table; spline 0 begins at the grinder.
        children.append(node(str(i), [0, 0, 0], [{"type": "Spline", "points": pts}] + belt_meshes(poly, look),
                             [blocker("solid", [0, 0, 0], belt_boxes(poly))]))
    children.append(blocker("machineFootprints", [0, 0, 0],
                            [(x - CONVEYOR[0], z - CONVEYOR[2], sx, sz) for x, z, sx, sz in machine_footprints()],
                            solid=False))
    return node("conveyor", None, None, children)


# ---------------------------------------------------------------- the factory scene
def tarp(look, size):
    """A machine's place under a tarpaulin while its hall or line is locked (size x, y, z)."""
    return model("Models/Factory/Tarp.glb", color=look["lock"], scale=size, castShadow=True)


def hall0(world):
    look = LOOKS[world]
    gx, gz = 4.3, CORNER0[1]
    rx = 9.6
    grinder = node("disintegrator", [gx, 0, gz], [
        {"type": "CircleCollider", "static": True, "radius": 1.0},
        fm("Grinder", world, "body", castShadow=True),
    ], [
        node("Smoke", [0.4, 2.3, 0.3], [{"type": "ParticleEffect", "loop": True, "playOnEnable": True, "rate": 14,
                                         "duration": 1, "lifetime": [0.9, 1.4], "startSpeed": [0.6, 1.1],
                                         "direction": [0, 1, 0], "coneAngle": 22, "size": [0.12, 0.26, 0.34],
                                         "color": ["#ffffffb0", "#eeeae480", "#e8e4de00"], "seed": 3}],
             active=False),
        node("mech_1_bone", [0, 1.52, 0], [
            {"type": "Animator", "controller": {"parameters": [{"name": "Working", "type": "bool"}], "layers": [
                {"name": "Base", "defaultState": "idle", "states": [
                    {"name": "idle", "clip": {"length": 0.1, "tracks": [
                        {"path": "Mech_1_root", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]},
                        {"path": "gear", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}},
                    {"name": "work", "clip": {"length": 0.6, "loop": True, "tracks": [
                        {"path": "Mech_1_root", "property": "rotation", "keys": [
                            {"time": 0, "value": [0, 0, -3]}, {"time": 0.15, "value": [0, 0, 3]},
                            {"time": 0.3, "value": [0, 0, -3]}, {"time": 0.45, "value": [0, 0, 3]},
                            {"time": 0.6, "value": [0, 0, -3]}]},
                        {"path": "gear", "property": "rotation", "keys": [
                            {"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 0, 180]},
                            {"time": 0.6, "value": [0, 0, 360]}]}]}}],
                 "transitions": [
                     {"from": "idle", "to": "work", "conditions": [{"parameter": "Working", "mode": "true"}]},
                     {"from": "work", "to": "idle", "conditions": [{"parameter": "Working", "mode": "false"}]}]}]}}
        ], [
            # a small wheel turning while the grinder works, drawn with the pads' shapes
            node("gear", [-0.75, -0.55, -1.15], [mesh("cylinder", look["accent2"], radius=0.3, height=0.08, rotation=[90, 0, 0], segments=8),
                                                 mesh("box", look["metal"], size=[0.66, 0.1, 0.1], offset=[0, 0, -0.05]),
                                                 mesh("box", look["metal"], size=[0.1, 0.66, 0.1], offset=[0, 0, -0.05])]),
            # the hopper the cocoa is thrown into, with the outlet tube it rocks
            node("Mech_1_root", [0, 0, 0], [fm("Grinder", world, "hopper", castShadow=True)],
                 [node("tube_root", [1.15, -0.9, 0], [], [
                node("tube_6", [0.85, -0.05, 0], [], [
                    node("cocoa", [0.15, -0.1, 0], [{"type": "ParticleEffect", "loop": True, "playOnEnable": True, "rate": 14,
                                                     "duration": 1, "lifetime": [0.3, 0.5], "startSpeed": [0.6, 1.2],
                                                     "direction": [1, -0.4, 0], "coneAngle": 25, "gravity": [0, -5, 0],
                                                     "size": [0.09, 0.06], "color": ["#7a4a2a", "#5a3420"], "seed": 5}],
                         active=False)])])])
        ]),
        # the stock sign is part of the grinder's model
        node("sign", [-0.2, 0, -1.2], [], [label("num", "0", 0.5, [0.14, 1.9, -0.1], "#6b3f1f", False)]),
        # The staff pads lie south of the roaster's belt, away from the drop-off and off the way
        # from it to the lines (round the grinder's north side): a newcomer never stands on them
        # by chance. The grinder's, which pays while the player walks, lies at the far end, so
        # that no way to the roaster's crosses it. They lie 3.2 apart: their titles lean
        # outwards so they never meet.
        pad("upgradeSign", look, [ROASTER_PAD[0] - gx, 0, ROASTER_PAD[1] - gz],
            comps=[{"type": "TriggerProxy"}, trigger_box([1.7, 1.7])],
            children=[label("title", "Roaster staff", 0.29, [-0.3, 0.25, -1.05], "#ffffff")]),
    ] + marks("lv", look, (0, 1.62, -1.13)))
    dropoff = node("dropOff", [2.0, 0, -17.0], [{"type": "FactoryUnLockTrigger"}, trigger_box([1.8, 1.8]),
                                                mesh("cylinder", "#ffffff", radius=0.9, height=0.04, offset=[0, PAD_Y + 0.02, 0], segments=32),
                                                mesh("ring", "#7a4a2a", radius=0.9, innerRadius=0.74, offset=[0, PAD_Y + 0.045, 0], segments=32),
                                                mesh("sphere", "#7a4a2a", radius=0.16, offset=[0, PAD_Y + 0.08, 0], scale=[1, 0.5, 1.4])],
                   [label("hint", "Drop cocoa", 0.32, [0, 0.3, -1.1], "#ffffff")])
    staff_pad = node("disintegratorStaff", [GRINDER_PAD[0], 0, GRINDER_PAD[1]], [
        {"type": "disintegratorControl"}, trigger_box([1.7, 1.7]), anim_up()],
        [pad("padLook", look, [0, 0, 0], ring=look["accent2"]), panel(look, 2.4, dz=2.5),
         label("title", "Grinder staff", 0.29, [0.3, 0.25, -1.05], "#ffffff"),
         node("post", [0, 0, 0.95], [mesh("cylinder", look["dark"], radius=0.04, height=0.9, offset=[0, 0.45, 0])])]
        + marks("lv", look, (0, 0.95, 0.95)))
    # The roaster's model stands on its blocker, whose footprint it fills.
    roaster_solid = blocker("solid", [0, 0, 0], [(0, 0, 1.75, 1.55)], nav=False)
    roaster_solid["components"].append(fm("Roaster", world, "body", castShadow=True))
    roaster = node("roaster", [rx, 0, gz], [anim_up()], [
        roaster_solid,
        node("roaster", [0, 0, 0], [{"type": "RoasterTrigger"},
                                    {"type": "CircleCollider", "static": True, "radius": 0.4, "center": [0, 0, 1.0]}], [
            node("body", [0, 0, 0]),
            # the heater's glow: an effect, drawn with the pads' shapes
            node("light", [0, 1.2, 0], [mesh("box", "#ff9a3c", size=[1.4, 0.06, 1.1]),
                                        mesh("box", "#ffd27a", size=[1.2, 0.02, 0.9], offset=[0, -0.04, 0])], active=False),
            node("Smoke", [0, 1.9, 0], [{"type": "ParticleEffect", "loop": True, "playOnEnable": True, "rate": 16,
                                        "duration": 1, "lifetime": [0.7, 1.1], "startSpeed": [0.7, 1.2],
                                        "direction": [0, 1, 0], "coneAngle": 24, "size": [0.1, 0.22, 0.3],
                                        "color": ["#fff3e0c0", "#f2d2b080", "#f0d0b000"], "seed": 9}], active=False),
            # Over the roaster, well behind the player on its staff pad (2.4 to the south-west).
            panel(look, 3.0),
            label("title", "Roaster", 0.36, [0, 2.15, -0.8], "#ffffff"),
        ] + marks("lv", look, (0, 1.78, -0.78), parent_y=0)),
        node("RoasterChocolate", [0, 0, 0], [{"type": "TriggerProxy"}, trigger_box([1.3, 0.7])], layer=13),
    ])
    corner0 = node("corner0", [CORNER0[0], 0, CORNER0[1]], [{"type": "corner0Control"},
                                                            {"type": "CircleCollider", "isTrigger": True, "static": True,
                                                             "radius": 0.12}], layer=13)
    hall_floor = node("floor", [6.5, 0, -17.8], [fm("HallFloor", world)])
    # crates of cocoa, a pallet of sacks, barrels, the hand rail and a plant
    decor = node("decor", [0, 0, 0], [fm("HallDecor", world, "West"), fm("HallDecor", world, "East")], [
        # the hand rail along the south side
        node("rail", [6.5, 0, -21.25], [mesh("box", look["accent"], size=[12.6, 0.08, 0.08], offset=[0, 0.45, 0])]
             + [mesh("box", look["metal"], size=[0.08, 0.45, 0.08], offset=[x, 0.22, 0]) for x in (-6.2, -3.1, 0, 3.1, 6.2)]),
        label("hallName", "COCOA GRINDER", 0.42, [4.3, 3.2, -17.0], "#ffffff")])
    unlock = node("UnlockMachine", [0, 0, 0], [], [
        hall_floor, grinder, dropoff, staff_pad, roaster, corner0, decor,
        node("cocoaEnd", [gx - 0.3, 2.3, gz], []),
    ])
    lockm = node("LockMachine", [0, 0, 0], [], [
        node("floor", [6.5, 0, -17.8], [fm("HallFloor", world, color=look["lock"])]),
        node("cover", [gx, 0, gz], [tarp(look, [2.6, 1.6, 2.4])], [blocker("solid", [0, 0, 0], [(0, 0, 2.6, 2.4)], nav=False)]),
        node("cover2", [rx, 0, gz], [tarp(look, [1.8, 1.5, 1.6])], [blocker("solid", [0, 0, 0], [(0, 0, 1.8, 1.6)], nav=False)]),
        label("title", "FACTORY", 0.5, [gx, 2.4, gz], "#ffffff"),
    ])
    # The hall's pad lies where the cocoa will be dropped, so that a farmer hired before the hall
    # opens waits on it with its box (it must open nothing) and delivers once the hall is open.
    lock_pad = pad("Lock", look, [2.1, 0, -18.2], radius=1.1, ring=look["pad"], icon="lock",
                   comps=[{"type": "FactoryLockTrigger"}, trigger_box([2.0, 2.4])],
                   children=[node("Unlock", [0, 0, 0], [], [
                       label("num", "0", 0.6, [0, 0.3, -0.75]),
                       node("Lock", [0, 0.8, 0], [mesh("roundedBox", "#ffc83d", size=[0.55, 0.45, 0.18], cornerRadius=0.09),
                                                   mesh("ring", "#8f97a3", radius=0.2, innerRadius=0.13, offset=[0, 0.27, 0], rotation=[90, 0, 0])]),
                       label("free", "Open the factory", 0.34, [0, 1.45, 0], "#ffffff")])])
    return node("0", [0, 0, 0], [{"type": "Factory0Control"}], [
        unlock_anim("AniFactory0Unlock", look, (2.6, 1.6, 2.4, gx, gz), None),
        unlock, lockm, lock_pad])


def line(world, n):
    look = LOOKS[world]
    x0 = LINE_X[n - 1]
    # Line-local coordinates: the line node stands at its entry on the distribution belt.
    def L(x, z):
        return [round(x - x0, 4), 0, round(z - DIST_Z, 4)]
    mold_x, proc_x = x0 - 0.75, x0 - 1.85
    proc_reach = MACHINE_PAD_Z - LINE_Z + 0.45  # north end of the processing machine's volume
    tx = x0 - JOG + TABLE_DX
    # each kind's colour is its bar's wrapper (strawberry's white wrapper: its pink), as the shelves'
    kind_colors = ["#2f7fe0", "#d93b3b", "#8a55e6", "#f08aa8", "#1d7a4c"]
    kind_names = ["MILK", "DARK", "WHITE", "STRAWBERRY", "MINT"]
    kc = kind_colors[n - 1]

    if n < 5:
        entry = node("containers", L(x0, DIST_Z), [], [node("Container", [0, 0, 0], [
            {"type": "ContainersControl"}, {"type": "CircleCollider", "isTrigger": True, "static": True, "radius": 0.12},
            fm("Container", world, castShadow=True)],
            [node("Canvas", [0, 1.55, 0], [], [label("Text", "0", 0.42, [0, 0, 0])])], layer=13),
            blocker("solid", [0, 0, 0], [(0, 0, 0.95, 0.95)], nav=False)])
    else:
        entry = node("corner", L(x0, DIST_Z), [], [node("Corner", [0, 0, 0], [
            {"type": "corner1Control"}, {"type": "CircleCollider", "isTrigger": True, "static": True, "radius": 0.12}], [
            node("mech_corner_1", [0, 0, 0], [fm("Turntable", world, "on")]),
            node("mech_corner_2", [0, 0, 0], [fm("Turntable", world, "off")])], layer=13)])

    press_clip = lambda root_path, y0, y1: {"parameters": [], "layers": [{"name": "Base", "defaultState": "working", "states": [
        {"name": "working", "clip": {"length": 1.0, "loop": False, "tracks": [
            {"path": root_path, "property": "position", "keys": [{"time": 0, "value": [0, y0, 0]}, {"time": 0.5, "value": [0, y1, 0]},
                                                                  {"time": 1.0, "value": [0, y0, 0]}]}]}}]}]}
    mold = node("moldingMachine", L(mold_x, LINE_Z), [anim_up()], [
        node("Mold", [0, 0, 0], [{"type": "MoldControl"}], [
            node("Base", [0, 0, 0], [fm("Mold", world, "frame", castShadow=True)],
                 marks("lv", look, (0, 1.25, -0.75), spacing=0.09, parent_y=0)),
            blocker("solid", [0, 0, 0], [(0, 0, 1.0, 1.1)], nav=False),
            node("mech_5_root", [0, 0, 0], [{"type": "Animator", "controller": press_clip("head", 0.0, -0.42), "speed": 0}], [
                node("head", [0, 0, 0], [fm("Mold", world, "press")])]
                 + marks("lv", look, (0, 1.9, 0.56), spacing=0.1, parent_y=0)),
            node("Trigger", [0, 0, 0], [{"type": "TriggerProxy"}, trigger_box([0.8, 0.7])], layer=13),
            node("moldFX", [0, BELT_TOP + 0.2, 0], [{"type": "ParticleEffect", "burst": 8, "duration": 0.5, "rate": 6,
                                                     "lifetime": [0.4, 0.7], "startSpeed": [0.5, 1.0], "direction": [0, 1, 0],
                                                     "coneAngle": 40, "size": [0.12, 0.22, 0.0],
                                                     "color": ["#ffffffcc", "#ffffff00"], "seed": 11}]),
            # over the processing machine, beside the player on the pad
            panel(look, 3.0, dx=-1.1),
        ]),
        # The three machine pads of a line stand apart in the yard between its belt and the
        # next line's: this one east, the packer's west, the table's mat north, by the table.
        pad("upgradeSign", look, [0.65, 0, MACHINE_PAD_Z - LINE_Z], radius=0.55, comps=[{"type": "TriggerProxy"}, trigger_box([1.1, 1.1])],
            children=[label("title", "Mold", 0.3, [0, 0.2, -0.72])]),
    ])
    proc = node("processMachine", L(proc_x, LINE_Z), [anim_up()], [
        # Its volume reaches from the belt (items pass through it) to the player's pad.
        node("Process", [0, 0, 0], [{"type": "ProcessControl"},
                                    trigger_box([0.9, proc_reach + 0.35], center=[0, 0, (proc_reach - 0.35) / 2]),
                                    fm("Packer", world, "body", castShadow=True)], [
            node("mech_6_root", [0, 0, 0], [{"type": "Animator", "controller": press_clip("nozzle", 0.0, -0.3), "speed": 0}], [
                node("nozzle", [0, 0, 0], [fm("Packer", world, "head")])]),
            # the player's half of the machine's volume, clear of the belt running north beside it
            node("padLook", [0.05, 0, MACHINE_PAD_Z - LINE_Z], [mesh("cylinder", "#3a414b", radius=0.47, height=0.03, offset=[0, PAD_Y + 0.015, 0], segments=30),
                                              mesh("cylinder", "#ffffff", radius=0.42, height=0.05, offset=[0, PAD_Y + 0.025, 0], segments=30),
                                              mesh("ring", look["accent2"], radius=0.42, innerRadius=0.34, offset=[0, PAD_Y + 0.055, 0], segments=30),
                                               mesh("cone", look["accent2"], radius=0.2, height=0.24, offset=[0, PAD_Y + 0.07, 0.1], rotation=[90, 0, 0], segments=3)],
                 [label("title", "Packer", 0.3, [0, 0.3, -0.62])]),
            panel(look, 2.6, dx=1.8),
            blocker("solid", [0, 0, 0], [(0, 0, 0.9, 0.9)], nav=False),
        ] + marks("lv", look, (0, 1.57, -0.46), spacing=0.09, parent_y=0)),
    ])
    proc["children"][0]["layer"] = 13  # items pass through its volume as through the others
    # the output table
    slots = []
    for i in range(20):
        if i < 12:
            r, c, y = i // 4, i % 4, 0.0
            px, pz = (c - 1.5) * 0.46, (r - 1) * 0.34
        else:
            j = i - 12
            r, c, y = j // 4, j % 4, 0.11
            px, pz = (c - 1.5) * 0.46, (r - 0.5) * 0.34
        slots.append(node(str(i), [round(px, 3), round(0.86 + y, 3), round(pz, 3)], [{"type": "ChocolateDisplayControl"}],
                          chocolate_models(world, only=2 * n + 1)))
    models = []
    tints = ["#ffffff", "#e4ecf5", "#ffe7b0", "#eef0f3", "#fff0a0"]
    for lv in range(5):
        w = 2.0 + 0.06 * lv
        models.append(node(str(lv), [0, 0, 0], [
            # wider with every level, its rim taking the level's colour
            fm("Table", world, scale=[round(w / 2.0, 3), 1, 1], color=tints[lv], castShadow=True)], active=(lv == 0)))
    display = node("productionDisplay", L(tx, TABLE_Z), [], [
        node("Display", [0, 0, 0], [{"type": "DisplayControl"}], [
            node("production", [0, 0, 0], [], slots),
            # The count lies on the pick-up mat under its kind. The mat lies on the camera side
            # of the table, east of the belt that runs in under the table's west end.
            node("sign", MAT, [], [node("num", [0, PAD_Y + 0.07, -0.2], [
                {"type": "WorldText", "text": "0/8", "size": 0.3, "color": "#ffffff", "billboard": False, "outline": True}])]),
            node("intake", [-TABLE_DX, 0, -0.55], [{"type": "DisplayProductionTrigger"},
                                                   {"type": "CircleCollider", "isTrigger": True, "static": True, "radius": 0.14}], layer=13),
            node("signC", MAT, [{"type": "DisplaySignTrigger"}, trigger_box([1.5, 1.1]),
                                mesh("roundedBox", "#ffffff", size=[1.44, 0.04, 1.0], cornerRadius=0.2, offset=[0, PAD_Y + 0.02, 0]),
                                mesh("roundedBox", kc, size=[1.28, 0.05, 0.82], cornerRadius=0.18, offset=[0, PAD_Y + 0.03, 0])],
                 [node("kind", [0, PAD_Y + 0.07, 0.2], [{"type": "WorldText", "text": kind_names[n - 1], "size": 0.26, "color": "#ffffff",
                                               "billboard": False, "outline": True}])]),
        ]),
        node("DisplayModel", [0, 0, 0], [], models),
        blocker("solid", [0, 0, 0], [(0, 0, 2.3, 1.3)], nav=False),
        # North of the table, off the mat and the way into the yard; its panel to the east.
        pad("upgradeSign", look, [0, 0, TABLE_PAD_DZ], radius=0.55, comps=[{"type": "TriggerProxy"}, trigger_box([1.1, 1.1])],
            children=[label("title", "Table", 0.3, [0, 0.2, -0.72])]),
        panel(look, 2.4, "Capacity:\n8", dx=1.75, dz=TABLE_PAD_DZ),
    ])
    # The floor reaches north past the table's pad; the line's colour edges it there.
    floor_south, floor_north = DIST_Z - 0.3, TABLE_Z + TABLE_PAD_DZ + 0.75
    floor_len, floor_mid = round(floor_north - floor_south, 3), round((floor_north + floor_south) / 2 - DIST_Z, 3)
    line_floor = node("floor", [0, 0, 0], [
        fm("LineFloor", world, offset=[-1.35, 0, floor_mid], scale=[1, 1, floor_len]),
        mesh("box", kc, size=[3.4, 0.012, 0.1], offset=[-1.35, 0.074, round(floor_north - DIST_Z, 3)]),
    ])
    unlock = node("UnlockMachine", [0, 0, 0], [], [
        line_floor, entry, mold, proc, display,
        label("lineName", "LINE %d" % n, 0.38, [-1.35, 0.2, round(floor_north - DIST_Z + 0.3, 3)], "#ffffff"),
    ])
    lockm = node("LockMachine", [0, 0, 0], [], [
        node("floor", [0, 0, 0], [fm("LineFloor", world, offset=[-1.35, 0, floor_mid], scale=[1, 1, floor_len], color=look["lock"])]),
        node("cover", L(proc_x, LINE_Z), [tarp(look, [2.6, 1.2, 1.4]) | {"offset": [0.5, 0, 0]}],
             [blocker("solid", [0, 0, 0], [(0.5, 0, 2.6, 1.4)], nav=False)]),
        node("coverTable", L(tx, TABLE_Z), [tarp(look, [2.0, 0.8, 1.2])],
             [blocker("solid", [0, 0, 0], [(0, 0, 2.0, 1.2)], nav=False)]),
    ])
    # Where the line's pick-up mat will lie, clear of the machines' pads that open with the
    # line: the player who bought it stands ready to take the first chocolate.
    lock_pad = pad("LockPad", look, L(tx + MAT[0], TABLE_Z + MAT[2] + 0.1), radius=0.65, ring=look["pad"], icon="lock",
                   comps=[{"type": "FactoryLockTriggerNormal"}, trigger_box([1.3, 1.3])],
                   children=[node("newlineMesh", [0, 0, 0], [], [node("Unlock", [0, 0, 0], [], [
                       label("num", "0", 0.6, [0, 0.3, -0.7]),
                       node("Lock", [0, 0.8, 0], [mesh("roundedBox", "#ffc83d", size=[0.55, 0.45, 0.18], cornerRadius=0.09),
                                                   mesh("ring", "#8f97a3", radius=0.2, innerRadius=0.13, offset=[0, 0.27, 0], rotation=[90, 0, 0])]),
                       label("what", "New line: " + kind_names[n - 1].lower(), 0.3, [0, 1.4, 0], "#ffffff")])]),
                             node("MoneyEndPos", [0, 0.6, 0])])
    return node(str(n), [x0, 0, DIST_Z], [{"type": "FactoryControl", "bh": n}], [
        unlock_anim("AniFactoryUnlock", look, (2.6, 1.2, 1.4, round(proc_x - x0 + 0.5, 3), round(LINE_Z - DIST_Z, 3)), None),
        unlock, lockm, lock_pad])


def factory(world):
    return node("factory%d" % world, None, None, [
        node("flowLine", [0, 0, 0], [], [hall0(world), node("normal", [0, 0, 0], [], [line(world, n) for n in range(1, 6)])])])


# ---------------------------------------------------------------- effects
def effects():
    # Gold-to-orange sparks: white ones read grey under the scene's lighting. The two effects
    # differ only in their seeds.
    for name, seed in (("levelUp", 21), ("levelUpFX", 23)):
        write("Prefab/Fx/%s.json" % name, node(name, None, [
            {"type": "RecycleFx"},
            {"type": "ParticleEffect", "burst": 60, "duration": 1.0, "lifetime": [0.7, 1.1], "startSpeed": [3.5, 6.5],
             "direction": [0, 1, 0], "coneAngle": 38, "gravity": [0, -7, 0], "size": [0.3, 0.22, 0.0],
             "color": ["#fff07a", "#ffb020", "#ff7a1a00"], "maxParticles": 70, "seed": seed}], [
            node("ring", [0, 0.25, 0], [{"type": "ParticleEffect", "burst": 40, "duration": 1.0, "lifetime": [0.4, 0.6],
                                        "startSpeed": [5, 6.5], "direction": [0, 0.12, 0], "coneAngle": 90,
                                        "gravity": [0, 0, 0], "size": [0.24, 0.12], "color": ["#ffe14d", "#ff9a1a00"],
                                        "maxParticles": 50, "seed": seed + 100}]),
            node("glitter", [0, 0.6, 0], [{"type": "ParticleEffect", "burst": 24, "duration": 1.0, "lifetime": [1.0, 1.5],
                                           "startSpeed": [1, 2.2], "direction": [0, 1, 0], "coneAngle": 60,
                                           "gravity": [0, 1.5, 0], "size": [0.18, 0.12, 0.0],
                                           "color": ["#fff27a", "#ffd23f", "#ffb02000"], "maxParticles": 34,
                                           "seed": seed + 200}])]))
    # The pads place this at (0, -19.3) under their panel; its bar sits bar_y lower, over the
    # panel's own price bar (y -48 on machine panels, -55 on counters), and its opaque backing
    # covers that bar and its number while the paid price counts down.
    bar_y = -28.7
    write("Prefab/Fx/UpGradeAni.json", node("UpGradeAni", None, [
        rect(350, 84), {"type": "UpGradeAniControl", "percent": "percent", "numtxt": "num"}], [
        node("back", [0, bar_y - 3, 0], [rect(352, 90), {"type": "Image", "color": [0.16, 0.1, 0.07, 1],
                                                          "cornerRadius": 42, "raycastTarget": False}]),
        node("percent", [0, bar_y - 3, 0], [rect(336, 74), {"type": "Image", "color": [1, 0.82, 0.2, 1],
                                                             "cornerRadius": 37, "fillMethod": "horizontal",
                                                             "fillAmount": 0, "raycastTarget": False}]),
        ui_text("num", "0", 48, (16, bar_y - 3), 240, 66, (1, 1, 1, 1))]))


def main():
    items()
    effects()
    write("Prefab/MainRoad/factory/0.json", factory(0))
    write("Prefab/MainRoad/factory/1.json", factory(1), "Prefab/MainRoad/factory/0")
    # One conveyor serves both worlds: grey belts sit in either factory.
    write("Prefab/Factory/conveyor.json", conveyor(0))


if __name__ == "__main__":
    main()
