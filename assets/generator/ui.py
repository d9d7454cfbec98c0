"""Front-end pictures, play-frame buttons, panels, props and particle textures.

Usage: `svg_for(["ui", NAME, args...], w, h)` returns the SVG text; NAME is one of the
functions in DRAW (panda, bubble, button, badge, level_button, strip, ...). Everything is drawn
in picture pixels inside the given canvas, padded so outlines and shadows stay inside it.
"""

import math

import pictures
import svgkit as K
import zones
from svgkit import PAL

FONT = "Comic Neue"


def _shadowed(body, w, h, fid="ui"):
    """The shared soft drop shadow for UI pieces (no white rim)."""
    blur = max(2.0, min(w, h) * 0.02)
    defs = (f'<filter id="{fid}" x="-10%" y="-10%" width="120%" height="125%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/><feOffset dy="{blur * 1.5}" result="o"/>'
            f'<feFlood flood-color="#2B2140" flood-opacity="0.3"/><feComposite in2="o" operator="in" result="s"/>'
            f'<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
    return K.doc(w, h, f'<g filter="url(#{fid})">{body}</g>', defs)


def round_button(w, h, colour, dark, icon):
    r = min(w, h) / 2 - min(w, h) * 0.08
    cx, cy = w / 2, h / 2 - min(w, h) * 0.02
    return (f'<circle cx="{cx}" cy="{cy + r * 0.06}" r="{r}" fill="{dark}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" stroke="#FFFFFF" stroke-width="{r * 0.1}"/>'
            f'<ellipse cx="{cx}" cy="{cy - r * 0.5}" rx="{r * 0.6}" ry="{r * 0.28}" fill="#FFFFFF" opacity="0.25"/>'
            f'<g transform="translate({cx},{cy}) scale({r / 50})">{icon}</g>')


# Icons drawn in a 100 x 100 box centred on (0, 0).
ICONS = {
    "arrow": '<path d="M-24,-10 H4 V-28 L30,0 L4,28 V10 H-24 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>',
    "grid": "".join(f'<rect x="{x}" y="{y}" width="20" height="20" rx="5" fill="#FFFFFF"/>'
                    for x in (-23, 3) for y in (-23, 3)),
    "house": '<path d="M-28,2 L0,-26 L28,2 M-19,-6 V26 H19 V-6" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>'
             '<rect x="-7" y="8" width="14" height="18" fill="#2E86DE"/>',
    "menu": "".join(f'<rect x="-24" y="{y}" width="48" height="10" rx="5" fill="#FFFFFF"/>' for y in (-22, -5, 12)),
    "retry": '<path d="M20,-14 A26,26 0 1,0 24,10" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>'
             '<path d="M6,-24 L28,-24 L26,-2 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>',
    "play": '<path d="M-16,-28 L30,0 L-16,28 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"/>',
    "check": '<path d="M-26,2 L-8,20 L26,-18" fill="none" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>',
    "cross": '<path d="M-20,-20 L20,20 M20,-20 L-20,20" stroke="#FFFFFF" stroke-width="13" stroke-linecap="round"/>',
    "speaker": '<path d="M-30,-10 H-16 L2,-26 V26 L-16,10 H-30 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"/>',
    "waves": '<path d="M10,-12 Q18,0 10,12 M18,-22 Q32,0 18,22" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>',
    "note": '<path d="M-6,16 V-26 L24,-32 V10" fill="none" stroke="#FFFFFF" stroke-width="7" stroke-linejoin="round"/>'
            '<ellipse cx="-14" cy="18" rx="12" ry="9" fill="#FFFFFF"/><ellipse cx="16" cy="12" rx="12" ry="9" fill="#FFFFFF"/>',
    "slash": '<path d="M-30,-30 L30,30" stroke="#E53935" stroke-width="12" stroke-linecap="round"/>'
             '<path d="M-30,-30 L30,30" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>',
    "mouth": '<path d="M-26,-4 Q0,30 26,-4 Z" fill="#FFFFFF"/><path d="M-14,-22 q4,-8 8,0 M6,-22 q4,-8 8,0" stroke="#FFFFFF" stroke-width="6" fill="none" stroke-linecap="round"/>',
}

BUTTONS = {
    # name: (colour, dark, icon)
    "next": ("#FF9F1C", "#D9770A", "arrow"),
    "more": ("#9B59B6", "#6C3483", "grid"),
    "home": ("#2E86DE", "#1B4F8A", "house"),
    "menu": ("#2E86DE", "#1B4F8A", "menu"),
    "retry": ("#FF9F1C", "#D9770A", "retry"),
    "play": ("#4CAF50", "#2E7D32", "play"),
    "yes": ("#4CAF50", "#2E7D32", "check"),
    "no": ("#E53935", "#B71C1C", "cross"),
    "close": ("#9E9E9E", "#616161", "cross"),
}


def button(w, h, name):
    colour, dark, icon = BUTTONS[name]
    return _shadowed(round_button(w, h, colour, dark, ICONS[icon]), w, h)


def badge(w, h, which):
    icon = {"soundon": ICONS["speaker"] + ICONS["waves"], "soundoff": ICONS["speaker"] + ICONS["slash"],
            "musicon": ICONS["note"], "musicoff": ICONS["note"] + ICONS["slash"]}[which]
    on = which.endswith("on")
    colour, dark = ("#4CAF50", "#2E7D32") if on else ("#9E9E9E", "#616161")
    return _shadowed(round_button(w, h, colour, dark, icon), w, h)


def switch(w, h, which):
    label = {"voice": "Voice", "music": "Music"}[which]
    colour, dark = ("#FF6FA5", "#D63A78") if which == "voice" else ("#1ABC9C", "#117A65")
    icon = ICONS["mouth"] if which == "voice" else ICONS["note"]
    pad = h * 0.1
    body = (f'<rect x="{pad}" y="{pad + 5}" width="{w - 2 * pad}" height="{h - 2 * pad}" rx="{(h - 2 * pad) / 2}" fill="{dark}"/>'
            f'<rect x="{pad}" y="{pad}" width="{w - 2 * pad}" height="{h - 2 * pad}" rx="{(h - 2 * pad) / 2}" fill="{colour}" '
            f'stroke="#FFFFFF" stroke-width="5"/>'
            f'<g transform="translate({w - pad - (h - 2 * pad) / 2 - 4},{h / 2}) scale({(h - 2 * pad) / 130})">{icon}</g>'
            + K.text(w * 0.42, h / 2 + h * 0.14, label, h * 0.4, family=FONT))
    return _shadowed(body, w, h)


def panda(w, h):
    """A friendly standing panda, waving with its right paw."""
    s = min(w / 460, h / 620)
    k = "#2F2A33"
    body = f'''<g transform="scale({s})">
 <ellipse cx="230" cy="590" rx="150" ry="18" fill="#000" opacity="0.12"/>
 <ellipse cx="160" cy="560" rx="62" ry="44" fill="{k}"/><ellipse cx="300" cy="560" rx="62" ry="44" fill="{k}"/>
 <ellipse cx="230" cy="430" rx="150" ry="150" fill="#FFFFFF" stroke="#E3DCE8" stroke-width="6"/>
 <ellipse cx="230" cy="455" rx="90" ry="95" fill="#F6F1F8"/>
 <path d="M92,360 q-60,40 -50,120 q8,30 40,18 q14,-50 40,-86 Z" fill="{k}"/>
 <path d="M360,370 q40,-70 70,-150 q12,-30 -12,-36 q-26,-6 -40,24 q-30,60 -62,110 Z" fill="{k}"/>
 <circle cx="412" cy="186" r="30" fill="{k}"/><ellipse cx="412" cy="186" rx="13" ry="11" fill="#FF9FBF"/>
 <circle cx="112" cy="78" r="50" fill="{k}"/><circle cx="348" cy="78" r="50" fill="{k}"/>
 <circle cx="112" cy="82" r="24" fill="#FF9FBF" opacity="0.7"/><circle cx="348" cy="82" r="24" fill="#FF9FBF" opacity="0.7"/>
 <ellipse cx="230" cy="180" rx="150" ry="132" fill="#FFFFFF" stroke="#E3DCE8" stroke-width="6"/>
 <ellipse cx="172" cy="175" rx="40" ry="50" fill="{k}" transform="rotate(-28 172 175)"/>
 <ellipse cx="288" cy="175" rx="40" ry="50" fill="{k}" transform="rotate(28 288 175)"/>
 <circle cx="178" cy="170" r="17" fill="#FFFFFF"/><circle cx="282" cy="170" r="17" fill="#FFFFFF"/>
 <circle cx="182" cy="172" r="9" fill="{k}"/><circle cx="278" cy="172" r="9" fill="{k}"/>
 <circle cx="186" cy="166" r="4" fill="#FFFFFF"/><circle cx="282" cy="166" r="4" fill="#FFFFFF"/>
 <ellipse cx="230" cy="222" rx="22" ry="15" fill="{k}"/>
 <path d="M204,246 q26,26 52,0" fill="none" stroke="{k}" stroke-width="7" stroke-linecap="round"/>
 <ellipse cx="140" cy="238" rx="24" ry="14" fill="#FF8FB1" opacity="0.75"/><ellipse cx="320" cy="238" rx="24" ry="14" fill="#FF8FB1" opacity="0.75"/>
</g>'''
    return _shadowed(body, w, h)


def bubble(w, h):
    """Speech bubble; the tail points down-left (the game mirrors it towards the panda)."""
    tail_h = h * 0.2
    bw, bh = w - 20, h - tail_h - 20
    x, y = 10, 10
    r = bh * 0.35
    path = (f'M{x + r},{y} H{x + bw - r} Q{x + bw},{y} {x + bw},{y + r} V{y + bh - r} Q{x + bw},{y + bh} {x + bw - r},{y + bh} '
            f'H{x + bw * 0.3} L{x + bw * 0.12},{y + bh + tail_h} L{x + bw * 0.18},{y + bh} H{x + r} '
            f'Q{x},{y + bh} {x},{y + bh - r} V{y + r} Q{x},{y} {x + r},{y} Z')
    return _shadowed(f'<path d="{path}" fill="#FFFFFF" stroke="#FFB74D" stroke-width="8" stroke-linejoin="round"/>', w, h)


def strip(w, h):
    """The yellow decoration strip at the screen edges; its wavy edge faces the right. An even number of
    whole waves, about 87 pixels tall, so that two meet at mid-height (the game scales the strip a little so
    that whole waves end at the screen's top and bottom edges)."""
    waves = []
    n = max(2, 2 * round(h / 174))
    step = h / n
    d = f"M0,0 H{w * 0.7}"
    for i in range(n):
        y0 = i * step
        d += f" Q{w * 0.98},{y0 + step / 2} {w * 0.7},{y0 + step}"
    d += f" H0 Z"
    dots = "".join(f'<circle cx="{w * 0.36}" cy="{(i + 0.5) * step}" r="{w * 0.09}" fill="#FFFFFF" opacity="0.55"/>'
                   for i in range(n))
    waves.append(f'<path d="{d}" fill="#FFD23F"/><path d="{d}" fill="none" stroke="#F4B400" stroke-width="6"/>{dots}')
    return K.doc(w, h, "".join(waves))


def icon(w, h):
    """The window's icon: the panda on a sky-blue rounded square."""
    inner = panda(460, 620).split(">", 1)[1].rsplit("</svg>", 1)[0]
    s = min(w / 460, h / 620) * 0.92
    return K.doc(w, h, f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{w * 0.2}" fill="#7CCBFF"/>'
                 f'<g transform="translate({(w - 460 * s) / 2},{(h - 620 * s) / 2 + h * 0.03}) scale({s})">{inner}</g>')


def level_panel(w, h):
    pad = 14
    return _shadowed(
        f'<rect x="{pad}" y="{pad + 40}" width="{w - 2 * pad}" height="{h - 2 * pad - 40}" rx="60" fill="#FFB74D"/>'
        f'<rect x="{pad + 18}" y="{pad + 58}" width="{w - 2 * pad - 36}" height="{h - 2 * pad - 76}" rx="46" fill="#FFF6E0" '
        f'stroke="#FFFFFF" stroke-width="6"/>'
        f'<ellipse cx="{w / 2}" cy="{h * 0.46}" rx="{w * 0.36}" ry="{h * 0.16}" fill="#FFE9B8"/>', w, h)


def ribbon(w, h, words, colour="#E53935", dark="#B71C1C"):
    m = h * 0.12
    body = (f'<path d="M{m},{h * 0.3} L{w * 0.12},{h * 0.3} L{w * 0.12},{h * 0.86} L{m},{h * 0.86} L{m + w * 0.05},{h * 0.58} Z" fill="{dark}"/>'
            f'<path d="M{w - m},{h * 0.3} L{w * 0.88},{h * 0.3} L{w * 0.88},{h * 0.86} L{w - m},{h * 0.86} L{w - m - w * 0.05},{h * 0.58} Z" fill="{dark}"/>'
            f'<rect x="{w * 0.1}" y="{m}" width="{w * 0.8}" height="{h * 0.66}" rx="{h * 0.14}" fill="{colour}" stroke="#FFFFFF" stroke-width="5"/>'
            + K.text(w / 2, m + h * 0.49, words, h * 0.42, family=FONT, stroke="#7A1010", stroke_w=3))
    return _shadowed(body, w, h)


def star(w, h, colour="#FFC93C", edge="#F39C12"):
    r = min(w, h) / 2 * 0.88
    cx, cy = w / 2, h / 2 + r * 0.04
    return _shadowed(f'<path d="{K.star_path(cx, cy, r)}" fill="{edge}" stroke="{edge}" stroke-width="{r * 0.12}" stroke-linejoin="round"/>'
                     f'<path d="{K.star_path(cx, cy - r * 0.04, r * 0.86)}" fill="{colour}"/>'
                     f'<path d="{K.star_path(cx - r * 0.12, cy - r * 0.16, r * 0.36)}" fill="#FFFFFF" opacity="0.45"/>', w, h)


def star_shadow(w, h):
    # Star places relative to the picture centre match the completion panel's star offsets.
    places = [(-136, -12, 55), (2, 10, 65), (137, -14, 55)]
    body = "".join(f'<path d="{K.star_path(w / 2 + dx, h / 2 - dy, r)}" fill="#C9B79C" stroke="#B39C7D" '
                   f'stroke-width="6" stroke-linejoin="round"/>' for dx, dy, r in places)
    return K.doc(w, h, body)


def indicator(w, h):
    r = min(w, h) / 2 - 8
    c = w / 2
    defs = (f'<radialGradient id="g"><stop offset="0.55" stop-color="#FFF59D" stop-opacity="0"/>'
            f'<stop offset="0.8" stop-color="#FFEB3B" stop-opacity="0.55"/><stop offset="1" stop-color="#FFEB3B" stop-opacity="0"/></radialGradient>')
    body = (f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#g)"/>'
            f'<circle cx="{c}" cy="{c}" r="{r * 0.72}" fill="none" stroke="#FFFFFF" stroke-width="{r * 0.09}" '
            f'stroke-dasharray="{r * 0.28} {r * 0.16}" stroke-linecap="round"/>'
            f'<circle cx="{c}" cy="{c}" r="{r * 0.72}" fill="none" stroke="#FF9F1C" stroke-width="{r * 0.04}" '
            f'stroke-dasharray="{r * 0.28} {r * 0.16}" stroke-linecap="round"/>')
    return K.doc(w, h, body, defs)


def sparkle(w, h):
    c = w / 2
    defs = ('<radialGradient id="g"><stop offset="0" stop-color="#FFFFFF"/><stop offset="0.35" stop-color="#FFFFFF" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    return K.doc(w, h, f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#g)"/>'
                       f'<path d="{K.star_path(c, c, c * 0.95, c * 0.18, 4, rot=0)}" fill="#FFFFFF"/>', defs)


def particle_star(w, h):
    r = min(w, h) / 2 - 2
    return K.doc(w, h, f'<path d="{K.star_path(w / 2, h / 2 + 2, r)}" fill="#FFFFFF" stroke="#FFFFFF" '
                       f'stroke-width="3" stroke-linejoin="round"/>')


def loading_frame(w, h, n):
    dots = "".join(f'<circle cx="{w * (0.62 + 0.1 * i)}" cy="{h * 0.56}" r="{h * (0.14 if i == n - 1 else 0.09)}" '
                   f'fill="{["#E53935", "#FFD23F", "#2E86DE"][i]}" stroke="#FFFFFF" stroke-width="4"/>' for i in range(3))
    body = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="{(h - 16) / 2}" fill="#FFFFFF" opacity="0.85"/>'
            + K.text(w * 0.3, h * 0.68, "Loading", h * 0.4, fill="#FF6F00", family=FONT) + dots)
    return _shadowed(body, w, h)


