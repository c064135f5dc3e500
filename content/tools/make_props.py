"""Writes the prop templates (content/templates/props/*.json) and the blast effect: small objects
made of the renderer's primitives that the course and mission generators copy by name."""

from scenekit import box_collider, mesh, obj, write_template

BARK = (0.40, 0.28, 0.16, 1)
LEAF = (0.22, 0.45, 0.18, 1)
PINE = (0.13, 0.33, 0.17, 1)
ROCK = (0.50, 0.49, 0.46, 1)
WOOD = (0.55, 0.40, 0.22, 1)
SAND = (0.62, 0.55, 0.36, 1)
RUST = (0.52, 0.26, 0.14, 1)
RUBBER = (0.10, 0.10, 0.11, 1)
METAL = (0.35, 0.36, 0.40, 1)
CANVAS = (0.40, 0.42, 0.28, 1)


def part(id_, pos, scale, kind, color, material, solid=False, rot=None):
    comps = [mesh(kind, color, material)]
    if solid:
        comps.append(box_collider())
    return obj(id_, pos, scale, rot, comps)


def props():
    t = {}
    t["props/tree"] = obj("tree", name="Tree", children=[
        part("trunk", (0, 1.2, 0), (0.35, 2.4, 0.35), "Cylinder", BARK, "bark", True),
        part("crown", (0, 3.2, 0), (2.4, 2.2, 2.4), "Sphere", LEAF, "leaves"),
        part("crown2", (0.5, 2.6, 0.3), (1.5, 1.4, 1.5), "Sphere", LEAF, "leaves")])
    t["props/pine"] = obj("pine", name="Pine", children=[
        part("trunk", (0, 1.0, 0), (0.3, 2.0, 0.3), "Cylinder", BARK, "bark", True),
        part("low", (0, 2.2, 0), (2.2, 1.4, 2.2), "Sphere", PINE, "leaves"),
        part("mid", (0, 3.2, 0), (1.6, 1.3, 1.6), "Sphere", PINE, "leaves"),
        part("top", (0, 4.1, 0), (0.9, 1.2, 0.9), "Sphere", PINE, "leaves")])
    t["props/bush"] = obj("bush", name="Bush", children=[
        part("a", (0, 0.45, 0), (1.4, 0.9, 1.2), "Sphere", LEAF, "leaves"),
        part("b", (0.6, 0.35, 0.3), (0.9, 0.7, 0.9), "Sphere", LEAF, "leaves")])
    t["props/rock"] = obj("rock", name="Rock", children=[
        part("a", (0, 0.35, 0), (1.6, 0.8, 1.2), "Sphere", ROCK, "rock", True),
        part("b", (0.6, 0.25, 0.4), (0.8, 0.5, 0.7), "Sphere", ROCK, "rock")])
    t["props/crate"] = obj("crate", name="Crate", children=[
        part("box", (0, 0.5, 0), (1, 1, 1), "Box", WOOD, "wood", True),
        part("band", (0, 0.5, 0), (1.04, 0.12, 1.04), "Box", (0.4, 0.28, 0.15, 1), "wood")])
    t["props/sandbag_wall"] = obj("sandbags", name="Sandbag wall", children=[
        part("low", (0, 0.3, 0), (3.0, 0.6, 0.8), "Box", SAND, "sandbag", True),
        part("mid", (0, 0.8, 0), (2.8, 0.45, 0.7), "Box", SAND, "sandbag", True),
        part("top", (0, 1.2, 0), (2.5, 0.35, 0.6), "Box", SAND, "sandbag", True)])
    t["props/barrel"] = obj("barrel", name="Barrel", children=[
        part("body", (0, 0.6, 0), (0.7, 1.2, 0.7), "Cylinder", RUST, "rust", True),
        part("rim", (0, 1.15, 0), (0.74, 0.06, 0.74), "Cylinder", METAL, "metal")])
    t["props/fence"] = obj("fence", name="Fence", children=[
        part("postL", (-1.5, 0.6, 0), (0.12, 1.2, 0.12), "Box", WOOD, "wood"),
        part("postR", (1.5, 0.6, 0), (0.12, 1.2, 0.12), "Box", WOOD, "wood"),
        part("railA", (0, 0.9, 0), (3.1, 0.1, 0.06), "Box", WOOD, "wood"),
        part("railB", (0, 0.45, 0), (3.1, 0.1, 0.06), "Box", WOOD, "wood")])
    t["props/tyre"] = obj("tyre", name="Tyre", children=[
        part("ring", (0, 0.2, 0), (0.9, 0.4, 0.9), "Cylinder", RUBBER, "rubber", True),
        part("hole", (0, 0.21, 0), (0.45, 0.41, 0.45), "Cylinder", (0.05, 0.05, 0.05, 1), "rubber")])
    t["props/tyre_stack"] = obj("tyres", name="Tyre stack", children=[
        part("a", (0, 0.2, 0), (0.9, 0.4, 0.9), "Cylinder", RUBBER, "rubber", True),
        part("b", (0, 0.6, 0), (0.9, 0.4, 0.9), "Cylinder", RUBBER, "rubber", True),
        part("c", (0, 1.0, 0), (0.9, 0.4, 0.9), "Cylinder", RUBBER, "rubber", True)])
    t["props/tent"] = obj("tent", name="Tent", children=[
        part("body", (0, 0.9, 0), (3.0, 1.8, 4.0), "Box", CANVAS, "canvas", True),
        part("roof", (0, 1.9, 0), (2.2, 0.5, 4.1), "Box", CANVAS, "canvas")])
    t["props/watchtower"] = obj("tower", name="Watchtower", children=[
        part("legA", (-1, 2, -1), (0.2, 4, 0.2), "Box", WOOD, "wood", True),
        part("legB", (1, 2, -1), (0.2, 4, 0.2), "Box", WOOD, "wood", True),
        part("legC", (-1, 2, 1), (0.2, 4, 0.2), "Box", WOOD, "wood", True),
        part("legD", (1, 2, 1), (0.2, 4, 0.2), "Box", WOOD, "wood", True),
        part("deck", (0, 4.1, 0), (2.6, 0.2, 2.6), "Box", WOOD, "wood"),
        part("roof", (0, 5.4, 0), (2.8, 0.15, 2.8), "Box", (0.3, 0.22, 0.14, 1), "wood")])
    t["props/flag"] = obj("flag", name="Flag", children=[
        part("pole", (0, 2, 0), (0.08, 4, 0.08), "Cylinder", METAL, "metal"),
        part("cloth", (0.55, 3.6, 0), (1.0, 0.6, 0.03), "Box", (0.8, 0.15, 0.1, 1), "canvas")])
    # The blast of an explosive charge: pushes what is near and plays the blast.
    t["explosion"] = obj("explosion", name="Explosion", tag="Particle", children=[
        part("fire", (0, 0.5, 0), (2.4, 2.4, 2.4), "Sphere", (1.0, 0.55, 0.1, 0.85), ""),
        part("smoke", (0, 1.4, 0), (3.0, 2.0, 3.0), "Sphere", (0.25, 0.23, 0.2, 0.6), "")])
    t["explosion"]["components"] = [{"type": "Explosion1", "Force": 300, "Radius": 4, "Sounds": ["blast"]}]
    # An enemy dropped in by a spawner: it falls, and where it lands it sets one rifleman down and goes.
    t["enemy_drop"] = obj("enemy_drop", name="Enemy drop", tag="Drop", children=[
        part("pod", (0, 0.03, 0), (0.08, 0.06, 0.08), "Box", (0.33, 0.36, 0.2, 1), "camo")])
    t["enemy_drop"]["components"] = [
        {"type": "Rigidbody", "mass": 80, "freezeRotation": True},
        {"type": "BoxCollider", "size": [0.1, 0.01, 0.1]},
        {"type": "Damages", "Damage": 0, "HitedActive": True, "Effects": ["enemy_rifleman"],
         "EffectDisappearDelay": 1000000, "CanDestroy": True}]
    return t


def main():
    for name, root in props().items():
        write_template(name, root)


if __name__ == "__main__":
    main()
