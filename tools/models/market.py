"""The market's models: the shelf stands of the three display levels, the cashier counter with
its till, the divider planter of the checkout, the staff door and the east
doorway, the customer bus.

    blender -b --factory-startup -P tools/models/market.py

Writes assets/Models/Market/<Name>.glb and world 1's `<Name>_1.glb`. The chocolate bars the
shelves show are the factory's (Models/Factory/Bars.glb). Shapes are placed in the game's frame
with the factory script's helpers (x east, y up, z north; a piece's front faces -z, towards the
camera). Meshes meant to take a kind's or a level's colour are painted white and light greys,
so the prefab's tint gives them their colour and one mesh serves every kind."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from factory import g, gbox, gcyl, gsphere, model, quad  # noqa: E402

import modelkit as mk  # noqa: E402

# Shelf stands per display level (small, middle, big): width, tiers (as the market's prefabs
# lay their goods out).
SHELF_LEVELS = [(1.9, 2), (2.7, 2), (2.7, 3)]
WOOD = [["#c98a4f", "#b97a45", "#a86a3a"], ["#8fa3b8", "#7d93aa", "#6c849c"]]


def tier(t, tiers):
    """Height and depth of tier t: the tiers step back as they rise, like a stand."""
    return 0.45 + 0.36 * t, (t - (tiers - 1) / 2.0) * 0.3


def shelves(look):
    """"Frame<n>" is the level-n stand in its wood with cream tier boards, price tags and the
    white name plate; "Trim<n>" its side panels and header in white, tinted by the kind."""
    world = look["world"]
    out = {}
    for level, (width, tiers) in enumerate(SHELF_LEVELS):
        wood = WOOD[world][level]
        top_y, top_z = tier(tiers - 1, tiers)
        back_z = top_z + 0.22
        height = top_y + 0.45
        frame = [
            gbox((width, height, 0.12), (0, height / 2, back_z), wood, bevel=0.03),
            gbox((width - 0.2, 0.32, 0.05), (0, height + 0.2, back_z - 0.12), "#ffffff", bevel=0.02),
            gbox((width + 0.1, 0.08, 1.0), (0, 0.04, 0), "#6b4226"),            # plinth
        ]
        for t in range(tiers):
            y, z = tier(t, tiers)
            frame += [gbox((width - 0.1, 0.06, 0.34), (0, y, z), "#fff6e6"),
                      gbox((width - 0.1, y, 0.06), (0, y / 2, z - 0.16), wood),
                      gbox((width - 0.1, 0.03, 0.02), (0, y - 0.02, z - 0.195), "#e0b54a")]
            # price tags along the tier's edge
            frame += [quad(0.14, 0.07, (x, y - 0.06, z - 0.197), "#ffffff", up=False)
                      for x in [(-width / 2 + 0.3) + (width - 0.6) * i / 2 for i in range(3)]]
        trim = [
            gbox((0.14, height, 0.9), (-width / 2, height / 2, 0), "#ffffff", bevel=0.04),
            gbox((0.14, height, 0.9), (width / 2, height / 2, 0), "#ffffff", bevel=0.04),
            gbox((width + 0.3, 0.46, 0.2), (0, height + 0.2, back_z), "#f2f2f2", bevel=0.06),
            gsphere(0.09, (-width / 2, height + 0.06, 0), "#ffffff", segments=8, rings=4),
            gsphere(0.09, (width / 2, height + 0.06, 0), "#ffffff", segments=8, rings=4),
            # a wavy band along the header's foot
            [gbox((0.22, 0.05, 0.03), (x, height - 0.015, back_z - 0.11), "#e6e6e6", yaw=0)
             for x in [-width / 2 + 0.2 + i * 0.3 for i in range(int((width - 0.2) / 0.3) + 1)]],
        ]
        out["Frame%d" % (level + 1)] = frame
        out["Trim%d" % (level + 1)] = trim
    return out


# The counter's desk colour per upgrade level (the till and worktop are the same at every level).
COUNTER_BODY = [["#5fa8d3", "#4c8fc2", "#e06c9f", "#4caf7a", "#e0a000"],
                ["#8f7fd8", "#7766c8", "#d86c6c", "#3fa39a", "#e0a000"]]


def counters(look):
    """A cashier counter per upgrade level, "Counter1".."Counter5" (its node at the cashier's
    spot; the desk 0.9 x 2.4 stands 1.2 west of it, the customers' side beyond): the desk in the
    level's colour with its front panels and kick plate, the worktop with the register (its
    screen towards the customers), a card reader and paper bags."""
    x = -1.2

    def till():
        return [
            gbox((0.96, 0.1, 2.46), (x, 0.05, 0), "#3d4450"),                      # kick plate
            gbox((1.05, 0.08, 2.55), (x, 1.04, 0), "#f6f1e7", bevel=0.02),
            gbox((0.45, 0.18, 0.5), (x + 0.1, 1.17, -0.5), "#3d4450", bevel=0.03),  # the register
            gbox((0.3, 0.04, 0.4), (x + 0.18, 1.28, -0.5), "#596273"),               # keys
            [gbox((0.05, 0.02, 0.05), (x + 0.1 + 0.08 * i, 1.31, -0.62 + 0.08 * j), "#f5f1ea") for i in range(3) for j in range(3)],
            gbox((0.06, 0.26, 0.38), (x - 0.12, 1.38, -0.5), "#3d4450"),              # screen post and face
            gbox((0.02, 0.2, 0.32), (x - 0.155, 1.4, -0.5), "#7fe0ff"),
            gbox((0.5, 0.06, 0.44), (x + 0.1, 1.05, -0.5), "#e0a000"),               # cash drawer
            gbox((0.14, 0.05, 0.2), (x - 0.25, 1.1, 0.25), "#2a2422", bevel=0.01),     # card reader
            gbox((0.02, 0.05, 0.08), (x - 0.32, 1.12, 0.25), "#7cc04f"),
            # paper bags ready on the worktop
            gbox((0.24, 0.3, 0.18), (x + 0.1, 1.23, 0.75), "#d7a86e"),
            gbox((0.22, 0.26, 0.16), (x + 0.1, 1.21, 0.95), "#c9955a", yaw=15),
        ]

    out = {}
    for level, body in enumerate(COUNTER_BODY[look["world"]]):
        out["Counter%d" % (level + 1)] = [
            gbox((0.9, 0.92, 2.4), (x, 0.54, 0), body, bevel=0.06),
            [gbox((0.02, 0.6, 0.5), (x - 0.455, 0.55, z), "white") for z in (-0.75, 0, 0.75)],   # front panels
            # one gold stud on the desk's side per level above the first
            [gsphere(0.07, (x - 0.46, 0.9, -1.0 + 0.25 * s), "#ffd54a", segments=6, rings=3) for s in range(level)],
            till(),
        ]
    return out


def divider(look):
    """The planter between the checkout's two desks (0.8 x 1.45), with a bush in flower."""
    return {"Divider": [gbox((0.8, 0.6, 1.45), (0, 0.3, 0), "#8b5a3c", bevel=0.06),
                        gbox((0.7, 0.04, 1.35), (0, 0.61, 0), "#5a341f"),
                        mk.ico(0.42, g((0, 0.85, -0.3)), "#52b555", scale=(1, 1, 0.8)),
                        mk.ico(0.36, g((0.05, 0.8, 0.35)), "#4a9e4a", scale=(1, 1, 0.8)),
                        gsphere(0.07, (0.15, 1.1, -0.3), "#f08bb0", segments=6, rings=3),
                        gsphere(0.07, (-0.18, 1.0, 0.3), "#f7c948", segments=6, rings=3)]}


