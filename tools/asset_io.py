"""What the asset generators share: where the assets live, reading and writing them, and the
mesh component every model is built of. Imported by the generators in this folder.

Assets are written compact: no spaces, one line per node of a prefab tree (each element of a
"children" array starts a line), so a diff still shows which nodes changed. A document that
differs from another only in some values is written as a variant of it (see `save_variant`),
which the game's loader resolves as the generators do (`load`)."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def _read(path):
    with open(os.path.join(ROOT, path)) as f:
        return json.load(f)


def _key(value):
    """Equal for values the game's loader takes as equal: numbers by value (1 and 1.0 alike)."""
    def norm(v):
        if isinstance(v, bool) or not isinstance(v, (int, float, list, dict)):
            return v
        if isinstance(v, list):
            return [norm(x) for x in v]
        if isinstance(v, dict):
            return {k: norm(x) for k, x in v.items()}
        return float(v)
    return json.dumps(norm(value), sort_keys=True)


def resolve(variant, base_doc):
    """The document a variant stands for: `base_doc` with every value (member value or array
    element, at any depth) equal to a "from" of the variant's "replace" pairs swapped for its
    "to" (a replaced value is not looked into; a value listed twice takes its first pair), then
    the variant's other members set on the root."""
    table = {}
    for pair in variant.get("replace", []):
        table.setdefault(_key(pair[0]), pair[1])

    def walk(v):
        if isinstance(v, dict):
            return {k: swap(x) for k, x in v.items()}
        if isinstance(v, list):
            return [swap(x) for x in v]
        return v

    def swap(v):
        k = _key(v)
        return table[k] if k in table else walk(v)

    doc = walk(base_doc)
    for k, v in variant.items():
        if k not in ("base", "replace"):
            doc[k] = v
    return doc


def load(path):
    """The document at `path` under the assets folder, a variant resolved against its base."""
    doc = _read(path)
    if isinstance(doc, dict) and isinstance(doc.get("base"), str):
        return resolve(doc, load(doc["base"] + ".json"))
    return doc


def dumps(doc):
    """Compact JSON text with one line per prefab node."""
    def write(v, out):
        if isinstance(v, dict):
            out.append("{")
            for i, (k, x) in enumerate(v.items()):
                if i:
                    out.append(",")
                out.append(json.dumps(k) + ":")
                if k == "children" and isinstance(x, list) and x:
                    out.append("[")
                    for j, child in enumerate(x):
                        out.append(",\n" if j else "\n")
                        write(child, out)
                    out.append("]")
                else:
                    write(x, out)
            out.append("}")
        elif isinstance(v, list):
            out.append("[")
            for i, x in enumerate(v):
                if i:
                    out.append(",")
                write(x, out)
            out.append("]")
        else:
            out.append(json.dumps(v))

    out = []
    write(doc, out)
    return "".join(out) + "\n"


def save(path, doc):
    """Writes `doc` under the assets folder, compact."""
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(dumps(doc))


def _atomic(v):
    """Values replaced as a whole at the least: scalars and arrays of scalars (a colour, a
    position)."""
    return not isinstance(v, dict) and not (isinstance(v, list) and any(isinstance(x, (dict, list)) for x in v))


def replacements(base_doc, doc):
    """The variant members (without "base") that turn `base_doc` into `doc`, or None when the two
    differ in shape (members, array lengths). Each changed value is replaced by the smallest
    value around it (a colour or position at the least) that reads the same wherever else it
    stands in `base_doc` and becomes the same there; failing that, the root's member holding it
    is set whole."""
    places = {}  # key of a value of base_doc -> where it stands (paths)

    def index(v, path):
        if isinstance(v, dict):
            for k, x in v.items():
                index(x, path + (k,))
        elif isinstance(v, list):
            for i, x in enumerate(v):
                index(x, path + (i,))
        places.setdefault(_key(v), []).append(path)

    def at(v, path):
        for step in path:
            v = v[step]
        return v

    changed = []  # paths of the smallest changed values, atomic ones whole

    def walk(a, b, path):
        if _atomic(a) or _atomic(b):
            if _key(a) != _key(b):
                changed.append(path)
            return True
        if isinstance(a, dict):
            return isinstance(b, dict) and list(a) == list(b) and all(walk(a[k], b[k], path + (k,)) for k in a)
        return isinstance(b, list) and len(a) == len(b) and all(walk(x, y, path + (i,)) for i, (x, y) in enumerate(zip(a, b)))

    if not walk(base_doc, doc, ()):
        return None
    index(base_doc, ())
    pairs = {}
    members = {}  # members of the root set as a whole
    for path in changed:
        while len(path) > 1:
            a, b = at(base_doc, path), at(doc, path)
            k = _key(a)
            if all(_key(at(doc, q)) == _key(b) for q in places[k]):
                pairs.setdefault(k, [a, b])
                break
            path = path[:-1]
        else:
            if not isinstance(doc, dict) or path[0] in ("base", "replace"):
                return None
            members[path[0]] = doc[path[0]]
    variant = dict(members, replace=list(pairs.values()))
    return variant if dumps(resolve(variant, base_doc)) == dumps(doc) else None


def save_variant(path, doc, base_path):
    """Writes `doc` as a variant of the asset at `base_path` (a resource path, no extension),
    {"base": base_path, "replace": [[from, to], ...], ...members of the root}, when it is one
    and the shorter text; else in full."""
    variant = replacements(load(base_path + ".json"), doc)
    if variant is not None:
        variant = dict({"base": base_path}, **variant)
        if len(dumps(variant)) < len(dumps(doc)):
            doc = variant
    save(path, doc)


def mesh(shape, color, **kw):
    m = {"type": "MeshRenderer", "shape": shape, "color": color}
    m.update(kw)
    return m


def model(path, mesh_name=None, **kw):
    """A ModelRenderer showing the model file at resource path `path` ("Models/<Family>/<Name>.glb"),
    only its mesh `mesh_name` when given; `kw` as for `mesh` (offset, rotation, scale, color...)."""
    m = {"type": "ModelRenderer", "model": path}
    if mesh_name:
        m["mesh"] = mesh_name
    m.update(kw)
    return m
