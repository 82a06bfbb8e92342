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


def _path_points(d, step=3.0):
    """Points every few units along an SVG path of absolute M, L, H, V, C, A and Z commands."""
    import math
    import re
    tokens = re.findall(r"[MLHVCAZ]|-?[\d.]+", d)
    points, i, cmd = [], 0, "M"
    x = y = sx = sy = 0.0

    def number():
        nonlocal i
        i += 1
        return float(tokens[i - 1])

    def line_to(nx, ny):
        n = max(1, int(math.hypot(nx - x, ny - y) / step))
        points.extend((x + (nx - x) * k / n, y + (ny - y) * k / n) for k in range(1, n + 1))

    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
            if cmd == "Z":
                line_to(sx, sy)
                x, y = sx, sy
                continue
        if cmd == "M":
            x, y = number(), number()
            sx, sy = x, y
            points.append((x, y))
            cmd = "L"
        elif cmd in "LHV":
            nx = number() if cmd in "LH" else x
            ny = number() if cmd in "LV" else y
            line_to(nx, ny)
            x, y = nx, ny
        elif cmd == "C":
            c = [number() for _ in range(6)]
            for k in range(1, 17):
                t = k / 16
                u = 1 - t
                points.append((u ** 3 * x + 3 * u * u * t * c[0] + 3 * u * t * t * c[2] + t ** 3 * c[4],
                               u ** 3 * y + 3 * u * u * t * c[1] + 3 * u * t * t * c[3] + t ** 3 * c[5]))
            x, y = c[4], c[5]
        elif cmd == "A":
            rx, ry, rotation, large, sweep, nx, ny = (number() for _ in range(7))
            points.extend(_arc_points(x, y, rx, ry, math.radians(rotation), large, sweep, nx, ny))
            x, y = nx, ny
    return points


def _arc_points(x1, y1, rx, ry, phi, large, sweep, x2, y2, n=24):
    """The SVG arc from its end points to its centre (the SVG implementation notes), sampled."""
    import math
    cos, sin = math.cos(phi), math.sin(phi)
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    px, py = cos * dx + sin * dy, -sin * dx + cos * dy
    rx, ry = abs(rx), abs(ry)
    scale = px * px / (rx * rx) + py * py / (ry * ry)
    if scale > 1:
        rx, ry = rx * math.sqrt(scale), ry * math.sqrt(scale)
    num = rx * rx * ry * ry - rx * rx * py * py - ry * ry * px * px
    den = rx * rx * py * py + ry * ry * px * px
    k = math.sqrt(max(0.0, num / den)) if den else 0.0
    if large == sweep:
        k = -k
    cx_, cy_ = k * rx * py / ry, -k * ry * px / rx
    cx = cos * cx_ - sin * cy_ + (x1 + x2) / 2
    cy = sin * cx_ + cos * cy_ + (y1 + y2) / 2
    a1 = math.atan2((py - cy_) / ry, (px - cx_) / rx)
    a2 = math.atan2((-py - cy_) / ry, (-px - cx_) / rx)
    delta = a2 - a1
    if sweep and delta < 0:
        delta += 2 * math.pi
    elif not sweep and delta > 0:
        delta -= 2 * math.pi
    out = []
    for j in range(1, n + 1):
        a = a1 + delta * j / n
        ex, ey = rx * math.cos(a), ry * math.sin(a)
        out.append((cos * ex - sin * ey + cx, sin * ex + cos * ey + cy))
    return out


def _marker_place(start, lines, placed, low, high):
    """Where a stroke's number goes: near its first point, as clear of every line and of the
    numbers already placed as the card allows."""
    import math
    best, best_clearance = start, -1.0
    for distance in (24, 30, 36, 44, 52):
        for k in range(16):
            a = 2 * math.pi * k / 16
            x, y = start[0] + distance * math.cos(a), start[1] + distance * math.sin(a)
            if not (low + 16 <= x <= high - 16 and low + 16 <= y <= high - 16):
                continue
            clearance = min([math.hypot(x - px, y - py) for px, py in lines] +
                            [math.hypot(x - px, y - py) - 16 for px, py in placed])
            if clearance > best_clearance + 0.5:
                best, best_clearance = (x, y), clearance
        if best_clearance >= 21:  # the marker's radius, half a line and a little air
            break
    return best


def hint_svg(word):
    """A clean line drawing on a white card, with the stroke order numbered beside each first
    point (a dot marks the point itself), off the lines."""
    import re
    from art import svg, path, circle
    shapes = sorted([s for s in ITEMS[word] if s[2] > 0], key=lambda s: s[2])
    body = ['<rect x="0" y="0" width="400" height="400" rx="36" fill="#FFFFFF"/>']
    drawing = []
    labels = []
    lines = []
    for d, _, number in shapes:
        drawing.append(path(d, "none", stroke=P["ink"], width=7))
        lines.extend(_path_points(d))
        start = re.match(r"M\s*(-?[\d.]+)[ ,](-?[\d.]+)", d)
        if start:
            labels.append(((float(start.group(1)), float(start.group(2))), number))
    body.append(f'<g transform="translate(60 60) scale(1.1667)">{"".join(drawing)}')
    # The card, in the drawing's units: 400 card pixels from -60 / 1.1667.
    low, high = -60 / 1.1667, 340 / 1.1667
    placed = []
    for start, number in labels:
        x, y = _marker_place(start, lines, placed, low, high)
        placed.append((x, y))
        body.append(f'<path d="M{start[0]:.1f} {start[1]:.1f} L{x:.1f} {y:.1f}" stroke="{P["orange"]}" '
                    f'stroke-width="3" stroke-linecap="round"/>')
        body.append(circle(round(start[0], 1), round(start[1], 1), 5, P["orange"]))
        body.append(circle(round(x, 1), round(y, 1), 14, P["orange"], stroke=P["white"], width=3))
        body.append(f'<text x="{x:.1f}" y="{y + 7:.1f}" font-family="Noto Sans, sans-serif" font-weight="bold" '
                    f'font-size="20" text-anchor="middle" fill="#FFFFFF">{number}</text>')
    body.append("</g>")
    return svg(400, 400, "".join(body))