def staff_door(look):
    """The market's south staff door: "Frame" (posts 2.3 apart and the lintel), "Leaf" one
    swing leaf 0.95 wide hung on its west edge (node "Panel" at the leaf's middle)."""
    frame = [gbox((0.25, 2.5, 0.25), (-1.15, 1.25, 0), "#e6dccb", bevel=0.05),
             gbox((0.25, 2.5, 0.25), (1.15, 1.25, 0), "#e6dccb", bevel=0.05),
             gbox((2.6, 0.3, 0.3), (0, 2.6, 0), "#ff7b5c", bevel=0.05),
             quad(0.9, 0.14, (0, 2.6, -0.152), "#ffffff", up=False)]
    leaf = [gbox((0.95, 2.0, 0.08), (0, 1.05, 0), "#f5f1ea", bevel=0.02),
            gbox((0.95, 0.12, 0.1), (0, 2.05, 0), "#ff7b5c"),
            gbox((0.95, 0.25, 0.1), (0, 0.18, 0), "#d9cfc0"),
            gcyl(0.18, 0.1, (0, 1.45, 0), "#bfe9ff", axis="z", segments=8),   # porthole, both sides
            gbox((0.06, 0.2, 0.06), (0.36, 1.05, -0.06), "#9a9a9a")]
    return {"Frame": frame, "Leaf": leaf}


