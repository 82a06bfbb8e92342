"""Chapter backgrounds (1080 x 1000, or any size for the chapter scenes) and the props the pictures share."""
from art import P, svg, path, rrect, circle, ellipse, line, cloud, shadow, group, rrect_d

W, H = 1080, 1000
GROUND = 760  # where the street meets the houses, in SVG pixels from the top


def _sky(w, h, top, bottom, name):
    return (f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#{name})"/>')


def _window(x, y, w, h, lit):
    glass = P["yellow"] if lit else P["sky_light"]
    return (rrect(x, y, w, h, 10, glass, width=5) + line(x + w / 2, y + 4, x + w / 2, y + h - 4, width=4) +
            rrect(x - 6, y + h - 4, w + 12, 12, 4, P["white"], width=4))


def paris(night=False):
    g = GROUND
    out = [_sky(W, H, P["night"] if night else P["sky"], P["night_light"] if night else P["sky_light"], "sky")]
    if not night:
        out.append(cloud(180, 130, 180, P["white"], stroke=None, extra=' opacity="0.85"'))
        out.append(cloud(860, 90, 140, P["white"], stroke=None, extra=' opacity="0.85"'))
    # distant roofs
    out.append(path(f"M0 {g - 250} L80 {g - 250} L80 {g - 300} L200 {g - 300} L200 {g - 240} L330 {g - 240} "
                    f"L330 {g - 320} L420 {g - 320} L420 {g - 260} L1080 {g - 260} L1080 {g} L0 {g} Z",
                    P["grey"] if not night else P["night_light"], stroke=None, extra=' opacity="0.6"'))
    # two Haussmann houses with mansard roofs and one with the cafe
    for x0, w, wall in ((-20, 380, P["cream"]), (360, 360, P["stone"]), (720, 380, P["cream"])):
        top = g - 470
        out.append(path(f"M{x0} {top + 60} L{x0 + 30} {top} L{x0 + w - 30} {top} L{x0 + w} {top + 60} Z",
                        P["grey_dark"]))
        out.append(rrect(x0 + 60, top - 30, 34, 40, 6, P["terracotta"], width=5))
        out.append(path(f"M{x0} {top + 60} L{x0 + w} {top + 60} L{x0 + w} {g} L{x0} {g} Z", wall))
        for row in range(2):
            for col in range(3):
                out.append(_window(x0 + 50 + col * (w - 100) / 2.6, top + 100 + row * 130, 70, 96,
                                   night and (row + col + x0) % 3 == 0))
        out.append(line(x0 + 20, top + 220, x0 + w - 20, top + 220, color=P["ink"], width=6))
    # cafe awning on the middle house
    ax, aw, ay = 380, 320, g - 130
    stripes = "".join(rrect(ax + i * aw / 8, ay, aw / 8, 60, 0, P["red"] if i % 2 == 0 else P["white"], stroke=None)
                      for i in range(8))
    out.append(stripes + path(f"M{ax} {ay} L{ax + aw} {ay} L{ax + aw} {ay + 60} L{ax} {ay + 60} Z", "none"))
    out.append(path(f"M{ax} {ay + 60} " + "".join(f"q{aw / 16} 24 {aw / 8} 0 " for _ in range(8)),
                    P["red"], width=5))
    # street and pavement
    out.append(rrect(-10, g, W + 20, 40, 0, P["stone_dark"]))
    out.append(path(f"M-10 {g + 40} L{W + 10} {g + 40} L{W + 10} {H + 10} L-10 {H + 10} Z", P["grey"]))
    for row in range(4):
        for col in range(12):
            x = col * 96 + (48 if row % 2 else 0) - 20
            out.append(rrect(x, g + 56 + row * 50, 80, 36, 14, P["grey_dark"], stroke=None,
                             extra=' opacity="0.35"'))
    # street lamp
    out.append(rrect(1000, g - 330, 14, 340, 6, P["ink"], stroke=None))
    out.append(path(f"M980 {g - 330} L1034 {g - 330} L1024 {g - 380} L990 {g - 380} Z",
                    P["yellow"] if night else P["cream"]))
    return svg(W, H, "".join(out))


def paris_seine():
    """Paris seen across the Seine: low roofs on the far bank, the river, the quay in front."""
    out = [_sky(W, H, P["sky"], P["sky_light"], "sky")]
    out.append(cloud(200, 140, 200, P["white"], stroke=None, extra=' opacity="0.85"'))
    out.append(cloud(520, 80, 150, P["white"], stroke=None, extra=' opacity="0.85"'))
    bank = 690
    for i, x0 in enumerate(range(-20, 1080, 150)):
        h = 90 + (i * 37) % 50
        out.append(path(f"M{x0} {bank} L{x0} {bank - h} L{x0 + 20} {bank - h - 30} L{x0 + 130} {bank - h - 30} "
                        f"L{x0 + 150} {bank - h} L{x0 + 150} {bank} Z", P["cream"] if i % 2 else P["stone"]))
        out.append(rrect(x0 + 30, bank - h + 20, 30, 40, 6, P["sky_light"], width=4))
        out.append(rrect(x0 + 90, bank - h + 20, 30, 40, 6, P["sky_light"], width=4))
    out.append(path(f"M-10 {bank} L{W + 10} {bank} L{W + 10} 820 L-10 820 Z", P["blue"]))
    for i, x in enumerate(range(40, 1080, 160)):
        out.append(path(f"M{x} {720 + (i % 3) * 30} q30 -14 60 0", "none", stroke=P["white"], width=5))
    out.append(rrect(-10, 800, W + 20, 36, 0, P["stone_dark"]))
    out.append(path(f"M-10 836 L{W + 10} 836 L{W + 10} {H + 10} L-10 {H + 10} Z", P["grey"]))
    for x in range(0, 1080, 60):
        out.append(line(x, 760, x, 800, width=5))
    out.append(line(-10, 760, W + 10, 760, width=7))
    return svg(W, H, "".join(out))


def rome(night=False):
    g = GROUND
    out = [_sky(W, H, P["night"] if night else P["sky"], P["night_light"] if night else P["sky_light"], "sky")]
    # the Colosseum far away
    out.append(path(f"M640 {g - 200} L640 {g - 330} C700 {g - 360} 880 {g - 360} 960 {g - 340} L960 {g - 200} Z",
                    P["stone"], extra=' opacity="0.9"'))
    for row in range(2):
        for col in range(6):
            out.append(rrect(660 + col * 48, g - 320 + row * 56, 28, 40, 14, P["stone_dark"], width=4))
    # warm houses with terracotta roofs
    for x0, w, h, wall in ((-20, 300, 420, P["ochre"]), (270, 260, 360, P["terracotta"]),
                           (520, 200, 300, P["cream"]), (860, 240, 400, P["ochre"])):
        top = g - h
        out.append(path(f"M{x0 - 14} {top} L{x0 + w / 2} {top - 50} L{x0 + w + 14} {top} Z", P["terracotta"]))
        out.append(path(f"M{x0} {top} L{x0 + w} {top} L{x0 + w} {g} L{x0} {g} Z", wall))
        for row in range(int(h // 150)):
            for col in range(2):
                wx, wy = x0 + 40 + col * (w - 130), top + 40 + row * 140
                lit = night and (row + col) % 2 == 0
                out.append(path(f"M{wx} {wy + 90} L{wx} {wy + 30} C{wx} {wy} {wx + 50} {wy} {wx + 50} {wy + 30} "
                                f"L{wx + 50} {wy + 90} Z", P["yellow"] if lit else P["green_dark"], width=5))
    # the piazza
    out.append(path(f"M-10 {g} L{W + 10} {g} L{W + 10} {H + 10} L-10 {H + 10} Z", P["stone"]))
    for row in range(5):
        y = g + 30 + row * 48
        out.append(line(-10, y, W + 10, y, color=P["stone_dark"], width=4))
    return svg(W, H, "".join(out))


def cairo(night=False):
    g = GROUND
    out = [_sky(W, H, P["night"] if night else P["sky"], P["night_light"] if night else P["cream"], "sky")]
    # pyramids on the horizon
    for cx, half, hgt in ((260, 260, 300), (620, 200, 230), (860, 120, 140)):
        base = g - 120
        out.append(path(f"M{cx - half} {base} L{cx} {base - hgt} L{cx + half} {base} Z", P["sand"]))
        out.append(path(f"M{cx} {base - hgt} L{cx + half} {base} L{cx + half * 0.3} {base} Z", P["sand_dark"],
                        stroke=None))
    out.append(path(f"M-10 {g - 120} C300 {g - 150} 700 {g - 100} {W + 10} {g - 130} L{W + 10} {g} L-10 {g} Z",
                    P["sand_dark"]))
    # market wall of mud bricks with an arch
    out.append(path(f"M-10 {g - 90} L{W + 10} {g - 90} L{W + 10} {g} L-10 {g} Z", P["ochre"]))
    for row in range(3):
        for col in range(12):
            x = col * 96 + (48 if row % 2 else 0) - 30
            out.append(rrect(x, g - 84 + row * 28, 80, 20, 6, P["sand_dark"], stroke=None, extra=' opacity="0.5"'))
    # ground of sand
    out.append(path(f"M-10 {g} L{W + 10} {g} L{W + 10} {H + 10} L-10 {H + 10} Z", P["sand"]))
    for x, y in ((120, g + 90), (420, g + 170), (760, g + 70), (960, g + 190)):
        out.append(path(f"M{x} {y} q30 -16 60 0", "none", stroke=P["sand_dark"], width=5))
    if night:
        for x, y in ((140, 110), (420, 70), (700, 140), (940, 60), (560, 220)):
            out.append(circle(x, y, 5, P["white"], stroke=None))
    else:
        out.append(circle(900, 150, 60, P["yellow"], stroke=None, extra=' opacity="0.6"'))
    return svg(W, H, "".join(out))


BACKGROUNDS = {
    "paris_day": lambda: paris(False), "paris_night": lambda: paris(True), "paris_seine": paris_seine,
    "rome_day": lambda: rome(False), "rome_night": lambda: rome(True),
    "cairo_day": lambda: cairo(False), "cairo_night": lambda: cairo(True),
}


# ------------------------------------------------------------------ props in frame coordinates
def table(cx, top, w=220):
    return (shadow(cx, GROUND + 200, w * 0.5) +
            rrect(cx - 12, top, 24, GROUND + 196 - top, 8, P["ink"], stroke=None) +
            rrect(cx - w / 2, top - 16, w, 24, 12, P["white"]) +
            ellipse(cx, GROUND + 196, 50, 10, P["ink"], stroke=None))


def chair(cx, seat):
    return (rrect(cx - 40, seat - 100, 14, 200, 6, P["brown_dark"], stroke=None) +
            rrect(cx - 44, seat, 90, 16, 8, P["brown"]) +
            rrect(cx + 30, seat + 10, 12, 90, 6, P["brown_dark"], stroke=None))


def door(x, top, w=170, h=260, color=P["blue_dark"], open_=False):
    frame = rrect(x - 12, top - 12, w + 24, h + 12, 20, P["stone_dark"])
    if open_:
        return (frame + rrect(x, top, w, h, 14, P["yellow"]) +
                path(f"M{x} {top} L{x + 40} {top + 20} L{x + 40} {top + h - 10} L{x} {top + h} Z", color))
    return (frame + rrect(x, top, w, h, 14, color) + rrect(x + 20, top + 20, w - 40, 90, 10, P["sky_light"]) +
            circle(x + w - 28, top + h / 2 + 20, 9, P["yellow"], width=4))


def easel(cx, top, painting):
    return (line(cx - 70, top + 260, cx - 20, top - 20, width=12) + line(cx + 70, top + 260, cx + 20, top - 20,
                                                                          width=12) +
            rrect(cx - 100, top, 200, 150, 8, P["white"]) + painting)


def sign(cx, top, text_color, fill, label):
    return (rrect(cx - 90, top, 180, 56, 14, fill) +
            f'<text x="{cx}" y="{top + 38}" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="30" '
            f'text-anchor="middle" fill="{text_color}">{label}</text>')


def stall(cx, w, color):
    g = GROUND
    stripes = "".join(rrect(cx - w / 2 + i * w / 6, g - 300, w / 6, 60, 0, color if i % 2 == 0 else P["cream"],
                            stroke=None) for i in range(6))
    return (line(cx - w / 2 + 10, g - 250, cx - w / 2 + 10, g + 130, width=12) +
            line(cx + w / 2 - 10, g - 250, cx + w / 2 - 10, g + 130, width=12) +
            stripes + rrect(cx - w / 2, g - 300, w, 60, 6, "none") +
            rrect(cx - w / 2 - 10, g + 20, w + 20, 40, 10, P["brown"]) +
            rrect(cx - w / 2, g + 60, w, 70, 6, P["brown_dark"]))


def river(top, color=P["blue"]):
    return (path(f"M-10 {top} C300 {top - 20} 700 {top + 20} {W + 10} {top} L{W + 10} {H + 10} L-10 {H + 10} Z",
                 color) +
            "".join(path(f"M{x} {top + 70 + (i % 3) * 50} q30 -14 60 0", "none", stroke=P["white"], width=5)
                    for i, x in enumerate(range(60, 1080, 170))))


def basket(cx, bottom, w=150, color=P["ochre"]):
    return (path(f"M{cx - w / 2} {bottom - 110} L{cx + w / 2} {bottom - 110} L{cx + w / 2 - 16} {bottom} "
                 f"L{cx - w / 2 + 16} {bottom} Z", color) +
            line(cx - w / 2 + 8, bottom - 70, cx + w / 2 - 8, bottom - 70, width=5) +
            line(cx - w / 2 + 14, bottom - 34, cx + w / 2 - 14, bottom - 34, width=5))


def glow(cx, cy, r, color=P["yellow"], opacity=0.35):
    return (f'<defs><radialGradient id="glow{int(cx)}_{int(cy)}"><stop offset="0" stop-color="{color}" '
            f'stop-opacity="{opacity}"/><stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>'
            f'</defs><circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#glow{int(cx)}_{int(cy)})"/>')


def dim(opacity=0.35, color=P["night"]):
    return f'<rect width="{W}" height="{H}" fill="{color}" opacity="{opacity}"/>'
