"""Small helpers for composing SVG documents and rasterising them with rsvg-convert.

Usage: build a document with `doc(w, h, body)`, where body is SVG markup in picture pixels
(origin top left, y down); `render(svg_text, out_path, w, h)` writes the picture (QOI or PNG). Scene code that
thinks in design offsets from the picture centre (y up) uses `Canvas` and its `p(dx, dy)`.
Emoji art comes from the twemoji SVG set (`emoji_inner`) and is drawn as a "sticker": a white
outline and a soft drop shadow, so every object picture shares one look.
"""

import base64
import functools
import os
import re
import subprocess

# One bright, friendly palette used by every picture.
PAL = {
    "red": "#E53935", "red_dark": "#B71C1C",
    "purple": "#8E44AD", "purple_dark": "#5B2C6F",
    "yellow": "#FFD23F", "yellow_dark": "#E0A800",
    "blue": "#2E86DE", "blue_dark": "#1B4F8A",
    "green": "#4CAF50", "green_dark": "#2E7D32",
    "orange": "#FF9F1C", "orange_dark": "#D9770A",
    "pink": "#FF6FA5", "teal": "#1ABC9C",
    "sky": "#8FD3FF", "sky_light": "#D7F1FF",
    "grass": "#7CCB4F", "grass_dark": "#5AA832",
    "wood": "#C8864A", "wood_dark": "#8D5A2B", "wood_light": "#E3B07A",
    "cream": "#FFF6E0", "ink": "#3A2E39", "white": "#FFFFFF",
    "water": "#4FC3F7", "water_dark": "#0288D1",
    "road": "#5D6470", "road_dark": "#454B55",
    "hole": "#5A3A1E",
}

OUTLINE = "#FFFFFF"
SHADOW_COLOUR = "#2B2140"


def doc(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<defs>{defs}</defs>{body}</svg>')


def render(svg_text, out_path, w, h):
    """Rasterise svg_text to out_path at exactly w x h pixels (written atomically), as QOI when out_path ends in
    .qoi (the pack's pictures), else as PNG."""
    tmp_svg = out_path + ".tmp.svg"
    tmp_raster = out_path + ".tmp.raster.png"
    tmp_out = out_path + ".tmp" + os.path.splitext(out_path)[1]
    with open(tmp_svg, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", tmp_raster, tmp_svg],
                   check=True)
    # Written again by ffmpeg, which picks the format from the file name: the same pixels, losslessly. A PNG
    # gets no row filters and the strongest compression (quicker to decode, smaller for most pictures).
    png_options = ["-pred", "none", "-compression_level", "9"] if tmp_out.endswith(".png") else []
    subprocess.run(["ffmpeg", "-loglevel", "error", "-nostdin", "-y", "-i", tmp_raster, *png_options,
                    "-frames:v", "1", "-update", "1", tmp_out], check=True)
    os.replace(tmp_out, out_path)
    os.remove(tmp_raster)
    os.remove(tmp_svg)


def picture_size(path):
    """(width, height) from a PNG or QOI file's header."""
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:4] == b"qoif":
        return int.from_bytes(head[4:8], "big"), int.from_bytes(head[8:12], "big")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


@functools.lru_cache(maxsize=None)
def png_data_uri(path):
    """A picture file (PNG or QOI) as a PNG data: URI, for embedding in an SVG document (converted once per
    file: a review sheet shows some pictures many times)."""
    png = subprocess.run(["ffmpeg", "-loglevel", "error", "-nostdin", "-i", path, "-frames:v", "1", "-c:v", "png",
                          "-f", "image2pipe", "-"], check=True, capture_output=True).stdout
    return "data:image/png;base64," + base64.b64encode(png).decode()


_emoji_dir = None


def set_emoji_dir(path):
    global _emoji_dir
    _emoji_dir = path


def emoji_path(code):
    return os.path.join(_emoji_dir, f"{code}.svg")


_ID_RE = re.compile(r'id="([^"]+)"')


def emoji_inner(code, prefix="e"):
    """The markup inside a twemoji <svg> (viewBox 0 0 36 36), with ids made unique."""
    with open(emoji_path(code), encoding="utf-8") as f:
        text = f.read()
    inner = text[text.index(">") + 1:text.rindex("</svg>")]
    for ident in set(_ID_RE.findall(inner)):
        inner = inner.replace(f'id="{ident}"', f'id="{prefix}{ident}"')
        inner = inner.replace(f'#{ident})', f'#{prefix}{ident})').replace(f'"#{ident}"', f'"#{prefix}{ident}"')
    return inner