def title(w, h):
    words = "Sort & Match"
    colours = ["#E53935", "#FF9F1C", "#FFC400", "#4CAF50", "#2E86DE", "#9B59B6", "#FF6FA5", "#1ABC9C",
               "#E53935", "#FF9F1C", "#FFC400", "#4CAF50"]
    size = h * 0.54
    spans = "".join(f'<tspan fill="{colours[i % len(colours)]}">{("&amp;" if ch == "&" else ch)}</tspan>'
                    for i, ch in enumerate(words))
    body = (f'<text x="{w / 2}" y="{h * 0.7}" font-family="{FONT}" font-weight="bold" font-size="{size}" '
            f'text-anchor="middle" xml:space="preserve" stroke="#FFFFFF" stroke-width="{size * 0.16}" paint-order="stroke" '
            f'stroke-linejoin="round">{spans}</text>')
    return _shadowed(body, w, h)


def sun(w, h):
    cx, cy, r = w / 2, h * 0.55, min(w, h) * 0.36
    defs = ('<radialGradient id="halo"><stop offset="0.5" stop-color="#FFE082" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFE082" stop-opacity="0"/></radialGradient>')
    body = (f'<circle cx="{cx}" cy="{cy}" r="{min(w, h) * 0.5}" fill="url(#halo)"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFC93C" stroke="#FFB300" stroke-width="10"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.8}" fill="#FFD54F"/>')
    return K.doc(w, h, body, defs)


