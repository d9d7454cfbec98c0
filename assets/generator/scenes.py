"""Full-screen backgrounds (2928 x 1628).

Usage: `svg_for(["scene", NAME], 2928, 1628)`. Positions are written as the level tables write
them: offsets (dx, dy) from the picture centre, y up; `P(dx, dy)` turns them into pixels. Every
hole, tray, area, mat, pond, road and sky band, and the two sides of level 8, is drawn from the
target zones (zones.py), the outlines the game accepts a drop in. The play field is the 2169 x 1220
middle (FIELD_X, FIELD_Y half extents) that every screen shows; the picture bleeds to HX, HY around
it, the widest (2.4:1) and tallest (4:3) screens' edges, so every scene runs to all four edges of
every screen and the stretched copy behind it never shows. Scenery that hangs from the screen's top
(awnings, bunting) hangs from the field's top and runs up to the picture's top.
"""

import math

import pictures
import svgkit as K
import ui
import zones

W, H = K.Canvas.W, K.Canvas.H
HX, HY = W / 2, H / 2            # the picture's half extents in design units
FIELD_X, FIELD_Y = 1085, 610     # the 16:9 play field's half extents


def P(dx, dy):
    return HX + dx, HY - dy


def X(dx):
    return HX + dx


def Y(dy):
    return HY - dy


def rect_d(x0, y0, x1, y1):
    """Pixel rectangle from two design corners."""
    return min(X(x0), X(x1)), min(Y(y0), Y(y1)), abs(x1 - x0), abs(y1 - y0)


def rrect(x0, y0, x1, y1, r, fill, extra=""):
    x, y, w, h = rect_d(x0, y0, x1, y1)
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" {extra}/>'


# --- shared scenery --------------------------------------------------------------------------

def sky(top="#7CCBFF", bottom="#D8F2FF", y_end=H, gid="sky"):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>',
            f'<rect x="0" y="0" width="{W}" height="{y_end}" fill="url(#{gid})"/>')


def cloud(px, py, s=1.0, opacity=0.95):
    return (f'<g transform="translate({px},{py}) scale({s})" fill="#FFFFFF" opacity="{opacity}">'
            '<ellipse cx="0" cy="0" rx="90" ry="42"/><circle cx="-40" cy="-22" r="40"/><circle cx="25" cy="-36" r="50"/>'
            '<circle cx="70" cy="-8" r="34"/></g>')


def sun(px, py, r=70):
    rays = "".join(f'<path d="M{px + (r + 14) * math.cos(a)},{py + (r + 14) * math.sin(a)} '
                   f'L{px + (r + 44) * math.cos(a)},{py + (r + 44) * math.sin(a)}" stroke="#FFC93C" stroke-width="12" '
                   f'stroke-linecap="round"/>' for a in [i * math.pi / 6 for i in range(12)])
    return f'{rays}<circle cx="{px}" cy="{py}" r="{r}" fill="#FFD54F" stroke="#FFB300" stroke-width="8"/>'


def flowers(points, seed=0):
    cols = ["#FF6FA5", "#FFD23F", "#FFFFFF", "#FF9F1C", "#B39DDB"]
    out = []
    for i, (px, py) in enumerate(points):
        c = cols[(i + seed) % len(cols)]
        out.append(f'<g transform="translate({px},{py})"><path d="M0,0 V22" stroke="#3E8E2E" stroke-width="4"/>'
                   + "".join(f'<circle cx="{9 * math.cos(a)}" cy="{9 * math.sin(a)}" r="7" fill="{c}"/>'
                             for a in [k * math.pi * 2 / 5 for k in range(5)])
                   + '<circle r="5" fill="#FFB300"/></g>')
    return "".join(out)


def tufts(points):
    return "".join(f'<path d="M{px - 14},{py} q6,-22 10,-2 q4,-26 8,0 q6,-20 10,2" fill="none" stroke="#4E9A2A" '
                   f'stroke-width="4" stroke-linecap="round"/>' for px, py in points)


