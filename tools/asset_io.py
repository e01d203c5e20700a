"""What the asset generators share: where the assets live, reading and writing them, and the
mesh component every model is built of. Imported by the generators in this folder."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def load(path):
    with open(os.path.join(ROOT, path)) as f:
        return json.load(f)


def save(path, doc, compact_over=None):
    """Writes `doc` under the assets folder, indented; without indentation when its text is
    longer than `compact_over` characters (big scenes load faster and diff no worse)."""
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        if compact_over is not None and len(json.dumps(doc)) > compact_over:
            json.dump(doc, f, indent=None, separators=(",", ":"))
        else:
            json.dump(doc, f, indent=1)
        f.write("\n")


def mesh(shape, color, **kw):
    m = {"type": "MeshRenderer", "shape": shape, "color": color}
    m.update(kw)
    return m
