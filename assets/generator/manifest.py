"""Reads the asset manifest.

Usage: `entries = read("manifest.txt")`; each entry has name, size (text of the second column),
recipe (list of tokens, shell-quoted in the file) and shows (the free text after " | ").
Lines starting with # and blank lines are ignored. Picture sizes are "WxH"; sound sizes are a
duration range in seconds such as "0.3-2.5s"; other files use "-".

`pack_file(name)` is the file an entry is stored under in the pack: pictures, named "X.png" like the game
asks for them, are stored as "X.qoi" (the same pixels, three to four times quicker for the game to decode, which
every scene change and the launch wait for); the icons the platforms show outside the game (the launcher's, the
window's) stay PNG files, which is what those read; every other file under its own name.
"""

import shlex
from dataclasses import dataclass, field


@dataclass
class Entry:
    name: str
    size: str
    recipe: list
    shows: str
    line: int = 0
    raw: str = field(default="", repr=False)

    @property
    def pixels(self):
        w, h = self.size.split("x")
        return int(w), int(h)

    @property
    def duration_range(self):
        lo, hi = self.size.rstrip("s").split("-")
        return float(lo), float(hi)


def read(path):
    entries = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            left, _, shows = text.partition(" | ")
            tokens = shlex.split(left)
            if len(tokens) < 3:
                raise ValueError(f"{path}:{number}: need name, size and recipe")
            name, size, recipe = tokens[0], tokens[1], tokens[2:]
            if name in seen:
                raise ValueError(f"{path}:{number}: {name} listed twice")
            seen.add(name)
            entries.append(Entry(name, size, recipe, shows.strip(), number, left))
    return entries


PLATFORM_ICONS = {"panda.png", "icon.png"}


def pack_file(name):
    if name.endswith(".png") and name not in PLATFORM_ICONS:
        return name[:-len(".png")] + ".qoi"
    return name