def scatter(x0, y0, x1, y1, n, seed):
    """Deterministic spread of n pixel points in a design box."""
    pts = []
    a, b = 0.6180339887, 0.7548776662
    for i in range(n):
        u = (seed * 0.37 + i * a) % 1.0
        v = (seed * 0.11 + i * b) % 1.0
        pts.append((X(x0 + (x1 - x0) * u), Y(y0 + (y1 - y0) * v)))
    return pts


def wall(colour, stripe, y_floor, floor="#E3B07A", floor_line="#C8864A"):
    """A room: striped wallpaper down to design y y_floor, wooden floor below."""
    fy = Y(y_floor)
    out = [f'<rect width="{W}" height="{H}" fill="{colour}"/>']
    out += [f'<rect x="{x}" y="0" width="40" height="{fy}" fill="{stripe}"/>' for x in range(0, W, 120)]
    out.append(f'<rect x="0" y="{fy}" width="{W}" height="{H - fy}" fill="{floor}"/>')
    out.append(f'<rect x="0" y="{fy - 14}" width="{W}" height="22" fill="#FFFFFF" opacity="0.8"/>')
    out += [f'<path d="M0,{y} H{W}" stroke="{floor_line}" stroke-width="4" opacity="0.6"/>'
            for y in range(int(fy) + 60, H, 70)]
    return "".join(out)


def hole(kind, dx, dy, r):
    cx, cy = P(dx, dy)
    return (f'<path d="{pictures.shape_path(kind, cx, cy, r + 8)}" fill="#F3D2A6"/>'
            f'<path d="{pictures.shape_path(kind, cx, cy, r)}" fill="#3B2210"/>'
            f'<path d="{pictures.shape_path(kind, cx, cy + r * 0.06, r * 0.9)}" fill="#5A3A1E"/>'
            f'<path d="{pictures.shape_path(kind, cx, cy, r)}" fill="none" stroke="#8D5A2B" stroke-width="5"/>')


def board(x0, y0, x1, y1):
    return (rrect(x0, y0 - 14, x1, y1 - 14, 40, "#8D5A2B")
            + rrect(x0, y0, x1, y1, 40, "#E3B07A", 'stroke="#FFFFFF" stroke-width="8"')
            + "".join(f'<path d="M{X(x0) + 40},{Y(y)} H{X(x1) - 40}" stroke="#D9A066" stroke-width="5" opacity="0.7"/>'
                      for y in [y0 + (y1 - y0) * t for t in (0.2, 0.45, 0.7)]))


def patterned(pid, colour, scale=1.6):
    return ui.pattern_defs(colour, pid, scale)


def symbol_badge(colour, dx, dy, r=44):
    """Round badge with the colour's symbol, for children who cannot tell the colours apart."""
    cx, cy = P(dx, dy)
    fill, sym, shape = ui.PATTERNS[colour]
    big = {
        "red": f'<path d="M0,26 C-34,2 -30,-26 -12,-26 C-4,-26 0,-16 0,-16 C0,-16 4,-26 12,-26 C30,-26 34,2 0,26 Z"/>',
        "purple": '<path d="M-24,10 L10,-24 L24,-24 L24,-10 L-10,24 L-24,24 Z"/>',
        "yellow": f'<path d="{K.star_path(0, 2, 28)}"/>',
        "blue": '<path d="M-28,-6 Q-14,-20 0,-6 T28,-6 V4 Q14,-10 0,4 T-28,4 Z M-28,12 Q-14,-2 0,12 T28,12 V22 Q14,8 0,22 T-28,22 Z"/>',
    }[colour]
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="#FFFFFF" stroke-width="7"/>'
            f'<g transform="translate({cx},{cy}) scale({r / 40})" fill="#FFFFFF">{big}</g>')


# --- level 1 -------------------------------------------------------------------------------

def hole_r(canvas):
    _, pad = pictures.sticker_metrics(canvas, canvas)
    return (canvas - 2 * pad) / 2 + 6


