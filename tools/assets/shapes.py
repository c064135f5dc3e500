"""Shaped parts for the models: bevelled prisms cut from a side profile, tubes along a path, oriented
blobs, and the frames that place them. Each writes into a Mesh (make_models.py) through its
vertex() and triangle() calls, on one joint and one texture swatch.
"""
import math

from rig import add, cross, dot, length, mul, norm, sub


class Frame:
    """An origin and three axes; part coordinates (x, y, z) map to origin + x*ex + y*ey + z*ez."""

    def __init__(self, origin=(0.0, 0.0, 0.0), ex=(1.0, 0.0, 0.0), ey=(0.0, 1.0, 0.0), ez=(0.0, 0.0, 1.0)):
        self.origin, self.ex, self.ey, self.ez = origin, ex, ey, ez

    def point(self, p):
        return add(self.origin, add(mul(self.ex, p[0]), add(mul(self.ey, p[1]), mul(self.ez, p[2]))))

    def vector(self, v):
        return add(mul(self.ex, v[0]), add(mul(self.ey, v[1]), mul(self.ez, v[2])))

    def moved(self, by):
        return Frame(add(self.origin, by), self.ex, self.ey, self.ez)


def frame_along(origin, up, forward, mirror=False):
    """A frame whose y axis is `up` and whose z axis is `forward` made square to it; mirrored frames
    flip x, so one authored shape serves the left and the right hand."""
    ey = norm(up)
    ez = norm(sub(forward, mul(ey, dot(forward, ey))))
    ex = cross(ey, ez)
    if mirror:
        ex = mul(ex, -1.0)
    return Frame(origin, ex, ey, ez)


def _area2(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts)))


def _inset(pts, d):
    """The counter-clockwise polygon `pts` moved inwards by d along its corner bisectors."""
    out = []
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        e1 = (p1[0] - p0[0], p1[1] - p0[1])
        e2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*e1) or 1.0
        l2 = math.hypot(*e2) or 1.0
        n1 = (-e1[1] / l1, e1[0] / l1)
        n2 = (-e2[1] / l2, e2[0] / l2)
        m = (n1[0] + n2[0], n1[1] + n2[1])
        lm = math.hypot(*m) or 1.0
        m = (m[0] / lm, m[1] / lm)
        k = d / max(0.35, m[0] * n1[0] + m[1] * n1[1])
        out.append((p1[0] + m[0] * k, p1[1] + m[1] * k))
    return out


