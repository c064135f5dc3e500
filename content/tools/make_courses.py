"""Builds the ten obstacle courses of content/scenes/course.json from the short plans below.

Each course runs along +z on a 6 m lane over water (the fail zone). A plan is a list of pieces laid one
after another; every piece places its objects and the autoplayer's waypoints for it (AutoplayWaypoint,
visited by `order`). Only the objects "course1" ... "course10" of the scene are rewritten; the HUD, the
player, the cameras and the controllers stay exactly as they are in the file.

    python3 content/tools/make_courses.py
"""

import math
import os
import random

from scenekit import CONTENT, box_collider, copy, existing_object, mesh, obj, replace_objects

SCENE = os.path.join(CONTENT, "scenes", "course.json")

STEEL = (0.35, 0.36, 0.40, 1)
RED = (0.75, 0.15, 0.10, 1)
WOOD = (0.50, 0.34, 0.20, 1)
STONE = (0.60, 0.58, 0.54, 1)
YELLOW = (0.95, 0.80, 0.20, 1)
WHITE = (0.90, 0.90, 0.90, 1)
ROPE = (0.75, 0.65, 0.40, 1)

# Looks of the courses: lane, banks and the props along them.
THEMES = [
    {"lane": ((0.66, 0.55, 0.38, 1), "track"), "bank": ((0.45, 0.60, 0.32, 1), "grass"), "props": ["props/tree", "props/bush"]},
    {"lane": ((0.55, 0.45, 0.32, 1), "dirt"), "bank": ((0.42, 0.56, 0.30, 1), "grass"), "props": ["props/pine", "props/rock"]},
    {"lane": ((0.72, 0.64, 0.45, 1), "sand"), "bank": ((0.76, 0.68, 0.48, 1), "sand"), "props": ["props/rock", "props/tyre_stack"]},
    {"lane": ((0.58, 0.58, 0.58, 1), "concrete"), "bank": ((0.45, 0.60, 0.32, 1), "grass"), "props": ["props/crate", "props/tree"]},
    {"lane": ((0.66, 0.55, 0.38, 1), "track"), "bank": ((0.38, 0.52, 0.28, 1), "grass"), "props": ["props/pine", "props/fence"]},
    {"lane": ((0.55, 0.45, 0.32, 1), "dirt"), "bank": ((0.45, 0.60, 0.32, 1), "grass"), "props": ["props/tree", "props/barrel"]},
    {"lane": ((0.72, 0.64, 0.45, 1), "sand"), "bank": ((0.70, 0.62, 0.42, 1), "sand"), "props": ["props/sandbag_wall", "props/rock"]},
    {"lane": ((0.58, 0.58, 0.58, 1), "concrete"), "bank": ((0.40, 0.40, 0.40, 1), "rock"), "props": ["props/barrel", "props/crate"]},
    {"lane": ((0.66, 0.55, 0.38, 1), "track"), "bank": ((0.36, 0.50, 0.26, 1), "grass"), "props": ["props/pine", "props/tree"]},
    {"lane": ((0.55, 0.45, 0.32, 1), "dirt"), "bank": ((0.42, 0.42, 0.40, 1), "rock"), "props": ["props/tyre_stack", "props/watchtower"]},
]