def playroom(c):
    c.add(wall("#BDE5FF", "#CFEDFF", -380))
    c.add(flowers([]))


def holes(c, sub_level, sticker):
    """The holes of a sub-level's zones; each fits the shape stickers of that size."""
    for z in zones.of(sub_level):
        h = z["hole"]
        if abs(h["r"] - hole_r(sticker)) > 0.5:
            raise ValueError(f"{sub_level}: hole radius {h['r']} does not fit a {sticker} sticker ({hole_r(sticker)})")
        c.add(hole(h["kind"], h["at"][0], h["at"][1], h["r"]))


def level_1_sub_1(c):
    playroom(c)
    c.add(board(-290, -350, 630, 50))
    holes(c, "1.1", 200)


def level_1_sub_2(c):
    playroom(c)
    c.add(board(-780, -210, 780, 170))
    holes(c, "1.2", 200)


def level_1_sub_4(c):
    playroom(c)
    c.add(board(-420, -400, 480, 300))
    holes(c, "1.4", 190)   # the oval at y 135: sub-level 4 drops at y 140, sub-level 5 at y 130


# --- level 2 -------------------------------------------------------------------------------

def tray(c, colour, x0, y0, x1, y1):
    pid = f"p{colour}{x0}"
    c.define(patterned(pid, colour))
    fill = ui.PATTERNS[colour][0]
    c.add(rrect(x0 - 10, y0 - 22, x1 + 10, y1 - 8, 60, "#00000033"))
    c.add(rrect(x0, y0, x1, y1, 56, fill, 'stroke="#FFFFFF" stroke-width="10"'))
    c.add(rrect(x0 + 26, y0 + 24, x1 - 26, y1 - 24, 40, f"url(#{pid})"))
    c.add(symbol_badge(colour, x0 + 30, y1 - 6, 44))


def level_2_sub_1(c):
    c.add(wall("#FFE9D6", "#FFF2E6", 220, floor="#F7D9A8", floor_line="#E8B97A"))
    # a long table across the scene; trays stand on it around the three targets
    c.add(rrect(-HX, -250, HX, 200, 0, "#D9954A"))
    c.add(rrect(-HX, 180, HX, 215, 0, "#A0622A"))
    for z in zones.of("2.1"):
        tray(c, z["colour"], *z["rect"])


def area(c, colour, x0, y0, x1, y1, r=80):
    cx, cy, w, h = (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0
    pid = f"a{colour}{cx}"
    c.define(patterned(pid, colour, 2.0))
    fill = ui.PATTERNS[colour][0]
    c.add(rrect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, r, fill, 'stroke="#FFFFFF" stroke-width="12"'))
    c.add(rrect(cx - w / 2 + 24, cy - h / 2 + 24, cx + w / 2 - 24, cy + h / 2 - 24, r - 20, f"url(#{pid})", 'opacity="0.9"'))


