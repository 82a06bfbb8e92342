"""Shared drawing kit of the chapter pictures: the palette, SVG helpers, the cast and the items.

Used by make_pictures.py; every colour comes from PALETTE (also listed in docs/chapters-1-3.md).
"""
import math

PALETTE = {
    "ink": "#3B2F4A",        # outlines and hint strokes
    "sky": "#9FD8F0", "sky_light": "#D4F1FB",
    "night": "#2E3A6E", "night_light": "#4D5C9E",
    "white": "#FFFFFF", "cream": "#FFF3D6",
    "grey": "#B7BDCC", "grey_dark": "#858CA3",
    "yellow": "#FFD23F", "orange": "#FF9F1C",
    "red": "#E84A5F", "pink": "#FF9BB0",
    "green": "#6BCB77", "green_dark": "#3E9B57",
    "blue": "#4D96FF", "blue_dark": "#2F6FD0",
    "purple": "#9B72CF",
    "sand": "#F2C879", "sand_dark": "#D9A650",
    "brown": "#A0643C", "brown_dark": "#6B4226",
    "stone": "#EBDCC6", "stone_dark": "#C9B39A",
    "terracotta": "#E07A4F", "ochre": "#F0B35A",
    "skin1": "#FFD6B0", "skin2": "#E0A878", "skin3": "#A86B45",
}
P = PALETTE
STROKE = 6


def svg(width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{view}">\n'
            f'{body}\n</svg>\n')


def path(d, fill, stroke=P["ink"], width=STROKE, extra=""):
    stroke_part = f' stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"' \
        if stroke else ""
    return f'<path d="{d}" fill="{fill}"{stroke_part}{extra}/>'


def circle_d(cx, cy, r):
    return (f"M{cx} {cy - r} A{r} {r} 0 1 1 {cx} {cy + r} A{r} {r} 0 1 1 {cx} {cy - r} Z")