def doorway(look):
    """The market's east doorway (its node in the doorway's middle, the way through along x):
    "Frame" the posts, lintel and awning; "Glass" one sliding leaf 1.65 wide, light, for a
    see-through tint."""
    frame = [gbox((0.5, 3.2, 0.5), (0, 1.6, -2.0), "#ffffff", bevel=0.1),
             gbox((0.5, 3.2, 0.5), (0, 1.6, 2.0), "#ffffff", bevel=0.1),
             gbox((0.7, 0.6, 4.9), (0, 3.35, 0), "#ff7b5c", bevel=0.12),
             gbox((0.02, 0.01, 3.4), (0, 0.06, 0), "#ffffff"),
             gbox((0.6, 0.03, 3.6), (0, 0.02, 0), "#cfc5b4"),                   # threshold
             # a striped awning over the way in
             [gbox((1.4, 0.1, 0.5), (0.55, 2.95, -2.25 + 0.5 * i), "#ffffff" if i % 2 else "#ff8a5c") for i in range(10)]]
    for part in frame[-1]:
        part.rotation_euler[1] = 0.21  # the awning slopes down away from the wall
    glass = [gbox((0.08, 2.6, 1.65), (0, 1.35, 0), "#d9f3ff", bevel=0.02),
             gbox((0.1, 0.12, 1.65), (0, 2.7, 0), "#ffffff"),
             gbox((0.1, 0.12, 1.65), (0, 0.1, 0), "#ffffff"),
             gbox((0.1, 0.06, 0.5), (0, 1.2, 0), "#9a9a9a")]
    return {"Frame": frame, "Glass": glass}


def bus(look):
    """The customer bus, 7.4 long along x, its front (the windscreen) to the west, the way it
    drives; the door side faces the camera (-z), where the riders get off."""
    body, stripe = "#ffb02e", "#ffffff"
    parts = [
        gbox((7.4, 2.0, 2.3), (0, 1.55, 0), body, bevel=0.3),
        gbox((7.3, 0.3, 2.24), (0, 2.6, 0), body, bevel=0.12),
        gbox((7.45, 0.25, 2.35), (0, 1.0, 0), stripe),
        gbox((7.5, 0.2, 2.36), (0, 0.6, 0), "#3d4450", bevel=0.05),           # bumper line
        gbox((0.06, 0.95, 1.9), (-3.72, 2.05, 0), "#bfe9ff"),                # windscreen
        gbox((0.04, 0.6, 1.7), (3.71, 2.1, 0), "#bfe9ff"),                   # rear window
        gbox((1.6, 0.25, 1.2), (0.5, 2.85, 0), "#f5f1ea", bevel=0.06),       # the roof sign
        gbox((1.5, 0.18, 1.22), (0.5, 2.85, 0), "#e0473c"),
        # the door by the front on the near side, and the windows behind it
        gbox((0.9, 1.7, 0.04), (-2.75, 1.45, -1.17), "#9fd4ee"),
        gbox((0.02, 1.6, 0.05), (-2.75, 1.45, -1.19), "#3d4450"),
        [gbox((0.9, 0.7, 0.05), (x, 2.05, -1.16), "#bfe9ff") for x in (-1.6, -0.5, 0.6, 1.7, 2.8)],
        [gbox((0.9, 0.7, 0.05), (x, 2.05, 1.16), "#bfe9ff") for x in (-2.7, -1.6, -0.5, 0.6, 1.7, 2.8)],
        # lamps
        [gbox((0.05, 0.18, 0.3), (-3.72, 0.95, z), "#fff6c8") for z in (-0.85, 0.85)],
        [gbox((0.05, 0.18, 0.25), (3.72, 0.95, z), "#e0473c") for z in (-0.85, 0.85)],
        # wheels with their hubs, in arches
        [gcyl(0.46, 0.34, (x, 0.46, z), "#2b2b33", axis="z", segments=12) for x in (-2.5, 2.5) for z in (-1.02, 1.02)],
        [gcyl(0.22, 0.36, (x, 0.46, z), "#b9c3cc", axis="z", segments=8) for x in (-2.5, 2.5) for z in (-1.03, 1.03)],
        [gbox((1.2, 0.12, 2.38), (x, 1.0, 0), "#3d4450") for x in (-2.5, 2.5)],
        # chocolate bars painted along the side: the tour's poster
        [gbox((0.5, 0.28, 0.03), (x, 1.32, -1.17), c) for x, c in ((-1.2, "#2f7fe0"), (-0.5, "#d93b3b"), (0.2, "#8a55e6"), (0.9, "#f08aa8"), (1.6, "#1d7a4c"))],
    ]
    return {"Bus": parts}


def main():
    model("Shelf", shelves, family="Market")
    model("Counter", counters, family="Market")
    model("Divider", divider, family="Market", worlds=(0,))
    model("StaffDoor", staff_door, family="Market", worlds=(0,))
    model("Doorway", doorway, family="Market", worlds=(0,))
    model("Bus", bus, family="Market", worlds=(0,))


if __name__ == "__main__":
    main()