def level_2_sub_2(c):
    d, s = sky()
    c.define(d)
    c.add(s)
    c.add(f'<rect x="0" y="{Y(250)}" width="{W}" height="{H}" fill="#8BD46A"/>')
    c.add(tufts(scatter(-HX + 40, -HY + 10, HX - 40, 240, 40, 2)))
    # the slide: ladder and platform at the top, a wide chute winding down to the bottom edge
    c.add(f'<path d="M{X(-60)},{Y(330)} L{X(-90 - 0.11 * (HY - 600))},{Y(HY)} M{X(60)},{Y(330)} L{X(90 + 0.11 * (HY - 600))},{Y(HY)}" stroke="#607D8B" stroke-width="14"/>')
    c.add(rrect(-150, 300, 150, 350, 20, "#FF7043", 'stroke="#FFFFFF" stroke-width="6"'))
    left = [(-150, 310), (-210, 120), (-270, -120), (-270, -380), (-300, -620), (-310, -HY - 10)]
    right = [(150, 310), (190, 120), (280, -120), (300, -380), (320, -620), (330, -HY - 10)]
    pts = [P(*p) for p in left] + [P(*p) for p in reversed(right)]
    d_path = "M" + " L".join(f"{x},{y}" for x, y in pts) + " Z"
    c.add(f'<path d="{d_path}" fill="#FFB74D" stroke="#F57C00" stroke-width="18" stroke-linejoin="round"/>')
    inner = [(-110, 290), (-165, 120), (-225, -120), (-225, -380), (-250, -620), (-255, -HY - 10)]
    inner_r = [(110, 290), (145, 120), (235, -120), (255, -380), (270, -620), (275, -HY - 10)]
    pts = [P(*p) for p in inner] + [P(*p) for p in reversed(inner_r)]
    c.add(f'<path d="{"M" + " L".join(f"{x},{y}" for x, y in pts) + " Z"}" fill="#FFE0B2" stroke-linejoin="round"/>')
    for z in zones.of("2.2"):
        area(c, z["colour"], *z["rect"])
    for z in zones.of("2.2"):
        x0, _, x1, y1 = z["rect"]
        c.add(symbol_badge(z["colour"], (x0 + x1) / 2, y1 - 40, 40))


def mat(c, colour, x0, y0, x1, y1):
    area(c, colour, x0, y0, x1, y1, r=110)


def level_2_sub_3(c):
    d, s = sky()
    c.define(d)
    c.add(s)
    c.add(cloud(X(-700), Y(520), 1.0))
    c.add(cloud(X(760), Y(540), 0.9))
    c.add(f'<path d="M0,{Y(120)} Q{W * 0.25},{Y(190)} {W * 0.5},{Y(130)} T{W},{Y(140)} V{H} H0 Z" fill="#8BD46A"/>')
    c.add(tufts(scatter(-HX + 40, -HY + 10, HX - 40, 80, 30, 5)))
    for z in zones.of("2.3"):
        if "colour" in z:   # the mats; the dogs are props of their own
            mat(c, z["colour"], *z["rect"])


# --- level 3 -------------------------------------------------------------------------------

def awning(depth=90):
    """Stripes from the picture's top down to `depth` below the field's top, scalloped at the bottom."""
    top_dy, depth = HY, HY - FIELD_Y + depth
    out = []
    n = round(16 * W / 1920)
    w = W / n
    for i in range(n):
        col = "#E53935" if i % 2 == 0 else "#FFFFFF"
        x = i * w
        out.append(f'<path d="M{x},{Y(top_dy)} H{x + w} V{Y(top_dy - depth)} Q{x + w / 2},{Y(top_dy - depth - 40)} {x},{Y(top_dy - depth)} Z" fill="{col}"/>')
    return "".join(out)


def level_3_sub_1(c):
    c.add(f'<rect width="{W}" height="{H}" fill="#FFF3E0"/>')
    c.add("".join(f'<rect x="{x}" y="0" width="60" height="{H}" fill="#FFE8CC"/>' for x in range(0, W, 160)))
    c.add(awning(50))
    # crates of produce on the back wall, under the panel, kept faint
    c.add(rrect(-HX, -150, HX, 40, 0, "#D9954A"))
    c.add(rrect(-HX, 20, HX, 60, 0, "#A0622A"))
    c.add(rrect(-HX, -HY, HX, -150, 0, "#C8864A"))
    c.add("".join(f'<path d="M0,{Y(y)} H{W}" stroke="#A86B35" stroke-width="5"/>' for y in (-260, -380, -500)))


def checked(c, pid, x0, y0, x1, y1, colour="#FF8A80"):
    c.define(f'<pattern id="{pid}" width="80" height="80" patternUnits="userSpaceOnUse"><rect width="80" height="80" fill="#FFFFFF"/>'
             f'<rect width="40" height="40" fill="{colour}" opacity="0.6"/><rect x="40" y="40" width="40" height="40" fill="{colour}" opacity="0.6"/>'
             f'<rect x="40" width="40" height="40" fill="{colour}" opacity="0.25"/><rect y="40" width="40" height="40" fill="{colour}" opacity="0.25"/></pattern>')
    c.add(rrect(x0, y0, x1, y1, 40, f"url(#{pid})", 'stroke="#FFFFFF" stroke-width="10"'))


