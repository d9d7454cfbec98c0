"""Object pictures, shadows, shapes and small drawn props.

Usage: `svg_for(recipe, w, h)` returns the SVG text of one picture; recipe is the manifest's
token list, e.g. ["emoji", "1f34e"], ["shadow", "1f34e"], ["shape", "circle", "red"],
["drawn", "honeycomb"]. Options written as key=value after the kind: flip (mirror), sx=0.45
(horizontal squeeze or stretch), tint=purple (recolour every mid-tone to that colour),
fill=0.8 (share of the box the art fills), pattern=stripes (colour-blind symbol overlay).
A shadow with the same options is the exact silhouette of its sticker.
"""

import colorsys
import math
import re

import svgkit as K
from svgkit import PAL

TINTS = {
    "purple": "#8E44AD", "yellow": "#FFC400", "blue": "#2E86DE", "red": "#E53935",
}


def options(tokens):
    opts = {}
    plain = []
    for t in tokens:
        if "=" in t:
            k, v = t.split("=", 1)
            opts[k] = v
        elif t == "flip":
            opts["flip"] = "1"
        else:
            plain.append(t)
    return plain, opts


def _hex(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _to_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v * 255))):02X}" for v in rgb)


def tint(markup, target):
    """Recolour every mid-tone fill to the hue of `target`, keeping light and shade."""
    th, tl, ts = colorsys.rgb_to_hls(*_hex(target))

    def swap(m):
        r, g, b = _hex(m.group(1))
        h, l, s = colorsys.rgb_to_hls(r, g, b)
        if l < 0.2 or l > 0.93 or (s < 0.12 and l > 0.75):
            return m.group(0)
        nl = max(0.22, min(0.88, tl + (l - 0.55) * 0.9))
        return m.group(0).replace(m.group(1), _to_hex(colorsys.hls_to_rgb(th, nl, max(ts, 0.6))))

    return re.sub(r'(#[0-9A-Fa-f]{6})(?![0-9A-Fa-f])', swap, markup)


def sticker_metrics(w, h):
    size = min(w, h)
    outline = max(2.5, size * 0.022)
    pad = outline + size * 0.055
    return outline, pad


def sticker(art, w, h, fid="st"):
    """Wrap art (already placed in picture pixels) in the shared sticker look."""
    outline, _ = sticker_metrics(w, h)
    defs = K.sticker_filter(fid, outline, blur=max(2.0, min(w, h) * 0.015), dy=max(3.0, min(w, h) * 0.022))
    return K.doc(w, h, f'<g filter="url(#{fid})">{art}</g>', defs)


def silhouette(art, w, h, fid="sil"):
    outline, _ = sticker_metrics(w, h)
    defs = K.silhouette_filter(fid, outline)
    return K.doc(w, h, f'<g filter="url(#{fid})">{art}</g>', defs)


def emoji_art(code, w, h, opts):
    inner = K.emoji_inner(code)
    if "tint" in opts:
        inner = tint(inner, TINTS.get(opts["tint"], opts["tint"]))
    _, pad = sticker_metrics(w, h)
    fill = float(opts.get("fill", "1"))
    bw, bh = (w - 2 * pad) * fill, (h - 2 * pad) * fill
    x, y = (w - bw) / 2, (h - bh) / 2
    sx = float(opts.get("sx", "1"))
    # The art keeps its height and is squeezed (or stretched) to sx of its width.
    side = min(bh, bw / sx)
    scale = side / 36.0
    cx, cy = w / 2, h / 2
    fx = -sx if "flip" in opts else sx
    rot = float(opts.get("rot", "0"))
    return (f'<g transform="translate({cx:.2f},{cy:.2f}) rotate({rot}) scale({fx * scale:.4f},{scale:.4f}) '
            f'translate(-18,-18)">{inner}</g>')


# --- level 1 shapes -------------------------------------------------------------------------

