"""Builds the mission environments of content/scenes/missions.json: the ten combat levels
("combat1" ... "combat10") and the dressing of the third-person shooting levels ("shoot5" ...
"shoot10"). Every level gets its own ground cover, terrain, cover layout, props and boundary; enemy
drops top up the enemies from the middle levels on; a weapon crate stands near the player's start.
The HUD, the player, the cameras, the director and the spawn points stay exactly as they are.

    python3 content/tools/make_missions.py
"""

import json
import math
import os
import random

from scenekit import CONTENT, box_collider, copy, mesh, obj, replace_objects

SCENE = os.path.join(CONTENT, "scenes", "missions.json")
PLAYER_START = (0.0, -30.0)  # x, z of the player's feet in third-person play

THEMES = {
    "meadow": {"ground": ((0.40, 0.52, 0.28, 1), "grass"), "cover": ["props/sandbag_wall", "props/crate"],
               "props": ["props/tree", "props/bush", "props/fence"], "hill": ((0.36, 0.48, 0.25, 1), "grass")},
    "desert": {"ground": ((0.74, 0.65, 0.45, 1), "sand"), "cover": ["props/sandbag_wall", "props/tyre_stack"],
               "props": ["props/rock", "props/barrel"], "hill": ((0.70, 0.60, 0.40, 1), "sand")},
    "village": {"ground": ((0.52, 0.43, 0.30, 1), "dirt"), "cover": ["props/crate", "props/barrel"],
                "props": ["props/tent", "props/watchtower", "props/tree"], "hill": ((0.45, 0.40, 0.28, 1), "dirt")},
    "urban": {"ground": ((0.55, 0.55, 0.55, 1), "concrete"), "cover": ["block", "props/barrel"],
              "props": ["props/crate", "props/flag"], "hill": ((0.50, 0.35, 0.28, 1), "brick")},
    "forest": {"ground": ((0.30, 0.42, 0.22, 1), "grass"), "cover": ["log", "props/sandbag_wall"],
               "props": ["props/pine", "props/rock", "props/bush"], "hill": ((0.28, 0.40, 0.20, 1), "grass")},
    "quarry": {"ground": ((0.50, 0.48, 0.44, 1), "rock"), "cover": ["block", "props/crate"],
               "props": ["props/rock", "props/tyre_stack"], "hill": ((0.46, 0.44, 0.40, 1), "rock")},
}

# (environment, theme, mid-field layout, spawner: enemies kept topped up to / seconds between drops)
COMBAT = [
    ("combat1", "meadow", "line", None),
    ("combat2", "desert", "staggered", None),
    ("combat3", "village", "scatter", (2, 14)),
    ("combat4", "forest", "trench", (2, 14)),
    ("combat5", "urban", "streets", (3, 12)),
    ("combat6", "quarry", "scatter", (3, 12)),
    ("combat7", "desert", "ring", (3, 11)),
    ("combat8", "village", "staggered", (4, 11)),
    ("combat9", "forest", "streets", (4, 10)),
    ("combat10", "urban", "ring", (4, 9)),
]
SHOOT = [
    ("shoot5", "quarry", "line", None),
    ("shoot6", "meadow", "scatter", None),
    ("shoot7", "urban", "staggered", None),
    ("shoot8", "desert", "trench", (2, 14)),
    ("shoot9", "forest", "ring", (2, 13)),
    ("shoot10", "village", "streets", (2, 12)),
]


def load_doc():
    with open(SCENE, encoding="utf-8") as f:
        return json.load(f)


def spawn_points(doc, level):
    for o in doc["objects"]:
        if o.get("id") == "spawnGroup%d" % level:
            return [(c["position"][0], c["position"][2]) for c in o.get("children", [])]
    raise SystemExit("missions.json has no spawnGroup%d" % level)


def facing_player(x, z):
    """Yaw in degrees that turns +Z toward the player's start."""
    return math.degrees(math.atan2(PLAYER_START[0] - x, PLAYER_START[1] - z))


