"""Makes the game's character models: the player, the rifleman, the gunner and the first-person arms
holding each weapon, each as one .glb with its skin, clips and a painted texture.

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
        weapon_mesh(m, kit["weapon"], "weapon", REST["weapon"])
    return m


def weapon_mesh(m, kind, joint, origin, stock=True):
    """Weapon geometry around the weapon joint's rest position `origin`: the grip near it, the muzzle along +Z."""
    o = origin

    def at(p): return add(o, p)
    if kind == "pistol":
        m.box(joint, METAL, at((0, 0.02, 0.06)), (0.035, 0.04, 0.19))
        m.box(joint, FURNITURE, at((0, -0.005, 0.05)), (0.03, 0.025, 0.15))
        m.box(joint, FURNITURE, at((0, -0.06, -0.01)), (0.03, 0.1, 0.045), qeuler(x=-12))
        m.tube(joint, METAL, at((0, 0.025, 0.15)), at((0, 0.025, 0.17)), 0.01, 0.01, sides=6)
        return
    heavy = kind == "heavy"
    w = 0.07 if heavy else 0.05
    if stock:
        m.box(joint, FURNITURE, at((0, 0.0, -0.2)), (0.045, 0.09, 0.2))       # stock
    m.box(joint, METAL, at((0, 0.01, 0.03)), (w, 0.08 if heavy else 0.065, 0.3))  # receiver
    m.box(joint, FURNITURE, at((0, -0.06, -0.02)), (0.035, 0.09, 0.045), qeuler(x=-15))  # grip
    m.box(joint, METAL if heavy else FURNITURE, at((0, 0.005, 0.28)), (w + 0.01, 0.06, 0.22))  # handguard
    m.tube(joint, METAL, at((0, 0.012, 0.38)), at((0, 0.012, 0.68 if heavy else 0.6)), 0.014 if heavy else 0.011,
           0.012 if heavy else 0.01, sides=6)
    m.box(joint, METAL, at((0, 0.06, 0.02)), (0.02, 0.03, 0.1))                # sight
    if heavy:
        m.tube(joint, METAL, at((-0.01, -0.06, 0.06)), at((0.05, -0.06, 0.06)), 0.07, 0.07, sides=10)  # drum
        m.box(joint, METAL, at((0, -0.03, 0.44)), (0.02, 0.03, 0.04))
    else:
        m.box(joint, METAL, at((0, -0.09, 0.08)), (0.035, 0.12, 0.06), qeuler(x=12))  # magazine


# ---------------------------------------------------------------- the soldier's poses

GRIP = (0.0, -0.06, -0.02)        # right hand on the grip, weapon space
FORE = (0.0, -0.035, 0.27)        # left hand under the handguard
SHORT_FORE = (0.0, -0.05, 0.08)   # left hand near the trigger guard (for the figure whose gun is separate)


def hold(pose, weapon_t, weapon_r=IDENTITY, left=None, right=GRIP, left_free=None, right_free=None):
    """Sets the weapon joint and solves both arms onto it (or onto free targets, in chest space)."""
    left = left if left is not None else LEFT_GRIP[0]
    pose["weapon"] = weapon_r
    pose["weapon_t"] = weapon_t
    chest = REST["chest"]
    for side, grip, free in (("L", left, left_free), ("R", right, right_free)):
        shoulder = sub(REST["upperArm." + side], chest)
        target = free if free is not None else add(weapon_t, qrot(weapon_r, grip))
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
LEFT_GRIP = [FORE]  # where the left hand holds the gun; the figure whose gun is separate holds it nearer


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

def fp_joints(kind):
    # Weapon space of the first-person gun object: it sits 0.6 m ahead of the eye, 0.2 right and 0.2 down.
    return [
        ("root", None, (0.0, 0.0, 0.0)),
        ("weapon", "root", (0.0, 0.0, 0.0)),
        ("upperArm.L", "root", (-0.22, -0.2, -0.32)),
        ("forearm.L", "upperArm.L", (-0.22, -0.2, 0.02)),
        ("hand.L", "forearm.L", (-0.22, -0.2, 0.34)),
        ("upperArm.R", "root", (0.1, -0.22, -0.42)),
        ("forearm.R", "upperArm.R", (0.1, -0.22, -0.1)),
        ("hand.R", "forearm.R", (0.1, -0.22, 0.18)),
    ]


def fp_mesh(kind, joints):
    names = [n for n, _, _ in joints]
    rest = {n: p for n, _, p in joints}
    m = Mesh(names)
    for side in ("L", "R"):
        s, e, h = rest["upperArm." + side], rest["forearm." + side], rest["hand." + side]
        m.tube("upperArm." + side, SHIRT, s, e, 0.055, 0.05)
        m.tube("forearm." + side, SHIRT, e, add(h, (0, 0, -0.07)), 0.05, 0.042)
        m.tube("forearm." + side, BELT, add(h, (0, 0, -0.085)), add(h, (0, 0, -0.05)), 0.046, 0.046)
        m.box("hand." + side, GLOVES, add(h, (0, 0, 0.0)), (0.04, 0.065, 0.075))
        m.box("hand." + side, GLOVES, add(h, (0.0, -0.01, 0.045)), (0.036, 0.05, 0.03))
        m.box("hand." + side, GLOVES, add(h, (0.02 if side == "L" else -0.02, 0.02, 0.02)), (0.018, 0.018, 0.06))
    # In view the stock would sit against the eye; it is left off.
    weapon_mesh(m, kind, "weapon", rest["weapon"], stock=False)
    return m


def fp_pose(kind, joints):
    rest = {n: p for n, _, p in joints}
    if kind == "pistol":
        left = (-0.03, -0.08, -0.03)
        right = (0.0, -0.06, -0.02)
    else:
        left = (0.0, -0.04, 0.26)
        right = (0.0, -0.06, -0.02)

    def solve(out, weapon_t, weapon_r, left_free=None):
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
        "WEIGHTS_0": g.accessor(mesh.weights, "VEC4", FLOAT, ARRAY_BUFFER),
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
        BOOTS: ("plain", (36, 30, 26)), METAL: ("metal", (40, 42, 45)), FURNITURE: ("plain", (46, 44, 40)),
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
        LEFT_GRIP[0] = FORE if kit["weapon"] else SHORT_FORE
        data = build_glb(SOLDIER_JOINTS, mesh, clips, texture, name)
        LEFT_GRIP[0] = FORE
        written.append((name + ".glb", data))
    arms_texture = paint_texture(PALETTES["player"], 101 + 17 * sorted(PALETTES).index("player"))
    for kind in ("pistol", "rifle", "heavy"):
        joints = fp_joints(kind)
        written.append(("arms_" + kind + ".glb",
                        build_glb(joints, fp_mesh(kind, joints), fp_pose(kind, joints), arms_texture, "arms_" + kind)))
    for file_name, data in written:
        with open(os.path.join(out_dir, file_name), "wb") as f:
            f.write(data)
        print("%s: %d bytes" % (os.path.join(out_dir, file_name), len(data)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/models")
