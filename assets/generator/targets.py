"""Review pictures: each background with the play scene's decor, objects and targets on it.

Usage: `draw_all(assets_dir, out_dir)` (contact_sheets.py --targets calls it). For every
background it draws the decor sprites where the level builders put them, the objects at their
resting places (or homes), and marks the targets (red rings), the slot points (blue dots) and the
homes (green dots), so a reviewer sees whether holes, trays, areas, ponds, road and sky lie
under the points where the game drops things. The coordinates are copies of the level tables,
kept here for review only; the game's own code owns the real ones.
"""

import os
import subprocess

import manifest
import svgkit

W, H = 2928, 1628


def P(dx, dy):
    return W / 2 + dx, H / 2 - dy


def sprite(assets, name, dx, dy, sx=1.0, sy=None, rot=0.0, opacity=1.0):
    path = os.path.join(assets, manifest.pack_file(name))
    w, h = svgkit.picture_size(path)
    sy = sx if sy is None else sy
    uri = svgkit.png_data_uri(path)
    x, y = P(dx, dy)
    return (f'<g transform="translate({x},{y}) rotate({rot}) scale({sx},{sy})" opacity="{opacity}">'
            f'<image x="{-w / 2}" y="{-h / 2}" width="{w}" height="{h}" xlink:href="{uri}"/></g>')


def mark(dx, dy, colour, r):
    x, y = P(dx, dy)
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="{colour}" stroke-width="5"/>' \
           f'<circle cx="{x}" cy="{y}" r="5" fill="{colour}"/>'


def drop_area(dx, dy):
    # the drop rectangle of a target: 150 to the left, 30 below and 150 above the point
    x, y = P(dx - 150, dy + 150)
    return f'<rect x="{x}" y="{y}" width="150" height="180" fill="none" stroke="#E53935" stroke-dasharray="10 6" stroke-width="3"/>'


def names(pattern, level, count):
    return [pattern % (level, n) for n in range(1, count + 1)]