def ellipse_d(cx, cy, rx, ry):
    return (f"M{cx} {cy - ry} A{rx} {ry} 0 1 1 {cx} {cy + ry} A{rx} {ry} 0 1 1 {cx} {cy - ry} Z")


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} "
            f"A{r} {r} 0 0 1 {x + w - r} {y + h} H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} "
            f"V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def circle(cx, cy, r, fill, **kw):
    return path(circle_d(cx, cy, r), fill, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return path(ellipse_d(cx, cy, rx, ry), fill, **kw)


def rrect(x, y, w, h, r, fill, **kw):
    return path(rrect_d(x, y, w, h, r), fill, **kw)


def line(x1, y1, x2, y2, color=P["ink"], width=STROKE):
    return path(f"M{x1} {y1} L{x2} {y2}", "none", stroke=color, width=width)


def shadow(cx, cy, rx, ry=None):
    return ellipse(cx, cy, rx, ry or rx * 0.22, P["ink"], stroke=None, extra=' opacity="0.16"')


def group(body, transform=None, opacity=None):
    attrs = ""
    if transform:
        attrs += f' transform="{transform}"'
    if opacity is not None:
        attrs += f' opacity="{opacity}"'
    return f"<g{attrs}>{body}</g>"


def sparkle(cx, cy, r, color=P["yellow"]):
    k = r * 0.28
    d = (f"M{cx} {cy - r} Q{cx + k} {cy - k} {cx + r} {cy} Q{cx + k} {cy + k} {cx} {cy + r} "
         f"Q{cx - k} {cy + k} {cx - r} {cy} Q{cx - k} {cy - k} {cx} {cy - r} Z")
    return path(d, color, width=4)


def heart(cx, cy, s, color=P["red"]):
    d = (f"M{cx} {cy + s * 0.9} C{cx - s * 1.5} {cy - s * 0.1} {cx - s * 0.8} {cy - s * 1.2} {cx} {cy - s * 0.45} "
         f"C{cx + s * 0.8} {cy - s * 1.2} {cx + s * 1.5} {cy - s * 0.1} {cx} {cy + s * 0.9} Z")
    return path(d, color, width=4)


def note(cx, cy, s=1.0):
    return (circle(cx, cy, 11 * s, P["ink"], stroke=None) +
            line(cx + 9 * s, cy, cx + 9 * s, cy - 42 * s, width=5) +
            path(f"M{cx + 9 * s} {cy - 42 * s} q18 6 20 22", "none", width=5))


def drop(cx, cy, s, color=P["blue"]):
    d = f"M{cx} {cy - s} C{cx + s * 0.9} {cy} {cx + s * 0.7} {cy + s * 0.8} {cx} {cy + s * 0.8} " \
        f"C{cx - s * 0.7} {cy + s * 0.8} {cx - s * 0.9} {cy} {cx} {cy - s} Z"
    return path(d, color, width=3)


def cloud_d(cx, cy, w):
    h = w * 0.42
    return (f"M{cx - w * 0.42} {cy + h * 0.5} "
            f"C{cx - w * 0.62} {cy + h * 0.5} {cx - w * 0.62} {cy - h * 0.12} {cx - w * 0.36} {cy - h * 0.1} "
            f"C{cx - w * 0.34} {cy - h * 0.62} {cx - w * 0.02} {cy - h * 0.72} {cx + w * 0.06} {cy - h * 0.36} "
            f"C{cx + w * 0.2} {cy - h * 0.66} {cx + w * 0.5} {cy - h * 0.4} {cx + w * 0.42} {cy - h * 0.02} "
            f"C{cx + w * 0.62} {cy + h * 0.04} {cx + w * 0.6} {cy + h * 0.5} {cx + w * 0.42} {cy + h * 0.5} Z")


def cloud(cx, cy, w, fill=P["white"], **kw):
    return path(cloud_d(cx, cy, w), fill, **kw)


def rain(x0, x1, y0, y1, step=46, seed=1):
    out = []
    i = 0
    for x in range(int(x0), int(x1), step):
        y = y0 + ((i * 37 + seed * 17) % 90)
        while y < y1:
            out.append(line(x, y, x - 8, y + 26, color=P["blue"], width=5))
            y += 120
        i += 1
    return "".join(out)


# ---------------------------------------------------------------- the cast
# Every part of a cast member shares one 300 x 460 canvas, so body, arms and faces stack at
# the same position and scale. The head's centre is at (150, 112).
CAST_W, CAST_H = 300, 460
HEAD = (150, 112)

CAST = {
    # name: skin, shirt, trousers, hair colour, hair style, extra
    "amelie": dict(skin="skin1", shirt="red", legs="blue_dark", hair="brown_dark", style="bob", extra="beret"),
    "louis": dict(skin="skin2", shirt="blue", legs="ink", hair="brown", style="short", extra="moustache"),
    "papi": dict(skin="skin1", shirt="green_dark", legs="brown_dark", hair="grey", style="bald", extra="moustache"),
    "lea": dict(skin="skin3", shirt="yellow", legs="purple", hair="ink", style="puffs", extra=""),
    "giulia": dict(skin="skin2", shirt="green", legs="blue_dark", hair="brown_dark", style="long", extra=""),
    "marco": dict(skin="skin1", shirt="white", legs="ink", hair="ink", style="short", extra="chef"),
    "paolo": dict(skin="skin2", shirt="red", legs="ink", hair="brown_dark", style="short", extra="moustache"),
    "nonna": dict(skin="skin1", shirt="purple", legs="brown_dark", hair="grey", style="bun", extra=""),
    "enzo": dict(skin="skin2", shirt="orange", legs="blue", hair="brown", style="short", extra=""),
    "nour": dict(skin="skin2", shirt="pink", legs="purple", hair="ink", style="scarf", extra=""),
    "karim": dict(skin="skin3", shirt="blue", legs="sand_dark", hair="ink", style="short", extra="beard"),
    "yusuf": dict(skin="skin3", shirt="green", legs="brown", hair="ink", style="short", extra=""),
    "salma": dict(skin="skin2", shirt="orange", legs="blue_dark", hair="brown_dark", style="long", extra=""),
}


def _hair_back(c):
    hx, hy = HEAD
    col = P[c["hair"]]
    if c["style"] == "long":
        return path(f"M{hx - 66} {hy} C{hx - 80} {hy + 90} {hx - 60} {hy + 120} {hx - 30} {hy + 110} "
                    f"L{hx + 30} {hy + 110} C{hx + 60} {hy + 120} {hx + 80} {hy + 90} {hx + 66} {hy} Z", col)
    if c["style"] == "bob":
        return path(f"M{hx - 68} {hy - 4} C{hx - 74} {hy + 50} {hx - 64} {hy + 66} {hx - 40} {hy + 62} "
                    f"L{hx + 40} {hy + 62} C{hx + 64} {hy + 66} {hx + 74} {hy + 50} {hx + 68} {hy - 4} Z", col)
    if c["style"] == "puffs":
        return circle(hx - 62, hy - 48, 30, col) + circle(hx + 62, hy - 48, 30, col)
    if c["style"] == "bun":
        return circle(hx, hy - 70, 26, col)
    if c["style"] == "scarf":
        return path(f"M{hx - 74} {hy - 10} C{hx - 80} {hy + 70} {hx - 50} {hy + 96} {hx} {hy + 96} "
                    f"C{hx + 50} {hy + 96} {hx + 80} {hy + 70} {hx + 74} {hy - 10} "
                    f"C{hx + 70} {hy - 96} {hx - 70} {hy - 96} {hx - 74} {hy - 10} Z", P["purple"])
    return ""


def _hair_front(c):
    hx, hy = HEAD
    col = P[c["hair"]]
    style = c["style"]
    if style == "bald":
        return (path(f"M{hx - 64} {hy - 4} C{hx - 70} {hy - 30} {hx - 56} {hy - 40} {hx - 48} {hy - 30}", col, width=5)
                + path(f"M{hx + 64} {hy - 4} C{hx + 70} {hy - 30} {hx + 56} {hy - 40} {hx + 48} {hy - 30}", col, width=5))
    if style == "scarf":
        return path(f"M{hx - 60} {hy - 14} C{hx - 50} {hy - 64} {hx + 50} {hy - 64} {hx + 60} {hy - 14} "
                    f"C{hx + 40} {hy - 40} {hx - 40} {hy - 40} {hx - 60} {hy - 14} Z", P["purple"], width=4)
    return path(f"M{hx - 64} {hy + 2} C{hx - 70} {hy - 76} {hx + 70} {hy - 76} {hx + 64} {hy + 2} "
                f"C{hx + 40} {hy - 30} {hx - 10} {hy - 36} {hx - 64} {hy + 2} Z", col)


def _extra(c):
    hx, hy = HEAD
    e = c["extra"]
    if e == "beret":
        return (ellipse(hx + 6, hy - 58, 64, 20, P["red"]) + circle(hx + 6, hy - 82, 7, P["red"], width=4))
    if e == "chef":
        return (rrect(hx - 44, hy - 96, 88, 40, 10, P["white"]) +
                cloud(hx, hy - 110, 130, P["white"]))
    if e == "moustache":
        return path(f"M{hx} {hy + 26} C{hx - 18} {hy + 16} {hx - 38} {hy + 22} {hx - 40} {hy + 36} "
                    f"C{hx - 24} {hy + 30} {hx - 10} {hy + 36} {hx} {hy + 30} "
                    f"C{hx + 10} {hy + 36} {hx + 24} {hy + 30} {hx + 40} {hy + 36} "
                    f"C{hx + 38} {hy + 22} {hx + 18} {hy + 16} {hx} {hy + 26} Z", P[c["hair"]], width=4)
    if e == "conical":  # the palm-leaf hat of Hanoi
        return path(f"M{hx - 96} {hy - 40} L{hx} {hy - 130} L{hx + 96} {hy - 40} C{hx + 40} {hy - 26} {hx - 40} {hy - 26} "
                    f"{hx - 96} {hy - 40} Z", P["sand"], width=5)
    if e == "cap":
        return (path(f"M{hx - 62} {hy - 24} C{hx - 62} {hy - 86} {hx + 62} {hy - 86} {hx + 62} {hy - 24} Z", P["blue"]) +
                path(f"M{hx + 30} {hy - 30} L{hx + 110} {hy - 22} L{hx + 60} {hy - 40} Z", P["blue"], width=5))
    if e == "beanie":
        return (path(f"M{hx - 64} {hy - 20} C{hx - 64} {hy - 96} {hx + 64} {hy - 96} {hx + 64} {hy - 20} Z", P["red"]) +
                circle(hx, hy - 88, 14, P["white"], width=4))
    if e == "flower":
        return circle(hx + 50, hy - 50, 14, P["pink"], width=4) + circle(hx + 50, hy - 50, 6, P["yellow"], stroke=None)
    if e == "beard":
        return path(f"M{hx - 58} {hy + 14} C{hx - 56} {hy + 80} {hx + 56} {hy + 80} {hx + 58} {hy + 14} "
                    f"C{hx + 40} {hy + 40} {hx - 40} {hy + 40} {hx - 58} {hy + 14} Z", P[c["hair"]], width=4)
    return ""


def cast_body(name):
    c = CAST[name]
    hx, hy = HEAD
    skin, shirt, legs = P[c["skin"]], P[c["shirt"]], P[c["legs"]]
    body = [shadow(150, 446, 90)]
    body.append(rrect(104, 340, 38, 104, 16, legs) + rrect(158, 340, 38, 104, 16, legs))
    body.append(ellipse(118, 440, 30, 14, P["ink"], stroke=None) + ellipse(182, 440, 30, 14, P["ink"], stroke=None))
    body.append(path("M92 200 C92 176 116 166 150 166 C184 166 208 176 208 200 L214 350 "
                     "C214 362 206 368 194 368 L106 368 C94 368 86 362 86 350 Z", shirt))
    if c["extra"] == "chef":
        body.append(path("M112 230 L188 230 L196 360 L104 360 Z", P["cream"], width=4))
    body.append(rrect(132, 150, 36, 28, 10, skin))
    body.append(_hair_back(c))
    body.append(circle(hx, hy, 62, skin))
    body.append(ellipse(hx - 64, hy + 6, 10, 14, skin, width=4) + ellipse(hx + 64, hy + 6, 10, 14, skin, width=4))
    body.append(_hair_front(c))
    body.append(_extra(c))
    return svg(CAST_W, CAST_H, "".join(body))


def _arm(x0, y0, x1, y1, c):
    return (path(f"M{x0} {y0} L{x1} {y1}", "none", stroke=P["ink"], width=34) +
            path(f"M{x0} {y0} L{x1} {y1}", "none", stroke=P[c["shirt"]], width=22) +
            circle(x1, y1, 15, P[c["skin"]], width=5))


ARM_POSES = {
    "down": ((96, 196, 72, 318), (204, 196, 228, 318)),
    "up": ((96, 196, 42, 92), (204, 196, 258, 92)),
    "reach": ((96, 196, 72, 318), (204, 196, 290, 178)),
    "hold": ((96, 196, 110, 280), (204, 196, 190, 280)),
    "hug": ((96, 196, 60, 250), (204, 196, 240, 250)),
}


def cast_arms(name, pose):
    c = CAST[name]
    left, right = ARM_POSES[pose]
    return svg(CAST_W, CAST_H, _arm(*left, c) + _arm(*right, c))


def cast_face(mood):
    hx, hy = HEAD
    ink = P["ink"]
    parts = []
    if mood == "sad":
        parts += [ellipse(hx - 22, hy + 2, 7, 9, ink, stroke=None), ellipse(hx + 22, hy + 2, 7, 9, ink, stroke=None),
                  path(f"M{hx - 36} {hy - 20} L{hx - 12} {hy - 28}", "none", width=5),
                  path(f"M{hx + 36} {hy - 20} L{hx + 12} {hy - 28}", "none", width=5),
                  path(f"M{hx - 16} {hy + 40} Q{hx} {hy + 28} {hx + 16} {hy + 40}", "none", width=5),
                  drop(hx + 30, hy + 22, 9)]
    else:
        parts += [path(f"M{hx - 32} {hy + 4} Q{hx - 22} {hy - 10} {hx - 12} {hy + 4}", "none", width=6),
                  path(f"M{hx + 12} {hy + 4} Q{hx + 22} {hy - 10} {hx + 32} {hy + 4}", "none", width=6),
                  path(f"M{hx - 22} {hy + 26} Q{hx} {hy + 54} {hx + 22} {hy + 26} Z", P["red"], width=5),
                  ellipse(hx - 40, hy + 22, 11, 7, P["pink"], stroke=None),
                  ellipse(hx + 40, hy + 22, 11, 7, P["pink"], stroke=None)]
    return svg(CAST_W, CAST_H, "".join(parts))


def spot_marker():
    """The dashed ring that marks where the missing object belongs."""
    return svg(240, 240, f'<circle cx="120" cy="120" r="100" fill="{P["white"]}" fill-opacity="0.35" '
                         f'stroke="{P["white"]}" stroke-width="8" stroke-dasharray="22 16" stroke-linecap="round"/>'
                         f'<text x="120" y="150" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="90" '
                         f'text-anchor="middle" fill="{P["white"]}" fill-opacity="0.9">?</text>')
