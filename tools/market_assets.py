#!/usr/bin/env python3
"""Writes the market's prefabs for both worlds: the shelf layout ("Market/commodity/<w>"), the
checkout ("Market/checkOut/<w>"), the customers, the income number, the bus and the doors.

Run from the repository root: python3 tools/market_assets.py
World coordinates: the camera looks north (+z); the market lot spans x -12..20, z -12..5.
"""
import copy

from asset_io import load, mesh, model, save, save_variant


def text(t, size, color="#ffffff", billboard=True, outline=True, **kw):
    c = {"type": "WorldText", "text": t, "size": size, "color": color, "billboard": billboard, "outline": outline}
    c.update(kw)
    return c


def node(name, position=None, components=None, children=None, **kw):
    n = {"name": name}
    if position is not None:
        n["position"] = position
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    n.update(kw)
    return n


KIND_NAMES = ["Milk", "Dark", "White", "Berry", "Mint"]
# Each kind's colour, which its shelf's trims and stand take: its bar's wrapper colour (the
# strawberry bar's white wrapper: the pink of its sash), so a bar in hand matches its shelf.
KIND_COLORS = ["#2f7fe0", "#d93b3b", "#8a55e6", "#f08aa8", "#1d7a4c"]


def kind_meshes(kind, world=0):
    """The model of a finished chocolate of `kind` (item code 2k + 1): the factory's bar, whose
    wrapper's colour, pattern and label tell the kinds apart (its foil gold in world 1)."""
    return [model("Models/Factory/Bars%s.glb" % ("_1" if world else ""), "Bar%d" % kind)]


def kind_color(kind):
    return KIND_COLORS[kind - 1]


def light_meshes(kind, world=0):
    """A chocolate bar of `kind` for the many slots that are mostly hidden: one model, a few
    dozen triangles, drawn with every other bar of its kind at once."""
    return kind_meshes(kind, world)