def rays(w, h):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    n = 16
    wedges = []
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n / 2)
        wedges.append(f'M{cx},{cy} L{cx + r * math.cos(a0):.1f},{cy + r * math.sin(a0):.1f} '
                      f'L{cx + r * math.cos(a1):.1f},{cy + r * math.sin(a1):.1f} Z')
    defs = ('<radialGradient id="fade"><stop offset="0.15" stop-color="#FFFFFF"/>'
            '<stop offset="1" stop-color="#FFF59D" stop-opacity="0"/></radialGradient>')
    return K.doc(w, h, f'<path d="{" ".join(wedges)}" fill="url(#fade)"/>', defs)


LEVEL_ART = {
    # level: (colour, dark, [(art, dx, dy, size)]) art is an emoji code or shape:KIND:COLOUR
    1: ("#E53935", "#B71C1C", [("shape:circle:yellow", -40, 8, 64), ("shape:square:blue", 12, 8, 60), ("shape:triangle:green", 62, 8, 62)]),
    2: ("#9B59B6", "#6C3483", [("1f34e", -40, 8, 62), ("1f347", 12, 8, 62), ("1f34c", 62, 8, 62)]),
    3: ("#4CAF50", "#2E7D32", [("1f34e", -30, 8, 70), ("1f955", 40, 8, 70)]),
    4: ("#2E86DE", "#1B4F8A", [("1f418", -30, 10, 74), ("1f426", 42, 4, 66)]),
    5: ("#1ABC9C", "#117A65", [("1f986", -30, 4, 84), ("1f986", 44, 22, 42)]),
    6: ("#FF9F1C", "#D9770A", [("1f697:flip", -30, 12, 72), ("2708", 42, 4, 66)]),
    7: ("#FF6FA5", "#D63A78", [("1f6d2", -30, 8, 74), ("1f4da", 44, 8, 64)]),
    8: ("#8D6E63", "#5D4037", [("26c4:sx=0.45", -36, 8, 72), ("26c4:sx=1.6", 34, 8, 72)]),
}