def level_3_sub_2(c):
    c.add(wall("#E8F5E9", "#F1FAF1", -470, floor="#D7B98E", floor_line="#B8946A"))
    c.add(rrect(-880, -470, -20, 540, 50, "#8D5A2B"))
    c.add(rrect(-860, -450, -40, 520, 40, "#FFF8E7", 'stroke="#FFFFFF" stroke-width="8"'))
    checked(c, "cloth", 20, -440, 950, 540)


# --- level 4 -------------------------------------------------------------------------------

def sky_and_land(c, horizon, hills=True):
    d, s = sky(y_end=Y(horizon) + 10)
    c.define(d)
    c.add(s)
    if hills:
        c.add(f'<path d="M0,{Y(horizon + 40)} Q{W * 0.2},{Y(horizon + 130)} {W * 0.42},{Y(horizon + 40)} '
              f'Q{W * 0.62},{Y(horizon + 150)} {W * 0.8},{Y(horizon + 50)} T{W},{Y(horizon + 60)} V{Y(horizon - 20)} H0 Z" fill="#A5D98A"/>')
    c.add(f'<rect x="0" y="{Y(horizon)}" width="{W}" height="{H - Y(horizon)}" fill="#7CCB4F"/>')
    c.add(f'<path d="M0,{Y(horizon)} H{W}" stroke="#5AA832" stroke-width="6"/>')


def level_4_sub_1(c):
    sky_and_land(c, -120)
    c.add(sun(X(820), Y(500), 60))
    for px, py, s in [(-450, 470, 1.0), (250, 520, 0.8), (560, 230, 0.7), (-150, 200, 0.6)]:
        c.add(cloud(X(px), Y(py), s))
    c.add(tufts(scatter(-700, -HY + 10, HX - 40, -150, 30, 1)))
    c.add(flowers(scatter(-700, -HY + 10, HX - 40, -160, 16, 3)))


def level_4_sub_2(c):
    sky_and_land(c, -90)
    # a hill on the right whose top carries the goat's place (790, 125)
    c.add(f'<path d="M{X(560)},{Y(-90)} Q{X(700)},{Y(80)} {X(850)},{Y(70)} Q{X(980)},{Y(60)} {X(1100)},{Y(40)} Q{X(1300)},{Y(10)} {X(HX)},{Y(0)} V{Y(-100)} Z" fill="#6DBF45"/>')
    c.add(f'<path d="M{X(640)},{Y(10)} Q{X(760)},{Y(60)} {X(900)},{Y(45)}" fill="none" stroke="#5AA832" stroke-width="5"/>')
    c.add(sun(X(-420), Y(520), 55))
    for px, py, s in [(250, 520, 0.9), (-700, 420, 0.7), (880, 520, 0.6)]:
        c.add(cloud(X(px), Y(py), s))
    # a little barn far away, clear of every shadow place
    c.add(f'<g transform="translate({X(-330)},{Y(-40)})"><rect x="-70" y="-90" width="140" height="90" fill="#E53935"/>'
          f'<path d="M-85,-88 L0,-150 L85,-88 Z" fill="#B71C1C"/><rect x="-22" y="-55" width="44" height="55" fill="#FFFFFF"/></g>')
    c.add(tufts(scatter(-700, -HY + 50, HX - 40, -120, 26, 7)))


# --- level 5 -------------------------------------------------------------------------------