# The plans. Words: step, hurdle, gap, crouch, roll, wall, ladder, rope (rope up, ladder down), spikes,
# pendulum, pole, ball (spike-ball wheel), kunai, fans, blades (turning boxes), bottles, rotator,
# charge (an explosive on a fuse), mines (explosive on contact), glass, run N, hanghop.
PLANS = [
    "step hurdle gap run 6 hurdle kunai step gap crouch run 8 hurdle wall gap blades step run 8 hurdle charge gap "
    "spikes run 6 crouch hurdle step run 10 hurdle gap wall run 8 step hurdle crouch gap hurdle",
    "wall crouch step gap hurdle run 6 spikes crouch gap bottles wall run 6 hurdle step gap charge kunai crouch "
    "run 8 wall hurdle spikes gap step run 8 crouch wall hurdle step gap hurdle",
    "ladder spikes crouch wall gap run 6 pole hurdle step gap ball kunai ladder run 6 charge crouch spikes gap wall "
    "hurdle run 6 ladder step",
    "glass run 8 hurdle rope glass spikes run 6 wall gap glass crouch step kunai ladder gap bottles run 8 hurdle "
    "charge spikes glass run 6 wall gap step hurdle glass",
    "pendulum wall roll gap pendulum rope hurdle run 6 ball step gap kunai crouch spikes wall run 6 pendulum "
    "charge rotator gap ladder hurdle roll step run 6 pendulum wall spikes gap hurdle",
    "pole fans crouch hanghop ladder spikes step run 6 ball gap rotator wall kunai roll gap pendulum charge "
    "bottles hurdle rope step spikes gap run 6 pole hurdle",
    "blades spikes spikes wall gap pole roll hurdle run 6 ball kunai gap step rotator mines charge rope pendulum "
    "crouch gap wall spikes run 6 pole hurdle",
    "ball step spikes pendulum gap wall kunai bottles roll rope run 6 pole crouch charge gap mines rotator ladder "
    "spikes hurdle ball gap pendulum step run 6 hurdle",
    "kunai ball rope pendulum gap pole spikes roll wall fans mines charge gap rotator step ladder ball pendulum "
    "crouch bottles gap spikes pole run 6 hurdle",
    "ball pendulum pole spikes gap rope kunai rotator roll wall mines charge blades gap ladder ball pendulum spikes "
    "pole crouch gap bottles charge rope step ball pendulum gap hurdle pole run 6 hurdle",
]