def art_at(art_ref, cx, cy, size, fid):
    parts = art_ref.split(":")
    if parts[0] == "shape":
        r = size / 2
        body, edge = pictures.SHAPE_COLOURS[parts[2]]
        return (f'<path d="{pictures.shape_path(parts[1], cx, cy, r)}" fill="{body}" stroke="#FFFFFF" '
                f'stroke-width="{size * 0.06}"/>')
    plain, opts = pictures.options(parts[1:])
    inner = K.emoji_inner(parts[0], prefix=fid)
    sx = float(opts.get("sx", "1"))
    side = min(size, size / sx) if sx > 1 else size
    scale = side / 36
    fx = -sx if "flip" in opts else sx
    return (f'<g transform="translate({cx},{cy}) scale({fx * scale:.4f},{scale:.4f}) translate(-18,-18)">{inner}</g>')


def level_button(w, h, n):
    colour, dark, arts = LEVEL_ART[n]
    pad = 12
    s = h / 240
    body = [f'<rect x="{pad}" y="{pad + 8}" width="{w - 2 * pad}" height="{h - 2 * pad - 4}" rx="{40 * s}" fill="{dark}"/>',
            f'<rect x="{pad}" y="{pad}" width="{w - 2 * pad}" height="{h - 2 * pad - 8}" rx="{40 * s}" fill="{colour}" '
            f'stroke="#FFFFFF" stroke-width="{8 * s}"/>',
            f'<rect x="{pad + 20 * s}" y="{h * 0.5}" width="{w - 2 * pad - 40 * s}" height="{h * 0.36}" rx="{26 * s}" '
            f'fill="#FFFFFF" opacity="0.92"/>',
            K.text(w / 2, h * 0.43, str(n), h * 0.38, family=FONT, stroke=dark, stroke_w=8 * s)]
    for i, (art_ref, dx, dy, size) in enumerate(arts):
        body.append(art_at(art_ref, w / 2 + dx * s * 1.4, h * 0.68 + dy * s * 0.3, size * s * 1.0, f"a{i}"))
    return _shadowed("".join(body), w, h)


