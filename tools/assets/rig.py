"""Vector, rotation and two-bone reach helpers for posing the soldiers' skeletons."""
import math


def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def length(a): return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-9 else (0.0, 1.0, 0.0)


def lerp(a, b, t): return add(a, mul(sub(b, a), t))


IDENTITY = (0.0, 0.0, 0.0, 1.0)


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qconj(q): return (-q[0], -q[1], -q[2], q[3])


def qrot(q, v):
    p = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), qconj(q))
    return (p[0], p[1], p[2])


def qaxis(axis, degrees):
    a = norm(axis)
    h = math.radians(degrees) * 0.5
    s = math.sin(h)
    return (a[0] * s, a[1] * s, a[2] * s, math.cos(h))


def qeuler(x=0.0, y=0.0, z=0.0):
    """Rotation by z, then x, then y degrees (the game's Euler order: yaw outermost)."""
    return qmul(qaxis((0, 1, 0), y), qmul(qaxis((1, 0, 0), x), qaxis((0, 0, 1), z)))


def qfromto(a, b):
    a = norm(a)
    b = norm(b)
    c = cross(a, b)
    d = dot(a, b)
    if d < -0.99999:
        axis = cross(a, (1, 0, 0)) if abs(a[0]) < 0.9 else cross(a, (0, 1, 0))
        return qaxis(axis, 180.0)
    q = (c[0], c[1], c[2], 1.0 + d)
    n = math.sqrt(sum(x * x for x in q))
    return tuple(x / n for x in q)


def qnorm(q):
    n = math.sqrt(sum(x * x for x in q))
    return tuple(x / n for x in q)


def two_bone(root, target, len_a, len_b, pole, rest_a, rest_b):
    """Rotations (upper, lower) of a two-bone limb whose rest directions are rest_a and rest_b, so that its
    end reaches `target` from `root` with the middle joint bent towards `pole`; all in the parent's frame."""
    to = sub(target, root)
    d = max(1e-4, min(length(to), (len_a + len_b) * 0.999))
    direction = norm(to)
    x = (len_a * len_a - len_b * len_b + d * d) / (2.0 * d)
    h = math.sqrt(max(0.0, len_a * len_a - x * x))
    side = sub(pole, mul(direction, dot(pole, direction)))
    side = norm(side) if length(side) > 1e-6 else norm(cross(direction, (1, 0, 0)))
    middle = add(add(root, mul(direction, x)), mul(side, h))
    end = add(root, mul(direction, d))
    upper = qfromto(rest_a, sub(middle, root))
    bent = qrot(upper, rest_b)
    lower_global = qmul(qfromto(bent, sub(end, middle)), upper)
    lower = qmul(qconj(upper), lower_global)
    return upper, lower
