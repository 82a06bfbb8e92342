"""The items of chapters 4-27, drawn from the words' base doodles (tools/bot-drawings/base_doodles.txt).

Each base doodle is the way one person draws the word, stroke by stroke; the item picture is the
same strokes on the 240 x 240 item canvas, its closed shapes filled in the word's colours, and
the hint picture numbers the strokes in that order. So the hint shows exactly the drawing that
the recognizer and the bots know. The result has the form of items.ITEMS: a list of
(path data, fill, stroke number) per word.
"""
import math
import pathlib
import sys

from art import P

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "bot-drawings"))
import make_journey  # noqa: E402

LINE = "none"
CARD = 256
MARGIN = 14
SCALE = (240 - 2 * MARGIN) / CARD

# Colours of each word: the main fill (the largest closed shape) and the fill of the smaller ones
# (or a list of fills, given to the smaller shapes in stroke order: a traffic light's lamps).
COLOURS = {
    "pillow": ("cream", "pink"), "spoon": ("grey", "grey"), "door": ("brown", "yellow"), "mug": ("red", "white"),
    "vase": ("blue", "white"), "diamond": ("sky_light", "white"), "lighter": ("grey", "orange"),
    "castle": ("stone", "brown_dark"), "potato": ("ochre", "sand_dark"), "popsicle": ("pink", "ochre"),
    "t-shirt": ("red", "white"), "passport": ("blue_dark", "yellow"), "purse": ("orange", "brown_dark"),
    "cactus": ("green", "green_dark"), "suitcase": ("orange", "brown_dark"), "airplane": ("white", "blue"),
    "car": ("red", "grey_dark"), "camera": ("grey_dark", "sky_light"), "helicopter": ("yellow", "sky_light"),
    "banana": ("yellow", "yellow"), "baseball bat": ("brown", "brown"), "bucket": ("blue", "blue_dark"),
    "underwear": ("blue", "white"), "headphones": ("purple", "ink"), "elephant": ("grey", "white"),
    "stop sign": ("red", "grey"), "motorbike": ("blue", "grey_dark"), "rhinoceros": ("grey", "grey"),
    "mountain": ("grey", "white"), "axe": ("grey", "brown"), "sock": ("red", "white"), "apple": ("red", "green"),
    "campfire": ("orange", "brown"), "helmet": ("red", "white"), "snowflake": ("sky_light", "white"),
    "horse": ("brown", "brown_dark"), "peanut": ("sand", "sand"), "bat": ("grey_dark", "pink"),
    "fish": ("orange", "white"), "streetlight": ("yellow", "grey_dark"), "angel": ("white", "yellow"),
    "ceiling fan": ("brown", "cream"), "microwave": ("white", "grey_dark"),
    "butterfly": ("orange", "purple"), "book": ("blue", "white"), "swan": ("white", "orange"),
    "broom": ("ochre", "brown"), "rollerskates": ("pink", "grey_dark"), "coffee cup": ("white", "brown"),
    "duck": ("yellow", "orange"), "leaf": ("green", "green_dark"), "drums": ("red", "cream"),
    "school bus": ("yellow", "sky_light"), "paper clip": ("grey", "grey"), "pear": ("green", "brown"),
    "megaphone": ("red", "white"), "house plant": ("green", "terracotta"), "couch": ("purple", "pink"),
    "paintbrush": ("brown", "red"), "lion": ("ochre", "orange"), "tennis racquet": ("yellow", "white"),
    "calculator": ("grey_dark", "white"), "stereo": ("grey_dark", "grey"), "skateboard": ("green", "grey_dark"),
    "smiley face": ("yellow", "white"), "laptop": ("grey", "sky_light"), "traffic light": ("ink", ["red", "yellow", "green"]),
    "television": ("ink", "sky_light"), "basketball": ("orange", "orange"), "radio": ("terracotta", "cream"),
    "bus": ("red", "sky_light"), "donut": ("pink", "white"), "The Mona Lisa": ("green_dark", "skin2"),
    "toothbrush": ("blue", "white"), "cello": ("brown", "brown_dark"), "remote control": ("ink", "grey"),
    "teddy-bear": ("brown", "cream"), "shorts": ("blue", "blue_dark"), "swing set": ("red", "brown"),
    "harp": ("ochre", "brown"), "whale": ("blue", "white"), "parachute": ("orange", "yellow"),
    "bridge": ("red", "stone"), "lighthouse": ("white", "red"), "penguin": ("ink", "white"),
    "crab": ("red", "white"), "tree": ("green_dark", "brown"), "house": ("cream", "terracotta"),
    "tractor": ("red", "grey_dark"), "hedgehog": ("brown", "sand"),
    "owl": ("brown", "cream"), "snail": ("ochre", "pink"), "sheep": ("white", "ink"), "rake": ("grey", "brown"),
    "golf club": ("grey", "grey"), "jacket": ("blue", "blue_dark"), "guitar": ("orange", "brown_dark"),
    "picture frame": ("brown", "sky_light"), "octopus": ("purple", "pink"), "sweater": ("green", "white"),
    "wine glass": ("sky_light", "red"), "drill": ("orange", "grey"), "skull": ("white", "ink"),
    "soccer ball": ("white", "ink"), "birthday cake": ("pink", "yellow"), "chair": ("brown", "brown"),
    "saxophone": ("yellow", "orange"), "baseball": ("white", "red"), "postcard": ("cream", "red"),
    "flamingo": ("pink", "ink"), "feather": ("sky", "white"), "lollipop": ("red", "white"),
    "strawberry": ("red", "green"), "cruise ship": ("white", "blue"), "face": ("skin1", "white"),
    "spider": ("ink", "ink"), "bowtie": ("red", "red"), "pants": ("blue_dark", "blue"),
    "wine bottle": ("green_dark", "cream"), "belt": ("brown", "yellow"), "table": ("brown", "brown"),
    "hamburger": ("ochre", "brown_dark"), "violin": ("brown", "brown_dark"), "fork": ("grey", "grey"),
    "grapes": ("purple", "purple"), "hurricane": ("grey", "grey"), "power outlet": ("white", "ink"),
    "washing machine": ("white", "sky"), "police car": ("blue_dark", "white"),
    "roller coaster": ("red", "red"), "ladder": ("brown", "brown"), "cookie": ("sand_dark", "brown_dark"),
    "mermaid": ("green", "skin1"), "lightning": ("yellow", "yellow"), "church": ("white", "red"),
    "tornado": ("grey", "grey"), "rain": ("grey", "blue"), "snowman": ("white", "white"),
    "sword": ("grey", "brown"), "wheel": ("grey_dark", "grey"), "chandelier": ("yellow", "orange"),
    "paint can": ("grey", "blue"), "bed": ("blue", "white"), "windmill": ("terracotta", "cream"),
    "carrot": ("orange", "green"), "anvil": ("grey_dark", "grey_dark"), "ear": ("skin1", "skin2"),
    "hammer": ("grey_dark", "brown"), "hand": ("skin1", "skin1"), "eye": ("white", "blue"),
    "mushroom": ("red", "cream"), "barn": ("red", "white"), "rabbit": ("white", "pink"),
    "giraffe": ("ochre", "brown"), "hockey stick": ("brown", "ink"), "tooth": ("white", "white"),
    "sink": ("white", "grey"), "see saw": ("red", "grey"), "stethoscope": ("grey_dark", "grey"),
    "broccoli": ("green", "green_dark"), "zebra": ("white", "ink"),
}


