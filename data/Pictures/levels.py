"""The thirty pictures of chapters 1-3: who stands where, what is missing, and what changes.

Coordinates are SVG pixels of the 1080 x 1000 picture frame (y down); make_pictures.py turns
them into picture-template positions. A cast member stands with its feet at `feet`.
"""
from art import P, cloud, rain, sparkle, heart, note, circle, ellipse, rrect, line, path, drop, group
from scenery import (table, chair, door, easel, sign, stall, river, basket, glow, dim, GROUND)


CAST_SCALE = 1.25  # cast members read well at phone size at this height


def who(name, x, feet, scale=1.0, before="down", after="up"):
    return dict(name=name, x=x, feet=feet, scale=round(scale * CAST_SCALE, 3), before=before, after=after)


def head_of(member):
    """Centre of the member's head in frame pixels."""
    return member["x"], member["feet"] - (446 - 112) * member["scale"]


def hands_of(member):
    """Where the hands meet in the "hold" pose."""
    return member["x"], member["feet"] - (446 - 280) * member["scale"]


def raised_hand_of(member):
    """The raised right hand of the "reach" pose."""
    return member["x"] + 140 * member["scale"], member["feet"] - (446 - 178) * member["scale"]


AMELIE_NIGHT = who("amelie", 330, 930, 0.9, before="hug", after="reach")
MARCO_CHEF = who("marco", 380, 930, 1.0, before="down", after="hold")
LOUIS_RAIN = who("louis", 440, 930, after="reach")
ENZO_GELATO = who("enzo", 420, 930, 0.8, after="hold")
ENZO_EMPEROR = who("enzo", 540, 930, 0.95, before="down", after="up")
NONNA = who("nonna", 420, 950, 1.0, before="hold", after="hold")
YUSUF_BARBER = who("yusuf", 340, 960, 0.9, before="down", after="down")
YUSUF_CHARMER = who("yusuf", 300, 950, 0.95, before="hold", after="hold")


def at(point, dx=0, dy=0, scale=1.0):
    return (point[0] + dx, point[1] + dy, scale)


def accordion(cx, cy):
    pleats = "".join(line(cx - 50 + i * 20, cy - 40, cx - 50 + i * 20, cy + 40, width=4) for i in range(6))
    return (rrect(cx - 60, cy + 60, 120, 20, 8, P["brown"]) + line(cx - 40, cy + 80, cx - 50, cy + 180, width=10) +
            line(cx + 40, cy + 80, cx + 50, cy + 180, width=10) + rrect(cx - 90, cy - 50, 40, 100, 10, P["red"]) +
            rrect(cx + 50, cy - 50, 40, 100, 10, P["red"]) + rrect(cx - 50, cy - 44, 100, 88, 4, P["cream"]) + pleats)


def long_hair(head, s):
    x, y = head
    return path(f"M{x - 80 * s} {y} C{x - 110 * s} {y - 110 * s} {x + 110 * s} {y - 110 * s} {x + 80 * s} {y} "
                f"C{x + 110 * s} {y + 120 * s} {x + 70 * s} {y + 170 * s} {x + 50 * s} {y + 190 * s} "
                f"L{x - 50 * s} {y + 190 * s} C{x - 70 * s} {y + 170 * s} {x - 110 * s} {y + 120 * s} {x - 80 * s} {y} Z",
                P["brown"])


def neat_hair(head, s):
    x, y = head
    return path(f"M{x - 66 * s} {y - 6 * s} C{x - 70 * s} {y - 84 * s} {x + 70 * s} {y - 84 * s} {x + 66 * s} {y - 6 * s} "
                f"C{x + 30 * s} {y - 40 * s} {x - 30 * s} {y - 40 * s} {x - 66 * s} {y - 6 * s} Z", P["brown"])


def steam(x, y):
    return "".join(path(f"M{x + dx} {y} c-14 -18 14 -30 0 -48", "none", width=5) for dx in (-20, 20))