# Per background: decor (name, dx, dy, sx, sy, rot), targets, slot lists, homes, objects placed
# (name, dx, dy, scale, rot).
def layouts():
    L = {}
    L["level_1_sub_1"] = dict(targets=[(390, -150), (-50, -150)],
                              homes=[(250, 365), (-460, 340), (780, -460), (-490, -505), (760, 150), (-780, -20), (50, -500), (-150, 350)],
                              objects=[(n, x, y, 1, 0) for n, (x, y) in zip(names("LV_%d_Sub_1_S_1_%d.png", 1, 4) + names("LV_%d_Sub_1_S_2_%d.png", 1, 4),
                                                                        [(250, 365), (-460, 340), (780, -460), (-490, -505), (760, 150), (-780, -20), (50, -500), (-150, 350)])]
                              + [("LV_1_Sub_1_S_1_5.png", 390, -150, 1, 0), ("LV_1_Sub_1_S_2_5.png", -50, -150, 1, 0)])
    homes2 = [(50, -460), (495, -450), (430, 350), (-745, -430), (760, 390), (-500, 390), (35, 360), (-300, -430), (-780, 380)]
    L["level_1_sub_2"] = dict(targets=[(-530, -20), (0, -20), (530, -20)], homes=homes2,
                              objects=[(n, x, y, 1, 0) for n, (x, y) in zip(names("LV_%d_Sub_2_S_1_%d.png", 1, 3) + names("LV_%d_Sub_2_S_2_%d.png", 1, 3) + names("LV_%d_Sub_2_S_3_%d.png", 1, 3), homes2)]
                              + [("LV_1_Sub_1_S_1_1.png", -530, -20, 1, 0), ("LV_1_Sub_1_S_3_1.png", 0, -20, 1, 0), ("LV_1_Sub_1_S_2_1.png", 530, -20, 1, 0)])
    homes4 = [(-470, 350), (720, -130), (840, 350), (-780, 40), (650, 170), (-870, 350), (450, -490), (800, -445), (75, -490), (-710, -290), (-485, -480), (-540, 0)]
    L["level_1_sub_4"] = dict(targets=[(260, -210), (-210, 140), (-210, -240), (260, 140), (-210, 130)], homes=homes4,
                              objects=[(n, x, y, 1, 0) for n, (x, y) in zip(sum((names(f"LV_%d_Sub_3_S_{s}_%d.png", 1, 3) for s in (1, 2, 3, 4)), []), homes4)]
                              + [("LV_1_Sub_4_S_1_1.png", 260, -210, 1, 0), ("LV_1_Sub_4_S_2_1.png", -210, 140, 1, 0),
                                 ("LV_1_Sub_4_S_3_1.png", -210, -240, 1, 0), ("LV_1_Sub_4_S_4_1.png", 260, 140, 1, 0)])
    s21 = {1: [(-670, 50), (-620, 108), (-530, 40), (-450, 110), (-400, 50)], 2: [(-110, 50), (-70, 88), (10, 30), (70, 90), (130, 40)],
           3: [(420, 40), (530, 40), (660, 55), (570, 115), (440, 120)]}
    objs = []
    for tag, setno in ((1, 2), (2, 1), (3, 3)):
        z = {1: [2, 1, 2, 1, 2], 2: [2, 1, 2, 1, 2], 3: [2, 2, 2, 1, 1]}[tag]
        order = sorted(range(5), key=lambda i: z[i])
        objs += [(f"LV_2_Sub_1_S_{setno}_{i + 1}.png", s21[tag][i][0], s21[tag][i][1], 1, 0) for i in order]
    L["level_2_sub_1"] = dict(decor=[("color_panel.png", 0, -440, 1, 1, 0)], targets=[(-550, 20), (0, 20), (540, 20)],
                              slots=sum(s21.values(), []),
                              homes=[(-400, -385), (-150, -545), (75, -410), (-140, -410), (80, -530), (-400, -530), (450, -540), (-570, -535), (270, -535), (450, -380), (270, -390), (580, -520)],
                              objects=objs)
    s22 = {1: ([(-730, 400), (-600, 190), (-300, 400)], [0.7, 0.8, 0.7]),
           2: ([(-840, -490), (-550, -480), (-810, -150), (-470, -150), (-530, -300), (-800, -290)], [1.0, 0.8, 0.55, 0.7, 0.7, 0.7]),
           3: ([(220, 180), (720, 180), (400, 390), (800, 395)], [0.7, 0.7, 0.7, 0.6]),
           4: ([(560, -520), (370, -120), (810, -420), (580, -180), (460, -320)], [0.6, 0.7, 0.7, 0.7, 0.7])}
    L["level_2_sub_2"] = dict(targets=[(-550, 420), (-680, -290), (540, 420), (700, -420)],
                              slots=sum((v[0] for v in s22.values()), []),
                              homes=[(-150, 56), (130, -500), (-230, -480), (-200, -480), (-85, 240), (-190, -120), (10, -310), (-20, -50), (-180, -290), (0, 140), (70, -170), (260, -515), (-15, -515), (180, -305)],
                              objects=[(f"LV_2_Sub_2_S_{t}_{i + 1}.png", p[0], p[1], sc, 0) for t, (pts, scs) in s22.items() for i, (p, sc) in enumerate(zip(pts, scs))])
    p1 = [(-550, -380), (-720, -490), (-300, -520), (-840, -370), (-650, -240), (-530, -270), (-770, -280), (-530, -520), (-650, -360), (-120, -300), (-860, -520), (-140, -450)]
    p2 = [(520, -400), (720, -520), (370, -520), (810, -420), (650, -280), (500, -260), (800, -300), (560, -540), (650, -400), (110, -300), (860, -520), (120, -460)]
    L["level_2_sub_3"] = dict(decor=[("pannel.png", 0, 410, 1, 1, 0), ("purple_DOG.png", -365, -250, 1, 1, 0), ("yellow_dog.png", 300, -250, 1, 1, 0)],
                              targets=[(-365, -330), (300, -330)], slots=p1 + p2, homes=[(-360, 400), (-120, 400), (120, 400), (360, 400)],
                              objects=[(f"LV_2_Sub_3_S_1_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(p1[:6])]
                              + [(f"LV_2_Sub_3_S_2_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(p2[:6])]
                              + [("LV_2_Sub_3_S_1_7.png", -360, 400, 1.1, 0), ("LV_2_Sub_3_S_2_7.png", -120, 400, 1.1, 0),
                                 ("LV_2_Sub_3_S_1_8.png", 120, 400, 1.1, 0), ("LV_2_Sub_3_S_2_8.png", 360, 400, 1.1, 0)])
    f1 = [(-490, -280), (-310, -320), (-310, -300), (-320, -280), (-390, -320), (-420, -280), (-420, -240), (-510, -270), (-250, -360), (-320, -290)]
    v1 = [(420, -310), (350, -300), (490, -320), (350, -320), (300, -310), (350, -350), (220, -290), (180, -340), (260, -350), (440, -350)]
    fs = [1.0, 0.6, 0.8, 0.6, 1.0, 0.9, 0.6, 1.0, 0.8, 1.1]
    vs = [0.6, 0.7, 0.8, 0.7, 0.6, 0.8, 1.0, 1.0, 0.7, 0.8]
    L["level_3_sub_1"] = dict(decor_under=[("pannel.png", 0, 410, 1, 1, 0)],
                              decor=[("Basket.png", -350, -280, 1, 1, 0), ("Basket.png", 350, -280, 1, 1, 0),
                                     ("Fruits_steeker.png", -350, -430, 1, 1, 0), ("vegetable_steeker.png", 350, -430, 1, 1, 0)],
                              decor_first=True, targets=[(-350, -280), (350, -280)], slots=f1 + v1,
                              homes=[(-400, 400), (-200, 400), (0, 400), (200, 400), (400, 400)],
                              objects=[(f"LV_3_Sub_1_S_1_{i + 1}.png", x, y, fs[i] * 0.9, 0) for i, (x, y) in enumerate(f1[:6])]
                              + [(f"LV_3_Sub_1_S_2_{i + 1}.png", x, y, vs[i] * 0.9, 0) for i, (x, y) in enumerate(v1[:6])]
                              + [("LV_3_Sub_1_S_1_8.png", -400, 400, 1.0, 0), ("LV_3_Sub_1_S_1_9.png", -200, 400, 0.8, 0), ("LV_3_Sub_1_S_1_10.png", 0, 400, 1.1, 0),
                                 ("LV_3_Sub_1_S_2_7.png", 200, 400, 1.0, 0), ("LV_3_Sub_1_S_2_8.png", 400, 400, 1.0, 0)])
    fsh = [(-690, 370), (-180, 40), (-690, 30), (-690, -300), (-180, 370), (-420, 368), (-420, 40), (-180, -300), (-420, -300)]
    vsh = [(-420, 350), (-420, 30), (-180, -300), (-420, -300), (-690, 370), (-180, 30), (-690, 27), (-690, -300), (-180, 355)]
    dishes = [(185, 350), (805, 60), (495, 350), (805, 350), (185, 60), (490, 70), (190, -250), (500, -250), (805, -250)]
    vhome = [(490, 70), (190, -250), (500, -250), (805, -250)]
    L["level_3_sub_2"] = dict(decor=[("dish.png", x, y, 1, 1, 0) for x, y in dishes],
                              targets=[(-350, -280), (350, -280)], slots=fsh, homes=dishes,
                              objects=[(f"level_3_S_2_shadow_{i + 1}.png", fsh[i][0], fsh[i][1], 1, 0) for i in range(5)]
                              + [(f"level_3_S_1_shadow_{i + 1}.png", vsh[i][0], vsh[i][1], 1, 0) for i in range(4)]
                              + [(f"LV_3_Sub_2_S_1_{i + 1}.png", dishes[i][0], dishes[i][1], 1, 0) for i in range(5)]
                              + [(f"LV_3_Sub_2_S_2_{i + 1}.png", vhome[i][0], vhome[i][1], 1, 0) for i in range(4)])
    land = [(-65, -405), (480, -285), (280, -410), (-520, -380), (-190, -260), (780, -430)]
    lsc = [0.7, 1.0, 0.6, 0.6, 1.0, 0.6]
    skyp = [(500, 120), (170, 380), (10, 60), (825, 310), (-370, 330), (580, 380)]
    ssc = [0.6, 0.8, 0.6, 0.7, 0.6, 0.7]
    L["level_4_sub_1"] = dict(decor=[("pannel_1.png", -830, -50, 0.85, 1, 0)], targets=[(80, -380), (80, 380)], slots=land + skyp,
                              homes=[(-830, 310), (-830, 70), (-830, -170), (-830, -410)],
                              objects=[(f"LV_4_Sub_1_S_1_{i + 1}.png", x, y, lsc[i], 0) for i, (x, y) in enumerate(land)]
                              + [(f"LV_4_Sub_1_S_2_{i + 1}.png", x, y, ssc[i], 0) for i, (x, y) in enumerate(skyp)])
    a2 = [(-570, -380), (-230, -420), (30, -255), (790, 125), (-500, -180), (-200, -260), (480, -200)]
    b2 = [(640, -410), (700, 415), (340, 210), (250, -200), (540, 40), (-15, 380), (100, -395)]
    L["level_4_sub_2"] = dict(decor_under=[(f"level_4_Sub_2_S_1_shadow_{i + 1}.png", x, y, 1, 1, 0) for i, (x, y) in enumerate(a2)]
                              + [(f"level_4_Sub_2_S_2_shadow_{i + 1}.png", x, y, 1, 1, 0) for i, (x, y) in enumerate(b2)],
                              decor=[("water_part_1.png", 0, -490, 1, 1, 0), ("pannel_1.png", -830, -50, 0.85, 1, 0)],
                              targets=[(-350, -280), (350, -280)], slots=a2 + b2, homes=[(-830, 310), (-830, 70), (-830, -170), (-830, -410)],
                              objects=[(f"LV_4_Sub_2_S_1_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(a2[:4])]
                              + [(f"LV_4_Sub_2_S_2_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(b2[:4])])
    big = [(-790, 130), (-840, -65), (-280, -510), (-580, -310), (-520, 280), (-390, 40), (-340, -205), (-470, -470)]
    small = [(700, 130), (860, -65), (280, -540), (560, -310), (600, 270), (370, 40), (340, -205), (520, -470)]
    L["level_5_sub_1"] = dict(targets=[(-580, 0), (580, 0)], slots=big + small, homes=[(-30, 200), (-30, -182)],
                              objects=[(f"LV_5_Sub_1_S_1_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(big)]
                              + [(f"LV_5_Sub_1_S_2_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(small)])
    road = [(-790, 120), (440, -465), (-280, -420), (-740, -210), (-220, -180), (90, -440)]
    air = [(850, -60), (800, 200), (-80, 420), (660, 410), (450, 200), (250, 300)]
    places = [(-620, 313), (-260, 145), (180, -60), (630, -270)]
    L["level_6_sub_1"] = dict(targets=[(-280, -350), (370, 350)], slots=road + air, homes=places,
                              objects=[(f"LV_6_Sub_1_S_1_{i + 1}.png", x, y, 1, 25) for i, (x, y) in enumerate(road)]
                              + [(f"LV_6_Sub_1_S_2_{i + 1}.png", x, y, 0.8, 0) for i, (x, y) in enumerate(air)]
                              + [("LV_6_Sub_1_S_1_1.png", -620, 313, 1, 25), ("LV_6_Sub_1_S_2_2.png", 630, -270, 0.8, 0)])
    t1 = [(-605, -420), (-750, -380), (-605, -380), (-750, -340), (-605, -340)]
    t2 = [(105, -380), (140, -380), (180, -380), (220, -380), (260, -380)]
    st = [(-335, 280), (-410, 60), (50, 30), (250, 295), (440, 80), (-710, 50), (-590, 305), (-75, 220), (570, 320), (795, 95)]
    L["level_7_sub_1"] = dict(decor=[("level7_trolly.png", 0, -400, 1, 1, 0)], decor_first=True,
                              targets=[(-680, -390), (180, -390)], slots=t1 + t2, homes=st,
                              objects=[("LV_7_Sub_1_S_1_1.png", x, y, 0.9, 0) for x, y in t1]
                              + [("LV_7_Sub_1_S_2_1.png", x, y, 0.9, 0) for x, y in t2]
                              + [("LV_7_Sub_1_S_1_1.png", x, y, 1, 0) for x, y in st[:3]]
                              + [("LV_7_Sub_1_S_2_1.png", x, y, 1, 0) for x, y in st[5:8]])
    sh1 = [(525, 240), (615, -235), (615, -20), (730, 215)]
    sh2 = [(30, 150), (250, 150), (250, -210), (30, -180)]
    L["level_7_sub_2"] = dict(decor_under=[("pannel.png", -790, 0, 1, 1, -90), ("shelf.png", 380, -30, 1, 1, 0)],
                              targets=[(615, 20), (140, 20)], slots=sh1 + sh2, homes=[(-790, 300), (-790, 0), (-790, -300)],
                              objects=[(f"LV_7_Sub_2_S_1_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(sh1)]
                              + [(f"LV_7_Sub_2_S_2_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(sh2)]
                              + [("LV_7_Sub_2_S_1_2.png", -790, 300, 0.6, 0), ("LV_7_Sub_2_S_2_2.png", -790, 0, 0.9, 0), ("LV_7_Sub_2_S_1_1.png", -790, -300, 1.0, 0)])
    thin = [(310, -330), (550, 220), (845, -450), (705, -480), (540, -350)]
    fat = [(-300, -330), (-550, 220), (-750, -450), (-910, -450), (-530, -350)]
    L["level_8_sub_1"] = dict(decor=[("thin_title.png", 580, 500, 1, 1, 0), ("fat_title.png", -580, 500, 1, 1, 0)],
                              targets=[(580, 0), (-580, 0)], slots=thin + fat, homes=[(0, 280), (0, -280), (0, 220), (0, -220)],
                              objects=[(f"LV_8_Sub_1_S_1_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(thin)]
                              + [(f"LV_8_Sub_1_S_2_{i + 1}.png", x, y, 1, 0) for i, (x, y) in enumerate(fat)]
                              + [("LV_8_Sub_1_S_1_5.png", 0, 280, 1, 0), ("LV_8_Sub_1_S_2_5.png", 0, -280, 1, 0)])
    return L


def draw_all(assets, out_dir):
    outs = []
    for bg, lay in layouts().items():
        parts = [sprite(assets, bg + ".png", 0, 0)]
        for n, x, y, sx, sy, rot in lay.get("decor_under", []):
            parts.append(sprite(assets, n, x, y, sx, sy, rot))
        objects = [sprite(assets, n, x, y, s, None, rot) for n, x, y, s, rot in lay.get("objects", [])]
        decor = [sprite(assets, n, x, y, sx, sy, rot) for n, x, y, sx, sy, rot in lay.get("decor", [])]
        # placed objects rest behind the trolley (z 0 under z 1); elsewhere they lie on the decor
        parts += (objects + decor) if lay.get("decor_first") else (decor + objects)
        for x, y in lay.get("homes", []):
            parts.append(mark(x, y, "#2E7D32", 14))
        for x, y in lay.get("slots", []):
            parts.append(mark(x, y, "#1565C0", 9))
        for x, y in lay.get("targets", []):
            parts.append(mark(x, y, "#E53935", 30) + drop_area(x, y))
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" height="{H}">'
               + "".join(parts) + "</svg>")
        out = os.path.join(out_dir, f"targets_{bg}.png")
        with open(out + ".svg", "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-o", out, out + ".svg"], check=True)
        os.remove(out + ".svg")
        outs.append(out)
    return outs