def shape_path(kind, cx, cy, r):
    """Outline of a shape of 'radius' r (half the box side) centred on (cx, cy)."""
    if kind == "circle":
        return f'M{cx - r},{cy} a{r},{r} 0 1,0 {2 * r},0 a{r},{r} 0 1,0 {-2 * r},0 Z'
    if kind == "square":
        s = r * 0.9
        return _rounded_rect(cx - s, cy - s, 2 * s, 2 * s, r * 0.12)
    if kind == "triangle":
        return K.poly(cx, cy + r * 0.16, r * 1.08, 3)
    if kind == "diamond":
        return f'M{cx},{cy - r} L{cx + r * 0.72},{cy} L{cx},{cy + r} L{cx - r * 0.72},{cy} Z'
    if kind == "oval":
        return f'M{cx - r},{cy} a{r},{r * 0.66} 0 1,0 {2 * r},0 a{r},{r * 0.66} 0 1,0 {-2 * r},0 Z'
    if kind == "hexagon":
        return K.poly(cx, cy, r, 6, rot=0)
    if kind == "rectangle":
        return _rounded_rect(cx - r, cy - r * 0.58, 2 * r, r * 1.16, r * 0.1)
    raise ValueError(kind)


def _rounded_rect(x, y, w, h, rr):
    return (f'M{x + rr},{y} H{x + w - rr} Q{x + w},{y} {x + w},{y + rr} V{y + h - rr} Q{x + w},{y + h} {x + w - rr},{y + h} '
            f'H{x + rr} Q{x},{y + h} {x},{y + h - rr} V{y + rr} Q{x},{y} {x + rr},{y} Z')


SHAPE_COLOURS = {
    "red": ("#F44336", "#C62828"), "blue": ("#2E86DE", "#1B4F8A"), "green": ("#4CAF50", "#2E7D32"),
    "orange": ("#FF9F1C", "#D9770A"), "purple": ("#9B59B6", "#6C3483"), "pink": ("#FF6FA5", "#D63A78"),
    "teal": ("#1ABC9C", "#117A65"), "yellow": ("#FFD23F", "#E0A800"),
}


def shape_art(kind, colour, w, h):
    _, pad = sticker_metrics(w, h)
    r = (min(w, h) - 2 * pad) / 2
    cx, cy = w / 2, h / 2
    body, edge = SHAPE_COLOURS[colour]
    path = shape_path(kind, cx, cy, r)
    inner = shape_path(kind, cx, cy - r * 0.06, r * 0.78)
    return (f'<path d="{path}" fill="{edge}"/>'
            f'<path d="{shape_path(kind, cx, cy - r * 0.04, r * 0.93)}" fill="{body}"/>'
            f'<path d="{inner}" fill="#FFFFFF" opacity="0.16"/>'
            f'<ellipse cx="{cx - r * 0.32}" cy="{cy - r * 0.36}" rx="{r * 0.16}" ry="{r * 0.09}" '
            f'fill="#FFFFFF" opacity="0.6" transform="rotate(-30 {cx - r * 0.32} {cy - r * 0.36})"/>')


# --- drawn props for shapes without an emoji ------------------------------------------------