class Course:
    def __init__(self, n, theme):
        self.n = n
        self.p = "c%d_" % n
        self.theme = theme
        self.objects = []
        self.waypoints = []
        self.gaps = []
        self.z = 13.0  # the first piece's action face is 3 m on, at z = 16
        self.count = 0
        self.fuse = 8.0

    def id(self, what):
        self.count += 1
        return "%s%s%d" % (self.p, what, self.count)

    def add(self, o):
        self.objects.append(o)
        return o["id"]

    def solid(self, what, pos, scale, color, material, kind="Box"):
        return self.add(obj(self.id(what), pos, scale, comps=[mesh(kind, color, material), box_collider()]))

    def look(self, what, pos, scale, color, material, kind="Box", rot=None):
        return self.add(obj(self.id(what), pos, scale, rot, comps=[mesh(kind, color, material)]))

    def marker(self, what, pos):
        return self.add(obj(self.id(what), pos))

    def trigger(self, what, pos, scale, tag, text, exit_=None, top=None, automatic=False):
        a = {"type": "ActionTrigger", "text": text}
        if exit_:
            a["exitPoint"] = exit_
        if top:
            a["topPoint"] = top
        if automatic:
            a["automatic"] = True
        return self.add(obj(self.id(what), pos, scale, comps=[box_collider(True), a], tag=tag))

    def hint(self, z, depth, button):
        self.add(obj(self.id("hint"), (0, 1, z), (6.0, 2, depth),
                     comps=[box_collider(True), {"type": "UiControllerHelp", "buttonToBlink": button}], layer=2))

    def wp(self, x, y, z, radius=1.0, **fields):
        w = {"type": "AutoplayWaypoint", "order": len(self.waypoints) + 1, "radius": radius}
        w.update(fields)
        self.waypoints.append(obj(self.id("wp"), (x, y, z), comps=[w]))

    def run_to(self, z):
        self.wp(0, 0, z, 1.0, hold="Sprint")

    def harm(self, damage, knockback):
        return {"type": "HarmOnContact", "damage": damage, "knockback": knockback}

    # Pieces. Each starts at self.z, leaves its first waypoint ahead of the previous piece's last one,
    # and moves self.z past itself.
    def p_run(self, length):
        self.z += length
        self.run_to(self.z)

    def p_step(self):
        z = self.z + 3.0
        self.solid("step", (0, 0.3, z + 1.5), (6.0, 0.6, 3), STONE, "concrete")
        top = self.marker("stepTop", (0, 0.6, z + 0.7))
        trig = self.trigger("stepTrig", (0, 0.9, z - 0.35), (5.6, 1.8, 0.6), "StepUp", "Step Up", top)
        self.run_to(z - 2.0)
        self.wp(0, 0, z - 1.9, 0.6)
        self.wp(0, 0, z - 1.0, 0.8, action=True, target=trig)
        self.wp(0, 0, z + 5.0, 0.8)
        self.z = z + 6.0

    def p_hurdle(self):
        z = self.z + 3.0
        self.solid("hurdle", (0, 0.5, z), (6.0, 1.0, 0.3), RED, "wood")
        top = self.marker("hurdleTop", (0, 1.0, z))
        out = self.marker("hurdleOut", (0, 0, z + 1.3))
        trig = self.trigger("hurdleTrig", (0, 0.9, z - 0.5), (5.6, 1.8, 0.6), "JumpOver", "JumpOver", out, top)
        self.run_to(z - 2.0)
        self.wp(0, 0, z - 1.9, 0.6)
        self.wp(0, 0, z - 1.2, 0.8, action=True, target=trig)
        self.wp(0, 0, z + 3.5, 0.8)
        self.z = z + 4.5

    def p_gap(self, width=2.0):
        g = self.z + 3.0
        self.hint(g - 2.0, 4.0, "Jump")
        self.gaps.append((g, g + width))
        self.run_to(g - 2.5)
        self.wp(0, 0, g, 1.0, hold="Sprint")
        self.wp(0, 0, g - 0.35, 0.45, hold="Sprint", press="Jump")
        # A sprinting jump carries about six metres: room to land before the next piece.
        self.wp(0, 0, g + 7.5, 1.0, hold="Sprint")
        self.z = g + 8.0

    def p_crouch(self):
        z = self.z + 4.0
        self.hint(z - 1.0, 4.0, "Crouch")
        self.solid("bar", (0, 1.4, z), (6.0, 0.6, 0.4), YELLOW, "metal")
        self.solid("barPost", (-3.15, 1.0, z), (0.3, 2.0, 0.4), STEEL, "metal")
        self.solid("barPost", (3.15, 1.0, z), (0.3, 2.0, 0.4), STEEL, "metal")
        self.trigger("crouchTrig", (0, 1.0, z - 0.7), (5.6, 1.6, 0.8), "AutoCrouch", "AutoCrouch", automatic=True)
        self.run_to(z - 3.0)
        self.wp(0, 0, z - 2.0, 0.7)
        self.wp(0, 0, z + 1.2, 0.6, hold="Crouch")
        self.wp(0, 0, z + 3.0, 0.8)
        self.z = z + 4.0

    def p_roll(self):
        t = self.z + 4.0
        self.hint(t - 1.5, 3.0, "Roll")
        self.solid("tunnelRoof", (0, 1.45, t + 1.5), (6.0, 0.5, 3.0), STONE, "concrete")
        self.solid("tunnelSide", (-3.15, 0.85, t + 1.5), (0.3, 1.7, 3.0), STONE, "concrete")
        self.solid("tunnelSide", (3.15, 0.85, t + 1.5), (0.3, 1.7, 3.0), STONE, "concrete")
        self.wp(0, 0, t - 3.0, 0.8)
        self.wp(0, 0, t - 1.0, 0.6, press="Roll")
        self.wp(0, 0, t + 3.8, 0.6, hold="Crouch")
        self.wp(0, 0, t + 6.0, 0.8)
        self.z = t + 6.5

    def p_wall(self):
        f = self.z + 3.5
        self.solid("wall", (0, 0.8, f + 2.0), (6.0, 1.6, 4), WOOD, "wood")
        top = self.marker("wallTop", (0, 1.6, f + 0.8))
        trig = self.trigger("wallTrig", (0, 1.0, f - 0.35), (5.6, 2, 0.6), "ClimbUp", "Climb Up", top)
        self.run_to(f - 2.0)
        self.wp(0, 0, f - 1.9, 0.6)
        self.wp(0, 0, f - 1.0, 0.8, action=True, target=trig)
        self.wp(0, 1.6, f + 3.6, 0.7)
        self.wp(0, 0, f + 6.0, 0.8)
        self.z = f + 7.0

    def rungs(self, z, height):
        self.look("rail", (-0.45, height / 2, z), (0.08, height, 0.08), WOOD, "wood")
        self.look("rail", (0.45, height / 2, z), (0.08, height, 0.08), WOOD, "wood")
        y = 0.3
        while y < height:
            self.look("rung", (0, y, z), (0.9, 0.06, 0.06), WOOD, "wood")
            y += 0.35

    def p_ladder(self):
        f = self.z + 4.0
        self.solid("tower", (0, 1.5, f + 2.5), (6.0, 3.0, 5), STONE, "concrete")
        self.rungs(f - 0.08, 3.6)
        top = self.marker("ladderTop", (0, 3.0, f + 1.0))
        trig = self.trigger("ladderTrig", (0, 1.0, f - 0.3), (1.6, 2, 0.5), "EnterLadderBottom", "Climb up Ladder", top)
        self.run_to(f - 2.5)
        self.wp(0, 0, f - 2.3, 0.6)
        self.wp(0, 0, f - 1.2, 0.5, action=True, target=trig)
        self.wp(0, 3.0, f + 4.2, 0.7)
        self.wp(0, 0, f + 8.0, 0.8)
        self.z = f + 9.0

    def p_rope(self):
        f = self.z + 4.5
        self.solid("ropeTower", (0, 2.0, f + 3.0), (6.0, 4.0, 6), WOOD, "wood")
        self.look("ropeBeam", (0, 6.2, f - 0.2), (1.2, 0.2, 1.0), WOOD, "wood")
        self.look("rope", (0, 3.1, f - 0.45), (0.1, 6.2, 0.1), ROPE, "canvas", "Cylinder")
        top = self.marker("ropeTop", (0, 4.0, f - 0.45))
        land = self.marker("ropeLand", (0, 4.0, f + 1.0))
        trig = self.trigger("ropeTrig", (0, 1.0, f - 0.45), (1.2, 2, 0.6), "ClimbRope", "Climb up Rope", land, top)
        self.rungs(f + 6.08, 4.6)
        out = self.marker("ladderOut", (0, 0, f + 7.4))
        down = self.trigger("ladderDown", (0, 5.0, f + 6.4), (1.6, 2, 0.5), "EnterLadderTop", "Climb down Ladder", out)
        self.run_to(f - 3.0)
        self.wp(0, 0, f - 2.6, 0.6)
        self.wp(0, 0, f - 1.6, 0.5, action=True, target=trig)
        self.wp(0, 4.0, f + 4.6, 0.6)
        self.wp(0, 4.0, f + 5.1, 0.5, action=True, target=down)
        self.wp(0, 0, f + 9.5, 0.8)
        self.z = f + 10.5

    def wait_for(self, hazard, spot, x, z, clear):
        self.wp(x, 0, z, 0.5, stop=True, waitUntilClear=hazard, target=spot, clearDistance=clear)

    def p_spikes(self):
        z = self.z + 4.5
        spot = self.marker("spikeSpot", (0, 0.5, z))
        tips = [obj(self.id("spikeBase"), (0, 0, 0), (6.0, 1, 1), comps=[mesh("Box", STEEL, "metal")])]
        for x in (-2.4, -1.2, 0.0, 1.2, 2.4):
            tips.append(obj(self.id("spikeTip"), (x, 0.55, 0), (0.25, 0.5, 0.25), (0, 45, 0), [mesh("Box", STEEL, "metal")]))
        spikes = self.add(obj(self.id("spikes"), (0, -2.6, z), comps=[
            {"type": "BoxCollider", "size": [6.0, 1.0, 1.0]}, {"type": "MoveSpikesUp"}, self.harm(25, 5)], children=tips))
        self.run_to(z - 3.0)
        self.wait_for(spikes, spot, 0, z - 1.8, 1.6)
        self.wp(0, 0, z + 3.0, 0.8, hold="Sprint")
        self.z = z + 3.5

    def p_pendulum(self):
        z = self.z + 4.5
        spot = self.marker("pendSpot", (0, 1.0, z))
        bob = obj(self.id("bob"), (0, -3.8, 0), (1.0, 1.0, 0.8), comps=[mesh("Box", RED, "metal"), box_collider(), self.harm(35, 7)])
        rod = obj(self.id("rod"), (0, -1.9, 0), (0.1, 3.8, 0.1), comps=[mesh("Box", STEEL, "metal")])
        self.add(obj(self.id("pendulum"), (0, 5.2, z), comps=[{"type": "Pendulem", "angle1": 60, "speed": 2.0}],
                     children=[rod, bob]))
        self.solid("frame", (-3.2, 2.7, z), (0.3, 5.4, 0.3), WOOD, "wood")
        self.solid("frame", (3.2, 2.7, z), (0.3, 5.4, 0.3), WOOD, "wood")
        self.solid("frameTop", (0, 5.4, z), (6.7, 0.3, 0.3), WOOD, "wood")
        self.run_to(z - 3.0)
        self.wait_for(bob["id"], spot, 0, z - 2.0, 2.2)
        self.wp(0, 0, z + 3.0, 0.8, hold="Sprint")
        self.z = z + 3.5

    def p_pole(self):
        z = self.z + 5.5
        spot = self.marker("poleSpot", (1.8, 0.6, z))
        arm = obj(self.id("poleArm"), (1.45, 0, 0.6), (2.9, 0.25, 0.25), comps=[mesh("Box", RED, "metal"), box_collider(), self.harm(20, 3)])
        self.add(obj(self.id("pole"), (0, 0, z), rot=(-90, 0, 0), comps=[{"type": "RotatePoleSpikes", "speed": 1}], children=[arm]))
        self.solid("poleMast", (0, 0.8, z), (0.3, 1.6, 0.3), STEEL, "metal")
        self.run_to(z - 4.0)
        self.wait_for(arm["id"], spot, 1.8, z - 3.2, 2.5)
        self.wp(1.8, 0, z + 3.2, 0.7, hold="Sprint")
        self.wp(0, 0, z + 5.0, 0.8, hold="Sprint")
        self.z = z + 5.5

    def p_ball(self):
        # A wheel across the lane swings a spiked ball down through it at 200 degrees a second.
        z = self.z + 4.5
        spot = self.marker("ballSpot", (0, 0.6, z))
        spikes = [obj(self.id("ballSpike"), (0, 0, 0), (1.25, 0.18, 0.18), rot, [mesh("Box", STEEL, "metal")])
                  for rot in ((0, 0, 0), (0, 0, 90), (0, 90, 0))]
        ball = obj(self.id("ball"), (0, -2.2, 0), (0.9, 0.9, 0.9), comps=[mesh("Sphere", (0.2, 0.2, 0.22, 1), "metal"),
                   box_collider(), self.harm(30, 6)], children=spikes)
        arm = obj(self.id("ballArm"), (0, -1.1, 0), (0.15, 2.2, 0.15), comps=[mesh("Box", STEEL, "metal")])
        self.add(obj(self.id("ballWheel"), (0, 2.7, z), comps=[{"type": "RotateSpikeBallPole"}], children=[arm, ball]))
        self.solid("ballFrame", (-3.3, 1.6, z), (0.3, 3.2, 0.3), STEEL, "metal")
        self.solid("ballFrame", (3.3, 1.6, z), (0.3, 3.2, 0.3), STEEL, "metal")
        self.look("ballAxle", (0, 2.7, z + 0.2), (6.6, 0.12, 0.12), STEEL, "metal")
        self.run_to(z - 3.0)
        self.wait_for(ball["id"], spot, 0, z - 1.8, 2.5)
        self.wp(0, 0, z + 3.0, 0.8, hold="Sprint")
        self.z = z + 3.5

    def p_kunai(self):
        # Pairs of blades spinning at the lane's edges: the middle is the way through.
        z = self.z + 2.0
        for k in range(3):
            for side in (-1, 1):
                blade = obj(self.id("kunaiBlade"), (0, 0, 0), (1.8, 0.08, 0.25), comps=[
                    mesh("Box", (0.8, 0.82, 0.86, 1), "metal"), box_collider(), self.harm(15, 4)])
                tip = obj(self.id("kunaiTip"), (0.95, 0, 0), (0.3, 0.08, 0.3), (0, 45, 0), [mesh("Box", STEEL, "metal")])
                self.add(obj(self.id("kunai"), (side * 2.3, 1.0, z + k * 2.5), comps=[
                    {"type": "KunaiRotation", "ySpeed": side * 360.0, "xSpeed": 0, "zSpeed": 0}], children=[blade, tip]))
        self.run_to(z + 6.0)
        self.z = z + 7.5

    def p_fans(self):
        z = self.z + 2.0
        for side in (-1, 1):
            self.solid("fanPost", (side * 3.6, 1.5, z), (0.3, 3, 0.3), STEEL, "metal")
            blades = [obj(self.id("blade"), (0, 0, 0), s, comps=[mesh("Box", (0.85, 0.85, 0.9, 1), "metal")])
                      for s in ((2.0, 0.15, 0.4), (0.4, 0.15, 2.0))]
            self.add(obj(self.id("fan"), (side * 3.6, 3.1, z), comps=[{"type": "rotate_Fan", "speed": 6}], children=blades))
            side_blades = [obj(self.id("sblade"), (0, 0, 0), s, comps=[mesh("Box", (0.8, 0.3, 0.2, 1), "metal"),
                           box_collider(), self.harm(10, 4)]) for s in ((0.15, 1.6, 0.3), (0.15, 0.3, 1.6))]
            self.add(obj(self.id("fanSide"), (side * 3.4, 1.2, z + 2.0), comps=[
                {"type": "FanRotate", "speed": 8, "RotateAxis": 0}], children=side_blades))
        self.run_to(z + 4.0)
        self.z = z + 5.0

    def p_blades(self):
        z = self.z + 2.0
        for k in range(2):
            for side in (-1, 1):
                self.add(obj(self.id("boxBlade"), (side * 3.6, 1.0, z + k * 3.0), (1.6, 0.1, 0.3), comps=[
                    mesh("Box", STEEL, "metal"), box_collider(), {"type": "rotation_Box"}, self.harm(15, 5)]))
        self.run_to(z + 5.0)
        self.z = z + 6.0

    def p_bottles(self):
        # Racks of bottles turning like wheels beside the lane.
        z = self.z + 2.0
        for k, side in enumerate((1, -1)):
            bottles = []
            for i in range(8):
                a = i * math.pi / 4
                bottles.append(obj(self.id("bottle"), (1.4 * math.cos(a), 1.4 * math.sin(a), 0), (0.25, 0.45, 0.25),
                                   (0, 0, i * 45.0), [mesh("Cylinder", (0.25, 0.55, 0.3, 0.9), "glass"), box_collider(),
                                                      self.harm(10, 4)]))
            self.add(obj(self.id("bottles"), (side * 3.7, 1.6, z + k * 3.0), comps=[{"type": "rotate_bottles", "speed": 3}],
                         children=bottles))
            self.solid("bottlePost", (side * 3.7, 0.8, z + k * 3.0 + 0.3), (0.2, 1.6, 0.2), WOOD, "wood")
        self.run_to(z + 5.0)
        self.z = z + 6.0

    def p_rotator(self):
        # Low sweeping bars turning on physics steps, first from the left, then from the right.
        z = self.z + 4.5
        for k, side in enumerate((-1, 1)):
            zc = z + k * 7.0
            arm = obj(self.id("sweepArm"), (-side * 1.4, 0, 0.4), (2.8, 0.2, 0.2), comps=[
                mesh("Box", RED, "metal"), box_collider(), self.harm(20, 5)])
            self.add(obj(self.id("sweeper"), (side * 3.3, 0, zc), rot=(-90, 0, 0), comps=[
                {"type": "Rotator", "rotate": True, "rotationSpeed": 3 * side}], children=[arm]))
            self.solid("sweepHub", (side * 3.3, 0.4, zc), (0.4, 0.8, 0.4), STEEL, "metal")
            x = -side * 1.8
            self.wp(x, 0, zc - 3.5, 0.7, hold="Sprint")
            self.wp(x, 0, zc + 3.0, 0.7, hold="Sprint")
        self.wp(0, 0, z + 12.0, 0.8, hold="Sprint")
        self.z = z + 12.5

    def charge(self, x, z, fuse):
        """An explosive on a fuse that counts from the course's start: the ammunition box under it is its
        owner, so the fuse starts when the course does."""
        crate = self.solid("chargeBox", (x, 0.5, z), (0.8, 1.0, 0.8), (0.33, 0.36, 0.2, 1), "camo")
        self.add(obj(self.id("charge"), (x, 1.35, z), (0.5, 0.7, 0.5), comps=[
            mesh("Cylinder", (0.8, 0.12, 0.08, 1), "metal"), box_collider(),
            {"type": "Damages", "Owner": crate, "Explosive": True, "HitedActive": False, "TimeActive": fuse,
             "ExplosionRadius": 3.0, "ExplosionForce": 300, "Damage": 10, "Effects": ["explosion"],
             "EffectDisappearDelay": 1.2}]))

    def p_charge(self):
        z = self.z + 2.0
        self.charge(-2.6, z, self.fuse)
        self.charge(2.6, z + 3.0, self.fuse + 1.5)
        self.fuse += 4.0
        self.run_to(z + 5.0)
        self.z = z + 6.0

    def p_mines(self):
        # Mines at the lane's edges go off when touched.
        z = self.z + 2.0
        for k in range(4):
            for side in (-1, 1):
                self.add(obj(self.id("mine"), (side * 2.3, 0.06, z + k * 2.0), (0.6, 0.12, 0.6), comps=[
                    mesh("Cylinder", (0.3, 0.32, 0.2, 1), "camo"), box_collider(),
                    {"type": "Damages", "Explosive": True, "HitedActive": True, "ExplosionRadius": 2.0,
                     "ExplosionForce": 300, "Damage": 15, "Effects": ["explosion"], "EffectDisappearDelay": 1.2}]))
        self.run_to(z + 7.0)
        self.z = z + 8.0

    def p_glass(self):
        z = self.z + 3.0
        self.add(obj(self.id("glass"), (0, 1.25, z), (6.0, 2.5, 0.1), comps=[
            mesh("Box", (0.7, 0.9, 1.0, 0.45), "glass"), box_collider(), {"type": "BreakOnContact"}], tag="BreakableGlass"))
        self.look("glassFrame", (0, 2.6, z), (6.4, 0.2, 0.2), STEEL, "metal")
        self.wp(0, 0, z - 2.0, 1.0)
        self.wp(0, 0, z + 1.0, 1.0)
        self.z = z + 2.0

    def p_hanghop(self):
        # A bar over a wide gap: the hang hop zone offers the ride across; the autoplayer jumps it.
        g = self.z + 3.0
        self.hint(g - 2.0, 4.0, "Jump")
        self.gaps.append((g, g + 3.0))
        self.add(obj("c6_hangHopZone", (-2.5, 1, g - 1.4), tag="Free_Hang_Hop", layer=2,
                     comps=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.5}]))
        self.add(obj("c6_hangHopBar", (-2.5, 2.6, g + 1.5), (0.12, 0.12, 4.8), comps=[mesh("Box", STEEL, "metal")]))
        self.add(obj("c6_hangHopPost1", (-2.5, 1.3, g - 0.8), (0.15, 2.6, 0.15), comps=[mesh("Box", STEEL, "metal")]))
        self.add(obj("c6_hangHopPost2", (-2.5, 1.3, g + 3.8), (0.15, 2.6, 0.15), comps=[mesh("Box", STEEL, "metal")]))
        double = existing_object(SCENE, "c6_hangHopDouble")
        cam = existing_object(SCENE, "c6_hangHopCam")
        if double is None or cam is None:
            raise SystemExit("course.json has lost the hang hop double or its camera")
        double["position"] = [-2.5, 0.55, g + 1.5]
        cam["position"] = [-6.0, 2.8, g - 0.5]
        self.add(double)
        self.add(cam)
        self.add(obj("c6_hangHopExit", (-2.5, 0.05, g + 4.6)))
        self.run_to(g - 2.5)
        self.wp(0, 0, g, 1.0, hold="Sprint")
        self.wp(0, 0, g - 0.35, 0.45, hold="Sprint", press="Jump")
        self.wp(0, 0, g + 5.5, 1.0, hold="Sprint")
        self.z = g + 6.0

    def build(self, plan):
        self.run_to(4.0)
        self.run_to(9.0)
        words = plan.split()
        i = 0
        while i < len(words):
            w = words[i]
            if w == "run":
                self.p_run(float(words[i + 1]))
                i += 2
                continue
            getattr(self, "p_" + w)()
            i += 1
        self.finish()

    def finish(self):
        end = self.z + 8.0
        self.run_to(end - 2.0)
        self.add(obj(self.id("finish"), (0, 1.2, end), (6.0, 2.4, 1.0), comps=[box_collider(True), {"type": "EndLevelTigger"}], layer=2))
        self.solid("finishPost", (-3.2, 1.6, end), (0.3, 3.2, 0.3), WHITE, "metal")
        self.solid("finishPost", (3.2, 1.6, end), (0.3, 3.2, 0.3), WHITE, "metal")
        self.look("finishBanner", (0, 3.3, end), (6.7, 0.5, 0.2), (0.1, 0.5, 0.9, 1), "canvas")
        self.wp(0, 0, end + 1.5, 1.0, hold="Sprint")
        # The lane: ground pieces between the gaps, up to a little past the finish.
        lane_color, lane_mat = self.theme["lane"]
        start = -3.0
        stop = end + 6.0
        for a, b in self.gaps + [(stop, stop)]:
            if a > start:
                self.solid("ground", (0, -0.5, (start + a) / 2), (6.0, 1, a - start), lane_color, lane_mat)
            start = b
        mid = (stop - 3.0) / 2 - 1.5
        length = stop + 3.0 + 30.0
        self.look("water", (0, -3.0, mid), (46.0, 0.2, length), (0.2, 0.45, 0.7, 1), "water")
        self.add(obj(self.id("drop"), (0, -2.5, mid), (66.0, 1.0, length + 30.0),
                     comps=[box_collider(True), {"type": "FailCheck"}], layer=2))
        bank_color, bank_mat = self.theme["bank"]
        for side in (-1, 1):
            self.look("bank", (side * 12.0, -1.6, mid), (12, 2, length), bank_color, bank_mat)
        rng = random.Random(self.n * 7919)
        z = -4.0
        props = self.theme["props"]
        while z < stop + 10:
            for side in (-1, 1):
                x = side * rng.uniform(8.5, 15.0)
                name = props[rng.randrange(len(props))]
                self.add(copy(name, self.id("prop"), (x, -0.6, z), rot=(0, rng.uniform(0, 360), 0)))
            z += rng.uniform(4.0, 7.0)

    def root(self):
        return obj("course%d" % self.n, name="Course %d" % self.n, active=False,
                   children=self.objects + self.waypoints)


def main():
    roots = []
    for n, plan in enumerate(PLANS, start=1):
        c = Course(n, THEMES[n - 1])
        c.build(plan)
        roots.append(c.root())
    size = replace_objects(SCENE, roots, lambda id_: id_ is not None and id_.startswith("course") and id_[6:].isdigit())
    print("content/scenes/course.json: %d bytes" % size)


if __name__ == "__main__":
    main()