def question(w, h):
    body = (f'<rect x="10" y="10" width="{w - 20}" height="{h - 28}" rx="{h * 0.3}" fill="#FFFFFF" stroke="#FF9F1C" stroke-width="8"/>'
            + K.text(w / 2, h * 0.6, "Are you sure?", h * 0.38, fill="#E65100", family=FONT))
    return _shadowed(body, w, h)


def label_card(w, h, words, art, colour):
    body = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 22}" rx="{h * 0.3}" fill="{colour}" stroke="#FFFFFF" stroke-width="6"/>'
            + f'<circle cx="{h * 0.62}" cy="{h * 0.46}" r="{h * 0.34}" fill="#FFFFFF"/>'
            + art_at(art, h * 0.62, h * 0.46, h * 0.5, "lc")
            + K.text(w / 2 + h * 0.3, h * 0.6, words, h * 0.4, family=FONT, stroke="#00000055", stroke_w=2))
    return _shadowed(body, w, h)


def title_card(w, h, which):
    if which == "thin":
        art = "26c4:sx=0.45"
        words, colour = "Thin", "#1ABC9C"
    else:
        art = "26c4:sx=1.6"
        words, colour = "Fat", "#FF7043"
    body = (f'<rect x="10" y="10" width="{w - 20}" height="{h - 26}" rx="{h * 0.3}" fill="{colour}" stroke="#FFFFFF" stroke-width="7"/>'
            + art_at(art, w * 0.24, h * 0.46, h * 0.64, "tc")
            + K.text(w * 0.62, h * 0.63, words, h * 0.46, family=FONT))
    return _shadowed(body, w, h)


def panel(w, h, vertical=False):
    """The wooden board on which waiting objects stand."""
    pad = 10
    body = (f'<rect x="{pad}" y="{pad + 8}" width="{w - 2 * pad}" height="{h - 2 * pad - 8}" rx="36" fill="#8D5A2B"/>'
            f'<rect x="{pad}" y="{pad}" width="{w - 2 * pad}" height="{h - 2 * pad - 8}" rx="36" fill="#E3B07A" stroke="#FFFFFF" stroke-width="6"/>'
            f'<rect x="{pad + 18}" y="{pad + 18}" width="{w - 2 * pad - 36}" height="{h - 2 * pad - 44}" rx="24" fill="#F3D2A6"/>')
    # wood grain
    if vertical:
        body += "".join(f'<path d="M{x},{pad + 30} V{h - pad - 40}" stroke="#D9A066" stroke-width="4" opacity="0.6"/>'
                        for x in (w * 0.3, w * 0.55, w * 0.75))
    else:
        body += "".join(f'<path d="M{pad + 30},{y} H{w - pad - 30}" stroke="#D9A066" stroke-width="4" opacity="0.6"/>'
                        for y in (h * 0.3, h * 0.55, h * 0.75))
    return _shadowed(body, w, h)


PATTERNS = {
    # colour name: (fill, symbol colour, symbol)  symbol drawn in a 40 x 40 tile
    "red": ("#E53935", "#FFCDD2", '<path d="M20,31 C6,22 6,10 14,10 C18,10 20,14 20,14 C20,14 22,10 26,10 C34,10 34,22 20,31 Z"/>'),
    "purple": ("#8E44AD", "#D7BDE2", '<path d="M-5,15 L15,-5 L25,-5 L-5,25 Z M15,45 L45,15 L45,25 L25,45 Z M5,45 L45,5 L45,-5 L-5,35 L-5,45 Z" opacity="0.9"/>'),
    "yellow": ("#FFC400", "#FFF3B0", f'<path d="{K.star_path(20, 21, 12)}"/>'),
    "blue": ("#2E86DE", "#BBDEFB", '<path d="M0,14 Q10,6 20,14 T40,14 V20 Q30,12 20,20 T0,20 Z M0,32 Q10,24 20,32 T40,32 V38 Q30,30 20,38 T0,38 Z"/>'),
}


def pattern_defs(name, pid, scale=1.0):
    fill, sym, shape = PATTERNS[name]
    s = 40 * scale
    return (f'<pattern id="{pid}" width="{s}" height="{s}" patternUnits="userSpaceOnUse">'
            f'<rect width="{s}" height="{s}" fill="{fill}"/><g fill="{sym}" transform="scale({scale})">{shape}</g></pattern>')