def _smooth(points):
    """A Catmull-Rom curve through the points, as cubic Bezier segments (as a hand rounds a path)."""
    if len(points) < 3:
        return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points)
    closed = math.dist(points[0], points[-1]) < 4
    pts = points[:-1] if closed else points
    n = len(pts)
    out = [f"M{pts[0][0]:.1f} {pts[0][1]:.1f}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append(f"C{c1[0]:.1f} {c1[1]:.1f} {c2[0]:.1f} {c2[1]:.1f} {p2[0]:.1f} {p2[1]:.1f}")
    return " ".join(out) + (" Z" if closed else "")


def _place(x, y):
    return MARGIN + x * SCALE, MARGIN + y * SCALE


def _area(points):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1]))) / 2


def _encloses(pts):
    """An open stroke that nearly closes round a good area (a U, an arch, a cup's side)."""
    if len(pts) < 3:
        return False
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    diagonal = math.hypot(max(xs) - min(xs), max(ys) - min(ys))
    return math.dist(pts[0], pts[-1]) < 0.7 * diagonal and _area(pts) > 0.06 * (CARD * SCALE) ** 2


def _stroke(kind, numbers):
    """(path data, closed, area) of one base-doodle stroke on the item canvas."""
    if kind == "O":
        cx, cy, rx, ry = numbers[:4]
        (x, y), rx, ry = _place(cx, cy), rx * SCALE, ry * SCALE
        if len(numbers) >= 6 and abs(numbers[5]) < 360:
            start, sweep = math.radians(numbers[4]), math.radians(numbers[5])
            steps = max(4, int(abs(numbers[5]) / 20))
            pts = [(x + rx * math.cos(start + sweep * i / steps), y + ry * math.sin(start + sweep * i / steps))
                   for i in range(steps + 1)]
            return _smooth(pts), False, 0
        return (f"M{x:.1f} {y - ry:.1f} A{rx:.1f} {ry:.1f} 0 1 1 {x:.1f} {y + ry:.1f} "
                f"A{rx:.1f} {ry:.1f} 0 1 1 {x:.1f} {y - ry:.1f} Z"), True, math.pi * rx * ry
    if kind == "R":
        (x0, y0), (x1, y1) = _place(*numbers[0:2]), _place(*numbers[2:4])
        return f"M{x0:.1f} {y0:.1f} H{x1:.1f} V{y1:.1f} H{x0:.1f} Z", True, abs((x1 - x0) * (y1 - y0))
    if kind == "D":
        x, y = _place(*numbers[0:2])
        return f"M{x:.1f} {y - 5:.1f} A5 5 0 1 1 {x:.1f} {y + 5:.1f} A5 5 0 1 1 {x:.1f} {y - 5:.1f} Z", True, 1
    pts = [_place(numbers[i], numbers[i + 1]) for i in range(0, len(numbers) - 1, 2)]
    closed = len(pts) > 2 and math.dist(pts[0], pts[-1]) < 4
    if not closed and _encloses(pts):  # a door's or a cup's outline: filled, its open side left open
        return (_smooth(pts) if kind == "S" else "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)), True, _area(pts)
    if kind == "S":
        return _smooth(pts), closed, _area(pts) if closed else 0
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + (" Z" if closed else "")
    return d, closed, _area(pts) if closed else 0


def doodle_item(word, strokes):
    """The item's shapes: filled closed strokes, largest first, then the open lines on top."""
    main, second = COLOURS.get(word, ("orange", "white"))
    shapes = []
    for number, (kind, _detail, numbers) in enumerate(strokes, 1):
        d, closed, area = _stroke(kind, numbers)
        shapes.append((area, d, closed, number, kind == "D"))
    largest = max((s[0] for s in shapes if s[2]), default=0)
    filled = sorted((s for s in shapes if s[2]), key=lambda s: -s[0])
    smaller = sorted(s[3] for s in filled if not s[4] and s[0] < largest * 0.55)
    seconds = second if isinstance(second, list) else [second]
    out = []
    for area, d, _, number, dot in filled:
        fill = P["ink"] if dot else P[main] if area >= largest * 0.55 else \
            P[seconds[smaller.index(number) % len(seconds)]]
        out.append((d, fill, number))
    out += [(d, LINE, number) for _, d, closed, number, _ in shapes if not closed]
    return out


def doodle_items(words):
    book = make_journey.base_doodles()
    return {word: doodle_item(word, book[word]) for word in words}
