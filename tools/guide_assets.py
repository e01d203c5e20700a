#!/usr/bin/env python3
"""Writes the guide arrow's pieces: the marker sets of both worlds ("MainRoad/Arrow/<w>", one
marker per step in step order), the marker itself ("MainRoad/Arrow/marker") and the looping
animations of the ground marker and of the arrow over the player's head.

Run from the repository root: python3 tools/guide_assets.py
The head arrow itself lives in Prefab/Player/Char.json ("GuideArrowRoot", controller
"guide_arrow"); its colours follow GUIDE and GUIDE_DARK below.
"""
from asset_io import mesh, save, save_variant

# One bright colour for everything the guide shows, so the head arrow and the spot it points
# at read as one thing; the dark shade underlines it against the light floors.
GUIDE = "#ffd21f"
GUIDE_DARK = "#8a5200"

# Where each step sends the player, world coordinates on the ground (x, z): the first tree's
# pad, the grinder's drop-off, the pick-up mat of line 1's output table, the first milk shelf,
# the first counter.
STEPS = {
    "0": [(-15.7, -29.0), (2.0, -17.0), (15.95, -16.75), (-2.0, -9.3), (6.5, -9.3)],
    "1": [(-15.7, -29.0), (2.0, -17.0), (15.95, -16.75), (-2.0, -9.3), (6.5, -10.08)],
}


def marker():
    """A pulsing ring on the ground, wider than any pad so it shows around the pad it marks,
    and a big arrow bobbing above it, pointing down."""
    ring = {"name": "Ring", "position": [0, 0, 0], "components": [
        mesh("ring", GUIDE_DARK, radius=1.62, innerRadius=1.3, offset=[0, 0.07, 0], segments=48),
        mesh("ring", GUIDE, radius=1.55, innerRadius=1.36, offset=[0, 0.08, 0], segments=48),
    ]}
    pointer = {"name": "Pointer", "position": [0, 2.6, 0], "components": [
        mesh("cone", GUIDE_DARK, radius=0.66, height=0.92, offset=[0, -0.05, 0], rotation=[180, 0, 0], segments=24),
        mesh("cone", GUIDE, radius=0.6, height=0.84, offset=[0, 0, 0], rotation=[180, 0, 0], segments=24),
        mesh("roundedBox", GUIDE_DARK, size=[0.44, 0.8, 0.44], cornerRadius=0.08, offset=[0, 0.8, 0]),
        mesh("roundedBox", GUIDE, size=[0.38, 0.78, 0.38], cornerRadius=0.08, offset=[0, 0.82, 0]),
    ]}
    return {"name": "marker", "components": [{"type": "Animator", "controller": "guide_marker"}],
            "children": [ring, pointer]}


def marker_set(world):
    return {"name": "Arrow" + world, "children": [
        {"prefab": "Prefab/MainRoad/Arrow/marker", "name": str(i), "position": [x, 0, z], "active": False}
        for i, (x, z) in enumerate(STEPS[world])]}


def looping(name, length, tracks):
    return {"parameters": [], "layers": [{"name": "Base", "weight": 1, "defaultState": name, "states": [
        {"name": name, "clip": {"length": length, "loop": True, "tracks": tracks}}]}]}


def keys(*pairs):
    return [{"time": t, "value": v} for t, v in pairs]


def marker_anim():
    return looping("bob", 0.9, [
        {"path": "Pointer", "property": "position",
         "keys": keys((0, [0, 2.4, 0]), (0.45, [0, 3.1, 0]), (0.9, [0, 2.4, 0]))},
        {"path": "Ring", "property": "scale", "keys": keys((0, 0.9), (0.45, 1.1), (0.9, 0.9))},
    ])


def head_arrow_anim():
    # The arrow nudges forward along its own pointing direction and lifts a little.
    return looping("nudge", 0.8, [
        {"path": "Arrow", "property": "position",
         "keys": keys((0, [0, 0, 0.9]), (0.4, [0, 0.12, 1.35]), (0.8, [0, 0, 0.9]))},
    ])


def main():
    save("Prefab/MainRoad/Arrow/marker.json", marker())
    save("Prefab/MainRoad/Arrow/0.json", marker_set("0"))
    save_variant("Prefab/MainRoad/Arrow/1.json", marker_set("1"), "Prefab/MainRoad/Arrow/0")
    save("anim/guide_marker.json", marker_anim())
    save("anim/guide_arrow.json", head_arrow_anim())


if __name__ == "__main__":
    main()
