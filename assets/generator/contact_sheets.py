#!/usr/bin/python3
"""Draws review contact sheets of the generated pictures: one PNG per manifest section.

Usage: contact_sheets.py --manifest assets/manifest.txt --assets BUILD/assets --out BUILD/contact-sheets
       [--targets]

A section starts at a manifest comment "## Title" (one per level, one for the front end).
Each picture is shown on a checkerboard (so transparency and padding are visible) with its
file name and pixel size; small pictures at their real size, big ones scaled down.
With --targets the backgrounds are also drawn full size with the level tables' targets and
slots marked (targets.py), for checking that the art lies where the play scene drops things.
"""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import manifest  # noqa: E402
import svgkit  # noqa: E402

SHEET_W = 2400
MAX_CELL_W, MAX_CELL_H = 560, 360
LABEL_H = 40
GAP = 16


def sections(path):
    """(title, [picture names]) in manifest order."""
    result, current = [], None
    names = {e.line: e for e in manifest.read(path)}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("## "):
                current = (line[3:].strip(), [])
                result.append(current)
            elif number in names and names[number].name.endswith(".png") and current is not None:
                current[1].append(names[number])
    return [s for s in result if s[1]]


def draw_sheet(title, entries, assets, out_png):
    cells = []
    for e in entries:
        path = os.path.join(assets, manifest.pack_file(e.name))
        if not os.path.exists(path):
            cells.append((e.name, None, 200, 60, (0, 0)))
            continue
        w, h = svgkit.picture_size(path)
        s = min(1.0, MAX_CELL_W / w, MAX_CELL_H / h)
        cells.append((e.name, path, max(int(w * s), 120), int(h * s), (w, h)))
    # Flow layout, row by row.
    x, y, row_h = GAP, 90, 0
    placed = []
    for name, path, w, h, size in cells:
        cw = max(w, min(len(name) * 11 + 10, 560))
        if x + cw + GAP > SHEET_W:
            x, y, row_h = GAP, y + row_h + LABEL_H + GAP, 0
        placed.append((name, path, x, y, w, h, size, cw))
        x += cw + GAP
        row_h = max(row_h, h)
    height = y + row_h + LABEL_H + GAP
    parts = [f'<rect width="{SHEET_W}" height="{height}" fill="#FAFAFA"/>',
             f'<text x="{GAP}" y="58" font-family="Comic Neue" font-weight="bold" font-size="44" fill="#333">'
             f'{title} ({len(entries)} pictures)</text>']
    for name, path, x, y, w, h, size, cw in placed:
        parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#chk)" stroke="#BBB"/>')
        if path:
            parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" preserveAspectRatio="none" '
                         f'xlink:href="{svgkit.png_data_uri(path)}"/>')
        else:
            parts.append(f'<text x="{x + 4}" y="{y + 30}" font-size="22" fill="red">MISSING</text>')
        label = name.replace("&", "&amp;")
        parts.append(f'<text x="{x}" y="{y + h + 19}" font-family="DejaVu Sans" font-size="17" fill="#222">{label}</text>')
        parts.append(f'<text x="{x}" y="{y + h + 37}" font-family="DejaVu Sans" font-size="14" fill="#777">'
                     f'{size[0]}x{size[1]}</text>')
    defs = ('<pattern id="chk" width="20" height="20" patternUnits="userSpaceOnUse">'
            '<rect width="20" height="20" fill="#FFFFFF"/><rect width="10" height="10" fill="#E4E4E4"/>'
            '<rect x="10" y="10" width="10" height="10" fill="#E4E4E4"/></pattern>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{SHEET_W}" height="{height}"><defs>{defs}</defs>{"".join(parts)}</svg>')
    tmp = out_png + ".svg"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", out_png, tmp], check=True)
    os.remove(tmp)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--targets", action="store_true", help="also draw backgrounds with targets marked")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for title, entries in sections(args.manifest):
        slug = re.sub(r"[^A-Za-z0-9]+", "_", title).strip("_").lower()
        out = os.path.join(args.out, f"sheet_{slug}.png")
        draw_sheet(title, entries, args.assets, out)
        print(out)
    if args.targets:
        import targets
        for out in targets.draw_all(args.assets, args.out):
            print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