def pond(zone, pid):
    """A pond made of a zone's overlapping ellipses (cx, cy, rx, ry) in design units, with a sandy bank as
    wide as the zone's margin."""
    lobes, bank = zone["ellipses"], zone["grow"]
    out = []
    for grow, fill in ((bank, "#C8B27A"), (bank * 14 / 24, "#E8D7A6"), (0, f"url(#{pid})")):
        for cx, cy, rx, ry in lobes:
            px, py = P(cx, cy)
            out.append(f'<ellipse cx="{px}" cy="{py + (10 if grow == bank else 0)}" rx="{rx + grow}" ry="{ry + grow}" fill="{fill}"/>')
    cx, cy, rx, ry = lobes[0]
    px, py = P(cx, cy)
    out += [f'<path d="M{px + dx},{py + dy} q26,-10 52,0" stroke="#FFFFFF" stroke-width="5" fill="none" opacity="0.6"/>'
            for dx, dy in [(-rx * 0.5, -ry * 0.6), (rx * 0.2, -ry * 0.3), (-rx * 0.3, ry * 0.2), (rx * 0.3, ry * 0.55), (-rx * 0.6, ry * 0.05)]]
    return "".join(out)


def sign(c, dx, dy, words, big):
    x, y = P(dx, dy)
    duck = ui.art_at("1f986", x - 110, y, 110 if big else 48, "s" + words)
    c.add(f'<rect x="{x - 12}" y="{y + 30}" width="24" height="70" fill="#8D5A2B"/>'
          f'<rect x="{x - 190}" y="{y - 60}" width="380" height="120" rx="30" fill="#FFFFFF" stroke="#FF9F1C" stroke-width="8"/>'
          + duck + K.text(x + 55, y + (28 if big else 16), words, 84 if big else 50, fill="#0277BD"))


def level_5_sub_1(c):
    c.add(f'<rect width="{W}" height="{H}" fill="#8BD46A"/>')
    c.add(tufts(scatter(-HX + 40, -HY + 10, HX - 40, 600, 40, 4)))
    c.define(f'<radialGradient id="water" gradientUnits="userSpaceOnUse" cx="{X(0)}" cy="{Y(-90)}" r="1100"><stop offset="0" stop-color="#81D4FA"/>'
             '<stop offset="1" stop-color="#29B6F6"/></radialGradient>')
    for z in zones.of("5.1"):
        c.add(pond(z, "water"))
    # the middle path where the objects appear
    c.add(f'<path d="M{X(-110)},0 Q{X(-60)},{H / 2} {X(-120)},{H} H{X(60)} Q{X(0)},{H / 2} {X(50)},0 Z" fill="#E8D7A6" opacity="0.8"/>')
    sign(c, -580, 480, "BIG", True)
    sign(c, 580, 480, "small", False)


# --- level 6 -------------------------------------------------------------------------------

SLOPE = math.tan(math.radians(25))


def band(c_lo, c_hi, fill, extra="", x_lo=None):
    """Region between the lines y + x tan(25) = c_lo and = c_hi (design units), from x_lo on (the
    picture's left edge when None), as a polygon."""
    xs = (-HX - 100 if x_lo is None else x_lo, HX + 100)
    pts = [(xs[0], c_hi - SLOPE * xs[0]), (xs[1], c_hi - SLOPE * xs[1]),
           (xs[1], c_lo - SLOPE * xs[1]), (xs[0], c_lo - SLOPE * xs[0])]
    return f'<path d="M{" L".join(f"{X(x)},{Y(y)}" for x, y in pts)} Z" fill="{fill}" {extra}/>'


def line_c(cv, stroke, width, dash="", x_lo=None):
    x0, x1 = -HX - 100 if x_lo is None else x_lo, HX + 100
    da = f'stroke-dasharray="{dash}"' if dash else ""
    return (f'<path d="M{X(x0)},{Y(cv - SLOPE * x0)} L{X(x1)},{Y(cv - SLOPE * x1)}" stroke="{stroke}" '
            f'stroke-width="{width}" {da} stroke-linecap="round"/>')