def drawn_art(name, w, h):
    _, pad = sticker_metrics(w, h)
    r = (min(w, h) - 2 * pad) / 2
    cx, cy = w / 2, h / 2
    if name == "honeycomb":
        hexp = K.poly(cx, cy, r, 6, rot=0)
        cells = "".join(f'<path d="{K.poly(cx + dx * r * 0.42, cy + dy * r * 0.36, r * 0.2, 6, rot=0)}" '
                        f'fill="#F4B400" stroke="#C98A00" stroke-width="{r * 0.04}"/>'
                        for dx, dy in [(0, 0), (0.75, 0.5), (-0.75, 0.5), (0.75, -0.5), (-0.75, -0.5), (0, 1), (0, -1)])
        return (f'<path d="{hexp}" fill="#FFC93C" stroke="#C98A00" stroke-width="{r * 0.08}"/>{cells}'
                f'<path d="M{cx - r * 0.3},{cy - r * 0.78} q{r * 0.1},{r * 0.5} {r * 0.2},{r * 0.1} q{r * 0.05},{r * 0.5} {r * 0.18},0" '
                f'fill="#FFB300"/>')
    if name == "nut":
        return (f'<path d="{K.poly(cx, cy, r, 6, rot=0)}" fill="#B0BEC5" stroke="#607D8B" stroke-width="{r * 0.08}"/>'
                f'<path d="{K.poly(cx, cy - r * 0.05, r * 0.8, 6, rot=0)}" fill="#CFD8DC"/>'
                f'<circle cx="{cx}" cy="{cy}" r="{r * 0.38}" fill="#546E7A"/>'
                f'<circle cx="{cx}" cy="{cy}" r="{r * 0.3}" fill="#37474F"/>')
    if name == "hexcookie":
        dots = "".join(f'<circle cx="{cx + r * 0.5 * math.cos(a)}" cy="{cy + r * 0.5 * math.sin(a)}" r="{r * 0.07}" fill="{c}"/>'
                       for a, c in zip([0.3, 1.4, 2.5, 3.6, 4.7, 5.6, 0.9], ["#E53935", "#2E86DE", "#4CAF50", "#FF6FA5", "#FFD23F", "#9B59B6", "#1ABC9C"]))
        return (f'<path d="{K.poly(cx, cy, r, 6, rot=0)}" fill="#D9954A" stroke="#A0622A" stroke-width="{r * 0.07}"/>'
                f'<path d="{K.poly(cx, cy, r * 0.78, 6, rot=0)}" fill="#FFB6C9"/>{dots}')
    if name == "roadsign":
        d = f'M{cx},{cy - r} L{cx + r * 0.72},{cy} L{cx},{cy + r} L{cx - r * 0.72},{cy} Z'
        d2 = f'M{cx},{cy - r * 0.82} L{cx + r * 0.58},{cy} L{cx},{cy + r * 0.82} L{cx - r * 0.58},{cy} Z'
        return (f'<path d="{d}" fill="#3A2E39"/><path d="{d2}" fill="#FFD23F"/>'
                f'<circle cx="{cx}" cy="{cy - r * 0.3}" r="{r * 0.1}" fill="#3A2E39"/>'
                f'<path d="M{cx},{cy - r * 0.18} l{-r * 0.16},{r * 0.5} M{cx},{cy - r * 0.18} l{r * 0.16},{r * 0.5} '
                f'M{cx - r * 0.2},{cy - r * 0.05} h{r * 0.4}" stroke="#3A2E39" stroke-width="{r * 0.07}" stroke-linecap="round"/>')
    if name == "cushion":
        d = f'M{cx},{cy - r} Q{cx + r * 0.3},{cy - r * 0.35} {cx + r * 0.74},{cy} Q{cx + r * 0.3},{cy + r * 0.35} {cx},{cy + r} ' \
            f'Q{cx - r * 0.3},{cy + r * 0.35} {cx - r * 0.74},{cy} Q{cx - r * 0.3},{cy - r * 0.35} {cx},{cy - r} Z'
        return (f'<path d="{d}" fill="#FF6FA5" stroke="#C2185B" stroke-width="{r * 0.06}"/>'
                f'<circle cx="{cx}" cy="{cy}" r="{r * 0.08}" fill="#C2185B"/>'
                f'<path d="M{cx},{cy - r * 0.6} L{cx + r * 0.42},{cy} L{cx},{cy + r * 0.6} L{cx - r * 0.42},{cy} Z" '
                f'fill="none" stroke="#FFFFFF" stroke-width="{r * 0.05}" stroke-dasharray="{r * 0.12} {r * 0.08}"/>')
    if name == "ovalmirror":
        return (f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.7}" ry="{r}" fill="#F4B400" stroke="#C98A00" stroke-width="{r * 0.06}"/>'
                f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.56}" ry="{r * 0.85}" fill="#B3E5FC"/>'
                f'<path d="M{cx - r * 0.3},{cy - r * 0.4} l{r * 0.3},{-r * 0.25} M{cx - r * 0.32},{cy - r * 0.1} l{r * 0.5},{-r * 0.4}" '
                f'stroke="#FFFFFF" stroke-width="{r * 0.08}" stroke-linecap="round"/>')
    raise ValueError(name)


def svg_for(recipe, w, h):
    kind, rest = recipe[0], recipe[1:]
    plain, opts = options(rest)
    if kind == "emoji":
        return sticker(emoji_art(plain[0], w, h, opts), w, h)
    if kind == "shadow":
        return silhouette(emoji_art(plain[0], w, h, opts), w, h)
    if kind == "shape":
        return sticker(shape_art(plain[0], plain[1], w, h), w, h)
    if kind == "drawn":
        return sticker(drawn_art(plain[0], w, h), w, h)
    raise ValueError(f"unknown picture recipe {recipe}")


def build(entry, target, out_dir):
    w, h = entry.pixels
    K.render(svg_for(entry.recipe, w, h), target, w, h)
