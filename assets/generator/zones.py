"""Target zones, read from levels/target_zones.json (the file the game compiles in).

Usage: `zones.of("2.1")` gives the zone entries of a sub-level's background in file order;
`zones.rect("7.2", 1)` the first rect of target 1 as (x0, y0, x1, y1) before it is grown;
`zones.entry("5.1", 2)` the first entry of target 2. Coordinates are design offsets from the
picture centre, y up, as the level tables write them.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join("..", "..", "levels", "target_zones.json")  # relative to this folder

with open(os.path.join(HERE, SOURCE), encoding="utf-8") as _f:
    DATA = json.load(_f)


def of(sub_level):
    return DATA["subLevels"][sub_level].get("zones", [])


def entry(sub_level, target, key=None):
    for e in of(sub_level):
        if e["target"] == target and (key is None or key in e):
            return e
    raise KeyError(f"{sub_level}: no zone for target {target}")


def rect(sub_level, target):
    return tuple(entry(sub_level, target, "rect")["rect"])
