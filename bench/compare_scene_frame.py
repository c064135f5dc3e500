#!/usr/bin/env python3
"""Runs bench/scene_frame's cases for two builds in turn (and the peer's scenes, when godot3-server is
installed) and prints the median of each case, so that "before" and "after" come from the same
minutes of a shared machine.

    python3 bench/compare_scene_frame.py BEFORE_BUILD AFTER_BUILD [--frames] [--runs N] [--core C]

--frames: only the per-frame cases (no load/unload/bodies-create scaling); --runs: interleaved runs
of each case (default 3); --core: pin every program to that core with taskset.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess

here = os.path.dirname(os.path.abspath(__file__))
ap = argparse.ArgumentParser()
ap.add_argument("before")
ap.add_argument("after")
ap.add_argument("--frames", action="store_true")
ap.add_argument("--runs", type=int, default=3)
ap.add_argument("--core", type=int)
args = ap.parse_args()
pin = ["taskset", "-c", str(args.core)] if args.core is not None else []
peer = shutil.which("godot3-server")


def scene_frame(build, case, n):
    out = subprocess.run(pin + [f"{build}/bench/scene_frame", case, str(n)], capture_output=True, text=True,
                         timeout=1800).stdout
    value = re.search(r"(?:us_per_frame|ms)=([0-9.]+)", out)
    allocs = re.search(r"allocs_per_frame=([0-9.]+)", out)
    return (float(value.group(1)) if value else None), (float(allocs.group(1)) if allocs else None)


def peer_frame(case, n):
    out = subprocess.run(pin + [peer, "--path", os.path.join(here, "peer"), "--fixed-fps", "60", "--", case, str(n)],
                         capture_output=True, text=True, timeout=1800).stdout
    value = re.search(r"us_per_frame=([0-9.]+)", out)
    return float(value.group(1)) if value else None


frames = [("plain", 10000), ("spin", 10000), ("spin", 1000), ("bodies", 1000), ("bodies-raw", 1000),
          ("statics", 10000), ("statics-raw", 10000)]
scaling = [(c, n) for c in ("unload", "load", "bodies-create", "bodies-create-raw") for n in (10, 100, 1000, 10000, 100000)]
# Cases an older build lacks or takes minutes over are run on the newer one only.
after_only = {("statics-raw", 10000), ("bodies-create", 100000)} | {("bodies-create-raw", n) for _, n in scaling}
results = {}
for _ in range(args.runs):
    for case, n in frames + ([] if args.frames else scaling):
        for label, build in (("before", args.before), ("after", args.after)):
            if label == "before" and (case, n) in after_only:
                continue
            results.setdefault((case, n, label), []).append(scene_frame(build, case, n))
        if peer and case in ("plain", "spin", "bodies"):
            results.setdefault((case, n, "peer"), []).append((peer_frame(case, n), None))
for key in sorted(results):
    values = [v for v, _ in results[key] if v is not None]
    allocs = [a for _, a in results[key] if a is not None]
    line = f"{key[0]} {key[1]} {key[2]}: median {statistics.median(values):.2f}" if values else f"{' '.join(map(str, key))}: no figure"
    line += " (runs " + ", ".join(f"{v:.1f}" for v in values) + ")"
    if allocs:
        line += f" allocs_per_frame {max(allocs):.2f}"
    print(line)
