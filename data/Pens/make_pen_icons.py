#!/usr/bin/env python3
"""Draws the pen-list icons (Icons/PenNNUnlock.svg and Icons/PenNNLock.svg) from PenList.json.

Run from anywhere: python3 data/Pens/make_pen_icons.py
The unlock icon shows the pen in its ink colours beside a swoosh of its stroke; the lock icon
shows the same pen in greys with a padlock badge.
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
SHAPE_BY_PEN = ["pen", "brush", "brush", "lipstick", "marker", "chalk", "lipstick", "pen",
                "magic", "magic", "pencil", "magic", "magic", "magic", "magic"]


RAINBOW = ["#FF3B30", "#FF9500", "#FFCC00", "#34C759", "#007AFF", "#5856D6", "#AF52DE"]


def ink_colours(stroke):
    """The colours the ink shows: a rainbow, the first gradient of its layers, or the pen colour."""
    style = stroke.get("style", {})
    if isinstance(style, str):  # a shared style record under data/
        style = json.loads((HERE.parent / (style + ".json")).read_text())
    for layer in style.get("layers", []):
        if layer.get("colorMode") == "rainbow":
            return RAINBOW
        if layer.get("colorMode") == "gradient":
            return [key["color"] for key in layer["gradient"]]
    return [stroke["color"], stroke["color"]]


def grey(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    level = int(0.3 * r + 0.59 * g + 0.11 * b)
    level = 120 + level * 110 // 255  # soft greys, never black
    return "#{0:02X}{0:02X}{0:02X}".format(level)


def is_light(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.3 * r + 0.59 * g + 0.11 * b > 200


def gradient(gid, colours, vertical=False):
    end = 'x2="0" y2="1"' if vertical else 'x2="1" y2="0"'
    step = 1 / max(len(colours) - 1, 1)
    stops = "".join(f'<stop offset="{i * step:.3f}" stop-color="{c}"/>' for i, c in enumerate(colours))
    return f'<linearGradient id="{gid}" x1="0" y1="0" {end}>{stops}</linearGradient>'


def pen_body(shape, ink, paint):
    """The pen lying along x with its tip to the right, centred on y = 128."""
    wood, metal, dark = paint("#D89A5B"), paint("#C3CCD6"), paint("#3D4653")
    if shape == "brush":
        return (f'<rect x="36" y="119" width="118" height="18" rx="9" fill="{wood}"/>'
                f'<rect x="150" y="115" width="28" height="26" rx="5" fill="{metal}"/>'
                f'<path d="M176 113 C204 113 222 122 230 128 C222 134 204 143 176 143 Z" fill="{ink}"/>')
    if shape == "lipstick":
        return (f'<rect x="40" y="104" width="92" height="48" rx="10" fill="{paint("#E6B84A")}"/>'
                f'<rect x="128" y="110" width="32" height="36" rx="4" fill="{metal}"/>'
                f'<path d="M158 112 L206 112 C218 112 226 120 226 132 L226 144 L158 144 Z" fill="{ink}"/>')
    if shape == "marker":
        return (f'<rect x="36" y="106" width="142" height="44" rx="14" fill="{paint("#FFFFFF")}" '
                f'stroke="{dark}" stroke-width="4"/>'
                f'<rect x="36" y="106" width="40" height="44" rx="14" fill="{ink}"/>'
                f'<rect x="92" y="118" width="70" height="20" rx="10" fill="{ink}" opacity="0.85"/>'
                f'<path d="M178 114 L200 118 L200 138 L178 142 Z" fill="{dark}"/>'
                f'<path d="M200 120 L220 124 L214 136 L200 136 Z" fill="{ink}"/>')
    if shape == "chalk":
        return (f'<rect x="58" y="112" width="150" height="32" rx="14" fill="{ink}" '
                f'stroke="{paint("#9AA3AD")}" stroke-width="4"/>'
                f'<circle cx="222" cy="118" r="4" fill="{ink}"/><circle cx="230" cy="134" r="3" fill="{ink}"/>'
                f'<circle cx="216" cy="146" r="3" fill="{ink}"/>')
    if shape == "pencil":
        return (f'<rect x="34" y="113" width="22" height="30" rx="7" fill="{paint("#F28CA8")}"/>'
                f'<rect x="52" y="113" width="16" height="30" fill="{metal}"/>'
                f'<rect x="66" y="113" width="112" height="30" fill="{paint("#F5C542")}"/>'
                f'<rect x="66" y="124" width="112" height="8" fill="{paint("#E0A92E")}"/>'
                f'<path d="M178 113 L216 128 L178 143 Z" fill="{wood}"/>'
                f'<path d="M204 123 L222 128 L204 133 Z" fill="{ink}"/>')
    body = (f'<rect x="40" y="113" width="140" height="30" rx="15" fill="{ink}"/>'
            f'<rect x="146" y="113" width="34" height="30" fill="{dark}" opacity="0.35"/>'
            f'<path d="M178 115 L214 126 L214 130 L178 141 Z" fill="{metal}"/>'
            f'<circle cx="218" cy="128" r="4" fill="{dark}"/>'
            f'<rect x="56" y="104" width="58" height="9" rx="4.5" fill="{metal}"/>')
    if shape == "magic":
        star = "M0 -14 L4 -4 L14 0 L4 4 L0 14 L-4 4 L-14 0 L-4 -4 Z"
        sparkle = paint("#FFD84D")
        body += "".join(f'<path d="{star}" transform="translate({x} {y}) scale({s})" fill="{sparkle}"/>'
                        for x, y, s in ((200, 92, 1.0), (226, 160, 0.7), (92, 160, 0.6)))
    return body


def icon(pen, shape, locked):
    colours = ink_colours(pen["stroke"])
    paint = grey if locked else (lambda c: c)
    inks = [paint(c) for c in colours]
    card, edge = ("#E8ECF1", "#CBD3DD") if locked else ("#FFF4E3", "#F2D9B5")
    defs = gradient("ink", inks) + gradient("inkDown", inks, vertical=True)
    # Pale inks are drawn on a slate band so that they read like chalk on a board.
    backing = ""
    if sum(is_light(c) for c in colours) * 2 >= len(colours):
        backing = ('<path d="M40 206 C64 176 88 236 114 206 S164 176 188 204" fill="none" '
                   f'stroke="{paint("#56677A")}" stroke-width="28" stroke-linecap="round"/>')
    swoosh = backing + ('<path d="M40 206 C64 176 88 236 114 206 S164 176 188 204" fill="none" '
              'stroke="url(#ink)" stroke-width="16" stroke-linecap="round"/>')
    parts = [
        f'<rect x="12" y="12" width="232" height="232" rx="48" fill="{card}" stroke="{edge}" stroke-width="6"/>',
        swoosh,
        f'<g transform="rotate(-35 128 128) translate(0 -22)">{pen_body(shape, "url(#inkDown)", paint)}</g>',
    ]
    if locked:
        parts.append('<circle cx="196" cy="196" r="40" fill="#5B6B7F"/>'
                     '<path d="M182 190 L182 178 A14 14 0 0 1 210 178 L210 190" fill="none" '
                     'stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>'
                     '<rect x="174" y="188" width="44" height="32" rx="7" fill="#FFFFFF"/>'
                     '<circle cx="196" cy="202" r="5" fill="#5B6B7F"/>'
                     '<rect x="194" y="204" width="4" height="9" rx="2" fill="#5B6B7F"/>')
    title = f'{pen["name"]} ({"locked" if locked else "unlocked"})'
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<title>{title}</title><defs>{defs}</defs>{"".join(parts)}</svg>\n')


def main():
    pens = json.loads((HERE / "PenList.json").read_text())["pens"]
    out = HERE / "Icons"
    out.mkdir(exist_ok=True)
    for pen, shape in zip(pens, SHAPE_BY_PEN):
        for locked, suffix in ((False, "Unlock"), (True, "Lock")):
            (out / f'Pen{pen["id"]:02d}{suffix}.svg').write_text(icon(pen, shape, locked))


if __name__ == "__main__":
    main()