def dog(w, h, colour):
    """A dog sticker in one colour, its coat printed with that colour's symbol."""
    inner = pictures.tint(K.emoji_inner("1f415"), pictures.TINTS[colour])
    s = min(w, h) * 0.9 / 36
    pid = f"pat{colour}"
    art = f'<g transform="translate({w / 2},{h / 2}) scale({-s},{s}) translate(-18,-18)">{inner}</g>'
    mask = (f'<mask id="m{colour}"><g transform="translate({w / 2},{h / 2}) scale({-s},{s}) translate(-18,-18)" '
            f'filter="url(#lum)">{inner}</g></mask>')
    defs = (pattern_defs(colour, pid, 1.4)
            + '<filter id="lum"><feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 0.55 0"/></filter>'
            + mask)
    outline, _ = pictures.sticker_metrics(w, h)
    defs += K.sticker_filter("st", outline)
    tag = (f'<g transform="translate({w * 0.5},{h * 0.9})"><rect x="-{w * 0.16}" y="-{h * 0.07}" width="{w * 0.32}" '
           f'height="{h * 0.14}" rx="{h * 0.07}" fill="url(#{pid})" stroke="#FFFFFF" stroke-width="5"/></g>')
    body = (f'<g filter="url(#st)">{art}<rect width="{w}" height="{h}" fill="url(#{pid})" mask="url(#m{colour})" opacity="0.45"/></g>'
            + tag)
    return K.doc(w, h, body, defs)


def basket(w, h):
    """A wicker basket seen from the front; the upper part stays clear so objects show above the rim."""
    # The rim sits low (design y -316 for a basket centred at -280), so resting fruit shows above it.
    rim_y = h * 0.62
    body = (f'<path d="M{w * 0.04},{rim_y} L{w * 0.96},{rim_y} L{w * 0.86},{h - 14} L{w * 0.14},{h - 14} Z" fill="#C8864A" stroke="#8D5A2B" stroke-width="8" stroke-linejoin="round"/>'
            + "".join(f'<path d="M{w * 0.08 + i * w * 0.042},{rim_y + 14} L{w * 0.17 + i * w * 0.033},{h - 22}" stroke="#A86B35" stroke-width="6"/>'
                      for i in range(21))
            + "".join(f'<path d="M{w * 0.07 + t * 0.1 * w},{y} H{w * 0.93 - t * 0.1 * w}" stroke="#E3B07A" stroke-width="9"/>'
                      for t, y in [(0.3, rim_y + (h - rim_y) * 0.35), (0.6, rim_y + (h - rim_y) * 0.68)])
            + f'<rect x="{w * 0.02}" y="{rim_y - 16}" width="{w * 0.96}" height="32" rx="16" fill="#A86B35" stroke="#8D5A2B" stroke-width="6"/>')
    return _shadowed(body, w, h)


def dish(w, h):
    cy = h * 0.72
    body = (f'<ellipse cx="{w / 2}" cy="{cy + 6}" rx="{w * 0.46}" ry="{h * 0.14}" fill="#B0BEC5"/>'
            f'<ellipse cx="{w / 2}" cy="{cy}" rx="{w * 0.46}" ry="{h * 0.14}" fill="#FFFFFF" stroke="#90CAF9" stroke-width="6"/>'
            f'<ellipse cx="{w / 2}" cy="{cy}" rx="{w * 0.3}" ry="{h * 0.08}" fill="#E3F2FD"/>')
    return _shadowed(body, w, h)


def water_strip(w, h):
    """Pond edge along the bottom: water in the lowest third, reeds only near the two ends."""
    top = h * 0.62
    d = f"M0,{top}"
    for i in range(12):
        x0 = i * w / 12
        d += f" Q{x0 + w / 24},{top - 14} {x0 + w / 12},{top}"
    d += f" V{h} H0 Z"
    reeds = "".join(f'<path d="M{x},{h * 0.7} q{-8 + (i % 3) * 8},{-h * 0.35} {(-1) ** i * 6},{-h * 0.55}" stroke="#2E7D32" '
                    f'stroke-width="8" fill="none" stroke-linecap="round"/>'
                    f'<ellipse cx="{x + (-1) ** i * 6}" cy="{h * 0.2}" rx="7" ry="20" fill="#6D4C41"/>'
                    for i, x in enumerate([30, 60, 95, 130, w - 130, w - 95, w - 60, w - 30]))
    ripples = "".join(f'<path d="M{x},{top + 30 + (i % 2) * 22} q20,-8 40,0" stroke="#FFFFFF" stroke-width="4" fill="none" opacity="0.7"/>'
                      for i, x in enumerate(range(80, w, 170)))
    return K.doc(w, h, f'{reeds}<path d="{d}" fill="#4FC3F7" stroke="#0288D1" stroke-width="6"/>{ripples}')


def color_panel(w, h):
    return panel(w, h)


