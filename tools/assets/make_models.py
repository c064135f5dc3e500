"""Makes the game's character models: the player, the rifleman, the gunner, the first-person arms
holding each weapon and the three guns on their own, each as one .glb with its skin, clips and a
painted texture.

    python3 tools/assets/make_models.py content/models

Every number below is authored here; nothing is downloaded. The output is the same byte for byte on
every run.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb import (ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER, FLOAT, UNSIGNED_BYTE, UNSIGNED_SHORT, GlbBuilder,  # noqa: E402
                 png_rgba)
from rig import (IDENTITY, add, cross, dot, length, lerp, mul, norm, qaxis, qconj, qeuler, qmul, qnorm, qrot,  # noqa: E402
                 sub, two_bone)
from shapes import Frame, blob, frame_along, path_tube, prism  # noqa: E402

# ---------------------------------------------------------------- texture

CELLS = 4          # the texture is a CELLS x CELLS grid of painted swatches
CELL_PX = 32
TEX = CELLS * CELL_PX

SKIN, SHIRT, TROUSERS, VEST, HELMET, BOOTS, METAL, FURNITURE, BELT, ACCENT, DARK, GLOVES, PACK = range(13)


class Lcg:
    """A tiny deterministic random source, so textures never depend on the Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def value_noise(size, period, seed):
    rng = Lcg(seed)
    grid = [[rng.next() for _ in range(period)] for _ in range(period)]
    out = []
    for y in range(size):
        fy = y * period / size
        y0 = int(fy)
        ty = fy - y0
        ty = ty * ty * (3 - 2 * ty)
        row = []
        for x in range(size):
            fx = x * period / size
            x0 = int(fx)
            tx = fx - x0
            tx = tx * tx * (3 - 2 * tx)
            a = grid[y0 % period][x0 % period]
            b = grid[y0 % period][(x0 + 1) % period]
            c = grid[(y0 + 1) % period][x0 % period]
            d = grid[(y0 + 1) % period][(x0 + 1) % period]
            row.append((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
        out.append(row)
    return out


def paint_texture(palette, seed):
    """palette: cell -> ("plain", rgb) | ("camo", [rgb, ...]) | ("weave", rgb) | ("metal", rgb)."""
    pixels = bytearray(TEX * TEX * 4)
    coarse = value_noise(CELL_PX, 4, seed)
    fine = value_noise(CELL_PX, 8, seed + 7)
    grain = Lcg(seed + 13)
    for cell in range(CELLS * CELLS):
        kind, colours = palette.get(cell, ("plain", (128, 128, 128)))
        cx = (cell % CELLS) * CELL_PX
        cy = (cell // CELLS) * CELL_PX
        for y in range(CELL_PX):
            for x in range(CELL_PX):
                n = grain.next() - 0.5
                if kind == "camo":
                    v = coarse[y][x] * 0.65 + fine[y][x] * 0.35
                    band = min(len(colours) - 1, int(v * len(colours) * 1.15 - 0.1 * len(colours)))
                    rgb = colours[max(0, band)]
                    shade = 1.0 + n * 0.08
                elif kind == "weave":
                    rgb = colours
                    shade = 1.0 + n * 0.1 + (0.05 if (x + y) % 4 < 2 else -0.05)
                elif kind == "metal":
                    rgb = colours
                    shade = 1.0 + n * 0.05 + 0.12 * (1.0 - y / CELL_PX)
                else:
                    rgb = colours
                    shade = 1.0 + n * 0.06
                # A darker rim round each swatch reads as seams and worn edges.
                edge = min(x, y, CELL_PX - 1 - x, CELL_PX - 1 - y)
                if kind != "plain" and edge < 2:
                    shade *= 0.82
                i = ((cy + y) * TEX + cx + x) * 4
                for k in range(3):
                    pixels[i + k] = max(0, min(255, int(rgb[k] * shade)))
                pixels[i + 3] = 255
    return png_rgba(TEX, TEX, pixels)


def cell_uv(cell, u, v):
    """Texture coordinates of (u, v) in 0..1 inside a swatch, kept off its rim."""
    u = 0.12 + 0.76 * u
    v = 0.12 + 0.76 * v
    return ((cell % CELLS + u) / CELLS, (cell // CELLS + v) / CELLS)


# ---------------------------------------------------------------- meshes


class Mesh:
    cell_uv = staticmethod(cell_uv)

    def __init__(self, joint_names):
        self.joint_names = joint_names
        self.positions, self.normals, self.uvs, self.joints, self.weights, self.indices = [], [], [], [], [], []

    def vertex(self, p, n, uv, joint):
        self.positions += p
        self.normals += norm(n)
        self.uvs += uv
        self.joints += [self.joint_names.index(joint), 0, 0, 0]
        self.weights += [1.0, 0.0, 0.0, 0.0]
        return len(self.positions) // 3 - 1

    def triangle(self, a, b, c, outward):
        pa, pb, pc = (tuple(self.positions[i * 3:i * 3 + 3]) for i in (a, b, c))
        if dot(cross(sub(pb, pa), sub(pc, pa)), outward) < 0:
            b, c = c, b
        self.indices += [a, b, c]

    def quad(self, joint, cell, corners, normal):
        uvs = [(0, 0), (1, 0), (1, 1), (0, 1)]
        ids = [self.vertex(p, normal, cell_uv(cell, *uv), joint) for p, uv in zip(corners, uvs)]
        self.triangle(ids[0], ids[1], ids[2], normal)
        self.triangle(ids[0], ids[2], ids[3], normal)

    def box(self, joint, cell, center, size, rotation=IDENTITY):
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        axes = [qrot(rotation, (1, 0, 0)), qrot(rotation, (0, 1, 0)), qrot(rotation, (0, 0, 1))]
        half = [hx, hy, hz]
        for a in range(3):
            for s in (-1, 1):
                n = mul(axes[a], s)
                u_axis = axes[(a + 1) % 3]
                v_axis = axes[(a + 2) % 3]
                hu = half[(a + 1) % 3]
                hv = half[(a + 2) % 3]
                c = add(center, mul(n, half[a]))
                corners = [add(c, add(mul(u_axis, du * hu), mul(v_axis, dv * hv)))
                           for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
                self.quad(joint, cell, corners, n)

    def tube(self, joint, cell, p0, p1, r0, r1, sides=8, caps=True, squash=(1.0, 1.0)):
        axis = norm(sub(p1, p0))
        side = norm(cross(axis, (0, 0, 1))) if abs(axis[2]) < 0.9 else norm(cross(axis, (1, 0, 0)))
        up = cross(side, axis)
        ring0, ring1 = [], []
        for i in range(sides + 1):
            a = 2 * math.pi * i / sides
            d = add(mul(side, math.cos(a) * squash[0]), mul(up, math.sin(a) * squash[1]))
            slope = (r0 - r1) / max(1e-6, math.sqrt(sum(x * x for x in sub(p1, p0))))
            n = norm(add(d, mul(axis, slope)))
            ring0.append(self.vertex(add(p0, mul(d, r0)), n, cell_uv(cell, i / sides, 0), joint))
            ring1.append(self.vertex(add(p1, mul(d, r1)), n, cell_uv(cell, i / sides, 1), joint))
        for i in range(sides):
            a, b, c, d = ring0[i], ring0[i + 1], ring1[i + 1], ring1[i]
            mid = tuple(self.normals[a * 3:a * 3 + 3])
            self.triangle(a, b, c, mid)
            self.triangle(a, c, d, mid)
        if caps:
            for p, r, n in ((p0, r0, mul(axis, -1)), (p1, r1, axis)):
                centre = self.vertex(p, n, cell_uv(cell, 0.5, 0.5), joint)
                rim = []
                for i in range(sides):
                    a = 2 * math.pi * i / sides
                    d = add(mul(side, math.cos(a) * squash[0]), mul(up, math.sin(a) * squash[1]))
                    rim.append(self.vertex(add(p, mul(d, r)), n,
                                           cell_uv(cell, 0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a)), joint))
                for i in range(sides):
                    self.triangle(centre, rim[i], rim[(i + 1) % sides], n)

    def ellipsoid(self, joint, cell, center, radii, segments=10, rings=7, bottom=-1.0):
        """An ellipsoid; bottom > -1 cuts it off below that height (as a share of the radius), closed by a disc."""
        lo = math.asin(max(-1.0, min(1.0, bottom)))
        grid = []
        for r in range(rings + 1):
            lat = lo + (math.pi / 2 - lo) * r / rings
            row = []
            for s in range(segments + 1):
                lon = 2 * math.pi * s / segments
                d = (math.cos(lat) * math.sin(lon), math.sin(lat), math.cos(lat) * math.cos(lon))
                p = add(center, (d[0] * radii[0], d[1] * radii[1], d[2] * radii[2]))
                n = norm((d[0] / radii[0], d[1] / radii[1], d[2] / radii[2]))
                row.append(self.vertex(p, n, cell_uv(cell, s / segments, r / rings), joint))
            grid.append(row)
        for r in range(rings):
            for s in range(segments):
                a, b, c, d = grid[r][s], grid[r][s + 1], grid[r + 1][s + 1], grid[r + 1][s]
                out = norm(sub(tuple(self.positions[a * 3:a * 3 + 3]), center))
                if r + 1 < rings:
                    self.triangle(a, b, c, out)
                self.triangle(a, c, d, out)
        if bottom > -1.0:
            n = (0, -1, 0)
            y = center[1] + math.sin(lo) * radii[1]
            centre = self.vertex((center[0], y, center[2]), n, cell_uv(cell, 0.5, 0.5), joint)
            rim = [self.vertex(tuple(self.positions[i * 3:i * 3 + 3]), n, cell_uv(cell, 0.5, 0.5), joint)
                   for i in grid[0][:segments]]
            for s in range(segments):
                self.triangle(centre, rim[s], rim[(s + 1) % segments], n)


# ---------------------------------------------------------------- the soldier's skeleton

SOLDIER_JOINTS = [
    # name, parent, rest position in the model (metres; +Y up, +Z forward, +X to the soldier's right)
    ("hips", None, (0.0, 0.96, 0.0)),
    ("spine", "hips", (0.0, 1.06, 0.0)),
    ("chest", "spine", (0.0, 1.26, 0.0)),
    ("head", "chest", (0.0, 1.52, 0.0)),
    ("upperArm.L", "chest", (-0.2, 1.44, 0.0)),
    ("forearm.L", "upperArm.L", (-0.2, 1.16, 0.0)),
    ("hand.L", "forearm.L", (-0.2, 0.92, 0.0)),
    ("upperArm.R", "chest", (0.2, 1.44, 0.0)),
    ("forearm.R", "upperArm.R", (0.2, 1.16, 0.0)),
    ("hand.R", "forearm.R", (0.2, 0.92, 0.0)),
    ("thigh.L", "hips", (-0.1, 0.92, 0.0)),
    ("shin.L", "thigh.L", (-0.1, 0.5, 0.0)),
    ("foot.L", "shin.L", (-0.1, 0.09, 0.0)),
    ("thigh.R", "hips", (0.1, 0.92, 0.0)),
    ("shin.R", "thigh.R", (0.1, 0.5, 0.0)),
    ("foot.R", "shin.R", (0.1, 0.09, 0.0)),
    ("weapon", "chest", (0.12, 1.36, 0.3)),
]
REST = {n: p for n, _, p in SOLDIER_JOINTS}
PARENT = {n: par for n, par, _ in SOLDIER_JOINTS}
NAMES = [n for n, _, _ in SOLDIER_JOINTS]


def local_rest(name, joints=None):
    joints = joints or SOLDIER_JOINTS
    rest = {n: p for n, _, p in joints}
    parent = {n: par for n, par, _ in joints}[name]
    return sub(rest[name], rest[parent]) if parent else rest[name]


def soldier_mesh(kit):
    m = Mesh(NAMES)
    # Legs: trousers over thighs and shins, knee pads, boots.
    for s, side in ((-1, "L"), (1, "R")):
        x = 0.1 * s
        m.tube("thigh." + side, TROUSERS, (x, 0.97, 0.0), (x, 0.5, 0.0), 0.095, 0.075)
        m.tube("shin." + side, TROUSERS, (x, 0.52, 0.0), (x, 0.14, 0.0), 0.072, 0.06)
        m.box("shin." + side, BELT, (x, 0.5, 0.06), (0.12, 0.1, 0.05))
        m.box("foot." + side, BOOTS, (x, 0.1, 0.015), (0.13, 0.16, 0.15))
        m.box("foot." + side, BOOTS, (x, 0.04, 0.06), (0.13, 0.08, 0.27))
    # Hips and torso.
    m.box("hips", TROUSERS, (0, 0.95, 0), (0.32, 0.2, 0.21))
    m.box("hips", BELT, (0, 1.03, 0), (0.34, 0.06, 0.23))
    m.box("hips", BELT, (0.0, 1.03, 0.118), (0.07, 0.045, 0.01))
    m.tube("spine", SHIRT, (0, 1.04, 0), (0, 1.28, 0), 0.16, 0.19, squash=(1.0, 0.66))
    m.box("chest", SHIRT, (0, 1.36, 0), (0.4, 0.22, 0.23))
    m.tube("chest", SHIRT, (0, 1.45, 0), (0, 1.5, 0), 0.065, 0.06)
    if kit["vest"]:
        m.box("chest", VEST, (0, 1.32, 0), (0.43, 0.3, 0.27))
        for px in (-0.12, 0.0, 0.12):
            m.box("chest", VEST, (px, 1.25, 0.15), (0.1, 0.11, 0.05))
        m.box("spine", VEST, (0, 1.12, 0), (0.38, 0.1, 0.25))
    if kit["pack"]:
        m.box("chest", PACK, (0, 1.3, -0.19), (0.3, 0.34, 0.13))
        m.box("chest", PACK, (0, 1.18, -0.26), (0.26, 0.1, 0.04))
    # Arms: sleeves, then gloves or bare hands.
    for s, side in ((-1, "L"), (1, "R")):
        x = 0.2 * s
        m.ellipsoid("upperArm." + side, SHIRT, (x, 1.43, 0), (0.085, 0.075, 0.085), 8, 4)
        m.tube("upperArm." + side, SHIRT, (x, 1.44, 0), (x, 1.15, 0), 0.068, 0.056)
        m.tube("forearm." + side, SHIRT if kit["long_sleeves"] else SKIN, (x, 1.17, 0), (x, 0.95, 0), 0.055, 0.045)
        m.box("hand." + side, GLOVES if kit["gloves"] else SKIN, (x, 0.88, 0.01), (0.06, 0.1, 0.09))
        if kit["bands"]:
            m.tube("upperArm." + side, ACCENT, (x, 1.34, 0), (x, 1.28, 0), 0.072, 0.07, caps=False)
    # Head: face, eyes, headgear.
    m.ellipsoid("head", SKIN, (0, 1.64, 0.01), (0.1, 0.12, 0.11), 10, 6)
    for s in (-1, 1):
        m.box("head", DARK, (0.037 * s, 1.655, 0.112), (0.026, 0.018, 0.012))
    m.box("head", SKIN, (0, 1.62, 0.118), (0.03, 0.04, 0.03))
    # Cropped hair over the back and sides of the head, below the headgear.
    m.ellipsoid("head", DARK, (0, 1.655, -0.022), (0.103, 0.112, 0.104), 10, 6)
    if kit["headgear"] == "helmet":
        m.ellipsoid("head", HELMET, (0, 1.68, 0.0), (0.135, 0.12, 0.145), 12, 5, bottom=0.0)
        m.tube("head", HELMET, (0, 1.67, 0.0), (0, 1.685, 0.0), 0.15, 0.14, sides=12)
        m.box("head", BELT, (0, 1.66, 0.13), (0.2, 0.02, 0.02))
    elif kit["headgear"] == "beret":
        m.ellipsoid("head", ACCENT, (-0.02, 1.73, -0.005), (0.125, 0.05, 0.13), 10, 4, bottom=0.0)
        m.tube("head", BELT, (0, 1.715, 0.0), (0, 1.735, 0.0), 0.108, 0.108, sides=10)
    else:  # a field cap with a peak
        m.ellipsoid("head", HELMET, (0, 1.7, 0.0), (0.112, 0.07, 0.118), 10, 4, bottom=0.0)
        m.box("head", HELMET, (0, 1.7, 0.13), (0.16, 0.015, 0.08))
    if kit["weapon"]:
        weapon_mesh(m, kit["weapon"], "weapon", REST["weapon"], fine=False)
    return m


def weapon_mesh(m, kind, joint, origin, stock=True, fine=True):
    """Weapon geometry around the weapon joint's rest position `origin`: the grip under it, the muzzle
    along +Z. `fine` adds the small parts (rail teeth, vents, slots, trigger) that only show close up."""
    f = Frame(origin)

    def at(p): return add(origin, p)

    def side(profile, width, cell, bevel, x=0.0):
        prism(m, joint, cell, f.moved((x, 0.0, 0.0)), profile, width, bevel)

    def along(z0, z1, r0, r1, cell, y=0.0, x=0.0, sides=10, phase=0.0, caps=True):
        path_tube(m, joint, cell, [at((x, y, z0)), at((x, y, z1))], [r0, r1], sides=sides, caps=caps, phase=phase)

    if kind == "pistol":
        # Slide with its rear serrations, a polymer frame and grip, sights and the bore.
        side([(-0.035, 0.0), (0.13, 0.0), (0.13, 0.026), (0.122, 0.034), (-0.028, 0.034), (-0.035, 0.027)],
             0.028, METAL, 0.004)
        side([(-0.03, -0.021), (0.118, -0.021), (0.124, -0.008), (0.124, 0.0), (-0.036, 0.0)], 0.026, FURNITURE, 0.004)
        side([(-0.04, -0.018), (0.008, -0.018), (0.0, -0.05), (-0.012, -0.112), (-0.056, -0.116), (-0.052, -0.088),
              (-0.05, -0.03), (-0.058, -0.012)], 0.03, FURNITURE, 0.007)
        side([(-0.018, -0.108), (-0.01, -0.122), (-0.058, -0.126), (-0.058, -0.112)], 0.032, METAL, 0.004)
        path_tube(m, joint, METAL if fine else FURNITURE,
                  [at((0, -0.02, 0.036)), at((0, -0.044, 0.03)), at((0, -0.05, 0.008)), at((0, -0.04, -0.004))],
                  [0.0042] * 4, sides=6)
        along(0.128, 0.133, 0.0065, 0.0065, DARK, y=0.015, sides=8)
        side([(0.11, 0.034), (0.122, 0.034), (0.12, 0.042), (0.113, 0.042)], 0.005, METAL, 0.0)
        for x in (-0.008, 0.008):
            side([(-0.03, 0.034), (-0.018, 0.034), (-0.018, 0.043), (-0.028, 0.043)], 0.006, METAL, 0.0, x=x)
        if fine:
            side([(0.018, -0.02), (0.024, -0.02), (0.02, -0.038), (0.014, -0.04)], 0.006, METAL, 0.001)
            for k in range(5):
                z = -0.028 + 0.007 * k
                m.box(joint, DARK, at((0, 0.018, z)), (0.0295, 0.02, 0.0025))
        return
    heavy = kind == "heavy"
    s = 1.25 if heavy else 1.0
    # Receiver: the upper with its ejection port and charging handle, the lower with the magazine well.
    w = 0.062 if heavy else 0.046
    side([(-0.11, 0.0), (0.17 * s, 0.0), (0.17 * s, 0.05 * s), (-0.09, 0.05 * s), (-0.11, 0.034 * s)], w, METAL, 0.006)
    side([(-0.11, -0.034), (0.07, -0.034), (0.1, -0.01), (0.1, 0.0), (-0.115, 0.0), (-0.115, -0.018)], w - 0.004,
         METAL, 0.005)
    m.box(joint, DARK, at((w / 2, 0.024, 0.05)), (0.003, 0.02, 0.07))
    side([(-0.128, 0.034), (-0.1, 0.034), (-0.1, 0.046), (-0.124, 0.046)], 0.03, METAL, 0.003)
    # Pistol grip and trigger guard.
    grip = [(-0.064, -0.03), (-0.012, -0.03), (-0.018, -0.05), (-0.04, -0.134), (-0.05, -0.146), (-0.086, -0.146),
            (-0.092, -0.132), (-0.07, -0.05)]
    side(grip, 0.032, FURNITURE, 0.008)
    path_tube(m, joint, METAL if fine else FURNITURE,
              [at((0, -0.034, 0.03)), at((0, -0.06, 0.024)), at((0, -0.066, 0.0)), at((0, -0.058, -0.016))],
              [0.004] * 4, sides=6)
    if fine:
        side([(0.004, -0.034), (0.01, -0.034), (0.006, -0.05), (0.0, -0.054)], 0.006, METAL, 0.001)
    top = 0.05 * s
    if heavy:
        # Feed cover, carry handle, a ventilated barrel shroud with the bipod folded under it, a drum.
        side([(-0.08, top), (0.16, top), (0.14, top + 0.022), (-0.06, top + 0.022)], 0.058, METAL, 0.006)
        path_tube(m, joint, FURNITURE, [at((0, top + 0.022, 0.0)), at((0, top + 0.06, 0.03)), at((0, top + 0.064, 0.1)),
                                        at((0, top + 0.024, 0.15))], [0.008] * 4, sides=6)
        along(0.2, 0.52, 0.03, 0.03, METAL, y=0.03, sides=12)
        along(0.52, 0.56, 0.03, 0.022, METAL, y=0.03, sides=12, caps=False)
        along(0.5, 0.74, 0.013, 0.012, METAL, y=0.03, sides=10)
        along(0.74, 0.8, 0.018, 0.02, METAL, y=0.03, sides=8, phase=math.pi / 8)
        along(0.799, 0.801, 0.011, 0.011, DARK, y=0.03, sides=8)
        side([(0.5, 0.056), (0.54, 0.056), (0.53, 0.092), (0.515, 0.092)], 0.01, METAL, 0.002)
        for x in (-0.018, 0.018):
            path_tube(m, joint, METAL, [at((x, -0.004, 0.5)), at((x, -0.008, 0.34)), at((x * 1.3, -0.012, 0.26))],
                      [0.0055] * 3, sides=6)
        if fine:
            for k in range(6):
                z = 0.23 + 0.05 * k
                for ang in (-0.8, 0.0, 0.8):
                    c = at((math.sin(ang) * 0.0295, 0.03 + math.cos(ang) * 0.0295, z))
                    m.box(joint, DARK, c, (0.012, 0.012, 0.022), qaxis((0, 0, 1), -math.degrees(ang)))
        drum = Frame(at((0.0, -0.11, 0.07)), (0, 1, 0), (-1, 0, 0), (0, 0, 1))
        path_tube(m, joint, METAL, [drum.point((0, -0.036, 0)), drum.point((0, 0.036, 0))], [0.078, 0.078], sides=18)
        for y in (-0.039, 0.039):
            path_tube(m, joint, FURNITURE, [drum.point((0, y * 0.97, 0)), drum.point((0, y * 1.03, 0))], [0.05, 0.05],
                      sides=12)
        side([(0.03, -0.03), (0.11, -0.03), (0.105, -0.06), (0.035, -0.06)], 0.03, METAL, 0.004)
    else:
        # Rail with its teeth, a flat-topped handguard with vents, barrel, front sight, muzzle brake.
        side([(-0.085, top), (0.16, top), (0.16, top + 0.011), (-0.085, top + 0.011)], 0.026, METAL, 0.003)
        if fine:
            for k in range(11):
                m.box(joint, METAL, at((0, top + 0.014, -0.07 + 0.022 * k)), (0.028, 0.006, 0.009))
        path_tube(m, joint, FURNITURE, [at((0, 0.022, 0.165)), at((0, 0.022, 0.42))], [0.033, 0.031], sides=8,
                  phase=math.pi / 8)
        if fine:
            for k in range(4):
                for x in (-1, 1):
                    m.box(joint, DARK, at((0.0305 * x, 0.024, 0.215 + 0.05 * k)), (0.004, 0.012, 0.03))
        along(0.42, 0.64, 0.0095, 0.009, METAL, y=0.02, sides=10)
        along(0.44, 0.47, 0.016, 0.016, METAL, y=0.02, sides=8, phase=math.pi / 8)
        side([(0.435, 0.034), (0.475, 0.034), (0.466, 0.084), (0.448, 0.084)], 0.016, METAL, 0.003)
        side([(0.452, 0.084), (0.46, 0.084), (0.459, 0.098), (0.454, 0.098)], 0.004, METAL, 0.0)
        along(0.63, 0.69, 0.0135, 0.0135, METAL, y=0.02, sides=8, phase=math.pi / 8)
        along(0.689, 0.691, 0.0065, 0.0065, DARK, y=0.02, sides=8)
        if fine:
            for k in range(3):
                m.box(joint, DARK, at((0, 0.032, 0.643 + 0.016 * k)), (0.01, 0.006, 0.008))
        # Rear sight on the rail.
        side([(-0.075, top + 0.011), (-0.03, top + 0.011), (-0.034, top + 0.036), (-0.05, top + 0.042),
              (-0.07, top + 0.036)], 0.026, METAL, 0.004)
        # A curved magazine.
        side([(0.02, -0.034), (0.078, -0.034), (0.096, -0.12), (0.12, -0.196), (0.07, -0.206), (0.046, -0.124)],
             0.026, FURNITURE, 0.006)
        side([(0.066, -0.2), (0.124, -0.19), (0.128, -0.202), (0.07, -0.214)], 0.03, FURNITURE, 0.004)
    # Buffer tube; in first-person view the stock beyond it would sit against the eye, and the tube is
    # cut short before it fills the corner of the screen.
    along(-0.11, -0.22 if stock else -0.15, 0.017, 0.017, METAL, y=0.022, sides=10)
    if stock:
        # A shaped stock with a cheek rest, and a rubber butt pad.
        k = 1.1 if heavy else 1.0
        side([(-0.17, 0.048 * k), (-0.385, 0.05 * k), (-0.39, -0.078 * k), (-0.36, -0.088 * k), (-0.3, -0.06 * k),
              (-0.22, -0.018), (-0.17, -0.008)], 0.042 * k, FURNITURE, 0.009)
        side([(-0.39, 0.052 * k), (-0.408, 0.052 * k), (-0.408, -0.09 * k), (-0.39, -0.08 * k)], 0.046 * k, BOOTS, 0.006)


# ---------------------------------------------------------------- the soldier's poses

GRIP = (0.0, -0.072, -0.045)      # right hand on the grip, weapon space
FORE = (0.0, -0.035, 0.27)        # left hand under the handguard
# The figure whose gun is a separate object holds that gun where the scene carries it, out to the right
# and forward of where the soldiers hold theirs, with the right hand alone; the left arm hangs relaxed.
HOLD_SHIFT = [(0.0, 0.0, 0.0)]
CARRIED_SHIFT = (0.18, -0.01, 0.2)
RELAXED_LEFT = (-0.23, -0.34, 0.07)  # chest space


def hold(pose, weapon_t, weapon_r=IDENTITY, left=None, right=GRIP, left_free=None, right_free=None):
    """Sets the weapon joint and solves both arms onto it (or onto free targets, in chest space)."""
    left = left if left is not None else LEFT_GRIP[0]
    if left is None and left_free is None:
        left_free = RELAXED_LEFT
    pose["weapon"] = weapon_r
    pose["weapon_t"] = weapon_t
    chest = REST["chest"]
    for side, grip, free in (("L", left, left_free), ("R", right, right_free)):
        shoulder = sub(REST["upperArm." + side], chest)
        target = free if free is not None else add(add(weapon_t, HOLD_SHIFT[0]), qrot(weapon_r, grip))
        s = -1 if side == "L" else 1
        pole = (0.9 * s, -1.0, -0.4)
        rest_a = sub(REST["forearm." + side], REST["upperArm." + side])
        rest_b = sub(REST["hand." + side], REST["forearm." + side])
        up, low = two_bone(shoulder, target, 0.28, 0.24, pole, rest_a, rest_b)
        pose["upperArm." + side] = up
        pose["forearm." + side] = low
    return pose


HOLD_T = sub(REST["weapon"], REST["chest"])
AIM_T = add(HOLD_T, (-0.03, 0.13, 0.02))
LEFT_GRIP = [FORE]  # where the left hand holds the gun; None: it does not (the figure whose gun is separate)


def legs(pose, hips_t, foot_l, foot_r, knee_dir=(0, 0, 1)):
    """Solves both legs so the feet (ankles, model space) stand at the targets; hips unturned."""
    for side, foot in (("L", foot_l), ("R", foot_r)):
        hip = add(hips_t, sub(REST["thigh." + side], REST["hips"]))
        rest_a = sub(REST["shin." + side], REST["thigh." + side])
        rest_b = sub(REST["foot." + side], REST["shin." + side])
        up, low = two_bone(hip, foot, 0.42, 0.41, knee_dir, rest_a, rest_b)
        pose["thigh." + side] = qnorm(up)
        pose["shin." + side] = qnorm(low)
    pose["hips_t"] = hips_t
    return pose


def step_foot(phase, stride, lift, stance=0.5):
    """Ankle offset (z, y) of a foot through one step cycle: planted and sliding back, then swung forward."""
    phase %= 1.0
    if phase < stance:
        f = phase / stance
        return stride * (0.5 - f), 0.0
    f = (phase - stance) / (1.0 - stance)
    return stride * (-0.5 + (0.5 - 0.5 * math.cos(math.pi * f))), lift * math.sin(math.pi * f)


def locomotion(cycle, stride, lift, stance, hips_y, bob, lean, arm_swing=0.0, crouch=False):
    def pose(t):
        p = t / cycle
        out = {}
        zl, yl = step_foot(p, stride, lift, stance)
        zr, yr = step_foot(p + 0.5, stride, lift, stance)
        hy = hips_y - bob * math.cos(4 * math.pi * p)
        legs(out, (0, hy, 0.02 if crouch else 0.0), (-0.11, 0.09 + yl, zl), (0.11, 0.09 + yr, zr))
        out["hips"] = qeuler(y=6 * math.sin(2 * math.pi * p))
        out["spine"] = qeuler(x=lean, y=-6 * math.sin(2 * math.pi * p))
        out["chest"] = qeuler(x=2 * math.cos(4 * math.pi * p))
        out["head"] = qeuler(x=-lean * 0.7)
        swing = arm_swing * math.sin(2 * math.pi * p)
        hold(out, add(HOLD_T, (0.0, 0.01 * math.cos(4 * math.pi * p), swing)))
        return out
    return pose


def idle(t):
    out = {}
    b = math.sin(2 * math.pi * t / 2.4)
    legs(out, (0, 0.95 - 0.004 * b, 0), (-0.12, 0.09, 0.02), (0.12, 0.09, -0.04))
    out["spine"] = qeuler(x=2 + 1.2 * b)
    out["chest"] = qeuler(x=0.8 * b, y=-8)
    out["head"] = qeuler(x=-2 - 0.8 * b, y=8 + 3 * math.sin(2 * math.pi * t / 4.8))
    hold(out, add(HOLD_T, (0.02, -0.06, -0.04)), qeuler(x=18, y=-10))
    return out


def crouch_walk(cycle, stride):
    return locomotion(cycle, stride, 0.1, 0.55, 0.62, 0.01, 18, crouch=True)


def jump(t):
    # 0..0.12 the push, then knees drawn up at the top of the jump.
    out = {}
    k = min(1.0, t / 0.12)
    tuck = max(0.0, min(1.0, (t - 0.12) / 0.2))
    hy = 0.95 - 0.08 * math.sin(math.pi * k)
    legs(out, (0, hy, 0), (-0.11, 0.09 + 0.32 * tuck, 0.1 * tuck), (0.11, 0.09 + 0.18 * tuck, -0.12 * tuck))
    out["spine"] = qeuler(x=8 * (1 - tuck) + 4)
    hold(out, add(HOLD_T, (0, 0.03 * tuck, 0)))
    return out


def fall(t):
    out = {}
    w = math.sin(2 * math.pi * t / 0.8)
    legs(out, (0, 0.95, 0), (-0.12, 0.22 + 0.04 * w, 0.08), (0.12, 0.16 - 0.04 * w, -0.1))
    out["spine"] = qeuler(x=-4)
    out["head"] = qeuler(x=10)
    hold(out, add(HOLD_T, (0.0, 0.05, -0.03)), qeuler(x=-10))
    return out


def land(t):
    out = {}
    d = math.sin(math.pi * min(1.0, t / 0.4))
    legs(out, (0, 0.95 - 0.3 * d, 0.03 * d), (-0.13, 0.09, 0.06), (0.13, 0.09, -0.06))
    out["spine"] = qeuler(x=22 * d)
    out["head"] = qeuler(x=-14 * d)
    hold(out, add(HOLD_T, (0, -0.05 * d, 0)))
    return out


def roll(t, length=0.6):
    f = t / length
    out = {}
    spin = 360.0 * min(1.0, max(0.0, (f - 0.1) / 0.8))
    curl = math.sin(math.pi * f)
    out["hips"] = qeuler(x=spin)
    out["hips_t"] = (0, 0.95 - 0.45 * curl, 0)
    for side in ("L", "R"):
        out["thigh." + side] = qeuler(x=-110 * curl)
        out["shin." + side] = qeuler(x=130 * curl)
    out["spine"] = qeuler(x=30 * curl)
    out["chest"] = qeuler(x=20 * curl)
    out["head"] = qeuler(x=25 * curl)
    hold(out, add(HOLD_T, (0, -0.05 * curl, -0.1 * curl)), qeuler(x=30 * curl))
    return out


SLUNG = dict(weapon_t=(0.02, 0.05, -0.2), weapon_r=qeuler(z=55, y=180))


def climb_hands(pose, hand_l, hand_r):
    hold(pose, SLUNG["weapon_t"], SLUNG["weapon_r"], left_free=sub(hand_l, REST["chest"]),
         right_free=sub(hand_r, REST["chest"]))


def ladder(t, cycle=1.0):
    p = t / cycle
    out = {}
    a = math.sin(2 * math.pi * p)
    legs(out, (0, 0.95, -0.05), (-0.12, 0.3 + 0.2 * a, 0.18), (0.12, 0.3 - 0.2 * a, 0.18))
    out["spine"] = qeuler(x=4)
    out["head"] = qeuler(x=-14)
    climb_hands(out, (-0.16, 1.72 - 0.2 * a, 0.3), (0.16, 1.72 + 0.2 * a, 0.3))
    return out


def rope(t, cycle=1.0):
    p = t / cycle
    out = {}
    a = math.sin(2 * math.pi * p)
    lift = 0.5 + 0.5 * math.cos(2 * math.pi * p)
    legs(out, (0, 0.95, -0.05), (-0.04, 0.4 + 0.15 * lift, 0.25), (0.06, 0.5 + 0.15 * lift, 0.2))
    out["spine"] = qeuler(x=-6)
    out["head"] = qeuler(x=-22)
    climb_hands(out, (-0.03, 1.9 - 0.18 * a, 0.24), (0.03, 1.9 + 0.18 * a, 0.26))
    return out


def hang(t):
    out = {}
    s = math.sin(2 * math.pi * t / 1.6)
    legs(out, (0, 0.95, 0.0), (-0.1, 0.12 + 0.04 * s, 0.05 + 0.05 * s), (0.1, 0.12 - 0.04 * s, 0.05 - 0.05 * s))
    out["hips"] = qeuler(x=4 * s)
    out["head"] = qeuler(x=-18)
    climb_hands(out, (-0.2, 2.02, 0.12), (0.2, 2.02, 0.12))
    return out


def wall_climb(t, length=1.0):
    # Reach for the top of the wall, pull the chest over it, push down with straight arms, knee up.
    f = t / length
    out = {}
    reach = max(0.0, min(1.0, f / 0.3))
    pull = max(0.0, min(1.0, (f - 0.3) / 0.45))
    hand_y = 1.95 - 0.85 * pull
    hand_z = 0.35
    knee = math.sin(math.pi * max(0.0, min(1.0, (f - 0.45) / 0.55)))
    legs(out, (0, 0.95, 0), (-0.12, 0.1 + 0.25 * reach * (1 - pull) + 0.4 * knee, 0.15 + 0.15 * knee),
         (0.12, 0.1 + 0.1 * reach, -0.1))
    out["spine"] = qeuler(x=8 + 30 * pull)
    out["head"] = qeuler(x=-20 * (1 - pull))
    climb_hands(out, (-0.2, hand_y, hand_z), (0.2, hand_y, hand_z))
    return out


def vault(t, length=0.7):
    # One hand on the hurdle, legs tucked and swung over.
    f = t / length
    out = {}
    tuck = math.sin(math.pi * f)
    legs(out, (0, 0.95, 0), (-0.1 + 0.18 * tuck, 0.1 + 0.45 * tuck, 0.1 * tuck),
         (0.1 + 0.22 * tuck, 0.1 + 0.38 * tuck, -0.08 * tuck))
    out["hips"] = qeuler(z=-14 * tuck)
    out["spine"] = qeuler(x=20 * tuck, z=10 * tuck)
    out["head"] = qeuler(x=-12 * tuck)
    hold(out, add(HOLD_T, (0.02, 0.03 * tuck, 0)), right_free=None,
         left_free=sub((-0.25, 1.25 - 0.3 * tuck, 0.25), REST["chest"]))
    return out


def step_up(t, length=0.55):
    f = t / length
    out = {}
    up = math.sin(math.pi * min(1.0, f / 0.6))
    legs(out, (0, 0.95, 0.02 * up), (-0.11, 0.09 + 0.42 * up, 0.3 * up), (0.11, 0.09, -0.08 * up))
    out["spine"] = qeuler(x=16 * up)
    hold(out, HOLD_T)
    return out


def aim(t):
    out = {}
    s = math.sin(2 * math.pi * t / 2.0)
    out["spine"] = qeuler(y=-4)
    out["chest"] = qeuler(x=-2 + 0.5 * s, y=-6)
    out["head"] = qeuler(x=4, y=10, z=-6)
    hold(out, add(AIM_T, (0, 0.003 * s, 0)), qeuler(y=2))
    return out


def fire(t, length=0.18):
    out = aim(0.0)
    kick = math.exp(-18 * t) * (1 if t > 0.0 else 0) if t < length else 0.0
    kick = max(0.0, math.sin(math.pi * min(1.0, t / 0.05))) if t < 0.05 else kick
    out["chest"] = qmul(out["chest"], qeuler(x=-5 * kick))
    hold(out, add(AIM_T, (0, 0.012 * kick, -0.05 * kick)), qeuler(x=-9 * kick, y=2))
    return out


def reload(t, length=1.6):
    f = t / length
    out = {}
    tilt = math.sin(math.pi * min(1.0, f / 0.9)) if f < 0.9 else 0.0
    out["chest"] = qeuler(x=6 * tilt)
    out["head"] = qeuler(x=16 * tilt)
    weapon_t = add(HOLD_T, (-0.05 * tilt, -0.03 * tilt, -0.05 * tilt))
    weapon_r = qeuler(x=12 * tilt, z=-30 * tilt)
    hold(out, weapon_t, weapon_r)
    # The left hand leaves the handguard, pulls the magazine to the belt and brings a new one.
    if 0.15 < f < 0.8:
        g = (f - 0.15) / 0.65
        mag = add(weapon_t, qrot(weapon_r, (0, -0.12, 0.08)))
        belt = sub((-0.14, 1.02, 0.16), REST["chest"])
        target = lerp(mag, belt, math.sin(math.pi * g))
        hold(out, weapon_t, weapon_r, left_free=target)
    return out


def hit(t, length=0.4):
    f = t / length
    j = math.sin(math.pi * min(1.0, f / 0.3)) if f < 0.3 else math.exp(-6 * (f - 0.3)) * 1.0
    out = {}
    out["spine"] = qeuler(x=-12 * j, z=5 * j)
    out["chest"] = qeuler(x=-8 * j)
    out["head"] = qeuler(x=-18 * j, y=10 * j)
    hold(out, add(HOLD_T, (0.03 * j, 0.04 * j, -0.06 * j)), qeuler(x=-20 * j))
    return out


def death(t, length=1.2):
    # The knees go, the body twists and falls back, ending flat on the ground.
    f = min(1.0, t / length)
    buckle = min(1.0, f / 0.35)
    fallf = max(0.0, min(1.0, (f - 0.2) / 0.6))
    fallf = fallf * fallf * (3 - 2 * fallf)
    out = {}
    out["hips"] = qeuler(x=-88 * fallf, y=18 * fallf)
    out["hips_t"] = (0, 0.95 - 0.35 * buckle * (1 - fallf) - 0.8 * fallf, -0.35 * fallf)
    for side, s in (("L", -1), ("R", 1)):
        out["thigh." + side] = qeuler(x=-50 * buckle * (1 - fallf) - 10 * fallf, z=8 * s * fallf)
        out["shin." + side] = qeuler(x=80 * buckle * (1 - fallf) + (20 if s < 0 else 5) * fallf)
    out["spine"] = qeuler(x=-10 * fallf)
    out["head"] = qeuler(x=-20 * fallf, y=30 * fallf)
    # The gun drops from the hands.
    wt = add(HOLD_T, (0.15 * fallf, -0.25 * fallf, 0.1 * fallf))
    wr = qeuler(x=40 * fallf, z=70 * fallf)
    hold(out, wt, wr, left_free=sub((-0.45 * fallf - 0.05, 1.22 + 0.05 * fallf, 0.15 - 0.1 * fallf), REST["chest"]))
    return out


SOLDIER_CLIPS = [
    # name, seconds, pose function of time
    ("idle", 2.4, idle),
    ("walk", 0.9, locomotion(0.9, 0.62, 0.13, 0.6, 0.93, 0.015, 4)),
    ("run", 0.62, locomotion(0.62, 0.9, 0.22, 0.42, 0.89, 0.03, 10)),
    ("sprint", 0.52, locomotion(0.52, 1.1, 0.3, 0.36, 0.87, 0.04, 18)),
    ("crouch_idle", 2.0, crouch_walk(2.0, 0.0)),
    ("crouch_walk", 0.9, crouch_walk(0.9, 0.5)),
    ("jump", 0.35, jump),
    ("fall", 0.8, fall),
    ("land", 0.4, land),
    ("roll", 0.6, roll),
    ("ladder_climb", 1.0, ladder),
    ("rope_climb", 1.0, rope),
    ("wall_climb", 1.0, wall_climb),
    ("vault", 0.7, vault),
    ("step_up", 0.55, step_up),
    ("hang", 1.6, hang),
    ("aim", 2.0, aim),
    ("fire", 0.18, fire),
    ("reload", 1.6, reload),
    ("hit", 0.4, hit),
    ("death", 1.2, death),
]

KEY_RATE = 20.0  # keys per second


def sample_clip(seconds, fn, joint_names, translated):
    count = max(2, int(round(seconds * KEY_RATE)) + 1)
    times = [round(seconds * i / (count - 1), 5) for i in range(count)]
    rotations = {n: [] for n in joint_names}
    translations = {n: [] for n in translated}
    for t in times:
        pose = fn(t)
        for n in joint_names:
            q = pose.get(n, IDENTITY)
            q = qnorm(q)
            prev = rotations[n][-1] if rotations[n] else None
            # Keep neighbouring keys in the same hemisphere so blending takes the short way.
            if prev is not None and sum(a * b for a, b in zip(prev, q)) < 0:
                q = tuple(-x for x in q)
            rotations[n].append(tuple(round(x, 5) for x in q))
        for n, key in translated.items():
            translations[n].append(tuple(round(x, 5) for x in pose.get(key, local_rest_default[n])))
    return times, rotations, translations


local_rest_default = {}


# ---------------------------------------------------------------- first-person arms

# The gun in view sits this far above the gun object, so the hand on the grip shows at the bottom of
# the screen.
FP_RAISE = (0.0, 0.045, 0.0)


def fp_joints(kind):
    # Weapon space of the first-person gun object: it sits 0.6 m ahead of the eye, 0.2 right and 0.2 down.
    return [
        ("root", None, (0.0, 0.0, 0.0)),
        ("weapon", "root", FP_RAISE),
        ("upperArm.L", "root", (-0.22, -0.2, -0.32)),
        ("forearm.L", "upperArm.L", (-0.22, -0.2, 0.02)),
        ("hand.L", "forearm.L", (-0.22, -0.2, 0.34)),
        ("upperArm.R", "root", (0.1, -0.22, -0.42)),
        ("forearm.R", "upperArm.R", (0.1, -0.22, -0.1)),
        ("hand.R", "forearm.R", (0.1, -0.22, 0.18)),
    ]


# How each hand holds each gun: the hand's frame in weapon space (its y along what it grips, its x
# out through the back of the hand), the grip's half sizes across x and z, and how the thumb lies
# ("wrap": round the back of a pistol grip; "along": forward beside a handguard; "forward": a support
# hand's thumb laid along the pistol's frame).
RIFLE_GRIP = dict(origin=(0.0, -0.09, -0.053), up=(0.0, 0.969, 0.247), forward=(0.0, -0.247, 0.969), rx=0.016,
                  rz=0.025, thumb="wrap", index=[(0.024, -0.05, -0.02), (0.018, -0.052, 0.0), (0.004, -0.054, 0.008)])
PISTOL_GRIP = dict(origin=(0.0, -0.07, -0.028), up=(0.0, 0.99, 0.142), forward=(0.0, -0.142, 0.99), rx=0.015,
                   rz=0.024, thumb="wrap", index=[(0.022, -0.034, -0.01), (0.016, -0.033, 0.012), (0.003, -0.036, 0.02)])
HANDS = {
    "rifle": {"R": RIFLE_GRIP, "L": dict(origin=(0.0, 0.022, 0.28), up=(0.0, 0.0, 1.0), forward=(0.85, -0.5, 0.0),
                                         rx=0.034, rz=0.034, thumb="along", mirror=True)},
    "heavy": {"R": RIFLE_GRIP, "L": dict(origin=(0.0, 0.03, 0.32), up=(0.0, 0.0, 1.0), forward=(0.85, -0.5, 0.0),
                                         rx=0.031, rz=0.031, thumb="along", mirror=True)},
    # The support hand wraps round the shooting hand's fingers.
    "pistol": {"R": PISTOL_GRIP, "L": dict(PISTOL_GRIP, origin=(0.0, -0.075, -0.03), rx=0.034, rz=0.044, thumb="forward",
                                           mirror=True, index=None)},
}


def hand_frame(h):
    return frame_along(h["origin"], h["up"], h["forward"], h.get("mirror", False))


def wrist_of(h):
    """Where the wrist (the hand joint) sits in weapon space for the hold `h`."""
    return hand_frame(h).point((h["rx"] + 0.004, -0.004, -h["rz"] - 0.036))


def glove_hand(m, joint, hold_spec, shift):
    """A gloved hand closed round what it holds; `shift` takes weapon space to the hand joint's bind space."""
    f = hand_frame(hold_spec).moved(shift)
    rx, rz = hold_spec["rx"], hold_spec["rz"]

    def at(c): return Frame(f.point(c), f.ex, f.ey, f.ez)
    fr = 0.0095
    blob(m, joint, GLOVES, at((rx + 0.009, -0.004, -0.5 * rz - 0.01)), (0.014, 0.046, 0.5 * rz + 0.02), 8, 5)
    blob(m, joint, GLOVES, at((rx + 0.006, -0.004, -rz - 0.032)), (0.018, 0.034, 0.026), 8, 4)
    blob(m, joint, GLOVES, at((rx + 0.004, -0.004, -rz - 0.036)), (0.024, 0.03, 0.022), 8, 4)
    rows = [(0.027, 0.0095), (0.009, 0.0095), (-0.009, 0.009), (-0.027, 0.008)]
    if hold_spec.get("index"):
        path_tube(m, joint, GLOVES, [add(p, shift) for p in hold_spec["index"]], [0.0095, 0.009, 0.0085], sides=6,
                  round_end=True)
        rows = [(0.018, 0.0095), (0.0, 0.009), (-0.018, 0.008)]
    for y, r in rows:
        pts = []
        for k, deg in enumerate((4, 45, 85, 120, 142)):
            a = math.radians(deg)
            bulge = 0.004 if k == 0 else 0.0
            pts.append(f.point(((rx + fr + bulge) * math.cos(a), y, (rz + fr + bulge) * math.sin(a))))
        path_tube(m, joint, GLOVES, pts, [r * 1.1, r, r, r * 0.95, r * 0.9], sides=6, round_end=True)
    if hold_spec["thumb"] == "wrap":
        pts = [(rx + 0.008, 0.034, -rz * 0.8), (rx * 0.3, 0.046, -rz - 0.009), (-rx - 0.002, 0.047, -rz * 0.45),
               (-rx - 0.006, 0.045, rz * 0.15)]
    elif hold_spec["thumb"] == "forward":
        pts = [(rx + 0.004, 0.03, -rz * 0.6), (rx * 0.75, 0.048, -rz * 0.05), (rx * 0.6, 0.052, rz * 0.75)]
    else:
        pts = [(rx + 0.006, 0.02, -rz * 0.7), (rx * 0.55, 0.045, -rz - 0.002), (rx * 0.35, 0.075, -rz - 0.004)]
    path_tube(m, joint, GLOVES, [f.point(p) for p in pts], [0.0115] + [0.0105] * (len(pts) - 2) + [0.0095], sides=6,
              round_end=True)


def fp_mesh(kind, joints):
    names = [n for n, _, _ in joints]
    rest = {n: p for n, _, p in joints}
    m = Mesh(names)
    for side in ("L", "R"):
        s, e, h = rest["upperArm." + side], rest["forearm." + side], rest["hand." + side]
        # Camouflage sleeves over the upper arm and forearm, gathered by an elastic cuff over the glove.
        along = norm(sub(h, e))
        path_tube(m, "upperArm." + side, SHIRT, [s, lerp(s, e, 0.5), add(e, mul(along, 0.02))], [0.058, 0.056, 0.05],
                  sides=10)
        # A few loose folds where the sleeve bunches towards the cuff.
        span = length(sub(h, e)) - 0.06
        folds = [0.0, 0.3, 0.45, 0.6, 0.72, 0.84, 1.0]
        path_tube(m, "forearm." + side, SHIRT, [add(e, mul(along, -0.01 + span * k)) for k in folds],
                  [0.05, 0.053, 0.049, 0.052, 0.047, 0.05, 0.045], sides=10)
        path_tube(m, "forearm." + side, BELT, [add(h, mul(along, -0.085)), add(h, mul(along, -0.062))], [0.047, 0.046],
                  sides=10)
        path_tube(m, "forearm." + side, GLOVES, [add(h, mul(along, -0.07)), add(h, mul(along, -0.01))], [0.038, 0.033],
                  sides=10, caps=False)
        spec = HANDS[kind][side]
        glove_hand(m, "hand." + side, spec, sub(h, wrist_of(spec)))
    weapon_mesh(m, kind, "weapon", rest["weapon"], stock=False)
    return m


def fp_pose(kind, joints):
    rest = {n: p for n, _, p in joints}
    left = wrist_of(HANDS[kind]["L"])
    right = wrist_of(HANDS[kind]["R"])

    def solve(out, weapon_t, weapon_r, left_free=None):
        weapon_t = add(weapon_t, FP_RAISE)
        if left_free is not None:
            left_free = add(left_free, FP_RAISE)
        out["weapon"] = weapon_r
        out["weapon_t"] = weapon_t
        for side, grip, free in (("L", left, left_free), ("R", right, None)):
            root = rest["upperArm." + side]
            target = free if free is not None else add(weapon_t, qrot(weapon_r, grip))
            pole = (-1.0 if side == "L" else 1.0, -1.2, 0.0)
            a = sub(rest["forearm." + side], root)
            b = sub(rest["hand." + side], rest["forearm." + side])
            up, low = two_bone(root, target, length(a), length(b), pole, a, b)
            out["upperArm." + side] = up
            out["forearm." + side] = low
            out["hand." + side] = qmul(qconj(qmul(up, low)), weapon_r)
        return out

    def idle_pose(t):
        s = math.sin(2 * math.pi * t / 2.0)
        c = math.cos(2 * math.pi * t / 2.0)
        return solve({}, (0.004 * c, 0.006 * s, 0.0), qeuler(x=0.6 * s, y=0.4 * c))

    def fire_pose(t, length=0.16):
        k = math.sin(math.pi * min(1.0, t / 0.04)) if t < 0.04 else math.exp(-20 * (t - 0.04))
        if t >= length:
            k = 0.0
        power = {"pistol": 1.4, "rifle": 1.0, "heavy": 1.3}[kind]
        return solve({}, (0.0, 0.01 * k * power, -0.05 * k * power), qeuler(x=-8 * k * power))

    def reload_pose(t, length=1.2):
        f = t / length
        d = math.sin(math.pi * f)
        wt = (-0.04 * d, -0.08 * d, -0.03 * d)
        wr = qeuler(x=10 * d, z=-28 * d)
        free = None
        if 0.2 < f < 0.8:
            g = (f - 0.2) / 0.6
            mag = add(wt, qrot(wr, (0, -0.12, 0.08)))
            free = lerp(mag, (-0.25, -0.45, 0.0), math.sin(math.pi * g))
        return solve({}, wt, wr, free)

    return [("idle", 2.0, idle_pose), ("fire", 0.16, fire_pose), ("reload", 1.2, reload_pose)]


# ---------------------------------------------------------------- assembling a .glb


def build_glb(joints, mesh, clips, texture_png, name):
    names = [n for n, _, _ in joints]
    rest = {n: p for n, _, p in joints}
    parent = {n: par for n, par, _ in joints}
    g = GlbBuilder()
    doc = g.doc
    attrs = {
        "POSITION": g.accessor(mesh.positions, "VEC3", FLOAT, ARRAY_BUFFER, bounds=True),
        "NORMAL": g.accessor([round(x, 5) for x in mesh.normals], "VEC3", FLOAT, ARRAY_BUFFER),
        "TEXCOORD_0": g.accessor(mesh.uvs, "VEC2", FLOAT, ARRAY_BUFFER),
        "JOINTS_0": g.accessor(mesh.joints, "VEC4", UNSIGNED_BYTE, ARRAY_BUFFER),
        # Every vertex follows one joint, so a byte a weight holds it exactly.
        "WEIGHTS_0": g.accessor([int(round(w * 255)) for w in mesh.weights], "VEC4", UNSIGNED_BYTE, ARRAY_BUFFER,
                                normalized=True),
    }
    indices = g.accessor(mesh.indices, "SCALAR", UNSIGNED_SHORT, ELEMENT_ARRAY_BUFFER)
    image_view = g.view(texture_png)
    doc["images"] = [{"bufferView": image_view, "mimeType": "image/png", "name": name}]
    doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 33071, "wrapT": 33071}]
    doc["textures"] = [{"sampler": 0, "source": 0}]
    doc["materials"] = [{"name": name, "pbrMetallicRoughness": {"baseColorTexture": {"index": 0},
                                                                "metallicFactor": 0.0, "roughnessFactor": 0.85}}]
    doc["meshes"] = [{"name": name, "primitives": [{"attributes": attrs, "indices": indices, "material": 0}]}]
    # Nodes: 0 the scene root, 1 the skinned mesh, then one per joint in the skeleton's order.
    first = 2
    nodes = [{"name": name, "children": [1] + [first + i for i, n in enumerate(names) if parent[n] is None]},
             {"name": name + "_mesh", "mesh": 0, "skin": 0}]
    for n in names:
        node = {"name": n}
        t = sub(rest[n], rest[parent[n]]) if parent[n] else rest[n]
        node["translation"] = [round(x, 5) for x in t]
        kids = [first + i for i, c in enumerate(names) if parent[c] == n]
        if kids:
            node["children"] = kids
        nodes.append(node)
    doc["nodes"] = nodes
    doc["scenes"] = [{"nodes": [0]}]
    doc["scene"] = 0
    inverse_bind = []
    for n in names:
        p = rest[n]
        inverse_bind += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p[0], -p[1], -p[2], 1]
    doc["skins"] = [{"joints": [first + i for i in range(len(names))], "skeleton": first,
                     "inverseBindMatrices": g.accessor(inverse_bind, "MAT4", FLOAT)}]
    translated = {n: n + "_t" for n in names if n in ("hips", "weapon", "root")}
    for n in translated:
        local_rest_default[n] = sub(rest[n], rest[parent[n]]) if parent[n] else rest[n]
    animations = []
    for clip_name, seconds, fn in clips:
        times, rotations, translations = sample_clip(seconds, fn, names, translated)
        time_acc = g.accessor(times, "SCALAR", FLOAT, bounds=True)
        # Joints that keep their rest pose through the clip get no channel; the player uses the rest pose.
        tracks = []
        for i, n in enumerate(names):
            if any(abs(q[0]) + abs(q[1]) + abs(q[2]) > 1e-5 for q in rotations[n]):
                tracks.append((first + i, "rotation", [x for q in rotations[n] for x in q], "VEC4"))
        for n in translated:
            tracks.append((first + names.index(n), "translation", [x for v in translations[n] for x in v], "VEC3"))
        outputs = g.packed([(values, kind) for _, _, values, kind in tracks])
        samplers, channels = [], []
        for (node, path, _, _), output in zip(tracks, outputs):
            samplers.append({"input": time_acc, "output": output, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        animations.append({"name": clip_name, "samplers": samplers, "channels": channels})
    doc["animations"] = animations
    return g.build()


PALETTES = {
    "player": {
        SKIN: ("plain", (214, 164, 124)),
        SHIRT: ("camo", [(52, 64, 36), (78, 94, 52), (98, 110, 66), (64, 56, 40)]),
        TROUSERS: ("camo", [(48, 60, 34), (72, 86, 48), (92, 104, 60), (60, 52, 38)]),
        VEST: ("weave", (66, 78, 46)), HELMET: ("camo", [(60, 74, 42), (82, 98, 56), (70, 70, 48)]),
        BOOTS: ("plain", (36, 30, 26)), METAL: ("metal", (44, 46, 50)), FURNITURE: ("plain", (108, 96, 72)),
        BELT: ("weave", (54, 52, 38)), ACCENT: ("plain", (90, 110, 60)), DARK: ("plain", (28, 22, 20)),
        GLOVES: ("weave", (138, 118, 84)), PACK: ("weave", (74, 86, 52)),
    },
    "rifleman": {
        SKIN: ("plain", (196, 148, 108)),
        SHIRT: ("camo", [(170, 142, 98), (196, 172, 124), (148, 120, 84), (212, 192, 150)]),
        TROUSERS: ("camo", [(160, 132, 92), (186, 162, 116), (138, 112, 78)]),
        VEST: ("weave", (128, 102, 66)), HELMET: ("plain", (176, 150, 106)),
        BOOTS: ("plain", (96, 72, 48)), METAL: ("metal", (44, 44, 46)), FURNITURE: ("plain", (92, 66, 40)),
        BELT: ("weave", (98, 80, 54)), ACCENT: ("weave", (178, 36, 32)), DARK: ("plain", (28, 22, 20)),
        GLOVES: ("plain", (110, 86, 60)), PACK: ("weave", (140, 116, 80)),
    },
    "gunner": {
        SKIN: ("plain", (184, 134, 96)),
        SHIRT: ("camo", [(118, 100, 74), (142, 124, 92), (96, 82, 62), (156, 140, 104)]),
        TROUSERS: ("camo", [(108, 92, 70), (132, 114, 86), (88, 76, 58)]),
        VEST: ("weave", (46, 46, 42)), HELMET: ("plain", (60, 60, 56)),
        BOOTS: ("plain", (40, 34, 30)), METAL: ("metal", (38, 38, 40)), FURNITURE: ("plain", (36, 36, 36)),
        BELT: ("weave", (40, 40, 36)), ACCENT: ("weave", (168, 26, 30)), DARK: ("plain", (28, 22, 20)),
        GLOVES: ("plain", (30, 30, 30)), PACK: ("weave", (60, 60, 52)),
    },
}

SOLDIERS = {
    # file: palette, kit
    "player": ("player", dict(vest=True, pack=True, long_sleeves=True, gloves=True, bands=False,
                              headgear="helmet", weapon="rifle")),
    "player_unarmed": ("player", dict(vest=True, pack=True, long_sleeves=True, gloves=True, bands=False,
                                      headgear="helmet", weapon=None)),
    "rifleman": ("rifleman", dict(vest=False, pack=False, long_sleeves=False, gloves=False, bands=True,
                                  headgear="cap", weapon="rifle")),
    "gunner": ("gunner", dict(vest=True, pack=False, long_sleeves=True, gloves=True, bands=False,
                              headgear="beret", weapon="heavy")),
}


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for name, (palette, kit) in sorted(SOLDIERS.items()):
        texture = paint_texture(PALETTES[palette], 101 + 17 * sorted(PALETTES).index(palette))
        mesh = soldier_mesh(kit)
        clips = SOLDIER_CLIPS
        LEFT_GRIP[0] = FORE if kit["weapon"] else None
        HOLD_SHIFT[0] = (0.0, 0.0, 0.0) if kit["weapon"] else CARRIED_SHIFT
        data = build_glb(SOLDIER_JOINTS, mesh, clips, texture, name)
        LEFT_GRIP[0] = FORE
        HOLD_SHIFT[0] = (0.0, 0.0, 0.0)
        written.append((name + ".glb", data))
    arms_texture = paint_texture(PALETTES["player"], 101 + 17 * sorted(PALETTES).index("player"))
    for kind in ("pistol", "rifle", "heavy"):
        joints = fp_joints(kind)
        written.append(("arms_" + kind + ".glb",
                        build_glb(joints, fp_mesh(kind, joints), fp_pose(kind, joints), arms_texture, "arms_" + kind)))
    # The guns a mission player carries as objects of their own (the figure in player_unarmed holds them).
    for kind in ("pistol", "rifle", "heavy"):
        joints = [("weapon", None, (0.0, 0.0, 0.0))]
        m = Mesh(["weapon"])
        weapon_mesh(m, kind, "weapon", (0.0, 0.0, 0.0), stock=kind != "pistol", fine=False)
        written.append(("weapon_" + kind + ".glb", build_glb(joints, m, [], arms_texture, "weapon_" + kind)))
    for file_name, data in written:
        with open(os.path.join(out_dir, file_name), "wb") as f:
            f.write(data)
        print("%s: %d bytes" % (os.path.join(out_dir, file_name), len(data)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/models")
