#!/usr/bin/python3
"""Builds the asset pack from the manifest.

Usage:
  generate.py --manifest assets/manifest.txt --emoji-dir DIR --out BUILD/assets [--cache DIR]
              [--jobs N] [--only PATTERN ...]

Every manifest entry is made by the module its recipe names (pictures, ui, scenes, sounds,
particles, fonts). A file is rebuilt only when its manifest line, the code of its module or
the art it reads has changed, or when the file is missing; a run with nothing to do takes a
fraction of a second. Files that an earlier run made and the manifest no longer lists are
removed, so the folder holds exactly the pack. Outputs are written atomically, each under the
file name manifest.pack_file gives (pictures as QOI).
"""

import argparse
import concurrent.futures as cf
import fnmatch
import hashlib
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import manifest  # noqa: E402
import zones  # noqa: E402

# Which module makes each recipe kind, and the source files whose change rebuilds it.
KINDS = {
    "emoji": ("pictures", ["pictures.py", "svgkit.py"]),
    "shadow": ("pictures", ["pictures.py", "svgkit.py"]),
    "shape": ("pictures", ["pictures.py", "svgkit.py"]),
    "drawn": ("pictures", ["pictures.py", "svgkit.py"]),
    "ui": ("ui", ["ui.py", "pictures.py", "svgkit.py", "zones.py", zones.SOURCE]),
    "scene": ("scenes", ["scenes.py", "ui.py", "pictures.py", "svgkit.py", "zones.py", zones.SOURCE]),
    "speak": ("sounds", ["sounds.py"]),
    "sfx": ("sounds", ["sounds.py"]),
    "music": ("sounds", ["sounds.py"]),
    "particle": ("particles", ["particles.py"]),
    "font": ("fonts", ["fonts.py"]),
}


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        h.update(f.read())
    return h.hexdigest()


def emoji_codes(recipe):
    """Twemoji code points a recipe reads (emoji/shadow recipes and ui/scene helpers name them)."""
    return [t.split("=", 1)[1] if t.startswith("art=") else t for t in recipe[1:]
            if (t.startswith("art=") or (recipe[0] in ("emoji", "shadow") and t == recipe[1]))]


def entry_key(entry, source_hashes, emoji_dir):
    kind = entry.recipe[0]
    if kind not in KINDS:
        raise ValueError(f"line {entry.line}: unknown recipe kind {kind!r}")
    h = hashlib.sha256()
    h.update(entry.raw.encode())
    for src in KINDS[kind][1]:
        h.update(source_hashes[src].encode())
    for code in emoji_codes(entry.recipe):
        h.update(file_hash(os.path.join(emoji_dir, code + ".svg")).encode())
    if kind in ("ui", "scene"):
        # these draw emoji art of their own choosing: follow the art package's version
        h.update(file_hash(os.path.join(emoji_dir, "package.json")).encode())
    if kind == "font":
        h.update(file_hash(entry.recipe[1]).encode())
    return h.hexdigest()


def _init_worker(emoji_dir):
    import svgkit
    svgkit.set_emoji_dir(emoji_dir)


def build_one(entry, out_dir):
    """Make one file; runs in a worker process."""
    kind = entry.recipe[0]
    module = __import__(KINDS[kind][0])
    target = os.path.join(out_dir, manifest.pack_file(entry.name))
    start = time.monotonic()
    module.build(entry, target, out_dir)
    return entry.name, time.monotonic() - start


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--emoji-dir", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--cache", help="folder for the record of what was built (default: OUT/../asset-cache)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", nargs="*", help="build only names matching these patterns")
    ap.add_argument("--force", action="store_true", help="rebuild even when up to date")
    args = ap.parse_args(argv)

    out_dir = os.path.abspath(args.out)
    cache_dir = os.path.abspath(args.cache or os.path.join(out_dir, os.pardir, "asset-cache"))
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(cache_dir, exist_ok=True)
    record_path = os.path.join(cache_dir, "built.json")
    try:
        with open(record_path, encoding="utf-8") as f:
            record = json.load(f)
    except (OSError, ValueError):
        record = {}

    entries = manifest.read(args.manifest)
    emoji_dir = os.path.abspath(args.emoji_dir)
    sources = {src for _, srcs in KINDS.values() for src in srcs}
    source_hashes = {src: file_hash(os.path.join(HERE, src)) for src in sources}

    todo = []
    keys = {}
    for e in entries:
        keys[e.name] = entry_key(e, source_hashes, emoji_dir)
        if args.only and not any(fnmatch.fnmatchcase(e.name, p) for p in args.only):
            continue
        up_to_date = (record.get(e.name) == keys[e.name]
                      and os.path.exists(os.path.join(out_dir, manifest.pack_file(e.name))))
        if args.force or not up_to_date:
            todo.append(e)

    # Files an earlier run made that the manifest no longer lists.
    if not args.only:
        for name in sorted(set(record) - set(keys)):
            try:
                os.remove(os.path.join(out_dir, manifest.pack_file(name)))
            except OSError:
                pass
            del record[name]
        # Pictures an earlier pack stored as PNG files: the game would read the QOI file beside them anyway.
        for e in entries:
            if manifest.pack_file(e.name) != e.name:
                try:
                    os.remove(os.path.join(out_dir, e.name))
                except OSError:
                    pass

    if todo:
        start = time.monotonic()
        # Slow jobs first so the pool stays busy to the end.
        slow = ("music", "scene", "speak", "font")
        todo.sort(key=lambda e: (e.recipe[0] not in slow, e.recipe[0] != "music", e.name))
        failures = []
        with cf.ProcessPoolExecutor(max_workers=max(1, args.jobs), initializer=_init_worker,
                                    initargs=(emoji_dir,)) as pool:
            futures = {pool.submit(build_one, e, out_dir): e for e in todo}
            for fut in cf.as_completed(futures):
                e = futures[fut]
                try:
                    fut.result()
                    record[e.name] = keys[e.name]
                except Exception as exc:  # report every failure, then fail the build
                    failures.append(f"{e.name} (manifest line {e.line}): {exc}")
        with open(record_path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, indent=0, sort_keys=True)
        os.replace(record_path + ".tmp", record_path)
        print(f"assets: made {len(todo) - len(failures)} of {len(entries)} files in "
              f"{time.monotonic() - start:.1f} s", flush=True)
        if failures:
            print("assets: failed:\n  " + "\n  ".join(failures), file=sys.stderr)
            return 1
    else:
        with open(record_path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, indent=0, sort_keys=True)
        os.replace(record_path + ".tmp", record_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