def trolley(w, h):
    """Bottom shelf of the shop: a fruit crate (left, around x 170 of 1700) and a trolley (around x 1030).

    Picture x = design x + 850 and y = (-190 - design y) since the picture is centred at (0, -400).
    """
    def X(dx):
        return dx + w / 2

    def Y(dy):
        return (-400 + h / 2) - dy

    # the crate and the trolley basket are the outlines of the two target zones of main level 7, sub-level 1
    cx0, cy0, cx1, cy1 = zones.rect("7.1", 1)
    crate_l, crate_r = X(cx0), X(cx1)
    crate_top, crate_bot = Y(cy1), Y(cy0)
    slats = "".join(f'<rect x="{crate_l}" y="{y}" width="{crate_r - crate_l}" height="52" rx="10" fill="#E3B07A" stroke="#8D5A2B" stroke-width="6"/>'
                    for y in (crate_top, crate_top + 88, crate_top + 176))
    crate = (f'<rect x="{crate_l + 8}" y="{crate_top}" width="26" height="{crate_bot - crate_top}" rx="6" fill="#8D5A2B"/>'
             f'<rect x="{crate_r - 34}" y="{crate_top}" width="26" height="{crate_bot - crate_top}" rx="6" fill="#8D5A2B"/>'
             + slats + f'<circle cx="{(crate_l + crate_r) / 2}" cy="{crate_top + 114}" r="44" fill="#FFFFFF"/>'
             + art_at("1f34e", (crate_l + crate_r) / 2, crate_top + 114, 70, "ca"))
    tx0, ty0, tx1, ty1 = zones.rect("7.1", 2)
    bl, br = X(tx0), X(tx1)
    top, bottom = Y(ty1), Y(ty0)
    wire = "".join(f'<path d="M{bl + 20 + i * (br - bl - 40) / 8},{top + 6} L{bl + 40 + i * (br - bl - 80) / 8},{bottom - 6}" stroke="#90A4AE" stroke-width="6"/>'
                   for i in range(9))
    wire += "".join(f'<path d="M{bl + 10 + t * 20},{y} H{br - 10 - t * 20}" stroke="#90A4AE" stroke-width="6"/>'
                    for t, y in [(0, top + 50), (1, top + 110)])
    cart = (f'<path d="M{bl},{top} H{br} L{br - 30},{bottom} H{bl + 30} Z" fill="#E3F2FD" fill-opacity="0.3" stroke="#607D8B" stroke-width="10" stroke-linejoin="round"/>'
            f'{wire}'
            f'<path d="M{br},{top} L{br + 70},{top - 60} h40" stroke="#607D8B" stroke-width="12" fill="none" stroke-linecap="round"/>'
            f'<rect x="{br + 96}" y="{top - 78}" width="60" height="36" rx="14" fill="#E53935"/>'
            f'<path d="M{bl + 30},{bottom} V{bottom + 40} H{br - 30}" stroke="#607D8B" stroke-width="10" fill="none"/>'
            f'<circle cx="{bl + 60}" cy="{bottom + 56}" r="22" fill="#37474F"/><circle cx="{br - 60}" cy="{bottom + 56}" r="22" fill="#37474F"/>'
            + f'<circle cx="{br - 70}" cy="{bottom - 50}" r="40" fill="#FFFFFF"/>'
            + art_at("1f9c3", br - 70, bottom - 50, 62, "ct"))
    return _shadowed(crate + cart, w, h)


def shelf(w, h):
    """Two cabinets on one shelf: books on the right half, toys on the left half.

    Picture centred at design (380, -30): picture x = design x - 380 + w/2, y = h/2 - (design y + 30).
    """
    def X(dx):
        return dx - 380 + w / 2

    def Y(dy):
        return h / 2 - (dy + 30)

    wood, dark, back = "#C8864A", "#8D5A2B", "#F3D2A6"
    parts = []
    # the two cabinets are the outlines of the target zones of main level 7, sub-level 2:
    # left (toys, target 2): boards under objects resting at y 150 and -180/-210
    # right (books, target 1): boards under y 240/215, -20 and -235
    cabinets = [(zones.rect("7.2", 2), [55, -305], "#FFE0B2", "1f9f8", "sa"),
                (zones.rect("7.2", 1), [120, -115, -330], "#E1F5FE", "1f4da", "sb")]
    for (l, b0, r, t), boards, colour, art, fid in cabinets:
        parts.append(f'<rect x="{X(l)}" y="{Y(t)}" width="{X(r) - X(l)}" height="{Y(b0) - Y(t)}" rx="18" fill="{wood}" stroke="{dark}" stroke-width="8"/>')
        parts.append(f'<rect x="{X(l) + 22}" y="{Y(t) + 22}" width="{X(r) - X(l) - 44}" height="{Y(b0) - Y(t) - 44}" rx="8" fill="{colour}"/>')
        for b in boards:
            parts.append(f'<rect x="{X(l) + 10}" y="{Y(b)}" width="{X(r) - X(l) - 20}" height="24" rx="6" fill="{wood}" stroke="{dark}" stroke-width="5"/>')
        parts.append(f'<circle cx="{X((l + r) / 2)}" cy="{Y(t)}" r="44" fill="#FFFFFF" stroke="{dark}" stroke-width="6"/>')
        parts.append(art_at(art, X((l + r) / 2), Y(t), 64, fid))
    return _shadowed("".join(parts), w, h)


def gate_panel(w, h):
    """The grown-up's gate: a cream board with a blue frame, a soft well on the right for the keypad."""
    pad = 14
    return _shadowed(
        f'<rect x="{pad}" y="{pad + 24}" width="{w - 2 * pad}" height="{h - 2 * pad - 24}" rx="70" fill="#2E86DE"/>'
        f'<rect x="{pad + 20}" y="{pad + 42}" width="{w - 2 * pad - 40}" height="{h - 2 * pad - 70}" rx="54" fill="#FFF6E0" '
        f'stroke="#FFFFFF" stroke-width="6"/>'
        f'<rect x="{w * 0.5}" y="{h * 0.12}" width="{w * 0.44}" height="{h * 0.8}" rx="46" fill="#E3F2FD"/>', w, h)