class Level:
    def __init__(self, key, theme, seed):
        self.key = key
        self.p = key.replace("combat", "c").replace("shoot", "s") + "_env"
        self.theme = THEMES[theme]
        self.rng = random.Random(seed)
        self.objects = []
        self.count = 0
        self.solids = []  # (x, z, radius) kept clear of one another

    def id(self, what):
        self.count += 1
        return "%s%s%d" % (self.p, what, self.count)

    def clear(self, x, z, radius):
        return all((x - a) ** 2 + (z - b) ** 2 > (radius + c) ** 2 for a, b, c in self.solids)

    def cover_piece(self, x, z, yaw):
        """A piece of cover across the line to the player, and the point behind it that an enemy takes."""
        kind = self.theme["cover"][self.rng.randrange(len(self.theme["cover"]))]
        if kind == "block":
            self.objects.append(obj(self.id("block"), (x, 0.6, z), (2.6, 1.2, 0.6), (0, yaw, 0),
                                    [mesh("Box", (0.6, 0.6, 0.58, 1), "concrete"), box_collider()]))
        elif kind == "log":
            self.objects.append(obj(self.id("log"), (x, 0.4, z), (0.8, 1.4, 0.8), (0, yaw + 90, 90),
                                    [mesh("Cylinder", (0.42, 0.3, 0.18, 1), "bark"), box_collider()]))
        elif kind == "props/crate":
            for dx in (-0.55, 0.55):
                ox = dx * math.cos(math.radians(yaw))
                oz = -dx * math.sin(math.radians(yaw))
                self.objects.append(copy(kind, self.id("crate"), (x + ox, 0, z + oz), rot=(0, yaw, 0)))
        elif kind == "props/barrel":
            for dx in (-0.45, 0.45):
                ox = dx * math.cos(math.radians(yaw))
                oz = -dx * math.sin(math.radians(yaw))
                self.objects.append(copy(kind, self.id("barrel"), (x + ox, 0, z + oz)))
        else:
            self.objects.append(copy(kind, self.id("cover"), (x, 0, z), rot=(0, yaw, 0)))
        self.solids.append((x, z, 1.4))

    def cover_with_point(self, x, z, behind=0.9):
        yaw = facing_player(x, z)
        fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
        self.cover_piece(x, z, yaw)
        self.objects.append(obj(self.id("coverPoint"), (x - fx * behind, 0, z - fz * behind), rot=(0, yaw, 0),
                                comps=[{"type": "CoverPoint"}]))

    def ground(self):
        color, material = self.theme["ground"]
        self.objects.append(obj(self.id("ground"), (0, 0.02, -4), (46, 1, 72), comps=[mesh("Plane", color, material)]))

    def hills(self):
        color, material = self.theme["hill"]
        for side in (-1, 1):
            for k in range(3):
                x = side * self.rng.uniform(27, 34)
                z = -36 + k * 24 + self.rng.uniform(-4, 4)
                w = self.rng.uniform(10, 16)
                self.objects.append(obj(self.id("hill"), (x, -0.6, z), (w, self.rng.uniform(3, 6), w * 1.3),
                                        comps=[mesh("Sphere", color, material)]))

    def boundary(self):
        props = self.theme["props"]
        z = -42.0
        while z < 36:
            for side in (-1, 1):
                x = side * self.rng.uniform(21, 25)
                self.objects.append(copy(props[self.rng.randrange(len(props))], self.id("prop"), (x, 0, z),
                                         rot=(0, self.rng.uniform(0, 360), 0)))
            z += self.rng.uniform(5, 8)
        # The far end: a wall of the theme's stuff, so shots that miss stop somewhere.
        color, material = self.theme["hill"]
        self.objects.append(obj(self.id("farWall"), (0, 1.5, 30), (44, 3, 1), comps=[mesh("Box", color, material), box_collider()]))

    def enemy_cover(self, spawns):
        for x, z in spawns:
            yaw = facing_player(x, z)
            fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
            # The cover 1.2 m in front of the spawn point, toward the player; the point 0.1 m behind the spawn.
            self.cover_piece(x + fx * 1.2, z + fz * 1.2, yaw)
            self.objects.append(obj(self.id("coverPoint"), (x - fx * 0.1, 0, z - fz * 0.1), rot=(0, yaw, 0),
                                    comps=[{"type": "CoverPoint"}]))
        for x, z in spawns:
            self.solids.append((x, z, 1.0))

    def mid_field(self, layout, flanks_only=False):
        """Cover between the enemies and the player: what advancing enemies move up into."""
        spots = []
        if layout == "line":
            spots = [(x, -6.0) for x in (-12, -4, 4, 12)] + [(x, -16.0) for x in (-8, 8)]
        elif layout == "staggered":
            spots = [(-10, -2), (0, -6), (10, -2), (-6, -14), (6, -14), (-14, -20), (14, -20)]
        elif layout == "trench":
            spots = [(x, -10.0) for x in (-15, -10, -5, 5, 10, 15)] + [(-3, 0), (3, 0)]
        elif layout == "ring":
            spots = [(10 * math.sin(a), -8 + 8 * math.cos(a)) for a in [k * math.pi / 4 for k in range(8)]]
        elif layout == "streets":
            for z in (-18, -6):
                for x in (-16, 16):
                    self.objects.append(obj(self.id("house"), (x, 2.0, z), (5, 4, 6), (0, 0, 0),
                                            [mesh("Box", (0.62, 0.42, 0.32, 1), "brick"), box_collider()]))
                    self.objects.append(obj(self.id("roof"), (x, 4.2, z), (5.4, 0.4, 6.4), (0, 0, 0),
                                            [mesh("Box", (0.35, 0.2, 0.16, 1), "wood")]))
                    self.solids.append((x, z, 4.0))
            spots = [(-9, -2), (9, -2), (-6, -12), (6, -12), (0, -20)]
        else:  # scatter
            while len(spots) < 8:
                x, z = self.rng.uniform(-16, 16), self.rng.uniform(-22, 0)
                if all((x - a) ** 2 + (z - b) ** 2 > 36 for a, b in spots):
                    spots.append((x, z))
        for x, z in spots:
            if abs(x - PLAYER_START[0]) < 3 and abs(z - PLAYER_START[1]) < 8:
                continue
            if flanks_only and abs(x) < 14:
                continue
            if self.clear(x, z, 1.5):
                self.cover_with_point(x, z)

    def spawner(self, keep, every):
        for side in (-1, 1):
            self.objects.append(obj(self.id("drop"), (side * 9.0, 0, 22.0), (1, 1, 1), comps=[
                mesh("Box", (0.9, 0.5, 0.1, 1), "metal"),
                {"type": "Spawner", "ObjectSpawn": "enemy_drop", "TimeSpawn": every, "ObjectCount": keep, "Radiun": 3}]))

    def pickup(self):
        """A weapon crate near the start: its zone offers the take-weapon button."""
        x, z = 4.5, -26.0
        self.objects.append(copy("props/crate", self.id("weaponCrate"), (x, 0, z), rot=(0, 20, 0)))
        self.objects.append(obj(self.id("crateGun"), (x, 1.08, z), (0.12, 0.14, 0.9), (0, 20, 0),
                                [mesh("Box", (0.18, 0.18, 0.2, 1), "metal")]))
        self.objects.append(obj(self.id("weaponZone"), (x, 1.0, z), (3.0, 2.0, 3.0), tag="hold_weapon", layer=2,
                                comps=[box_collider(True)]))
        self.solids.append((x, z, 1.5))


