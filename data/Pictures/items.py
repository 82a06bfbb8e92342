"""The thirty items of chapters 1-3, each a list of shapes on a 240 x 240 canvas.

A shape is (path data, fill, stroke_no): stroke_no > 0 marks the shapes the hint picture draws,
in that order (the hint numbers them); 0 is colour detail that only the picture shows.
"""
from art import P, circle_d, ellipse_d, rrect_d, cloud_d


def _rays(cx, cy, r0, r1, n):
    import math
    d = ""
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        d += (f"M{cx + r0 * math.cos(a):.1f} {cy + r0 * math.sin(a):.1f} "
              f"L{cx + r1 * math.cos(a):.1f} {cy + r1 * math.sin(a):.1f} ")
    return d


def _star_d(cx, cy, r, inner=0.45, n=5):
    import math
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = math.pi * i / n - math.pi / 2
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


LINE = "none"

ITEMS = {
    "sun": [
        (_rays(120, 120, 66, 104, 10), LINE, 2),
        (circle_d(120, 120, 54), P["yellow"], 1),
        (ellipse_d(100, 100, 14, 9), P["white"], 0),
    ],
    "umbrella": [
        ("M24 120 C24 56 72 24 120 24 C168 24 216 56 216 120 C200 108 184 108 168 120 "
         "C152 108 136 108 120 120 C104 108 88 108 72 120 C56 108 40 108 24 120 Z", P["red"], 1),
        ("M120 24 C96 50 90 90 96 114 M120 24 C144 50 150 90 144 114", LINE, 0),
        ("M120 118 L120 196 C120 220 90 220 88 198", LINE, 2),
    ],
    "cup": [
        ("M50 80 L190 80 L176 186 C174 200 162 206 150 206 L90 206 C78 206 66 200 64 186 Z", P["white"], 1),
        ("M186 104 C222 100 226 160 180 160", LINE, 2),
        ("M60 96 L180 96", P["brown"], 0),
        ("M96 62 C84 46 108 36 96 18 M140 62 C128 46 152 36 140 18", LINE, 3),
    ],
    "flower": [
        ("M120 132 C116 170 124 196 120 226", LINE, 3),
        ("M120 186 C144 164 172 170 178 180 C164 194 140 198 120 186 Z", P["green"], 4),
        (circle_d(120, 58, 30) + circle_d(164, 92, 30) + circle_d(148, 142, 30) + circle_d(92, 142, 30) +
         circle_d(76, 92, 30), P["pink"], 2),
        (circle_d(120, 100, 26), P["yellow"], 1),
    ],
    "flashlight": [
        ("M20 96 L120 96 L120 144 L20 144 Z", P["blue"], 1),
        ("M120 84 L170 60 L170 180 L120 156 Z", P["grey"], 2),
        ("M184 80 L226 60 M188 120 L232 120 M184 160 L226 180", LINE, 3),
        (rrect_d(52, 108, 30, 24, 8), P["red"], 0),
    ],
    "hat": [
        (ellipse_d(120, 176, 104, 28), P["ink"], 2),
        ("M64 172 L70 70 C70 54 170 54 170 70 L176 172 C150 184 90 184 64 172 Z", P["ink"], 1),
        ("M68 140 C100 152 140 152 172 140 L174 162 C140 172 100 172 66 162 Z", P["red"], 3),
    ],
    "cake": [
        (rrect_d(30, 120, 180, 96, 14), P["pink"], 1),
        ("M30 150 C60 170 80 130 120 150 C160 170 180 130 210 150", LINE, 2),
        ("M120 120 L120 70", LINE, 3),
        ("M120 24 C138 44 140 60 120 70 C100 60 102 44 120 24 Z", P["orange"], 4),
        ("M30 120 C30 100 210 100 210 120 Z", P["cream"], 0),
        (circle_d(70, 186, 8) + circle_d(120, 190, 8) + circle_d(170, 186, 8), P["red"], 0),
    ],
    "envelope": [
        (rrect_d(22, 56, 196, 132, 14), P["white"], 1),
        ("M26 64 L120 134 L214 64", LINE, 2),
        ("M120 120 C104 100 84 116 100 132 L120 150 L140 132 C156 116 136 100 120 120 Z", P["red"], 0),
    ],
    "bicycle": [
        (circle_d(58, 156, 44), LINE, 1),
        (circle_d(182, 156, 44), LINE, 2),
        ("M58 156 L100 88 L164 88 L182 156 M100 88 L120 156 L164 88 M120 156 L58 156", LINE, 3),
        ("M90 76 L118 76 M164 88 L160 62 L184 58", LINE, 4),
        (circle_d(120, 156, 8), P["red"], 0),
    ],
    "The Eiffel Tower": [
        ("M120 10 L136 82 L158 150 L196 230 L154 230 C146 196 94 196 86 230 L44 230 L82 150 L104 82 Z",
         P["brown"], 1),
        ("M96 112 L144 112 M84 152 L156 152", LINE, 2),
        ("M114 46 L126 46", LINE, 0),
        (rrect_d(112, 2, 16, 14, 4), P["red"], 0),
    ],
    "ice cream": [
        ("M64 104 L120 228 L176 104 Z", P["ochre"], 1),
        ("M84 120 L150 170 M156 120 L96 170", LINE, 0),
        ("M58 106 C40 80 66 48 92 58 C98 24 150 20 156 58 C182 46 204 80 182 106 Z", P["pink"], 2),
        (circle_d(120, 34, 12), P["red"], 3),
    ],
    "star": [
        (_star_d(120, 126, 104), P["yellow"], 1),
        (ellipse_d(96, 100, 10, 7), P["white"], 0),
    ],
    "cloud": [
        (cloud_d(120, 126, 220), P["white"], 1),
        (ellipse_d(86, 120, 16, 10), P["sky_light"], 0),
    ],
    "candle": [
        (rrect_d(82, 96, 76, 128, 12), P["white"], 1),
        ("M120 96 L120 76", LINE, 2),
        ("M120 16 C140 40 144 62 120 74 C96 62 100 40 120 16 Z", P["orange"], 3),
        ("M120 40 C128 52 128 62 120 68 C112 62 112 52 120 40 Z", P["yellow"], 0),
        ("M82 120 C96 128 100 140 100 150", LINE, 0),
    ],
    "frying pan": [
        (ellipse_d(90, 120, 80, 64), P["grey_dark"], 1),
        ("M168 110 L234 96 L236 120 L170 134 Z", P["brown_dark"], 2),
        (ellipse_d(90, 120, 58, 44), P["ink"], 0),
        (ellipse_d(80, 120, 30, 24), P["white"], 3),
        (circle_d(84, 120, 12), P["yellow"], 0),
    ],
    "clock": [
        (circle_d(120, 120, 100), P["white"], 1),
        ("M120 120 L120 58", LINE, 2),
        ("M120 120 L164 140", LINE, 3),
        ("M120 32 L120 44 M208 120 L196 120 M120 208 L120 196 M32 120 L44 120", LINE, 0),
        (circle_d(120, 120, 8), P["red"], 0),
    ],
    "crown": [
        ("M28 186 L20 64 L74 112 L120 40 L166 112 L220 64 L212 186 Z", P["yellow"], 1),
        (rrect_d(26, 180, 188, 34, 10), P["orange"], 2),
        (circle_d(20, 60, 12) + circle_d(120, 36, 12) + circle_d(220, 60, 12), P["red"], 3),
        (circle_d(80, 197, 8) + circle_d(160, 197, 8), P["blue"], 0),
    ],
    "eyeglasses": [
        (circle_d(66, 128, 46), P["sky_light"], 1),
        (circle_d(174, 128, 46), P["sky_light"], 2),
        ("M112 124 C116 108 124 108 128 124", LINE, 3),
        ("M20 118 L4 92 M220 118 L236 92", LINE, 4),
    ],
    "scissors": [
        (circle_d(60, 176, 30), P["red"], 1),
        (circle_d(180, 176, 30), P["red"], 2),
        ("M76 150 L160 20 L168 34 L128 130 Z", P["grey"], 3),
        ("M164 150 L80 20 L72 34 L112 130 Z", P["grey"], 4),
        (circle_d(120, 120, 7), P["ink"], 0),
    ],
    "rainbow": [
        ("M10 200 C10 60 230 60 230 200", LINE, 1),
        ("M46 200 C46 100 194 100 194 200", LINE, 2),
        ("M82 200 C82 140 158 140 158 200", LINE, 3),
        ("M10 200 C10 60 230 60 230 200 L194 200 C194 100 46 100 46 200 Z", P["red"], 0),
        ("M46 200 C46 100 194 100 194 200 L158 200 C158 140 82 140 82 200 Z", P["yellow"], 0),
    ],
    "palm tree": [
        ("M112 226 C118 170 116 130 124 96 L140 98 C136 140 140 180 138 226 Z", P["brown"], 1),
        ("M130 94 C100 60 60 60 28 86 C60 82 92 88 130 94 Z M130 94 C160 56 200 56 226 84 C196 80 166 86 130 94 Z "
         "M130 94 C110 48 120 24 150 10 C140 40 138 64 130 94 Z M130 94 C96 100 70 130 62 160 C86 134 106 116 130 94 Z "
         "M130 94 C164 100 190 124 200 156 C176 132 156 114 130 94 Z", P["green"], 2),
        (circle_d(124, 104, 10) + circle_d(142, 106, 10), P["brown_dark"], 0),
    ],
    "sailboat": [
        ("M24 160 L216 160 C200 204 170 214 120 214 C70 214 40 204 24 160 Z", P["brown"], 1),
        ("M120 160 L120 20", LINE, 2),
        ("M126 26 C176 70 196 110 200 148 L126 148 Z", P["white"], 3),
        ("M114 50 C84 80 70 110 66 148 L114 148 Z", P["cream"], 0),
    ],
    "light bulb": [
        ("M120 18 C170 18 196 54 196 92 C196 126 170 140 160 170 L80 170 C70 140 44 126 44 92 C44 54 70 18 120 18 Z",
         P["yellow"], 1),
        (rrect_d(80, 170, 80, 46, 12), P["grey"], 2),
        ("M82 186 L158 186 M82 202 L158 202", LINE, 0),
        ("M100 150 L108 100 L120 124 L132 100 L140 150", LINE, 0),
        (ellipse_d(88, 68, 10, 18), P["white"], 0),
    ],
    "tent": [
        ("M120 26 L228 210 L12 210 Z", P["orange"], 1),
        ("M120 80 L160 210 L80 210 Z", P["brown_dark"], 2),
        ("M120 26 L120 8 L146 16 L120 24", P["red"], 0),
    ],
    "teapot": [
        ("M48 96 C28 214 212 214 192 96 Z", P["blue"], 1),
        ("M192 116 C236 108 240 150 204 186", LINE, 2),
        ("M54 136 L12 92 L22 84 L66 118", P["blue"], 3),
        ("M72 96 C78 54 162 54 168 96 Z", P["blue_dark"], 4),
        (circle_d(120, 52, 12), P["yellow"], 0),
        ("M70 150 C100 166 140 166 170 150", LINE, 0),
    ],
    "pineapple": [
        (ellipse_d(120, 156, 66, 78), P["ochre"], 1),
        ("M80 110 L170 200 M70 150 L130 220 M100 88 L186 170 M160 94 L70 184 M180 130 L110 224 M140 84 L60 160",
         LINE, 0),
        ("M120 80 C100 54 86 40 66 36 C96 36 110 46 120 62 C124 36 132 20 140 6 C146 30 136 50 126 66 "
         "C140 44 158 36 178 38 C154 48 138 62 130 80 Z", P["green"], 2),
    ],
    "snake": [
        ("M36 210 C36 150 110 170 110 120 C110 76 56 92 56 58 C56 26 104 20 122 34", LINE, 1),
        ("M36 210 C36 150 110 170 110 120 C110 76 56 92 56 58 C56 26 104 20 122 34", "none", 0),
        (ellipse_d(138, 40, 26, 18), P["green"], 2),
        (circle_d(144, 34, 5), P["ink"], 0),
        ("M162 44 L178 48 L172 40 M178 48 L172 56", LINE, 0),
    ],
    "hourglass": [
        (rrect_d(40, 12, 160, 24, 10), P["brown"], 1),
        (rrect_d(40, 204, 160, 24, 10), P["brown"], 2),
        ("M60 36 L180 36 C180 90 132 100 132 120 C132 140 180 150 180 204 L60 204 C60 150 108 140 108 120 "
         "C108 100 60 90 60 36 Z", P["sky_light"], 3),
        ("M82 200 C90 170 150 170 158 200 Z M92 60 L148 60 C140 80 126 90 120 100 C114 90 100 80 92 60 Z",
         P["sand"], 0),
    ],
    "camel": [
        ("M24 150 C20 120 40 100 56 100 C70 70 92 66 104 92 C118 60 146 60 156 96 C172 100 176 120 176 138 "
         "L184 96 C184 70 208 58 224 72 L232 84 L212 88 L206 150 C200 162 190 166 176 160 L24 160 Z", P["sand"], 1),
        ("M44 160 L44 226 M78 160 L78 226 M132 160 L132 226 M166 160 L166 226", LINE, 2),
        (circle_d(214, 76, 5), P["ink"], 0),
        ("M24 140 C12 150 12 170 18 180", LINE, 0),
    ],
    "hot air balloon": [
        ("M120 10 C178 10 214 52 214 100 C214 146 170 170 148 186 L92 186 C70 170 26 146 26 100 C26 52 62 10 120 10 Z",
         P["red"], 1),
        ("M120 10 C96 40 90 120 104 186 M120 10 C144 40 150 120 136 186", P["yellow"], 0),
        ("M92 186 L100 204 M148 186 L140 204", LINE, 3),
        (rrect_d(92, 202, 56, 34, 8), P["brown"], 2),
    ],
}