def _ear_clip(pts):
    """Triangles (index triples) of a simple counter-clockwise polygon."""
    idx = list(range(len(pts)))
    tris = []

    def inside(p, a, b, c):
        def s(u, v, w): return (v[0] - u[0]) * (w[1] - u[1]) - (v[1] - u[1]) * (w[0] - u[0])
        return s(a, b, p) >= 0 and s(b, c, p) >= 0 and s(c, a, p) >= 0

    guard = 0
    while len(idx) > 3 and guard < 1000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = pts[i0], pts[i1], pts[i2]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 1e-12:
                continue
            if any(inside(pts[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            break
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def prism(m, joint, cell, frame, profile, width, bevel=0.0, uv=None):
    """A solid cut from the side profile [(z, y), ...] (part coordinates), `width` thick across x,
    with its side edges bevelled by `bevel`. Flat-shaded, so the bevels catch the light."""
    cell_uv = m.cell_uv
    pts = list(profile)
    if _area2(pts) < 0:
        pts.reverse()
    b = min(bevel, width * 0.45)
    inner = _inset(pts, b) if b > 0 else pts
    hw = width / 2.0

    def p3(q, x): return frame.point((x, q[1], q[0]))

    n = len(pts)
    span = max(1e-6, max(q[0] for q in pts) - min(q[0] for q in pts))
    tall = max(1e-6, max(q[1] for q in pts) - min(q[1] for q in pts))
    z0 = min(q[0] for q in pts)
    y0 = min(q[1] for q in pts)
    for i in range(n):
        a, c = pts[i], pts[(i + 1) % n]
        ia, ic = inner[i], inner[(i + 1) % n]
        e = (c[0] - a[0], c[1] - a[1])
        out2 = norm(frame.vector((0.0, -e[0], e[1])))
        m.quad(joint, cell, [p3(a, -hw + b), p3(c, -hw + b), p3(c, hw - b), p3(a, hw - b)], out2)
        if b > 0:
            for s in (-1.0, 1.0):
                nb = norm(add(out2, mul(frame.ex, s)))
                m.quad(joint, cell, [p3(a, s * (hw - b)), p3(c, s * (hw - b)), p3(ic, s * hw), p3(ia, s * hw)], nb)
    for s in (-1.0, 1.0):
        nrm = mul(frame.ex, s)
        ids = [m.vertex(p3(q, s * hw), nrm, cell_uv(cell, (q[0] - z0) / span, (q[1] - y0) / tall), joint)
               for q in inner]
        for t in _ear_clip(inner):
            m.triangle(ids[t[0]], ids[t[1]], ids[t[2]], nrm)


def path_tube(m, joint, cell, points, radii, sides=8, caps=True, phase=0.0, squash=(1.0, 1.0), round_end=False):
    """A tube through `points` (mesh coordinates) with a radius at each point; smooth-shaded rings kept
    square to the path. round_end closes the far end with a dome (a finger's tip)."""
    cell_uv = m.cell_uv
    count = len(points)
    tangents = []
    for i in range(count):
        a = points[max(0, i - 1)]
        c = points[min(count - 1, i + 1)]
        tangents.append(norm(sub(c, a)))
    t0 = tangents[0]
    side = norm(cross(t0, (0, 0, 1))) if abs(t0[2]) < 0.9 else norm(cross(t0, (1, 0, 0)))
    rings = []
    total = sum(length(sub(points[i + 1], points[i])) for i in range(count - 1)) or 1.0
    run = 0.0
    for i in range(count):
        t = tangents[i]
        side = norm(sub(side, mul(t, dot(side, t))))
        up = cross(side, t)
        if i:
            run += length(sub(points[i], points[i - 1]))
        ring = []
        for k in range(sides + 1):
            ang = phase + 2 * math.pi * k / sides
            d = add(mul(side, math.cos(ang) * squash[0]), mul(up, math.sin(ang) * squash[1]))
            ring.append(m.vertex(add(points[i], mul(d, radii[i])), d, cell_uv(cell, k / sides, run / total), joint))
        rings.append((ring, side, up))
    for i in range(count - 1):
        r0, r1 = rings[i][0], rings[i + 1][0]
        for k in range(sides):
            a, b, c, d = r0[k], r0[k + 1], r1[k + 1], r1[k]
            outward = tuple(m.normals[a * 3:a * 3 + 3])
            m.triangle(a, b, c, outward)
            m.triangle(a, c, d, outward)
    ends = [(0, mul(tangents[0], -1.0))] if caps else []
    if caps and not round_end:
        ends.append((count - 1, tangents[-1]))
    for i, nrm in ends:
        ring, sd, up = rings[i]
        centre = m.vertex(points[i], nrm, cell_uv(cell, 0.5, 0.5), joint)
        rim = [m.vertex(tuple(m.positions[v * 3:v * 3 + 3]), nrm, cell_uv(cell, 0.5, 0.5), joint) for v in ring[:sides]]
        for k in range(sides):
            m.triangle(centre, rim[k], rim[(k + 1) % sides], nrm)
    if round_end:
        ring, sd, up = rings[-1]
        t = tangents[-1]
        r = radii[-1]
        prev = ring
        for step in (1, 2):
            lat = math.pi / 2 * step / 3
            cur = []
            for k in range(sides + 1):
                ang = phase + 2 * math.pi * k / sides
                d = add(mul(sd, math.cos(ang) * squash[0] * math.cos(lat)), mul(up, math.sin(ang) * squash[1] * math.cos(lat)))
                d = add(d, mul(t, math.sin(lat)))
                cur.append(m.vertex(add(points[-1], mul(d, r)), d, cell_uv(cell, k / sides, 1.0), joint))
            for k in range(sides):
                outward = tuple(m.normals[prev[k] * 3:prev[k] * 3 + 3])
                m.triangle(prev[k], prev[k + 1], cur[k + 1], outward)
                m.triangle(prev[k], cur[k + 1], cur[k], outward)
            prev = cur
        tip = m.vertex(add(points[-1], mul(t, r)), t, cell_uv(cell, 0.5, 1.0), joint)
        for k in range(sides):
            m.triangle(prev[k], prev[k + 1], tip, t)


def blob(m, joint, cell, frame, radii, segments=8, rings=5):
    """An ellipsoid with the radii along the frame's axes, centred on its origin."""
    cell_uv = m.cell_uv
    grid = []
    for r in range(rings + 1):
        lat = -math.pi / 2 + math.pi * r / rings
        row = []
        for s in range(segments + 1):
            lon = 2 * math.pi * s / segments
            d = (math.cos(lat) * math.sin(lon), math.sin(lat), math.cos(lat) * math.cos(lon))
            p = frame.point((d[0] * radii[0], d[1] * radii[1], d[2] * radii[2]))
            nrm = norm(frame.vector((d[0] / radii[0], d[1] / radii[1], d[2] / radii[2])))
            row.append(m.vertex(p, nrm, cell_uv(cell, s / segments, r / rings), joint))
        grid.append(row)
    for r in range(rings):
        for s in range(segments):
            a, b, c, d = grid[r][s], grid[r][s + 1], grid[r + 1][s + 1], grid[r + 1][s]
            out = norm(sub(tuple(m.positions[a * 3:a * 3 + 3]), frame.origin))
            if r > 0:
                m.triangle(a, b, c, out)
            if r + 1 < rings:
                m.triangle(a, c, d, out)
