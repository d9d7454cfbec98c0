#!/usr/bin/env python3
"""Splits the generated asset folder into the browser's packs, by the sections of the asset manifest:

    web/split_packs.py MANIFEST ASSETS OUT

Every file listed under a section "## Level N: ..." goes to OUT/level_N/ (that main level's pack, fetched when
the level is first chosen), and so does the spoken instruction of its sub-levels, "instruction_N.mp3" and
"instruction_N_S.mp3" (listed with the other sounds); every other file of ASSETS goes to OUT/common/ (the pack
the game starts with). A
picture listed by its PNG name takes its QOI file when the folder has one. Files are copied only when they
changed, and files no longer in a pack are removed, so an unchanged pack keeps its time stamps; OUT/PACK.list
names each pack's files and is written only when that list changes (a build can depend on it). Prints the
packs' names.
"""
import filecmp
import os
import re
import shutil
import sys


def packs_of(manifest, assets):
    pack_of = {}
    section = 'common'
    for line in open(manifest, encoding='utf-8'):
        if line.startswith('## '):
            m = re.match(r'## Level (\d+)\b', line)
            section = f'level_{m.group(1)}' if m else 'common'
            continue
        if not line.strip() or line.startswith('#'):
            continue
        name = line.split()[0]
        spoken = re.match(r'instruction_(\d+)(_\d+)?\.mp3$', name)
        if spoken:
            pack_of[name] = f'level_{spoken.group(1)}'
            continue
        stem, ext = os.path.splitext(name)
        if ext == '.png' and os.path.exists(os.path.join(assets, stem + '.qoi')):
            pack_of[stem + '.qoi'] = section
        pack_of[name] = section
    packs = {}
    for name in sorted(os.listdir(assets)):
        if os.path.isfile(os.path.join(assets, name)):
            packs.setdefault(pack_of.get(name, 'common'), []).append(name)
    return packs


def main():
    manifest, assets, out = sys.argv[1:4]
    packs = packs_of(manifest, assets)
    os.makedirs(out, exist_ok=True)
    for stale in set(os.listdir(out)) - set(packs) - {p + '.list' for p in packs}:
        path = os.path.join(out, stale)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    for pack, names in packs.items():
        folder = os.path.join(out, pack)
        os.makedirs(folder, exist_ok=True)
        for stale in set(os.listdir(folder)) - set(names):
            os.remove(os.path.join(folder, stale))
        for name in names:
            source, target = os.path.join(assets, name), os.path.join(folder, name)
            if not os.path.exists(target) or not filecmp.cmp(source, target, shallow=False):
                shutil.copy2(source, target)
        listing, text = os.path.join(out, pack + '.list'), '\n'.join(names) + '\n'
        if not os.path.exists(listing) or open(listing, encoding='utf-8').read() != text:
            open(listing, 'w', encoding='utf-8').write(text)
    print(' '.join(sorted(packs)))


if __name__ == '__main__':
    main()