def _draw_order(word):
    """Fills before outlines for the rainbow, whose bands lie under its arcs."""
    shapes = ITEMS[word]
    return sorted(shapes, key=lambda s: s[1] == LINE) if word == "rainbow" else shapes


def item_svg(word):
    from art import svg, path
    body = []
    for d, fill, _ in _draw_order(word):
        if fill == LINE:
            body.append(path(d, "none", width=10))
        else:
            body.append(path(d, fill, width=6))
    if word == "snake":  # the body is a thick green line with an outline
        body[0] = path(ITEMS[word][0][0], "none", stroke=P["ink"], width=30)
        body[1] = path(ITEMS[word][1][0], "none", stroke=P["green"], width=18)
    return svg(240, 240, "".join(body))


def hint_svg(word):
    """A clean line drawing on a white card, with the stroke order numbered at each first point."""
    import re
    from art import svg, path, circle
    shapes = sorted([s for s in ITEMS[word] if s[2] > 0], key=lambda s: s[2])
    body = ['<rect x="0" y="0" width="400" height="400" rx="36" fill="#FFFFFF"/>']
    drawing = []
    labels = []
    for d, _, number in shapes:
        drawing.append(path(d, "none", stroke=P["ink"], width=7))
        start = re.match(r"M\s*(-?[\d.]+)[ ,](-?[\d.]+)", d)
        if start:
            x, y = float(start.group(1)), float(start.group(2))
            labels.append((x, y, number))
    body.append(f'<g transform="translate(60 60) scale(1.1667)">{"".join(drawing)}')
    placed = []
    for x, y, number in labels:
        while any(abs(x - px) < 30 and abs(y - py) < 30 for px, py in placed):
            x += 30
        placed.append((x, y))
        body.append(circle(x, y, 14, P["orange"], stroke=P["white"], width=3))
        body.append(f'<text x="{x}" y="{y + 7}" font-family="Noto Sans, sans-serif" font-weight="bold" '
                    f'font-size="20" text-anchor="middle" fill="#FFFFFF">{number}</text>')
    body.append("</g>")
    return svg(400, 400, "".join(body))