def grey_sky():
    return (f'<rect width="1080" height="560" fill="{P["grey_dark"]}" opacity="0.45"/>' +
            cloud(300, 140, 360, P["grey"]) + cloud(760, 110, 320, P["grey"]) + cloud(540, 210, 260, P["grey_dark"]))


def flute(member):
    x, y = head_of(member)
    s = member["scale"]
    return (path(f"M{x + 20 * s} {y + 40 * s} L{x + 150 * s} {y + 110 * s}", "none", stroke=P["ink"], width=26) +
            path(f"M{x + 20 * s} {y + 40 * s} L{x + 150 * s} {y + 110 * s}", "none", stroke=P["brown"], width=16))


def beam(hand):
    x, y = hand
    return (f'<path d="M{x + 100} {y - 20} L1090 {y - 260} L1090 {y + 300} L{x + 100} {y + 20} Z" '
            f'fill="{P["yellow"]}" opacity="0.35"/>' + glow(x + 100, y, 120, P["yellow"], 0.6))


def shop_window(x, y, w, h):
    return (rrect(x - 14, y - 14, w + 28, h + 28, 18, P["brown"]) + rrect(x, y, w, h, 12, P["sky_light"]) +
            path(f"M{x + 30} {y + 40} L{x + 90} {y + 20} M{x + 40} {y + 90} L{x + 140} {y + 40}", "none",
                 stroke=P["white"], width=8))


def cake_stand(cx, top):
    return (ellipse(cx, top, 120, 16, P["white"]) + rrect(cx - 14, top + 10, 28, 50, 6, P["white"]) +
            ellipse(cx, top + 62, 60, 12, P["white"]))


def stove(x, top):
    knobs = "".join(circle(x + 40 + i * 60, top + 60, 12, P["ink"], stroke=None) for i in range(4))
    return (rrect(x, top, 260, 300, 16, P["white"]) + rrect(x - 10, top - 20, 280, 30, 10, P["grey"]) +
            knobs + rrect(x + 30, top + 100, 200, 170, 12, P["grey_dark"]) +
            ellipse(x + 80, top - 26, 50, 10, P["ink"], stroke=None) + ellipse(x + 190, top - 26, 50, 10, P["ink"],
                                                                                stroke=None) +
            "".join(ellipse(x + 60 + i * 26, top - 46, 12, 16, P["cream"]) for i in range(3)))


def tea_glass(cx, bottom):
    return (path(f"M{cx - 20} {bottom - 50} L{cx + 20} {bottom - 50} L{cx + 14} {bottom} L{cx - 14} {bottom} Z",
                 P["terracotta"], width=4) + ellipse(cx, bottom + 4, 30, 6, P["white"], width=4))


def sparkles(points):
    return "".join(sparkle(x, y, r) for x, y, r in points)


def hearts(points):
    return "".join(heart(x, y, s) for x, y, s in points)


def notes(points):
    return "".join(note(x, y) for x, y in points)


def stars(points):
    return "".join(sparkle(x, y, r, P["white"]) for x, y, r in points)


def painting(cx, top, bright):
    sky = P["sky"] if bright else P["grey"]
    return (rrect(cx - 90, top + 10, 180, 130, 4, sky, stroke=None) +
            path(f"M{cx - 90} {top + 140} L{cx - 30} {top + 80} L{cx + 20} {top + 120} L{cx + 50} {top + 90} "
                 f"L{cx + 90} {top + 140} Z", P["green"] if bright else P["grey_dark"], stroke=None) +
            (circle(cx + 50, top + 45, 20, P["yellow"], stroke=None) if bright else ""))


def coins(cx, cy):
    return "".join(circle(cx + dx, cy + dy, 12, P["yellow"], width=4) for dx, dy in ((-24, 0), (0, -8), (22, 2)))


G = GROUND

