"""Shared helpers of the content generators: scene objects, compact writing, and replacing the
generated top-level objects of a scene file while every other byte of the file stays as it is."""

import json
import os
import sys

# With --check nothing is written: each file is compared with what the generators make, and any that
# differs is named (the committed content is then not what its plans say).
CHECK = "--check" in sys.argv
STALE = []


def _write(path, text):
    if CHECK:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(os.path.relpath(path, os.path.dirname(CONTENT)))
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def r(v):
    """Rounds a number for the file: short, stable text."""
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
    return v


def vec(v):
    return [r(float(x)) for x in v]


def obj(id_, pos=None, scale=None, rot=None, comps=None, children=None, **extra):
    o = {"id": id_}
    o.update(extra)
    if pos is not None:
        o["position"] = vec(pos)
    if rot is not None:
        o["rotation"] = vec(rot)
    if scale is not None:
        o["scale"] = vec(scale)
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def mesh(kind="Box", color=(0.5, 0.5, 0.5, 1), material=""):
    m = {"type": "MeshRenderer", "mesh": kind, "color": vec(color)}
    if material:
        m["material"] = material
    return m


def box_collider(trigger=False, **extra):
    c = {"type": "BoxCollider", "isTrigger": trigger}
    c.update(extra)
    return c


def copy(template, id_, pos, rot=None, scale=None, **extra):
    """A scene object that copies a template (content/templates/NAME.json) with its own pose."""
    o = {"template": template, "id": id_, "position": vec(pos)}
    if rot is not None:
        o["rotation"] = vec(rot)
    if scale is not None:
        o["scale"] = vec(scale)
    o.update(extra)
    return o


def compact(v):
    return json.dumps(v, separators=(",", ":"))


def dump_generated(o, indent="  "):
    """One line for the object itself and one line per child: small files, readable diffs."""
    children = o.get("children")
    if not children:
        return indent + compact(o)
    head = dict(o)
    del head["children"]
    text = compact(head)[:-1] + ',"children":[\n'
    text = indent + text
    text += ",\n".join(indent + " " + compact(c) for c in children)
    return text + "\n" + indent + "]}"


def _skip_ws(s, i):
    while i < len(s) and s[i] in " \t\r\n":
        i += 1
    return i


def _end_of_value(s, i):
    """Index just past the JSON value that starts at s[i]."""
    depth = 0
    in_str = False
    while i < len(s):
        ch = s[i]
        if in_str:
            if ch == "\\":
                i += 1
            elif ch == '"':
                in_str = False
                if depth == 0:
                    return i + 1
        elif ch == '"':
            in_str = True
        elif ch in "[{":
            depth += 1
        elif ch in "]}":
            depth -= 1
            if depth == 0:
                return i + 1
        elif depth == 0 and ch in ",":
            return i
        i += 1
    raise ValueError("unterminated JSON value")


def object_spans(text):
    """(start, end) of each element of the top-level "objects" array, in file order."""
    key = text.find('"objects"')
    if key < 0:
        raise ValueError('no "objects" array')
    i = text.index("[", key) + 1
    spans = []
    while True:
        i = _skip_ws(text, i)
        if text[i] == "]":
            return spans, i
        end = _end_of_value(text, i)
        spans.append((i, end))
        i = _skip_ws(text, end)
        if text[i] == ",":
            i += 1


def replace_objects(path, generated, managed):
    """Rewrites the scene file at `path`: top-level objects whose id `managed(id)` accepts are
    replaced by `generated` (written where the first of them stood); all other text is kept."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    json.loads(text)  # refuse to touch a file that does not parse
    spans, _ = object_spans(text)
    ids = [json.loads(text[a:b]).get("id") for a, b in spans]
    mine = [k for k, id_ in enumerate(ids) if managed(id_)]
    block = ",\n".join(dump_generated(o) for o in generated)
    if not mine:
        raise ValueError(path + ": none of the generated objects is in the file; add a placeholder")
    out = [text[: spans[0][0]]]
    placed = False
    for k, (a, b) in enumerate(spans):
        sep = text[spans[k - 1][1]: a] if k > 0 else ""
        if k in mine:
            if placed:
                continue
            placed = True
            out.append(sep + block.lstrip())
        else:
            out.append(sep + text[a:b])
    pos = spans[-1][1]
    out.append(text[pos:])
    new = "".join(out)
    json.loads(new)
    _write(path, new)
    return len(new)


def existing_object(path, id_):
    """The object with this id anywhere in the scene file, or None."""
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)

    def find(o):
        if o.get("id") == id_:
            return o
        for c in o.get("children", []):
            got = find(c)
            if got is not None:
                return got
        return None

    for o in doc["objects"]:
        got = find(o)
        if got is not None:
            return got
    return None


def write_template(name, root):
    path = os.path.join(CONTENT, "templates", name + ".json")
    text = '{"object":' + dump_generated(root, indent="").lstrip() + "}\n"
    json.loads(text)
    if not CHECK:
        os.makedirs(os.path.dirname(path), exist_ok=True)
    _write(path, text)
