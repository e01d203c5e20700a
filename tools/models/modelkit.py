"""Shape helpers and the shared palette every model script builds with.

Run inside Blender (`blender -b --factory-startup -P tools/models/<family>.py`). A model is a
set of parts (bevelled boxes, cylinders, spheres, cones) each painted one palette colour as a
vertex colour, joined into one mesh with one material so the game draws every copy of it in
one instanced call. Units are metres; Blender's +Z is up and the exporter turns it into the
game's +Y. A model's origin is the middle of its footprint on the ground unless its script
says otherwise. Colours are sRGB hex as in the prefabs; the exporter writes them linear."""
import math
import os
import sys

import bpy
import bmesh

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# Named colours shared by every family, so a wood or a chocolate brown is the same everywhere.
PALETTE = {
    "wood": "#b07a4a", "wood_dark": "#7a4e2c", "wood_light": "#d7a86e",
    "leaf": "#4f9a3c", "leaf_dark": "#2f6e2a", "leaf_light": "#7cc04f", "grass": "#8fce5a",
    "bark": "#6b4226", "soil": "#8a5a3a", "soil_dark": "#6a4028",
    "pod_green": "#9ccc3c", "pod_yellow": "#f2b53a", "pod_orange": "#e07b2a",
    "metal": "#b9c3cc", "metal_dark": "#6f7b86", "steel": "#8e9aa5",
    "red": "#e0473c", "orange": "#f08a34", "yellow": "#f7c948", "teal": "#2bb3a3",
    "blue": "#3f7fd9", "navy": "#2b3f73", "pink": "#f08bb0", "purple": "#8a5cc7",
    "white": "#f5f1ea", "cream": "#f3e3c3", "black": "#2a2422", "grey": "#9a9a9a",
    "skin_1": "#f2c9a0", "skin_2": "#d9a173", "skin_3": "#a86f45", "skin_4": "#6e452b",
    "milk": "#c98a55", "dark": "#4a2a1a", "white_choc": "#f1e4c8", "ruby": "#c0405a",
    "caramel": "#d69a3a", "cocoa": "#5a341f",
}


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def rgba(color):
    """A palette name or "#rrggbb" as linear RGBA."""
    hexcode = PALETTE.get(color, color).lstrip("#")
    rgb = [int(hexcode[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return tuple(srgb_to_linear(c) for c in rgb) + (1.0,)


def reset():
    """An empty scene (factory settings hold a cube, a light and a camera)."""
    bpy.ops.wm.read_factory_settings(use_empty=True)


def _paint(obj, color):
    mesh = obj.data
    layer = mesh.color_attributes.new(name="Col", type="BYTE_COLOR", domain="POINT")
    value = rgba(color)
    for item in layer.data:
        item.color = value
    return obj


def _place(obj, loc, rot, name):
    obj.location = loc
    obj.rotation_euler = tuple(math.radians(a) for a in rot)
    if name:
        obj.name = name
    return obj


def box(size, loc=(0, 0, 0), color="wood", rot=(0, 0, 0), bevel=0.0, name=None):
    """A box of full extents `size` centred on `loc`, its edges rounded by `bevel` metres."""
    bpy.ops.mesh.primitive_cube_add(size=1.0)
    obj = bpy.context.active_object
    obj.scale = size
    bpy.ops.object.transform_apply(scale=True)
    if bevel > 0:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 2
        mod.limit_method = "NONE"
        bpy.ops.object.modifier_apply(modifier=mod.name)
    return _paint(_place(obj, loc, rot, name), color)


def cylinder(radius, depth, loc=(0, 0, 0), color="metal", rot=(0, 0, 0), segments=12, name=None):
    """An upright cylinder (along Z before `rot`) centred on `loc`."""
    bpy.ops.mesh.primitive_cylinder_add(vertices=segments, radius=radius, depth=depth)
    return _paint(_place(bpy.context.active_object, loc, rot, name), color)


def cone(radius1, radius2, depth, loc=(0, 0, 0), color="leaf", rot=(0, 0, 0), segments=12,
         name=None):
    bpy.ops.mesh.primitive_cone_add(vertices=segments, radius1=radius1, radius2=radius2,
                                    depth=depth)
    return _paint(_place(bpy.context.active_object, loc, rot, name), color)


def sphere(radius, loc=(0, 0, 0), color="leaf", scale=(1, 1, 1), segments=10, rings=6,
           name=None):
    """A low-poly UV sphere, squashed or stretched by `scale`."""
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=radius)
    obj = bpy.context.active_object
    obj.scale = scale
    bpy.ops.object.transform_apply(scale=True)
    return _paint(_place(obj, loc, (0, 0, 0), name), color)


def ico(radius, loc=(0, 0, 0), color="leaf", scale=(1, 1, 1), subdivisions=1, name=None):
    """A faceted blob (icosphere): foliage, bushes, rocks."""
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=subdivisions, radius=radius)
    obj = bpy.context.active_object
    obj.scale = scale
    bpy.ops.object.transform_apply(scale=True)
    return _paint(_place(obj, loc, (0, 0, 0), name), color)


def join(name, parts=None):
    """Joins `parts` (default: every mesh in the scene) into one object named `name`, flat
    shaded, transforms applied, with one material that reads the vertex colours, in the
    canonical order (see `canonical`)."""
    parts = parts or [o for o in bpy.context.scene.objects if o.type == "MESH"]
    bpy.ops.object.select_all(action="DESELECT")
    for o in parts:
        o.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    if len(parts) > 1:
        bpy.ops.object.join()
    obj = bpy.context.active_object
    obj.name = name
    obj.data.name = name
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    for poly in obj.data.polygons:
        poly.use_smooth = False
    obj.data.materials.clear()
    obj.data.materials.append(_vertex_colour_material())
    return canonical(obj)


def canonical(obj):
    """Puts the vertices and faces of a mesh in an order given by their positions alone (each
    face starting at its lowest corner, faces sorted, vertices numbered as the faces first use
    them), keeping what the vertices carry (colours, weights). Blender builds some shapes (UV
    spheres, split edges) in an order that varies from run to run; the exported file must not."""
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bm.verts.index_update()

    def key(v):
        return tuple(round(c, 5) for c in v.co)

    faces = []
    for f in bm.faces:
        verts = list(f.verts)
        keys = [key(v) for v in verts]
        k = keys.index(min(keys))
        faces.append((keys[k:] + keys[:k], [v.index for v in verts[k:] + verts[:k]]))
    faces.sort(key=lambda face: face[0])
    order = {}
    for _, ids in faces:
        for i in ids:
            order.setdefault(i, len(order))
    loose = sorted((key(v), v.index) for v in bm.verts if v.index not in order)
    for _, i in loose:
        order[i] = len(order)
    bmesh.ops.delete(bm, geom=bm.faces[:], context="FACES_ONLY")
    bm.verts.sort(key=lambda v: order[v.index])
    bm.verts.ensure_lookup_table()
    for _, ids in faces:
        bm.faces.new([bm.verts[order[i]] for i in ids]).smooth = False
    bm.to_mesh(obj.data)
    bm.free()
    return obj


def _vertex_colour_material():
    mat = bpy.data.materials.get("VertexColour")
    if mat:
        return mat
    mat = bpy.data.materials.new("VertexColour")
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes.get("Principled BSDF")
    attr = nodes.new("ShaderNodeVertexColor")
    attr.layer_name = "Col"
    mat.node_tree.links.new(attr.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 0.9
    return mat


def export(relpath, objects=None):
    """Writes the scene (or `objects`) as glTF binary to assets/<relpath> (e.g.
    "Models/Garden/CocoaTree.glb"). The same script writes the same bytes on every run."""
    path = os.path.join(ASSETS, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects or bpy.context.scene.objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=True, export_yup=True,
        export_apply=True, export_colors=True, export_normals=True, export_texcoords=False,
        export_materials="EXPORT", export_extras=False, export_cameras=False,
        export_lights=False, export_animations=True)
    print("wrote", relpath)


def args():
    """The arguments after `--` on Blender's command line."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