LEVELS = [
    # ---------------------------------------------------------------- chapter 1: Paris
    dict(word="sun", bg="paris_day", cast=[who("amelie", 300, 900)],
         item=(820, 150, 1.1),
         props=easel(560, 560, ""),
         before=grey_sky() + painting(560, 560, False),
         after=painting(560, 560, True) + sparkles([(700, 90, 22), (940, 280, 18), (420, 560, 20)])),
    dict(word="umbrella", bg="paris_day", cast=[LOUIS_RAIN],
         item=at(raised_hand_of(LOUIS_RAIN), 0, -108, 1.8),
         props=rain(0, 1080, 40, 900) + cloud(540, 80, 520, P["grey"]) + cloud(180, 60, 300, P["grey_dark"]),
         before=drop(440, 470, 14) + drop(610, 520, 12) + drop(580, 420, 10),
         after=hearts([(700, 520, 22)]) + sparkles([(360, 440, 18)])),
    dict(word="cup", bg="paris_day", cast=[who("papi", 320, 940, 0.95, after="hold")],
         item=(640, 620, 0.9),
         props=table(640, 730, 280) + chair(260, 780) + ellipse(640, 714, 90, 14, P["white"]),
         before=path("M540 620 q-30 -30 0 -60", "none", stroke=P["grey_dark"], width=5),
         after=steam(640, 520) + hearts([(440, 500, 18)])),
    dict(word="flower", bg="paris_day", cast=[who("lea", 760, 930, 0.8, after="up")],
         item=(390, 580, 1.1),
         props=rrect(270, 700, 240, 90, 18, P["terracotta"]) + rrect(254, 690, 272, 30, 12, P["brown"]),
         before=path("M390 700 l-6 -30 m6 30 l10 -22", "none", stroke=P["brown_dark"], width=6),
         after=path("M300 560 q20 -30 40 0 q20 -30 40 0", "none", stroke=P["ink"], width=5) +
         sparkles([(520, 520, 18), (260, 600, 14)]) + hearts([(640, 560, 18)])),
    dict(word="flashlight", bg="paris_night", cast=[AMELIE_NIGHT],
         item=at(raised_hand_of(AMELIE_NIGHT), 50, 0, 0.8),
         props="",
         before=dim(0.55, "#1B2147"),
         after=beam(raised_hand_of(AMELIE_NIGHT)) + stars([(600, 90, 14), (960, 320, 12), (200, 140, 16)])),
    dict(word="hat", bg="paris_day", cast=[who("louis", 300, 920, 1.0, before="down", after="up")],
         item=(720, 880, 0.8),
         props=accordion(540, 720),
         before="",
         after=coins(720, 860) + notes([(560, 560), (820, 620)]) + hearts([(860, 780, 18)])),
    dict(word="cake", bg="paris_day", cast=[who("marco", 300, 930, 0.95, after="up")],
         item=(780, 640, 0.9),
         props=shop_window(600, 420, 380, 380) + sign(790, 350, P["white"], P["pink"], "PÂTISSERIE") +
         cake_stand(780, 730),
         before=f'<text x="760" y="560" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="80" '
         f'fill="{P["ink"]}">?</text>',
         after=sparkles([(640, 500, 20), (930, 560, 16)]) + hearts([(520, 520, 20)])),
    dict(word="envelope", bg="paris_day", cast=[who("lea", 330, 920, 0.85, before="down", after="hug")],
         item=(680, 560, 0.75),
         props=rrect(660, 620, 20, 280, 6, P["ink"], stroke=None) + rrect(600, 500, 140, 130, 30, P["blue"]) +
         rrect(620, 540, 100, 14, 6, P["ink"], stroke=None),
         before="",
         after=hearts([(540, 420, 22), (460, 380, 14), (820, 440, 16)])),
    dict(word="bicycle", bg="paris_day", cast=[who("enzo", 320, 900, 0.9, after="up")],
         item=(700, 780, 1.3),
         props=basket(140, 900, 110, P["ochre"]) +
         path("M100 790 L170 740 M110 800 L190 760", "none", stroke=P["orange"], width=18),
         before=drop(380, 600, 12) + drop(270, 620, 10),
         after=path("M480 720 h70 M460 770 h90 M480 820 h60", "none", stroke=P["white"], width=10) +
         sparkles([(560, 640, 16)]) + hearts([(420, 520, 18)])),
    dict(word="The Eiffel Tower", bg="paris_seine",
         cast=[who("amelie", 280, 930, 0.9, after="up"), who("louis", 470, 940, 0.9, after="up")],
         item=(770, 400, 2.3),
         props="",
         before="",
         after=sparkles([(660, 160, 26), (950, 220, 22), (880, 90, 16)]) + hearts([(380, 560, 22)])),
    # ---------------------------------------------------------------- chapter 2: Rome
    dict(word="ice cream", bg="rome_day", cast=[ENZO_GELATO],
         item=at(hands_of(ENZO_GELATO), 0, -70, 0.7),
         props=rrect(660, 620, 300, 180, 24, P["white"]) + path("M650 620 L970 620 L940 520 L680 520 Z", P["pink"]) +
         circle(700, 840, 40, P["ink"]) + circle(920, 840, 40, P["ink"]) + sign(810, 680, P["white"], P["green"],
                                                                               "GELATO"),
         before="", after=sparkles([(300, 560, 16), (540, 560, 14)]) + hearts([(520, 460, 16)])),
    dict(word="star", bg="rome_night", cast=[who("giulia", 360, 930, 0.9, before="down", after="up")],
         item=(800, 180, 0.9),
         props=path("M540 740 L700 600 L716 620 L560 760 Z", P["brown"]) + line(600, 700, 560, 920, width=8) +
         line(620, 700, 680, 920, width=8),
         before=dim(0.3, "#1B2147"),
         after=stars([(640, 110, 14), (940, 300, 12), (980, 100, 10)]) + glow(800, 180, 200, P["yellow"], 0.35)),
    dict(word="cloud", bg="rome_day", cast=[who("karim", 420, 920, 0.95, before="down", after="up")],
         item=(760, 180, 1.4),
         props=circle(820, 160, 90, P["yellow"]) + "".join(
             line(820 + 130 * __import__("math").cos(a / 4), 160 + 130 * __import__("math").sin(a / 4),
                  820 + 170 * __import__("math").cos(a / 4), 160 + 170 * __import__("math").sin(a / 4), width=8)
             for a in range(0, 26, 3)),
         before=f'<rect width="1080" height="1000" fill="{P["orange"]}" opacity="0.18"/>' +
         drop(340, 560, 14) + drop(520, 600, 12) + drop(480, 520, 10),
         after=f'<rect width="1080" height="1000" fill="{P["blue"]}" opacity="0.12"/>' + hearts([(560, 480, 18)])),
    dict(word="candle", bg="rome_night",
         cast=[who("giulia", 260, 960, 0.85, after="hold"), who("paolo", 820, 960, 0.85, after="hold")],
         item=(540, 610, 0.8),
         props=table(540, 710, 320),
         before=dim(0.45, "#1B2147"),
         after=glow(540, 600, 300, P["yellow"], 0.45) + hearts([(540, 440, 24)])),
    dict(word="frying pan", bg="rome_day", cast=[MARCO_CHEF],
         item=at(hands_of(MARCO_CHEF), 40, -10, 0.95),
         props=stove(760, 620),
         before=f'<text x="560" y="520" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="80" '
         f'fill="{P["ink"]}">?</text>',
         after=steam(hands_of(MARCO_CHEF)[0] + 10, hands_of(MARCO_CHEF)[1] - 80) +
         hearts([(560, 420, 18), (880, 440, 14)])),
    dict(word="clock", bg="rome_day", cast=[who("karim", 260, 940, 0.9, before="down", after="up")],
         item=(700, 250, 0.9),
         props=rrect(580, 100, 240, 700, 10, P["stone"]) + path("M560 100 L700 10 L840 100 Z", P["terracotta"]) +
         rrect(650, 560, 100, 240, 50, P["brown_dark"]),
         before=circle(700, 250, 100, P["stone_dark"]) +
         f'<text x="440" y="560" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="80" '
         f'fill="{P["ink"]}">?</text>',
         after=sparkles([(500, 250, 18), (880, 330, 16)])),
    dict(word="crown", bg="rome_day", cast=[ENZO_EMPEROR],
         item=at(head_of(ENZO_EMPEROR), 0, -80 * ENZO_EMPEROR["scale"], 0.65),
         props=rrect(380, 900, 320, 80, 16, P["stone"]) +
         path("M470 730 L610 730 L640 900 L440 900 Z", P["white"], extra=' opacity="0.9"'),
         before="", after=sparkles([(400, 380, 20), (690, 380, 20), (540, 300, 16)])),
    dict(word="eyeglasses", bg="rome_day", cast=[NONNA],
         item=at(head_of(NONNA), 0, 4, 0.55),
         props=chair(300, 800),
         before=rrect(380, 640, 110, 80, 8, P["blue"]) +
         f'<g opacity="0.5">{path("M395 665 h80 M395 690 h70", "none", width=4)}</g>' +
         f'<text x="560" y="460" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="70" '
         f'fill="{P["ink"]}">?</text>',
         after=rrect(380, 640, 110, 80, 8, P["blue"]) + path("M395 660 h80 M395 680 h60 M395 700 h70", "none", width=4) +
         hearts([(600, 440, 18)])),
    dict(word="scissors", bg="rome_day",
         cast=[YUSUF_BARBER, who("paolo", 760, 950, 0.95, after="hold")],
         item=(560, 470, 0.6),
         props=chair(360, 840) + rrect(860, 160, 140, 200, 20, P["sky_light"]) + sign(930, 90, P["white"], P["red"],
                                                                                      "BARBIERE"),
         before=long_hair(head_of(YUSUF_BARBER), YUSUF_BARBER["scale"]),
         after=neat_hair(head_of(YUSUF_BARBER), YUSUF_BARBER["scale"]) +
         sparkles([(520, 330, 16)]) + hearts([(200, 330, 16)])),
    dict(word="rainbow", bg="rome_day",
         cast=[who("giulia", 120, 700, 0.7, before="hug", after="up"), who("enzo", 960, 700, 0.7, before="hug", after="up")],
         item=(540, 450, 3.0),
         props=river(680) + rrect(-10, 640, 250, 80, 10, P["stone_dark"]) + rrect(840, 640, 250, 80, 10,
                                                                                   P["stone_dark"]),
         before=grey_sky() + rain(0, 1080, 200, 660, seed=3),
         after=sparkles([(540, 300, 24), (300, 280, 16), (780, 280, 16)]) + hearts([(540, 600, 24)])),
    # ---------------------------------------------------------------- chapter 3: Cairo
    dict(word="palm tree", bg="cairo_day", cast=[who("karim", 360, 930, 0.95, before="down", after="up")],
         item=(640, 580, 1.9),
         props="",
         before=f'<rect width="1080" height="1000" fill="{P["orange"]}" opacity="0.15"/>' + drop(300, 600, 14) +
         drop(450, 560, 12),
         after=path("M460 900 C500 880 800 880 840 900 Z", P["green_dark"], extra=' opacity="0.3"') +
         hearts([(500, 520, 18)])),
    dict(word="sailboat", bg="cairo_day", cast=[who("yusuf", 200, 720, 0.75, before="down", after="up")],
         item=(660, 690, 1.5),
         props=river(700) + rrect(-10, 680, 360, 60, 12, P["sand_dark"]) + basket(320, 740, 90, P["ochre"]),
         before="", after=sparkles([(780, 520, 20)]) + hearts([(320, 440, 18)])),
    dict(word="light bulb", bg="cairo_night", cast=[who("karim", 320, 940, 0.95, before="hug", after="up")],
         item=(620, 300, 0.8),
         props=stall(700, 460, P["red"]) + line(620, 150, 620, 200, width=6) +
         "".join(circle(560 + i * 70, 740, 28, (P["orange"], P["red"], P["yellow"])[i % 3]) for i in range(5)),
         before=dim(0.5, "#1B2147"),
         after=glow(620, 300, 340, P["yellow"], 0.5) + sparkles([(480, 260, 16), (760, 250, 14)])),
    dict(word="tent", bg="cairo_night", cast=[who("salma", 280, 930, 0.9, before="hug", after="up")],
         item=(720, 760, 1.6),
         props=path("M860 900 L880 860 L900 900 Z", P["brown"]),
         before=dim(0.3, "#1B2147") + path("M200 560 q10 -10 0 -20 q-10 -10 0 -20", "none", stroke=P["white"],
                                          width=5) +
         path("M360 560 q10 -10 0 -20 q-10 -10 0 -20", "none", stroke=P["white"], width=5),
         after=path("M880 900 C860 860 880 830 880 810 C900 840 920 860 880 900 Z", P["orange"]) +
         glow(880, 860, 160, P["orange"], 0.5) + hearts([(460, 560, 18)])),
    dict(word="teapot", bg="cairo_day",
         cast=[who("karim", 240, 950, 0.9, before="down", after="up"), who("salma", 860, 950, 0.85, after="hold")],
         item=(540, 630, 0.75),
         props=table(540, 720, 360) + tea_glass(440, 700) + tea_glass(640, 700),
         before=f'<text x="820" y="420" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="70" '
         f'fill="{P["ink"]}">?</text>',
         after=steam(440, 650) + steam(640, 650) + hearts([(540, 470, 20)])),
    dict(word="pineapple", bg="cairo_day", cast=[who("karim", 280, 930, 0.95, before="down", after="up")],
         item=(700, 640, 0.8),
         props=stall(700, 480, P["green"]) + "".join(
             circle(540 + i * 64, 760, 30, (P["orange"], P["red"], P["yellow"], P["green"])[i % 4]) for i in
             range(6)),
         before="",
         after=hearts([(420, 560, 18)]) + sparkles([(860, 560, 16)])),
    dict(word="snake", bg="cairo_day", cast=[YUSUF_CHARMER],
         item=(700, 690, 1.1),
         props=basket(640, 900, 200, P["ochre"]),
         before=flute(YUSUF_CHARMER), after=flute(YUSUF_CHARMER) + notes([(480, 480), (560, 420), (820, 500)])),
    dict(word="hourglass", bg="cairo_day",
         cast=[who("nour", 230, 960, 0.85, after="up"), who("salma", 850, 960, 0.85, after="up")],
         item=(540, 630, 0.7),
         props=table(540, 720, 340) + rrect(420, 680, 120, 36, 6, P["white"]) + rrect(560, 690, 80, 26, 6,
                                                                                     P["red"]),
         before=f'<text x="520" y="520" font-family="Noto Sans, sans-serif" font-weight="bold" font-size="70" '
         f'fill="{P["ink"]}">?</text>',
         after=sparkles([(420, 560, 16), (660, 560, 16)]) + hearts([(540, 470, 18)])),
    dict(word="camel", bg="cairo_day", cast=[who("karim", 300, 940, 0.95, before="hold", after="up")],
         item=(720, 720, 1.8),
         props="",
         before=rrect(420, 820, 150, 110, 16, P["brown"]) + rrect(440, 780, 110, 50, 12, P["purple"]) +
         drop(220, 500, 14) + drop(380, 520, 12),
         after=rrect(640, 560, 110, 60, 12, P["brown"]) + rrect(650, 530, 90, 36, 10, P["purple"]) +
         hearts([(450, 520, 18)])),
    dict(word="hot air balloon", bg="cairo_day",
         cast=[who("nour", 260, 950, 0.85, after="up"), who("salma", 440, 960, 0.85, after="up")],
         item=(760, 280, 1.5),
         props="",
         before="",
         after=sparkles([(620, 400, 16)]) + hearts([(350, 560, 20)]),
         more=[(960, 480, 0.6), (580, 140, 0.45)]),
]