def build_combat(doc, n, key, theme, layout, spawner):
    lv = Level(key, theme, n * 104729)
    lv.ground()
    lv.pickup()
    lv.enemy_cover(spawn_points(doc, n))
    lv.mid_field(layout)
    lv.hills()
    lv.boundary()
    if spawner:
        lv.spawner(*spawner)
    return obj(key, name="Combat level %d" % n, active=False, children=lv.objects)


def build_shoot(doc, n, key, theme, layout, spawner):
    # The range's own targets and cover stay; the environment is laid round them.
    current = next(o for o in doc["objects"] if o.get("id") == key)
    lv = Level(key, theme, n * 7907)
    kept = [c for c in current.get("children", []) if not c.get("id", "").startswith(lv.p)]
    for c in kept:
        p = c.get("position", [0, 0, 0])
        lv.solids.append((p[0], p[2], 1.2))
    for x, z in spawn_points(doc, n)[:-2]:
        lv.solids.append((x, z, 1.0))
    lv.ground()
    lv.pickup()
    # A range keeps its lanes open: the layout only dresses its flanks.
    lv.mid_field(layout, flanks_only=True)
    lv.hills()
    lv.boundary()
    if spawner:
        lv.spawner(*spawner)
    return obj(key, name=current.get("name", key), active=False, children=kept + lv.objects)


def take_weapon_ui():
    """The take-weapon button, shown by the player's pick-up component in a crate's zone."""
    label = {"id": "takeWeaponLabel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "size": [0, 0]},
        {"type": "Text", "text": "TAKE WEAPON", "fontSize": 34, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}
    button = {"id": "takeWeaponButton", "active": False, "position": [-600, 300, 0], "components": [
        {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5], "size": [300, 110]},
        {"type": "Image", "color": [0.85, 0.6, 0.12, 0.92], "cornerRadius": 40},
        {"type": "Button", "interactable": True, "onClick": [
            {"target": "player", "component": "script", "operation": "hold_weapon"}]}], "children": [label]}
    return {"id": "pickupUi", "name": "Pick-up controls", "components": [
        {"type": "Canvas", "referenceWidth": 1920, "referenceHeight": 1080, "matchWidthOrHeight": 0.5}],
        "children": [button]}


def main():
    doc = load_doc()
    roots = [take_weapon_ui()]
    for n, (key, theme, layout, spawner) in enumerate(COMBAT, start=1):
        roots.append(build_combat(doc, n, key, theme, layout, spawner))
    for key, theme, layout, spawner in SHOOT:
        roots.append(build_shoot(doc, int(key[5:]), key, theme, layout, spawner))
    keys = {r["id"] for r in roots}
    size = replace_objects(SCENE, roots, lambda id_: id_ in keys)
    print("content/scenes/missions.json: %d bytes" % size)


if __name__ == "__main__":
    main()