# Colour swaps that turn twemoji's red palette into another colour, for the colour families.
RECOLOUR = {
    "purple": {"#DD2E44": "#9B59B6", "#BE1931": "#744EAA", "#A0041E": "#553788", "#EA596E": "#AA8DD8",
               "#F4ABBA": "#CBB7EA", "#C1694F": "#8E5BB5", "#D32F2F": "#9B59B6"},
    "yellow": {"#DD2E44": "#FFCC4D", "#BE1931": "#F4B400", "#A0041E": "#E0A800", "#EA596E": "#FFE08A",
               "#F4ABBA": "#FFF0B3", "#D32F2F": "#FFCC4D"},
    "blue": {"#DD2E44": "#3B88C3", "#BE1931": "#226699", "#A0041E": "#1C4F7A", "#EA596E": "#55ACEE",
             "#F4ABBA": "#BBDDF5"},
}


def recolour(markup, scheme):
    for src, dst in RECOLOUR[scheme].items():
        markup = re.sub(src, dst, markup, flags=re.IGNORECASE)
    return markup


def sticker_filter(fid, outline, blur=3.0, dy=5.0, shadow_opacity=0.28):
    """White outline of `outline` px around the art plus a soft shadow below it."""
    return (f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="140%">'
            f'<feMorphology in="SourceAlpha" operator="dilate" radius="{outline}" result="fat"/>'
            f'<feFlood flood-color="{OUTLINE}"/><feComposite in2="fat" operator="in" result="rim"/>'
            f'<feGaussianBlur in="fat" stdDeviation="{blur}" result="soft"/>'
            f'<feOffset in="soft" dy="{dy}" result="low"/>'
            f'<feFlood flood-color="{SHADOW_COLOUR}" flood-opacity="{shadow_opacity}"/>'
            f'<feComposite in2="low" operator="in" result="shadow"/>'
            f'<feMerge><feMergeNode in="shadow"/><feMergeNode in="rim"/><feMergeNode in="SourceGraphic"/></feMerge>'
            f'</filter>')


def silhouette_filter(fid, outline, colour=SHADOW_COLOUR, opacity=0.55):
    """The art's outline (with the same white rim width as the sticker) as one flat colour."""
    return (f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="140%">'
            f'<feMorphology in="SourceAlpha" operator="dilate" radius="{outline}" result="fat"/>'
            f'<feFlood flood-color="{colour}" flood-opacity="{opacity}"/>'
            f'<feComposite in2="fat" operator="in"/></filter>')


def fit_box(w, h, pad):
    """Content box (x, y, w, h) inside a w x h canvas with `pad` pixels kept free on every side."""
    return pad, pad, w - 2 * pad, h - 2 * pad


def placed(inner_markup, x, y, w, h, vb=36, sx=1.0, flip=False, rotate=0.0):
    """Place viewBox-`vb` art centred in the box, squeezed horizontally by sx, optionally mirrored."""
    side = min(w / sx, h) if sx <= 1 else min(w / sx, h)
    scale = side / vb
    cx, cy = x + w / 2, y + h / 2
    fx = -sx if flip else sx
    return (f'<g transform="translate({cx:.2f},{cy:.2f}) rotate({rotate}) scale({fx * scale:.4f},{scale:.4f}) '
            f'translate({-vb / 2},{-vb / 2})">{inner_markup}</g>')


def text(x, y, s, size, fill="#fff", weight="bold", anchor="middle", stroke=None, stroke_w=0, family="Comic Neue",
         extra=""):
    st = f' stroke="{stroke}" stroke-width="{stroke_w}" paint-order="stroke" stroke-linejoin="round"' if stroke else ""
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{fill}"{st} {extra}>{s}</text>')


def star_path(cx, cy, r_out, r_in=None, points=5, rot=-90.0):
    import math
    r_in = r_in if r_in is not None else r_out * 0.48
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def poly(cx, cy, r, n, rot=-90.0, sx=1.0, sy=1.0):
    import math
    pts = []
    for i in range(n):
        a = math.radians(rot + i * 360.0 / n)
        pts.append(f"{cx + r * sx * math.cos(a):.2f},{cy + r * sy * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


class Canvas:
    """A full-screen scene (2928 x 1628: the 2.4:1 width of a 1220-high screen and the 4:3 height of a
    2169-wide one) whose positions are design offsets from the picture centre, y up."""

    W, H = 2928, 1628

    def __init__(self):
        self.parts = []
        self.defs = []

    @staticmethod
    def p(dx, dy):
        return Canvas.W / 2 + dx, Canvas.H / 2 - dy

    def add(self, markup):
        self.parts.append(markup)

    def define(self, markup):
        self.defs.append(markup)

    def svg(self):
        return doc(self.W, self.H, "".join(self.parts), "".join(self.defs))
