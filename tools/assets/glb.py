"""Small writers for the game's binary assets: glTF 2.0 binaries (.glb) and PNG images.

Only the Python standard library is used, and every output is a pure function of its input, so the
generators reproduce the committed files byte for byte.
"""
import json
import struct
import zlib


def png_rgba(width, height, pixels):
    """PNG bytes of an 8-bit RGBA image; `pixels` is a bytes-like of width*height*4 values, top row first."""
    rows = bytearray()
    stride = width * 4
    for y in range(height):
        rows.append(0)  # no filter
        rows += pixels[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


FLOAT = 5126
UNSIGNED_BYTE = 5121
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963

_FORMATS = {FLOAT: "f", UNSIGNED_BYTE: "B", UNSIGNED_SHORT: "H", UNSIGNED_INT: "I"}
_SIZES = {FLOAT: 4, UNSIGNED_BYTE: 1, UNSIGNED_SHORT: 2, UNSIGNED_INT: 4}
_WIDTHS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class GlbBuilder:
    """Collects buffer views, accessors and the JSON document of one .glb file."""

    def __init__(self):
        self.binary = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "army-training tools/assets"},
                    "buffers": [], "bufferViews": [], "accessors": []}

    def _align(self):
        while len(self.binary) % 4:
            self.binary.append(0)

    def view(self, data, target=None):
        self._align()
        entry = {"buffer": 0, "byteOffset": len(self.binary), "byteLength": len(data)}
        if target is not None:
            entry["target"] = target
        self.binary += data
        self.doc["bufferViews"].append(entry)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, component, target=None, bounds=False, normalized=False):
        """Packs `values` (a flat list) as an accessor of `kind` ("VEC3"...) and `component` type;
        `normalized` integers read as 0..1."""
        width = _WIDTHS[kind]
        count = len(values) // width
        data = struct.pack("<%d%s" % (len(values), _FORMATS[component]), *values)
        entry = {"bufferView": self.view(data, target), "componentType": component, "count": count, "type": kind}
        if normalized:
            entry["normalized"] = True
        if bounds:
            entry["min"] = [min(values[i::width]) for i in range(width)]
            entry["max"] = [max(values[i::width]) for i in range(width)]
        self.doc["accessors"].append(entry)
        return len(self.doc["accessors"]) - 1

    def packed(self, arrays, component=FLOAT):
        """Accessors for several (values, kind) arrays stored one after another in a single buffer view."""
        data = bytearray()
        offsets = []
        for values, kind in arrays:
            offsets.append(len(data))
            data += struct.pack("<%d%s" % (len(values), _FORMATS[component]), *values)
        view = self.view(bytes(data))
        out = []
        for (values, kind), offset in zip(arrays, offsets):
            entry = {"bufferView": view, "componentType": component, "count": len(values) // _WIDTHS[kind], "type": kind}
            if offset:
                entry["byteOffset"] = offset
            self.doc["accessors"].append(entry)
            out.append(len(self.doc["accessors"]) - 1)
        return out

    def build(self):
        self._align()
        self.doc["buffers"] = [{"byteLength": len(self.binary)}]
        text = json.dumps(self.doc, separators=(",", ":"), sort_keys=True).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.binary)
        return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
                struct.pack("<II", len(self.binary), 0x004E4942) + bytes(self.binary))
