"""The small models the engine's tests load (tests/data/models/), made like the game's own.

Demo.glb: a wooden block with a red nose at its front (+Z in the game), a blue marker on its
+X side and a green cone on top, so a picture shows at once whether the model stands up,
faces the right way and keeps its palette colours. Blob.glb: a faceted ball (348 triangles with its stand)
skinned to one bone, dense enough to be simplified into a level of detail. Rig.glb: a column of two bones, Root
(0..1 m) and Tip (1..2 m), its vertices weighted to one bone or, at the joint, to both."""
import os
import sys

import bmesh
import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data", "models")


def demo():
    mk.reset()
    mk.box((1.0, 1.0, 0.5), loc=(0, 0, 0.25), color="wood")
    # Blender's -Y is the exported +Z, the front.
    mk.box((0.3, 0.3, 0.3), loc=(0, -0.65, 0.25), color="red")
    mk.box((0.3, 0.3, 0.3), loc=(0.65, 0, 0.25), color="blue")
    mk.cone(0.4, 0.0, 0.6, loc=(0, 0, 0.8), color="leaf", segments=8)
    mk.join("Demo")
    mk.export(os.path.abspath(os.path.join(OUT, "Demo.glb")))


def blob():
    mk.reset()
    mk.ico(0.5, loc=(0, 0, 0.9), color="leaf", subdivisions=3)
    mk.cylinder(0.1, 0.4, loc=(0, 0, 0.2), color="bark", segments=8)
    ball = mk.join("Blob")
    # Skinned to one bone, as characters are: only skinned meshes get levels of detail.
    bpy.ops.object.armature_add(enter_editmode=False, location=(0, 0, 0))
    arm = bpy.context.active_object
    arm.name = "Armature"
    arm.data.bones[0].name = "Root"
    ball.vertex_groups.new(name="Root").add([v.index for v in ball.data.vertices], 1.0, "REPLACE")
    ball.parent = arm
    ball.modifiers.new("Armature", "ARMATURE").object = arm
    mk.export(os.path.abspath(os.path.join(OUT, "Blob.glb")), objects=[arm, ball])


def rig():
    mk.reset()
    bpy.ops.object.armature_add(enter_editmode=True, location=(0, 0, 0))
    arm = bpy.context.active_object
    arm.name = "Armature"
    bones = arm.data.edit_bones
    root = bones[0]
    root.name = "Root"
    root.head, root.tail = (0, 0, 0), (0, 0, 1)
    tip = bones.new("Tip")
    tip.head, tip.tail = (0, 0, 1), (0, 0, 2)
    tip.parent = root
    tip.use_connect = True
    bpy.ops.object.mode_set(mode="OBJECT")

    # A square column in three rings: z = 0 (Root), 1 (both) and 2 (Tip).
    mesh = bpy.data.meshes.new("Column")
    bm = bmesh.new()
    rings = []
    for z in (0.0, 1.0, 2.0):
        rings.append([bm.verts.new((x, y, z)) for x, y in ((-0.15, -0.15), (0.15, -0.15), (0.15, 0.15), (-0.15, 0.15))])
    for lower, upper in zip(rings, rings[1:]):
        for i in range(4):
            j = (i + 1) % 4
            bm.faces.new((lower[i], lower[j], upper[j], upper[i]))
    bm.faces.new(tuple(reversed(rings[0])))
    bm.faces.new(tuple(rings[2]))
    bm.to_mesh(mesh)
    bm.free()
    col = bpy.data.objects.new("Column", mesh)
    bpy.context.scene.collection.objects.link(col)
    mk._paint(col, "teal")
    mesh.materials.append(mk._vertex_colour_material())
    groups = {name: col.vertex_groups.new(name=name) for name in ("Root", "Tip")}
    for v in mesh.vertices:
        z = round(v.co.z)
        if z == 0:
            groups["Root"].add([v.index], 1.0, "REPLACE")
        elif z == 1:
            groups["Root"].add([v.index], 0.5, "REPLACE")
            groups["Tip"].add([v.index], 0.5, "REPLACE")
        else:
            groups["Tip"].add([v.index], 1.0, "REPLACE")
    col.parent = arm
    col.modifiers.new("Armature", "ARMATURE").object = arm
    mk.export(os.path.abspath(os.path.join(OUT, "Rig.glb")), objects=[arm, col])


demo()
blob()
rig()