def hand_chocolate():
    """A hand slot of a customer: one light model per item code, as the stack slots have."""
    kids = []
    for code in range(12):
        comps = light_meshes((code - 1) // 2) if code % 2 == 1 and code >= 3 else []
        kids.append(node(str(code), active=False, components=comps))
    return node("handChocolate", components=[{"type": "ChocolateEndControl"}], children=kids)


# ---------------------------------------------------------------- world-space panels
PANEL_ROT = [-50, 180, 0]  # faces the camera, which looks north and 50.7 degrees down


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def ui_text(t, size, color="#ffffff", outline=True, align="center"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "outline": outline}


def upgrade_panel(position, second_label="Capacity:\n0", with_max=False):
    """"UIRoot": the upgrade panel over a pad: price, progress, level and what the level gives."""
    bg_children = [
        node("title", components=[rect((380, 60), (0, 95)), ui_text("UPGRADE", 44, "#ffffff")]),
        node("level", components=[rect((160, 60), (-100, 30)), ui_text("lv 1", 42, "#ffe066")]),
        node("speed", components=[rect((200, 90), (95, 30)), ui_text(second_label, 30, "#ffffff")]),
        node("base", components=[rect((340, 70), (0, -55)), {"type": "Image", "color": "#5b3a29", "cornerRadius": 18}],
             children=[
                 node("percent", components=[rect((330, 60)), {"type": "Image", "color": "#ffc83d", "cornerRadius": 15,
                                                                 "fillMethod": "horizontal", "fillAmount": 0}]),
                 node("coin", components=[rect((44, 44), (-130, 0)), {"type": "Image", "color": "#ffd54a",
                                                                      "cornerRadius": 22}]),
                 node("num", components=[rect((260, 60), (20, 0)), ui_text("0", 42, "#ffffff")]),
             ]),
    ]
    if with_max:
        bg_children.append(node("Max", active=False, components=[rect((300, 70), (0, -55)),
                                                                   {"type": "Image", "color": "#ff7b5c",
                                                                    "cornerRadius": 18}],
                                 children=[node("t", components=[rect((300, 70)), ui_text("MAX", 46, "#ffffff")])]))
    return node("UIRoot", position, rotation=PANEL_ROT, active=False,
                components=[{"type": "Canvas", "renderMode": "world", "worldUnitsPerPixel": 0.006}, rect((420, 260))],
                children=[node("upgradeUI", components=[rect((420, 260))], children=[
                    node("bg", components=[rect((420, 260)), {"type": "Image", "color": "#3b82c4",
                                                              "cornerRadius": 30}], children=bg_children)])])


def pad(name, position, radius, color, label, extra_components=None, children=None, trigger=True):
    """A floor pad: a round mat with a coloured rim and a label lying on it."""
    comps = [
        mesh("cylinder", "#ffffff", radius=radius, height=0.05, offset=[0, 0.025, 0], segments=40),
        mesh("ring", color, radius=radius, innerRadius=radius - 0.16, offset=[0, 0.055, 0], segments=40),
    ]
    if trigger:
        comps.append({"type": "CircleCollider", "isTrigger": True, "static": True, "radius": radius * 0.85})
    comps += extra_components or []
    kids = []
    if label:
        kids.append(node("Label", [0, 0.07, -0.1], rotation=[0, 0, 0],
                         components=[text(label, 0.32, color, billboard=False, outline=False)]))
    kids += children or []
    return node(name, position, comps, kids)


# ---------------------------------------------------------------- shelves
# A shelf's goods area and upgrade pad (shelf-local): shelves of a row stand 4 apart, so the
# goods areas of neighbours keep more than a body's width (0.7) between them, as does the pad.
GOODS_AREA = [3.2, 1.7]
SHELF_UP_PAD = [2.0, 0, -3.5]

SHELF_LEVELS = [  # width, tiers, slots per tier
    (1.9, 2, 3),
    (2.7, 2, 5),
    (2.7, 3, 5),
]


def tier(t, tiers):
    """Height and depth of tier t: the tiers step back as they rise, like a stand, so that the
    camera looking down sees the goods on every tier."""
    return 0.45 + 0.36 * t, (t - (tiers - 1) / 2.0) * 0.3


def shelf_model(kind, level, world):
    width, tiers, _ = SHELF_LEVELS[level]
    trim = kind_color(kind)
    top_y, top_z = tier(tiers - 1, tiers)
    back_z = top_z + 0.22
    height = top_y + 0.45
    shelf = "Models/Market/Shelf%s.glb" % ("_1" if world else "")
    comps = [
        # the stand in its wood, and its side panels and header in the kind's colour
        model(shelf, "Frame%d" % (level + 1), castShadow=True),
        model(shelf, "Trim%d" % (level + 1), color=trim),
        {"type": "BoxCollider", "static": True, "size": [width + 0.1, 0.9]},
    ]
    kids = [node("Name", [0, height + 0.22, back_z - 0.2],
                 components=[text(KIND_NAMES[kind - 1], 0.36, "#5b3a29", billboard=True, outline=False)])]
    if level < 2:
        # In front of the shelf, half-way to the next one and beyond the goods area: stocking
        # the shelf or walking up to it never stands on the upgrade.
        # Half-way between two shelves, it names the kind whose shelf it upgrades.
        up = pad("upgradeSign", SHELF_UP_PAD, 0.75, "#3b82c4", "UP\n" + KIND_NAMES[kind - 1],
                 extra_components=[{"type": "TriggerProxy"}])
        kids.append(up)
    return node("lv" + str(level + 1), components=comps, children=kids, active=level == 0)


def goods_area(kind, level, world):
    width, tiers, per = SHELF_LEVELS[level]
    slots = []
    n = 0
    for t in range(tiers):
        y, z = tier(t, tiers)
        for s in range(per):
            x = -width / 2 + 0.3 + (width - 0.6) * (s / max(per - 1, 1))
            slots.append(node("chocolate" + str(n), [round(x, 3), round(y + 0.03, 3), round(z, 3)], rotation=[0, 0, 0],
                              components=light_meshes(kind, world), active=False))
            n += 1
    return node("chocolateRoot_lv" + str(level + 1), active=level == 0, components=[
        {"type": "DisplayGoodsRoot"},
        {"type": "BoxCollider", "isTrigger": True, "static": True, "size": GOODS_AREA, "center": [0, 0, -1.25]},
    ], children=slots)


def shelf(kind, num, position, world):
    color = kind_color(kind)
    preview = node("modelA", [0, 0, 0], active=False, components=[
        mesh("roundedBox", color + "80", size=[1.9, 1.4, 0.8], cornerRadius=0.1, offset=[0, 0.7, 0]),
    ])
    sign = pad("sign", [0, 0, -0.3], 1.05, "#ffb02e", None, extra_components=[{"type": "DisplayGoodsSignTrigger"}],
               children=[
                   node("Icon", [0, 0.35, 0.2], rotation=[-40, 0, 0], scale=1.6, components=kind_meshes(kind, world)),
                   node("Unlock", [0, 0.1, 0], children=[
                       node("num", [0, 0.2, -0.75], components=[text("0", 0.6, "#ffffff")]),
                   ]),
               ])
    stand = node("StandSign", [0, 0.012, -1.3], components=[
        mesh("roundedBox", color, size=[3.0, 0.02, 1.3], cornerRadius=0.3, offset=[0, 0.0, 0]),
        mesh("roundedBox", "#fffaf0", size=[2.8, 0.022, 1.1], cornerRadius=0.25, offset=[0, 0.002, 0]),
    ])
    return node("shelf" + str(num), position, [
        {"type": "DisplayGoodsControl", "num": num},
        {"type": "NavObstacle", "shape": "box", "size": [3.0, 2.0, 1.0], "center": [0, 0, 0.05]},
    ], [
        node("LvChocolate", children=[goods_area(kind, lv, world) for lv in range(3)]),
        node("LvModel", children=[shelf_model(kind, lv, world) for lv in range(3)]),
        sign,
        preview,
        stand,
        node("CustomerPos", [0, 0, -1.35]),
        # The first row of the block where customers wait for a place at the shelf: behind the
        # back row (a lane stays open in between), and north of the front row, clear of the aisle.
        node("WaitPos", [0, 0, -3.6 if position[2] < -6.0 else 2.6]),
        # In front of the goods area, clear of it and of the upgrade pad.
        node("PlayerPos", [0, 0, -2.6]),
        upgrade_panel([0, 3.1, -0.5]),
    ])


SHELF_SPOTS = {  # kind -> positions of its shelves
    1: [[-2.0, 0, -9.0], [-6.0, 0, -9.0]],
    2: [[-10.0, 0, -9.0]],
    3: [[-2.0, 0, -3.0]],
    4: [[-6.0, 0, -3.0]],
    5: [[-10.0, 0, -3.0]],
}


def staff_door(position):
    """A two-leaf door the player and porters swing open (south entrance of the market)."""
    leaf = lambda side: node("Leaf" + side, [(-1.0 if side == "L" else 1.0), 0, 0], children=[
        node("Panel", [(0.5 if side == "L" else -0.5), 0, 0], components=[
            model("Models/Market/StaffDoor.glb", "Leaf", rotation=[0, 0 if side == "L" else 180, 0])])])
    return node("StaffDoor", position, [
        {"type": "DoorControl"},
        {"type": "BoxCollider", "isTrigger": True, "static": True, "size": [2.4, 3.0]},
        {"type": "Animator", "controller": "door_swing"},
        model("Models/Market/StaffDoor.glb", "Frame", castShadow=True),
    ], [leaf("L"), leaf("R")])


def commodity(world):
    groups = []
    for kind in range(1, 6):
        groups.append(node(str(kind), children=[shelf(kind, num, pos, world)
                                                for num, pos in enumerate(SHELF_SPOTS[kind])]))
    return node("commodity" + str(world), components=[{"type": "MarketControl"}],
                children=groups + [staff_door([12.0, 0, -12.0])])


# ---------------------------------------------------------------- checkout
COUNTER_Z = {0: [-9.3, -5.65], 1: [-10.08, -6.43]}


def counter_model(level, world):
    """Level `level`'s counter: the desk in the level's colour and the worktop with its till."""
    comps = [
        model("Models/Market/Counter%s.glb" % ("_1" if world else ""), "Counter%d" % (level + 1), castShadow=True),
        {"type": "BoxCollider", "static": True, "size": [0.95, 2.45], "center": [-1.2, 0, 0]},
    ]
    return node("lv" + str(level + 1), components=comps, active=level == 0)


def progress_bar():
    return node("percent", [-1.2, 2.3, 0], rotation=PANEL_ROT, active=False,
                components=[{"type": "Canvas", "renderMode": "world", "worldUnitsPerPixel": 0.006}, rect((260, 46))],
                children=[node("BG", components=[rect((260, 46)), {"type": "Image", "color": "#3d2a1f",
                                                                     "cornerRadius": 23}],
                               children=[node("fill", components=[rect((250, 36)), {
                                   "type": "Image", "color": "#6bdc5a", "cornerRadius": 18,
                                   "fillMethod": "horizontal", "fillAmount": 0}])])])


def counter(index, world):
    z = COUNTER_Z[world][index]
    # The upgrade pad lies behind the work spot, off its side, with its panel over the desk.
    pad_x, pad_z = 2.3, (-1.4 if index == 0 else 1.4)
    lock = node("Lock", components=[{"type": "CounterLockTrigger"},
                                    {"type": "CircleCollider", "isTrigger": True, "static": True, "radius": 0.9}],
                children=[
                    pad("Sign", [-0.6, 0, 0], 1.05, "#ffb02e", None, trigger=False, children=[
                        node("Icon", [0, 0.5, 0.2], components=[
                            mesh("roundedBox", "#3d4450", size=[0.5, 0.36, 0.4], cornerRadius=0.05),
                            mesh("roundedBox", "#ffd54a", size=[0.3, 0.06, 0.3], cornerRadius=0.02,
                                 offset=[0, 0.22, 0])]),
                        node("Unlock", [0, 0.1, 0], children=[
                            node("num", [0, 0.2, -0.75], components=[text("0", 0.6, "#ffffff")])]),
                    ]),
                    node("modelA", active=False, components=[
                        mesh("roundedBox", "#5fa8d380", size=[0.9, 1.0, 2.4], cornerRadius=0.08,
                             offset=[-1.2, 0.5, 0])]),
                ])
    unlock = node("UnLock", active=False, components=[{"type": "CounterUnLockTrigger", "bh": index}], children=[
        node("model", children=[counter_model(lv, world) for lv in range(5)]),
        node("work", components=[{"type": "TriggerProxy"},
                                 {"type": "CircleCollider", "isTrigger": True, "static": True, "radius": 0.7},
                                 mesh("roundedBox", "#ffffff", size=[1.2, 0.02, 1.2], cornerRadius=0.2,
                                      offset=[0, 0.012, 0]),
                                 mesh("ring", "#3b82c4", radius=0.55, innerRadius=0.45, offset=[0, 0.03, 0])]),
        node("Customer", [-2.4, 0, 0], components=[{"type": "TriggerProxy"},
                                                   {"type": "CircleCollider", "isTrigger": True, "static": True,
                                                    "radius": 0.9}]),
        node("CustomerPos", children=[node(str(i), [-2.4 - 1.0 * i, 0, 0]) for i in range(3)] + [
            # a floor mat like the pads, drawn with their shapes
            node("Mat", [-3.4, 0.012, 0], components=[
                mesh("roundedBox", "#ffe9b8", size=[3.3, 0.02, 1.1], cornerRadius=0.3)])]),
        pad("upgradeSign", [pad_x, 0, pad_z], 0.75, "#3b82c4", "UP", extra_components=[{"type": "TriggerProxy"}]),
        node("InCome", [-1.2, 2.6, 0]),
        progress_bar(),
        upgrade_panel([-0.2, 2.9, pad_z], "Price:\n100%", with_max=True),
    ])
    return node(str(index), [6.5, 0, z], [
        {"type": "CounterOne", "bh": index},
        {"type": "NavObstacle", "shape": "box", "size": [0.9, 2.0, 2.4], "center": [-1.2, 0, 0]},
        {"type": "Animator", "controller": "counter"},
    ], [lock, unlock])


def checkout(world):
    z0, z1 = COUNTER_Z[world]
    return node("checkOut" + str(world), components=[{"type": "CounterControl"}], children=[
        counter(0, world),
        counter(1, world),
        node("StartPos", [1.6, 0, (z0 + z1) / 2]),
        # Those waiting for a queue spot stand south-west of the checkout, off the ways to the
        # queues, to the shelves and out, and behind the porters' way in from the staff door.
        node("WaitPos", [1.1, 0, z0 - 3.7]),
        # Closes the gap between the two desks: paid customers walk round the ends, clear of the queues.
        node("Divider", [5.3, 0, (z0 + z1) / 2], [
            # a planter 1.45 long, as the two desks' ends leave in both worlds
            model("Models/Market/Divider.glb", castShadow=True),
            {"type": "BoxCollider", "static": True, "size": [0.8, abs(z1 - z0) - 2.2]},
            {"type": "NavObstacle", "shape": "box", "size": [0.9, 2.0, abs(z1 - z0) - 2.0]},
        ]),
    ])


# ---------------------------------------------------------------- customers
CHAR = load("Prefab/Player/Char.json")


def bare_rig(n):
    """The rig's joint nodes without their unit shapes: the skinned model poses on them."""
    n["components"] = [c for c in n.get("components", []) if c.get("type") != "MeshRenderer"]
    if not n["components"]:
        del n["components"]
    for ch in n.get("children", []):
        bare_rig(ch)


# Detail tolerance of a crowd's models, times the frame's: customers walk in their dozens, so
# their bodies take coarser levels by size on screen (the player's own, which the eye
# follows, keeps the frame's tolerance).
CROWD_DETAIL_TOLERANCE = 8
# The shoppers' eight looks in Models/Characters/Customers.glb: each shopper the pool builds
# wears the next one (ModelRenderer's "mesh" list), walking in or off the bus alike.
LOOKS = [f"Customer_{i}" for i in range(8)]


def drop(n, names):
    n["children"] = [c for c in n.get("children", []) if c.get("name") not in names]
    for c in n["children"]:
        drop(c, names)


def need_bubble():
    def entries(list_name):
        kids = []
        for kind in range(1, 6):
            kids.append(node(str(kind), active=False, children=[
                node("icon", [-0.32, 0.1, -0.08], rotation=[-90, 0, 0], scale=1.35, components=light_meshes(kind)[:1]),
                node("name", [-0.32, -0.2, -0.1], components=[text(KIND_NAMES[kind - 1], 0.2, "#8a6a55",
                                                                   billboard=True, outline=False)]),
                node("num", [0.3, 0.0, -0.12], components=[text("0/0", 0.38, "#5b3a29", billboard=True,
                                                               outline=False)]),
            ]))
        return node(list_name, active=False, children=kids)

    return node("Dialog", [0, 2.5, 0], scale=0.85, active=False, children=[
        node("dialogBG", components=[
            mesh("roundedBox", "#ffffff", size=[1.3, 0.72, 0.06], cornerRadius=0.24),
            mesh("cone", "#ffffff", radius=0.13, height=0.24, offset=[0, -0.43, 0], rotation=[180, 0, 0]),
        ], children=[entries("List"), entries("List1"),
                     # "x12": how many customers of one need standing together this bubble stands for.
                     node("count", [0.62, 0.36, -0.1], active=False, components=[
                         mesh("roundedBox", "#e8453c", size=[0.62, 0.36, 0.04], cornerRadius=0.16)], children=[
                         node("num", [0, 0, -0.05], components=[text("x2", 0.3, "#ffffff", billboard=True,
                                                                     outline=False)])])]),
    ])


def customer(bus):
    body = copy.deepcopy(next(c for c in CHAR["children"] if c["name"] == "Armature"))
    drop(body, {"axe", "Cap"})
    bare_rig(body)

    def hands(name, world):
        return node(name, [0, 0.82, 0.5], children=[
            {"prefab": "Prefab/Market/handChocolate", "name": str(i), "position": [0, 0.12 * i, 0],
             "rotation": [0, (-5 if i % 2 else 5), 0], "active": False} for i in range(5)])

    happy = node("EmojiHappy", [0, 2.3, 0], components=[{
        "type": "ParticleEffect", "burst": 14, "rate": 0, "duration": 1, "loop": False, "playOnEnable": False,
        "lifetime": [0.6, 1.0], "startSpeed": [1.5, 3], "direction": [0, 1, 0], "coneAngle": 40,
        "gravity": [0, -2, 0], "size": [0.16, 0.22, 0], "color": ["#ffd54a", "#ff7b9c", "#ffffff00"],
        "maxParticles": 40, "seed": 5}], children=[
        node("face", [0, 0.3, 0], active=False, components=[mesh("sphere", "#ffd54a", radius=0.2)])])
    sad = node("EmojiDisappointed", [0, 2.3, 0], components=[{
        "type": "ParticleEffect", "burst": 8, "rate": 0, "duration": 1, "loop": False, "playOnEnable": False,
        "lifetime": [0.6, 1.0], "startSpeed": [0.5, 1.2], "direction": [0, 1, 0], "coneAngle": 25,
        "gravity": [0, -6, 0], "size": [0.14, 0.18, 0], "color": ["#6fa8ff", "#3d6fd8", "#3d6fd800"],
        "maxParticles": 30, "seed": 7}])
    dialog_root = node("dialog_root", [0, 2.55, 0], active=False, children=[
        node("Bubble", components=[mesh("roundedBox", "#ffffff", size=[1.1, 0.55, 0.08], cornerRadius=0.2)])])
    comps = [
        {"type": "CircleCollider", "isTrigger": True, "radius": 0.35},
        {"type": "NavAgent", "speed": 3.5, "acceleration": 10, "stoppingDistance": 0.15, "radius": 0.4, "height": 2},
        {"type": "ModelRenderer", "model": "Models/Characters/Customers.glb", "mesh": LOOKS,
         "castShadow": True, "detailTolerance": CROWD_DETAIL_TOLERANCE},
        {"type": "Animator", "controller": "customer"},
        {"type": "CustomerControl", "customerBus": 1 if bus else 0},
    ]
    return node("customer_AD" if bus else "customer", tag="Customer", layer=9, components=comps, children=[
        body, hands("ChocolateEndF", 0), hands("ChocolateEndF1", 1), need_bubble(), happy, sad, dialog_root])


def income_num():
    return node("incomeNum", components=[{"type": "IncomeNumControl"}, {"type": "Animator", "controller": "income_num"}],
                children=[node("num", components=[text("0", 1.05, "#ffe14d", billboard=True, outline=True)]),
                          node("coin", [-1.3, 0, 0], rotation=[90, 0, 0], components=[
                              mesh("cylinder", "#ffc83d", radius=0.32, height=0.06),
                              mesh("cylinder", "#ffe27a", radius=0.23, height=0.07)])])


def bus():
    return node("Bus", components=[{"type": "BusControl"}, model("Models/Market/Bus.glb", castShadow=True)],
                children=[node("Pos", [0, -0.25, -3.3]),
                          node("Ad", [0.4, 1.45, -1.2], rotation=[0, 0, 0], components=[
                              text("CHOCO TOUR", 0.42, "#ffffff", billboard=False, outline=True)],
                               )])


def auto_door(world, base):
    """The market's east doorway with two leaves that open for anyone passing."""
    d = copy.deepcopy(base)
    # The door file is read back and rewritten on every run: drop what an earlier run added, so
    # the door keeps one control, one trigger and one animator.
    added = ("AutoDoorControl", "BoxCollider", "Animator")
    d["components"] = [c for c in d.get("components", []) if c.get("type") not in added] + [
        {"type": "AutoDoorControl"},
        {"type": "BoxCollider", "isTrigger": True, "static": True, "size": [3.0, 4.2]},
        {"type": "Animator", "controller": "door_auto"},
    ]
    d["children"] = [c for c in d.get("children", []) if not c["name"].startswith("Leaf")]
    for c in d["children"]:
        if c["name"] == "Frame":
            c["components"] = [model("Models/Market/Doorway.glb", "Frame", castShadow=True)]
    for side, z in (("L", -1.75), ("R", 1.75)):
        d["children"].append(node("Leaf" + side, [0, 0, z], children=[
            node("Panel", [0, 0, (0.85 if side == "L" else -0.85)], components=[
                model("Models/Market/Doorway.glb", "Glass", color="#ffffffb0")])]))
    return d


def main():
    # World 1's copies are written as the values they change in world 0's, and the bus's
    # shopper as those it changes in the street's (asset_io.save_variant).
    # The doors are read before either is written: world 1's may be a variant of world 0's.
    doors = [auto_door(w, load(f"Prefab/MainRoad/door/{w}.json")) for w in (0, 1)]
    for folder, make in (("Market/commodity", commodity), ("Market/checkOut", checkout),
                         ("MainRoad/door", lambda w: doors[w])):
        save(f"Prefab/{folder}/0.json", make(0))
        save_variant(f"Prefab/{folder}/1.json", make(1), f"Prefab/{folder}/0")
    save("Prefab/Market/customer.json", customer(False))
    save_variant("Prefab/Market/customer_AD.json", customer(True), "Prefab/Market/customer")
    save("Prefab/Market/incomeNum.json", income_num())
    save("Prefab/Market/handChocolate.json", hand_chocolate())
    save("Prefab/AD/Bus.json", bus())


if __name__ == "__main__":
    main()