def level_6_sub_1(c):
    d, s = sky()
    c.define(d)
    c.add(s)
    for px, py, sc in [(-300, 520, 1.0), (300, 470, 0.8), (700, 120, 0.7), (-750, 560, 0.6)]:
        c.add(cloud(X(px), Y(py), sc))
    road, air = (zones.entry("6.1", t)["band"] for t in (1, 2))
    if road["angle"] != 25 or air["angle"] != 25:
        raise ValueError("6.1: the road and the sky are drawn at 25 degrees")
    start = road.get("fromX")                                   # the road begins there, clear of the frame buttons
    c.add(band(-2600, air["from"] - 10, "#8BD46A"))             # meadow below the sky, the road's verges
    c.add(line_c(air["from"] - 10, "#6DBF45", 10))              # the sky begins just above it
    c.add(band(road["from"], road["to"], "#5D6470", x_lo=start))  # the road, 25 degrees down to the right
    c.add(line_c(road["to"] - 10, "#FFFFFF", 12, x_lo=start))
    c.add(line_c(road["from"] + 10, "#FFFFFF", 12, x_lo=start))
    c.add(line_c((road["from"] + road["to"]) / 2, "#FFD23F", 10, "60 50", x_lo=start))
    if start is not None:
        # a striped barrier across the road's beginning
        lo, hi = road["from"] - SLOPE * start, road["to"] - SLOPE * start
        x, y0, y1 = X(start), Y(hi), Y(lo)
        c.add(f'<rect x="{x - 4}" y="{y0}" width="26" height="{y1 - y0}" rx="8" fill="#FFFFFF" stroke="#E53935" stroke-width="6"/>'
              + "".join(f'<rect x="{x - 1}" y="{y}" width="20" height="30" fill="#E53935"/>'
                        for y in range(int(y0) + 20, int(y1) - 30, 70)))
    c.add(tufts([P(x, -880 - SLOPE * x) for x in range(-500, int(HX), 180)]))
    c.add(tufts([P(x, 0 - SLOPE * x) for x in range(-int(HX) + 20, int(HX), 210)]))


# --- level 7 -------------------------------------------------------------------------------

def level_7_sub_1(c):
    c.add(f'<rect width="{W}" height="{H}" fill="#E0F7FA"/>')
    c.add("".join(f'<rect x="{x}" y="0" width="60" height="{Y(-150)}" fill="#D0F0F4"/>' for x in range(0, W, 160)))
    c.add(awning(50).replace("#E53935", "#26A69A"))
    c.define('<pattern id="tiles" width="120" height="120" patternUnits="userSpaceOnUse"><rect width="120" height="120" fill="#FFF3E0"/>'
             '<rect width="60" height="60" fill="#FFE0B2"/><rect x="60" y="60" width="60" height="60" fill="#FFE0B2"/></pattern>')
    c.add(f'<rect x="0" y="{Y(-150)}" width="{W}" height="{H - Y(-150)}" fill="url(#tiles)"/>')
    c.add(f'<rect x="0" y="{Y(-150) - 12}" width="{W}" height="20" fill="#26A69A"/>')


def level_7_sub_2(c):
    c.add(wall("#F3E5F5", "#F8EEF9", -420))
    # a window on the wall, high up between the panel and the shelf
    x, y = P(-440, 420)
    c.add(f'<rect x="{x - 120}" y="{y - 110}" width="240" height="220" rx="16" fill="#B3E5FC" stroke="#FFFFFF" stroke-width="14"/>'
          f'<path d="M{x},{y - 110} V{y + 110} M{x - 120},{y} H{x + 120}" stroke="#FFFFFF" stroke-width="10"/>')


# --- level 8 -------------------------------------------------------------------------------