def gate_grownup(w, h):
    """'Ask a grown-up': a grown-up with a child in a round white badge over a ribbon."""
    r = min(w, h * 0.78) / 2 - 10
    cx, cy = w / 2, r + 10
    body = (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFFFFF" stroke="#FF9F1C" stroke-width="{r * 0.07}"/>'
            + art_at("1f468-200d-1f467", cx, cy + r * 0.04, r * 1.35, "gg"))
    rw, rh = w, h - 2 * r - 10
    ribbon_svg = ribbon(rw, rh, "Ask a grown-up", colour="#FF9F1C", dark="#D9770A")
    inner = ribbon_svg[ribbon_svg.index("<g filter"):ribbon_svg.rindex("</svg>")]
    return _shadowed(body + f'<g transform="translate(0,{2 * r + 4})">{inner}</g>', w, h)


def gate_key(w, h, digit):
    """A keypad key of the gate: a round sky-blue button with its digit."""
    r = min(w, h) / 2 - min(w, h) * 0.08
    cx, cy = w / 2, h / 2 - min(w, h) * 0.02
    body = (f'<circle cx="{cx}" cy="{cy + r * 0.06}" r="{r}" fill="#1B4F8A"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#42A5F5" stroke="#FFFFFF" stroke-width="{r * 0.09}"/>'
            f'<ellipse cx="{cx}" cy="{cy - r * 0.55}" rx="{r * 0.55}" ry="{r * 0.22}" fill="#FFFFFF" opacity="0.25"/>'
            + K.text(cx, cy + r * 0.36, digit, r * 1.05, family=FONT, stroke="#1B4F8A", stroke_w=r * 0.06))
    return _shadowed(body, w, h)


def gate_dot(w, h, state):
    """One of the gate's three progress dots: an empty ring, or filled green once a right key is pressed."""
    r = min(w, h) / 2 - 8
    if state == "on":
        body = (f'<circle cx="{w / 2}" cy="{h / 2}" r="{r}" fill="#4CAF50" stroke="#FFFFFF" stroke-width="6"/>'
                f'<circle cx="{w / 2 - r * 0.3}" cy="{h / 2 - r * 0.3}" r="{r * 0.25}" fill="#FFFFFF" opacity="0.4"/>')
    else:
        body = f'<circle cx="{w / 2}" cy="{h / 2}" r="{r}" fill="#FFFFFF" stroke="#B0BEC5" stroke-width="8"/>'
    return K.doc(w, h, body)


def hand(w, h):
    return pictures.sticker(pictures.emoji_art("1f446", w, h, {}), w, h)


DRAW = {
    "panda": lambda w, h, a: panda(w, h),
    "icon": lambda w, h, a: icon(w, h),
    "bubble": lambda w, h, a: bubble(w, h),
    "hand": lambda w, h, a: hand(w, h),
    "button": lambda w, h, a: button(w, h, a[0]),
    "badge": lambda w, h, a: badge(w, h, a[0]),
    "switch": lambda w, h, a: switch(w, h, a[0]),
    "strip": lambda w, h, a: strip(w, h),
    "level_panel": lambda w, h, a: level_panel(w, h),
    "ribbon": lambda w, h, a: ribbon(w, h, a[0]),
    "star": lambda w, h, a: star(w, h),
    "star_shadow": lambda w, h, a: star_shadow(w, h),
    "indicator": lambda w, h, a: indicator(w, h),
    "sparkle": lambda w, h, a: sparkle(w, h),
    "particle_star": lambda w, h, a: particle_star(w, h),
    "loading_frame": lambda w, h, a: loading_frame(w, h, int(a[0])),
    "title": lambda w, h, a: title(w, h),
    "sun": lambda w, h, a: sun(w, h),
    "rays": lambda w, h, a: rays(w, h),
    "level_button": lambda w, h, a: level_button(w, h, int(a[0])),
    "question": lambda w, h, a: question(w, h),
    "label": lambda w, h, a: label_card(w, h, a[0], a[1], a[2]),
    "title_card": lambda w, h, a: title_card(w, h, a[0]),
    "panel": lambda w, h, a: panel(w, h, vertical=bool(a and a[0] == "vertical")),
    "dog": lambda w, h, a: dog(w, h, a[0]),
    "basket": lambda w, h, a: basket(w, h),
    "dish": lambda w, h, a: dish(w, h),
    "water_strip": lambda w, h, a: water_strip(w, h),
    "trolley": lambda w, h, a: trolley(w, h),
    "shelf": lambda w, h, a: shelf(w, h),
    "gate_panel": lambda w, h, a: gate_panel(w, h),
    "gate_grownup": lambda w, h, a: gate_grownup(w, h),
    "gate_key": lambda w, h, a: gate_key(w, h, a[0]),
    "gate_dot": lambda w, h, a: gate_dot(w, h, a[0]),
}


def svg_for(recipe, w, h):
    return DRAW[recipe[1]](w, h, recipe[2:])


def build(entry, target, out_dir):
    w, h = entry.pixels
    K.render(svg_for(entry.recipe, w, h), target, w, h)