def level_8_sub_1(c):
    c.add(f'<rect width="{W}" height="{H}" fill="#FFF8E1"/>')
    c.add(rrect(*zones.rect("8.1", 2), 90, "#FFCCBC", 'stroke="#FF7043" stroke-width="14"'))   # fat side
    c.add(rrect(*zones.rect("8.1", 1), 90, "#B2DFDB", 'stroke="#1ABC9C" stroke-width="14"'))   # thin side
    c.add("".join(f'<circle cx="{px}" cy="{py}" r="26" fill="#FF8A65" opacity="0.35"/>' for px, py in scatter(zones.rect("8.1", 2)[0] + 40, -580, -160, 380, 18, 2)))
    c.add("".join(f'<rect x="{px - 8}" y="{py - 30}" width="16" height="60" rx="8" fill="#4DB6AC" opacity="0.35"/>'
                  for px, py in scatter(160, -580, 900, 380, 22, 3)))


# --- front end -----------------------------------------------------------------------------

def hills(c):
    c.add(f'<path d="M0,{Y(-260)} Q{W * 0.25},{Y(-120)} {W * 0.5},{Y(-250)} T{W},{Y(-230)} V{H} H0 Z" fill="#A5D98A"/>')
    c.add(f'<path d="M0,{Y(-380)} Q{W * 0.3},{Y(-280)} {W * 0.6},{Y(-390)} T{W},{Y(-360)} V{H} H0 Z" fill="#7CCB4F"/>')
    c.add(tufts(scatter(-HX + 40, -HY + 10, HX - 40, -400, 20, 9)))
    c.add(flowers(scatter(-HX + 40, -HY + 10, HX - 40, -420, 14, 1)))


def main_bg(c):
    d, s = sky("#6EC6FF", "#FFF3D6")
    c.define(d)
    c.add(s)
    for px, py, sc in [(-700, 470, 1.0), (720, 500, 0.9), (-420, 80, 0.6), (520, 120, 0.7)]:
        c.add(cloud(X(px), Y(py), sc))
    hills(c)


def loading(c):
    main_bg(c)
    c.add(f'<g transform="translate({X(-400)},{Y(430)})">{ui.title(800, 220).split(">", 1)[1].rsplit("</svg>", 1)[0]}</g>')
    panda = ui.panda(460, 620)
    c.add(f'<g transform="translate({X(450)},{Y(-40)}) scale(0.8)">{panda.split(">", 1)[1].rsplit("</svg>", 1)[0]}</g>')


def level_bg(c):
    c.add(wall("#FFF1C9", "#FFF6DC", -470, floor="#FFD59A", floor_line="#F2B866"))
    # bunting across the top, hung between two pins inside the field, so that every screen shows it whole
    cols = ["#E53935", "#FFD23F", "#2E86DE", "#4CAF50", "#9B59B6", "#FF9F1C"]
    top = Y(FIELD_Y - 40)
    x0, x1 = X(-FIELD_X + 70), X(FIELD_X - 70)
    span = x1 - x0
    c.add(f'<path d="M{x0},{top} Q{(x0 + x1) / 2},{top + 150} {x1},{top}" stroke="#8D5A2B" stroke-width="5" fill="none"/>')
    n = 18
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + t * span
        y = top + 4 * 75 * t * (1 - t)
        c.add(f'<path d="M{x - 40},{y} L{x + 40},{y + 4} L{x},{y + 70} Z" fill="{cols[i % len(cols)]}"/>')
    for x in (x0, x1):
        c.add(f'<circle cx="{x}" cy="{top}" r="14" fill="#C62828" stroke="#FFFFFF" stroke-width="4"/>')


SCENES = {f.__name__: f for f in [level_1_sub_1, level_1_sub_2, level_1_sub_4, level_2_sub_1, level_2_sub_2,
                                  level_2_sub_3, level_3_sub_1, level_3_sub_2, level_4_sub_1, level_4_sub_2,
                                  level_5_sub_1, level_6_sub_1, level_7_sub_1, level_7_sub_2, level_8_sub_1,
                                  main_bg, loading, level_bg]}


def svg_for(recipe, w, h):
    c = K.Canvas()
    SCENES[recipe[1]](c)
    return c.svg()


def build(entry, target, out_dir):
    w, h = entry.pixels
    K.render(svg_for(entry.recipe, w, h), target, w, h)
