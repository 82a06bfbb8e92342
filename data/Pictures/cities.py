"""The cities of chapters 4-27: their landmark, colours, people, tune and names.

A city's background is its sky, its landmark on the horizon, a row of its houses and its ground,
in day and night versions; the landmark and the colours make a chapter known at a glance.
"""
from art import P, svg, path, rrect, circle, ellipse, line, cloud
from scenery import W, H, GROUND, _sky

HORIZON = GROUND - 120  # where the landmark stands


def _tri(x0, y0, x1, y1, x2, y2, fill, **kw):
    return path(f"M{x0} {y0} L{x1} {y1} L{x2} {y2} Z", fill, **kw)


def _dome(cx, base, r, fill):
    return path(f"M{cx - r} {base} C{cx - r} {base - r * 1.3} {cx + r} {base - r * 1.3} {cx + r} {base} Z", fill)


def _minaret(x, base, h, fill):
    return (rrect(x - 10, base - h, 20, h, 4, fill) + _tri(x - 12, base - h, x, base - h - 46, x + 12, base - h,
                                                           P["grey_dark"]))


# ------------------------------------------------------------------ landmarks on the horizon
def istanbul():
    b = HORIZON
    return (_minaret(520, b, 250, P["stone"]) + _minaret(900, b, 250, P["stone"]) +
            rrect(580, b - 120, 260, 120, 6, P["stone"]) + _dome(710, b - 120, 110, P["blue_dark"]) +
            _dome(610, b - 120, 40, P["blue_dark"]) + _dome(810, b - 120, 40, P["blue_dark"]) +
            rrect(705, b - 280, 10, 40, 3, P["yellow"], stroke=None))


def dubai():
    b = HORIZON
    tiers = "".join(rrect(700 - w / 2, b - h, w, h, 4, P["sky_light"]) for w, h in
                    ((120, 260), (90, 380), (64, 480), (40, 560)))
    return (rrect(300, b - 220, 90, 220, 4, P["grey"]) + rrect(420, b - 160, 80, 160, 4, P["grey"]) +
            tiers + line(700, b - 560, 700, b - 680, width=8) +
            path(f"M900 {b} L900 {b - 300} C960 {b - 280} 980 {b - 120} 930 {b}", P["white"]))


def mumbai():
    b = HORIZON
    return (rrect(560, b - 260, 320, 260, 6, P["sand"]) +
            path(f"M650 {b} L650 {b - 140} C650 {b - 220} 790 {b - 220} 790 {b - 140} L790 {b} Z", P["brown_dark"]) +
            "".join(_dome(x, b - 260, 34, P["sand_dark"]) for x in (590, 850)) +
            rrect(560, b - 280, 320, 24, 4, P["sand_dark"]))


def kathmandu():
    b = HORIZON
    flags = "".join(_tri(720, b - 280, 720 + dx, b - 180 + dy, 720 + dx + 30, b - 186 + dy, col, width=3)
                    for dx, dy, col in ((-200, 60, P["red"]), (-120, 20, P["yellow"]), (120, 20, P["green"]),
                                        (200, 60, P["blue"])))
    return (_tri(0, b, 260, b - 420, 520, b, P["grey"]) + _tri(180, b - 300, 260, b - 420, 340, b - 300, P["white"]) +
            flags + _dome(720, b, 150, P["white"]) + rrect(680, b - 250, 80, 60, 6, P["ochre"]) +
            _tri(690, b - 250, 720, b - 340, 750, b - 250, P["yellow"]) +
            ellipse(700, b - 220, 8, 5, P["blue_dark"], width=3) + ellipse(740, b - 220, 8, 5, P["blue_dark"], width=3))


def bangkok():
    b = HORIZON
    return (_tri(600, b, 720, b - 440, 840, b, P["cream"]) + _tri(660, b, 720, b - 440, 780, b, P["white"]) +
            _tri(440, b, 500, b - 220, 560, b, P["cream"]) + _tri(880, b, 940, b - 220, 1000, b, P["cream"]) +
            "".join(line(620 + i * 20, b - 60 * i, 820 - i * 20, b - 60 * i, color=P["orange"], width=5)
                    for i in range(1, 6)))


def hanoi():
    b = HORIZON
    return (rrect(690, b - 160, 20, 160, 4, P["grey"]) + rrect(620, b - 260, 160, 100, 8, P["red"]) +
            path(f"M590 {b - 260} C640 {b - 270} 760 {b - 270} 810 {b - 260} L760 {b - 320} L640 {b - 320} Z",
                 P["brown_dark"]) + rrect(640, b - 230, 120, 50, 6, P["yellow"]) +
            path(f"M-10 {b} C200 {b - 30} 400 {b + 10} 560 {b - 10} L560 {b + 10} L-10 {b + 10} Z", P["green"]))


def beijing():
    b = HORIZON
    roofs = "".join(path(f"M{700 - w} {y} C{700 - w * 0.6} {y - 20} {700 + w * 0.6} {y - 20} {700 + w} {y} "
                         f"L{700 + w * 0.7} {y - 50} L{700 - w * 0.7} {y - 50} Z", P["blue_dark"])
                    for w, y in ((190, b - 120), (150, b - 220), (110, b - 310)))
    return (rrect(540, b - 120, 320, 120, 6, P["red"]) + rrect(570, b - 220, 260, 100, 6, P["red"]) +
            rrect(610, b - 310, 180, 90, 6, P["red"]) + roofs + circle(700, b - 380, 14, P["yellow"]) +
            rrect(500, b - 20, 400, 20, 4, P["white"]))


def seoul():
    b = HORIZON
    return (_tri(400, b, 700, b - 260, 1000, b, P["green_dark"]) + rrect(688, b - 520, 24, 300, 6, P["white"]) +
            rrect(650, b - 480, 100, 50, 16, P["grey"]) + line(700, b - 520, 700, b - 600, width=6) +
            rrect(100, b - 120, 300, 120, 6, P["stone"]) +
            path(f"M70 {b - 120} C150 {b - 140} 350 {b - 140} 430 {b - 120} L380 {b - 180} L120 {b - 180} Z",
                 P["green_dark"]))


def tokyo():
    b = HORIZON
    legs = (path(f"M610 {b} L690 {b - 380} L710 {b - 380} L790 {b} L760 {b} L700 {b - 260} L640 {b} Z", P["red"]) +
            rrect(650, b - 200, 100, 20, 4, P["white"]) + rrect(670, b - 330, 60, 18, 4, P["white"]) +
            line(700, b - 380, 700, b - 470, width=8))
    return (_tri(100, b, 330, b - 300, 560, b, P["blue_dark"]) +
            path(f"M270 {b - 220} L330 {b - 300} L390 {b - 220} L360 {b - 240} L330 {b - 220} L300 {b - 240} Z",
                 P["white"]) + legs)


def sydney():
    b = HORIZON
    sails = "".join(path(f"M{x} {b} C{x + 10} {b - h} {x + 80} {b - h} {x + 120} {b - h * 1.05} "
                         f"C{x + 100} {b - h * 0.5} {x + 90} {b - 30} {x + 110} {b} Z", P["white"])
                    for x, h in ((480, 200), (580, 260), (690, 220), (790, 160)))
    return (rrect(440, b - 30, 520, 30, 4, P["stone"]) + sails +
            path(f"M0 {b - 20} C150 {b - 260} 300 {b - 260} 420 {b - 20}", "none", stroke=P["grey_dark"], width=14))


def auckland():
    b = HORIZON
    return (path(f"M-10 {b} C200 {b - 180} 420 {b - 180} 560 {b} Z", P["green"]) +
            rrect(680, b - 300, 40, 300, 8, P["grey"]) + ellipse(700, b - 320, 60, 34, P["grey"]) +
            line(700, b - 350, 700, b - 560, width=10) + rrect(820, b - 140, 80, 140, 4, P["sky_light"]) +
            rrect(920, b - 100, 70, 100, 4, P["sky_light"]))


def honolulu():
    b = HORIZON
    palms = "".join(line(x, b, x + 20, b - 200, color=P["brown"], width=12) +
                    path(f"M{x + 20} {b - 200} c-50 -10 -80 20 -90 40 M{x + 20} {b - 200} c50 -10 80 20 90 40 "
                         f"M{x + 20} {b - 200} c-20 -40 -10 -70 10 -80", "none", stroke=P["green_dark"], width=12)
                    for x in (180, 960))
    return (path(f"M400 {b} C480 {b - 240} 640 {b - 250} 720 {b - 180} C780 {b - 230} 880 {b - 200} 940 {b} Z",
                 P["green_dark"]) + path(f"M560 {b - 225} C600 {b - 260} 660 {b - 250} 690 {b - 200}", "none",
                                          stroke=P["brown_dark"], width=6) + palms)


def san_francisco():
    b = HORIZON
    towers = "".join(rrect(x - 16, b - 380, 32, 380, 4, P["red"]) + rrect(x - 24, b - 300, 48, 14, 4, P["red"]) +
                     rrect(x - 24, b - 200, 48, 14, 4, P["red"]) for x in (380, 780))
    return (towers + path(f"M-10 {b - 150} C200 {b - 170} 300 {b - 380} 380 {b - 380} C480 {b - 120} 680 {b - 120} "
                          f"780 {b - 380} C860 {b - 170} 980 {b - 150} 1090 {b - 150}", "none", stroke=P["red"],
                          width=10) + rrect(-10, b - 150, W + 20, 22, 4, P["red"]))


def mexico_city():
    b = HORIZON
    return (rrect(650, b - 60, 100, 60, 4, P["stone"]) + rrect(680, b - 380, 40, 320, 6, P["stone"]) +
            rrect(665, b - 400, 70, 24, 6, P["stone_dark"]) +
            path(f"M700 {b - 400} L660 {b - 470} L700 {b - 450} L740 {b - 470} Z", P["yellow"]) +
            circle(700, b - 480, 14, P["yellow"]) +
            _tri(150, b, 330, b - 260, 510, b, P["grey"]) + _tri(270, b - 170, 330, b - 260, 390, b - 170, P["white"]))


def havana():
    b = HORIZON
    return (rrect(520, b - 140, 380, 140, 4, P["cream"]) +
            "".join(rrect(540 + i * 60, b - 120, 30, 120, 4, P["stone_dark"]) for i in range(6)) +
            rrect(640, b - 220, 140, 80, 4, P["cream"]) + _dome(710, b - 220, 70, P["white"]) +
            rrect(700, b - 340, 20, 40, 4, P["white"]) +
            "".join(rrect(x, b - 180, 90, 180, 4, col) for x, col in ((60, P["pink"]), (160, P["sky"]),
                                                                    (260, P["yellow"]), (360, P["green"]))))


def lima():
    b = HORIZON
    return (path(f"M300 {b} L420 {b - 300} L500 {b - 360} L560 {b - 280} L640 {b - 320} L720 {b} Z", P["green_dark"]) +
            path(f"M60 {b} L200 {b - 200} L300 {b} Z", P["green"]) +
            "".join(rrect(x, b - 60 - (i % 2) * 30, 70, 60 + (i % 2) * 30, 4, P["stone"]) for i, x in
                    enumerate(range(740, 1060, 80))) +
            "".join(line(330 + i * 60, b - 40 * i, 700 - i * 30, b - 40 * i, color=P["stone_dark"], width=4)
                    for i in range(1, 5)))


def rio():
    b = HORIZON
    return (path(f"M760 {b} C780 {b - 260} 900 {b - 300} 940 {b - 120} C960 {b - 60} 980 {b - 20} 1000 {b} Z",
                 P["green_dark"]) +
            _tri(250, b, 400, b - 300, 560, b, P["green_dark"]) +
            path(f"M388 {b - 300} L392 {b - 400} L408 {b - 400} L412 {b - 300} Z", P["white"]) +
            rrect(330, b - 396, 140, 18, 6, P["white"]) + circle(400, b - 414, 14, P["white"], width=4))


def buenos_aires():
    b = HORIZON
    return (_tri(640, b, 700, b - 480, 760, b, P["white"]) + rrect(640, b - 20, 120, 20, 4, P["stone"]) +
            rrect(690, b - 300, 20, 24, 4, P["sky_light"]) +
            "".join(rrect(x, b - 160, 100, 160, 4, col) for x, col in ((120, P["blue"]), (230, P["yellow"]),
                                                                     (340, P["red"]), (850, P["green"]))))


def new_york():
    b = HORIZON
    statue = (rrect(160, b - 80, 80, 80, 4, P["stone_dark"]) + rrect(180, b - 240, 40, 160, 12, P["green"]) +
              circle(200, b - 260, 22, P["green"]) + line(220, b - 240, 250, b - 330, color=P["green"], width=12) +
              path(f"M240 {b - 330} l10 -30 l10 30 Z", P["yellow"]))
    empire = (rrect(620, b - 300, 160, 300, 4, P["grey"]) + rrect(650, b - 400, 100, 100, 4, P["grey"]) +
              rrect(675, b - 470, 50, 70, 4, P["grey"]) + line(700, b - 470, 700, b - 560, width=8))
    others = "".join(rrect(x, b - h, 90, h, 4, P["grey_dark"]) for x, h in ((440, 220), (820, 260), (930, 180)))
    return others + empire + statue


def reykjavik():
    b = HORIZON
    steps = "".join(rrect(700 - w / 2, b - h, w, h, 4, P["white"]) for w, h in ((300, 140), (220, 220), (150, 300)))
    return (_tri(0, b, 200, b - 200, 420, b, P["grey"]) + _tri(140, b - 140, 200, b - 200, 260, b - 140, P["white"]) +
            steps + path(f"M650 {b - 300} L700 {b - 520} L750 {b - 300} Z", P["white"]) +
            line(700, b - 520, 700, b - 560, width=6))


def london():
    b = HORIZON
    return (rrect(640, b - 420, 100, 420, 4, P["sand"]) + rrect(626, b - 340, 128, 110, 6, P["sand_dark"]) +
            circle(690, b - 285, 42, P["white"]) + line(690, b - 285, 690, b - 310, width=5) +
            line(690, b - 285, 708, b - 280, width=5) + _tri(640, b - 420, 690, b - 540, 740, b - 420, P["grey_dark"]) +
            rrect(760, b - 120, 300, 120, 4, P["sand"]) + rrect(200, b - 260, 14, 260, 4, P["grey_dark"]) +
            circle(207, b - 260, 120, "none", stroke=P["grey_dark"], width=8))


def amsterdam():
    b = HORIZON
    houses = "".join(path(f"M{x} {b} L{x} {b - h} L{x + 35} {b - h - 50} L{x + 70} {b - h} L{x + 70} {b} Z", col) +
                     rrect(x + 22, b - h + 10, 26, 34, 4, P["white"], width=4)
                     for x, h, col in ((80, 200, P["brown"]), (150, 240, P["terracotta"]), (220, 190, P["brown_dark"]),
                                       (290, 230, P["ochre"]), (360, 210, P["brown"])))
    mill = (path(f"M760 {b} L790 {b - 260} L850 {b - 260} L880 {b} Z", P["terracotta"]) +
            "".join(line(820, b - 270, 820 + dx, b - 270 + dy, width=14) for dx, dy in
                    ((-150, -120), (150, 120), (120, -150), (-120, 150))))
    return houses + mill


def berlin():
    b = HORIZON
    return (rrect(540, b - 260, 360, 50, 4, P["stone"]) +
            "".join(rrect(560 + i * 66, b - 210, 30, 210, 4, P["stone"]) for i in range(6)) +
            rrect(680, b - 300, 80, 40, 4, P["green"]) + circle(720, b - 320, 16, P["green"]) +
            rrect(200, b - 440, 16, 440, 4, P["grey"]) + circle(208, b - 380, 40, P["grey"]) +
            line(208, b - 440, 208, b - 520, width=6))


def barcelona():
    b = HORIZON
    spires = "".join(path(f"M{x - 26} {b} L{x - 22} {b - h} C{x - 16} {b - h - 60} {x + 16} {b - h - 60} "
                          f"{x + 22} {b - h} L{x + 26} {b} Z", P["sand"]) + circle(x, b - h - 50, 10, P["orange"])
                     for x, h in ((560, 300), (640, 380), (720, 380), (800, 300)))
    return (rrect(520, b - 160, 320, 160, 6, P["sand_dark"]) + spires +
            "".join(rrect(560 + i * 60, b - 120, 24, 50, 10, P["brown_dark"], stroke=None) for i in range(5)))


# ------------------------------------------------------------------ the cities
# sky: (top, bottom) of the day sky; walls: the house colours; roof: "flat", "pitched" or "dome";
# ground: the street; people: two cast members (see art.CAST for the fields).
CITIES = [
    dict(key="istanbul", city="Istanbul", country="Turkey", landmark=istanbul,
         sky=("sky", "sky_light"), walls=("cream", "terracotta", "ochre"), roof="pitched", ground="stone_dark",
         names=["Istanbul", "Istanbul", "Istambul", "Стамбул", "Estambul", "อิสตันบูล", "イスタンブール"], hello="Merhaba",
         people=[dict(name="elif", skin="skin2", shirt="red", legs="blue_dark", hair="brown_dark", style="long", extra=""),
                 dict(name="mehmet", skin="skin2", shirt="blue", legs="ink", hair="ink", style="short",
                      extra="moustache")],
         tune=dict(scale="D:0,1,4,5,7,8,10", tempo=150, lead="oud", seed=4)),
    dict(key="dubai", city="Dubai", country="United Arab Emirates", landmark=dubai,
         sky=("sky", "cream"), walls=("sand", "white", "stone"), roof="flat", ground="sand",
         names=["Dubai", "Dubai", "Dubai", "Дубай", "Dubái", "ดูไบ", "ドバイ"], hello="Marhaba",
         people=[dict(name="layla", skin="skin2", shirt="purple", legs="ink", hair="ink", style="scarf", extra=""),
                 dict(name="omar", skin="skin2", shirt="white", legs="stone_dark", hair="ink", style="short",
                      extra="beard")],
         tune=dict(scale="E:0,1,4,5,7,8,11", tempo=120, lead="flute", seed=5)),
    dict(key="mumbai", city="Mumbai", country="India", landmark=mumbai,
         sky=("sky", "sky_light"), walls=("pink", "ochre", "sky"), roof="flat", ground="sand_dark",
         names=["Mumbai", "Mumbai", "Mumbai", "Мумбаи", "Bombay", "มุมไบ", "ムンバイ"], hello="Namaste",
         people=[dict(name="priya", skin="skin3", shirt="orange", legs="purple", hair="ink", style="long", extra=""),
                 dict(name="arjun", skin="skin3", shirt="green", legs="cream", hair="ink", style="short", extra="")],
         tune=dict(scale="C:0,2,4,5,7,9,10", tempo=140, lead="sitar", seed=6)),
    dict(key="kathmandu", city="Kathmandu", country="Nepal", landmark=kathmandu,
         sky=("sky", "white"), walls=("brown", "terracotta", "cream"), roof="pitched", ground="brown",
         names=["Kathmandu", "Kathmandu", "Katmandu", "Катманду", "Katmandú", "กาฐมาณฑุ", "カトマンズ"], hello="Namaste",
         people=[dict(name="pema", skin="skin2", shirt="red", legs="brown_dark", hair="ink", style="puffs", extra=""),
                 dict(name="tenzin", skin="skin2", shirt="orange", legs="red", hair="ink", style="bald", extra="")],
         tune=dict(scale="D:0,2,3,7,9", tempo=100, lead="bells", seed=7)),
    dict(key="bangkok", city="Bangkok", country="Thailand", landmark=bangkok,
         sky=("sky", "yellow"), walls=("orange", "green", "cream"), roof="pitched", ground="grey",
         names=["Bangkok", "Băng Cốc", "Banguecoque", "Бангкок", "Bangkok", "กรุงเทพฯ", "バンコク"], hello="Sawasdee",
         people=[dict(name="mali", skin="skin2", shirt="pink", legs="purple", hair="ink", style="bun", extra=""),
                 dict(name="somchai", skin="skin2", shirt="yellow", legs="blue_dark", hair="ink", style="short",
                      extra="")],
         tune=dict(scale="G:0,2,4,7,9", tempo=132, lead="xylophone", seed=8)),
    dict(key="hanoi", city="Hanoi", country="Vietnam", landmark=hanoi,
         sky=("sky", "sky_light"), walls=("yellow", "ochre", "green"), roof="pitched", ground="grey",
         names=["Hanoi", "Hà Nội", "Hanói", "Ханой", "Hanói", "ฮานอย", "ハノイ"], hello="Xin chào",
         people=[dict(name="lan", skin="skin1", shirt="white", legs="white", hair="ink", style="long", extra="conical"),
                 dict(name="minh", skin="skin1", shirt="blue", legs="ink", hair="ink", style="short", extra="")],
         tune=dict(scale="F:0,2,5,7,9", tempo=110, lead="zither", seed=9)),
    dict(key="beijing", city="Beijing", country="China", landmark=beijing,
         sky=("sky", "cream"), walls=("red", "grey", "stone"), roof="pitched", ground="stone_dark",
         names=["Beijing", "Bắc Kinh", "Pequim", "Пекин", "Pekín", "ปักกิ่ง", "北京"], hello="Nǐ hǎo",
         people=[dict(name="mei", skin="skin1", shirt="red", legs="ink", hair="ink", style="bob", extra=""),
                 dict(name="wei", skin="skin1", shirt="grey_dark", legs="ink", hair="ink", style="short", extra="")],
         tune=dict(scale="A:0,2,4,7,9", tempo=116, lead="erhu", seed=10)),
    dict(key="seoul", city="Seoul", country="South Korea", landmark=seoul,
         sky=("sky", "pink"), walls=("white", "sky", "grey"), roof="flat", ground="grey",
         names=["Seoul", "Seoul", "Seul", "Сеул", "Seúl", "โซล", "ソウル"], hello="Annyeong",
         people=[dict(name="jiwoo", skin="skin1", shirt="pink", legs="blue", hair="brown_dark", style="bob", extra=""),
                 dict(name="minho", skin="skin1", shirt="grey_dark", legs="grey", hair="ink", style="short", extra="")],
         tune=dict(scale="C:0,2,4,7,9", tempo=128, lead="synth", seed=11)),
    dict(key="tokyo", city="Tokyo", country="Japan", landmark=tokyo,
         sky=("sky", "pink"), walls=("white", "grey", "red"), roof="flat", ground="grey",
         names=["Tokyo", "Tokyo", "Tóquio", "Токио", "Tokio", "โตเกียว", "東京"], hello="Konnichiwa",
         people=[dict(name="yuki", skin="skin1", shirt="purple", legs="ink", hair="ink", style="puffs", extra=""),
                 dict(name="haruto", skin="skin1", shirt="blue_dark", legs="ink", hair="ink", style="short", extra="")],
         tune=dict(scale="E:0,1,5,7,8", tempo=112, lead="koto", seed=12)),
    dict(key="sydney", city="Sydney", country="Australia", landmark=sydney,
         sky=("sky", "sky_light"), walls=("sand", "white", "terracotta"), roof="pitched", ground="sand",
         names=["Sydney", "Sydney", "Sydney", "Сидней", "Sídney", "ซิดนีย์", "シドニー"], hello="G'day",
         people=[dict(name="chloe", skin="skin1", shirt="yellow", legs="blue", hair="ochre", style="long", extra=""),
                 dict(name="jack", skin="skin3", shirt="green", legs="sand_dark", hair="ink", style="short", extra="cap")],
         tune=dict(scale="G:0,2,4,5,7,9,11", tempo=136, lead="whistle", seed=13)),
    dict(key="auckland", city="Auckland", country="New Zealand", landmark=auckland,
         sky=("sky", "green"), walls=("white", "sky", "green"), roof="pitched", ground="green_dark",
         names=["Auckland", "Auckland", "Auckland", "Окленд", "Auckland", "โอ๊คแลนด์", "オークランド"], hello="Kia ora",
         people=[dict(name="aroha", skin="skin3", shirt="green", legs="ink", hair="ink", style="long", extra=""),
                 dict(name="nikau", skin="skin3", shirt="blue_dark", legs="brown", hair="ink", style="short", extra="")],
         tune=dict(scale="A:0,2,4,5,7,9,11", tempo=104, lead="guitar", seed=14)),
    dict(key="honolulu", city="Honolulu", country="United States", landmark=honolulu,
         sky=("sky", "cream"), walls=("pink", "sky", "yellow"), roof="pitched", ground="sand",
         names=["Honolulu", "Honolulu", "Honolulu", "Гонолулу", "Honolulu", "โฮโนลูลู", "ホノルル"], hello="Aloha",
         people=[dict(name="leilani", skin="skin2", shirt="pink", legs="yellow", hair="ink", style="long", extra="flower"),
                 dict(name="kai", skin="skin3", shirt="sky", legs="blue_dark", hair="ink", style="short", extra="")],
         tune=dict(scale="F:0,2,4,5,7,9,11", tempo=96, lead="ukulele", seed=15)),
    dict(key="san_francisco", city="San Francisco", country="United States", landmark=san_francisco,
         sky=("sky", "grey"), walls=("yellow", "sky", "pink"), roof="pitched", ground="grey",
         names=["San Francisco", "San Francisco", "São Francisco", "Сан-Франциско", "San Francisco", "ซานฟรานซิสโก",
                "サンフランシスコ"], hello="Hello",
         people=[dict(name="maya", skin="skin3", shirt="orange", legs="blue", hair="ink", style="puffs", extra=""),
                 dict(name="leo", skin="skin1", shirt="red", legs="blue_dark", hair="ochre", style="short", extra="cap")],
         tune=dict(scale="C:0,2,3,5,7,9,10", tempo=124, lead="piano", seed=16)),
    dict(key="mexico_city", city="Mexico City", country="Mexico", landmark=mexico_city,
         sky=("sky", "yellow"), walls=("pink", "orange", "green"), roof="flat", ground="terracotta",
         names=["Mexico City", "Thành phố México", "Cidade do México", "Мехико", "Ciudad de México", "เม็กซิโกซิตี",
                "メキシコシティ"], hello="¡Hola",
         people=[dict(name="sofia", skin="skin2", shirt="pink", legs="green", hair="ink", style="long", extra="flower"),
                 dict(name="diego", skin="skin2", shirt="white", legs="ink", hair="ink", style="short",
                      extra="moustache")],
         tune=dict(scale="G:0,2,4,5,7,9,11", tempo=160, lead="trumpet", seed=17)),
    dict(key="havana", city="Havana", country="Cuba", landmark=havana,
         sky=("sky", "cream"), walls=("pink", "sky", "yellow"), roof="flat", ground="stone_dark",
         names=["Havana", "La Habana", "Havana", "Гавана", "La Habana", "ฮาวานา", "ハバナ"], hello="¡Hola",
         people=[dict(name="carmen", skin="skin3", shirt="red", legs="white", hair="ink", style="bun", extra="flower"),
                 dict(name="ernesto", skin="skin2", shirt="white", legs="sand_dark", hair="grey", style="short",
                      extra="moustache")],
         tune=dict(scale="A:0,2,3,5,7,8,10", tempo=138, lead="piano", seed=18)),
    dict(key="lima", city="Lima", country="Peru", landmark=lima,
         sky=("sky", "white"), walls=("yellow", "stone", "red"), roof="flat", ground="stone_dark",
         names=["Lima", "Lima", "Lima", "Лима", "Lima", "ลิมา", "リマ"], hello="¡Hola",
         people=[dict(name="valeria", skin="skin2", shirt="red", legs="purple", hair="ink", style="long", extra=""),
                 dict(name="mateo", skin="skin3", shirt="orange", legs="brown", hair="ink", style="short", extra="")],
         tune=dict(scale="E:0,3,5,7,10", tempo=108, lead="panflute", seed=19)),
    dict(key="rio", city="Rio de Janeiro", country="Brazil", landmark=rio,
         sky=("sky", "sky_light"), walls=("yellow", "green", "white"), roof="flat", ground="sand",
         names=["Rio de Janeiro", "Rio de Janeiro", "Rio de Janeiro", "Рио-де-Жанейро", "Río de Janeiro",
                "ริโอเดจาเนโร", "リオデジャネイロ"], hello="Olá",
         people=[dict(name="ana", skin="skin3", shirt="yellow", legs="green", hair="ink", style="puffs", extra=""),
                 dict(name="joao", skin="skin2", shirt="green", legs="blue", hair="brown_dark", style="short", extra="")],
         tune=dict(scale="D:0,2,4,5,7,9,11", tempo=150, lead="flute", seed=20)),
    dict(key="buenos_aires", city="Buenos Aires", country="Argentina", landmark=buenos_aires,
         sky=("sky", "sky_light"), walls=("blue", "yellow", "red"), roof="flat", ground="stone_dark",
         names=["Buenos Aires", "Buenos Aires", "Buenos Aires", "Буэнос-Айрес", "Buenos Aires", "บัวโนสไอเรส",
                "ブエノスアイレス"], hello="¡Hola",
         people=[dict(name="lucia", skin="skin1", shirt="red", legs="ink", hair="brown_dark", style="bun", extra=""),
                 dict(name="martin", skin="skin1", shirt="purple", legs="ink", hair="brown_dark", style="short", extra="")],
         tune=dict(scale="A:0,2,3,5,7,8,11", tempo=118, lead="bandoneon", seed=21)),
    dict(key="new_york", city="New York", country="United States", landmark=new_york,
         sky=("sky", "sky_light"), walls=("brown", "grey", "terracotta"), roof="flat", ground="grey_dark",
         names=["New York", "New York", "Nova York", "Нью-Йорк", "Nueva York", "นิวยอร์ก", "ニューヨーク"], hello="Hello",
         people=[dict(name="zoe", skin="skin3", shirt="yellow", legs="blue_dark", hair="ink", style="puffs", extra=""),
                 dict(name="marcus", skin="skin3", shirt="red", legs="blue", hair="ink", style="short", extra="cap")],
         tune=dict(scale="Bb:0,2,3,5,7,9,10", tempo=126, lead="sax", seed=22)),
    dict(key="reykjavik", city="Reykjavik", country="Iceland", landmark=reykjavik,
         sky=("sky_light", "white"), walls=("red", "sky", "yellow"), roof="pitched", ground="white",
         names=["Reykjavik", "Reykjavík", "Reykjavík", "Рейкьявик", "Reikiavik", "เรคยาวิก", "レイキャビク"], hello="Halló",
         people=[dict(name="sigrid", skin="skin1", shirt="sky", legs="ink", hair="yellow", style="long", extra="beanie"),
                 dict(name="bjorn", skin="skin1", shirt="red", legs="ink", hair="ochre", style="short", extra="beard")],
         tune=dict(scale="D:0,2,3,5,7,9,10", tempo=92, lead="bells", seed=23)),
    dict(key="london", city="London", country="United Kingdom", landmark=london,
         sky=("grey", "sky_light"), walls=("terracotta", "brown", "cream"), roof="pitched", ground="grey",
         names=["London", "Luân Đôn", "Londres", "Лондон", "Londres", "ลอนดอน", "ロンドン"], hello="Hello",
         people=[dict(name="olivia", skin="skin1", shirt="blue_dark", legs="ink", hair="ochre", style="bob", extra=""),
                 dict(name="oliver", skin="skin3", shirt="red", legs="ink", hair="ink", style="short", extra="")],
         tune=dict(scale="F:0,2,4,5,7,9,11", tempo=120, lead="brass", seed=24)),
    dict(key="amsterdam", city="Amsterdam", country="Netherlands", landmark=amsterdam,
         sky=("sky", "white"), walls=("brown", "brown_dark", "terracotta"), roof="pitched", ground="stone_dark",
         names=["Amsterdam", "Amsterdam", "Amsterdã", "Амстердам", "Ámsterdam", "อัมสเตอร์ดัม", "アムステルダム"],
         hello="Hallo",
         people=[dict(name="anna", skin="skin1", shirt="orange", legs="blue", hair="yellow", style="puffs", extra=""),
                 dict(name="daan", skin="skin1", shirt="blue", legs="ink", hair="ochre", style="short", extra="")],
         tune=dict(scale="C:0,2,4,5,7,9,11", tempo=144, lead="organ", seed=25)),
    dict(key="berlin", city="Berlin", country="Germany", landmark=berlin,
         sky=("sky", "sky_light"), walls=("stone", "grey", "ochre"), roof="flat", ground="grey",
         names=["Berlin", "Berlin", "Berlim", "Берлин", "Berlín", "เบอร์ลิน", "ベルリン"], hello="Hallo",
         people=[dict(name="lena", skin="skin1", shirt="green", legs="ink", hair="brown", style="long", extra=""),
                 dict(name="jonas", skin="skin2", shirt="grey_dark", legs="blue_dark", hair="brown_dark",
                      style="short", extra="")],
         tune=dict(scale="G:0,2,4,5,7,9,11", tempo=132, lead="brass", seed=26)),
    dict(key="barcelona", city="Barcelona", country="Spain", landmark=barcelona,
         sky=("sky", "yellow"), walls=("ochre", "cream", "terracotta"), roof="flat", ground="sand_dark",
         names=["Barcelona", "Barcelona", "Barcelona", "Барселона", "Barcelona", "บาร์เซโลนา", "バルセロナ"],
         hello="¡Hola",
         people=[dict(name="laia", skin="skin2", shirt="red", legs="ink", hair="ink", style="bun", extra=""),
                 dict(name="pau", skin="skin2", shirt="yellow", legs="blue_dark", hair="brown_dark", style="short",
                      extra="")],
         tune=dict(scale="E:0,1,4,5,7,8,10", tempo=148, lead="guitar", seed=27)),
]

GREETINGS = ["{hello}, {city}!", "Xin chào, {city}!", "Olá, {city}!", "Привет, {city}!", "¡Hola, {city}!",
             "สวัสดี {city}!", "こんにちは、{city}！"]


def completed_names(city):
    """The completed chapter's title in the seven languages: a greeting to the city in its own name."""
    english = city["hello"]
    texts = [GREETINGS[0].format(hello=english, city=city["city"])]
    texts += [template.format(city=name) for template, name in zip(GREETINGS[1:], city["names"][1:])]
    if english.startswith("¡"):  # a Spanish greeting is closed the Spanish way
        texts[0] = f"{english}, {city['city']}!"
    return texts


def _houses(city, night):
    """A low house at each side, leaving the horizon between them to the landmark."""
    g = GROUND
    out = []
    walls = city["walls"]
    for i, x0 in enumerate((-70, 920)):
        h = 190 + (i * 53) % 70
        top = g - h
        wall = P[walls[i % len(walls)]]
        if city["roof"] == "pitched":
            out.append(path(f"M{x0 - 12} {top} L{x0 + 90} {top - 60} L{x0 + 192} {top} Z", P["terracotta"]
                            if wall != P["terracotta"] else P["brown_dark"]))
        else:
            out.append(rrect(x0 - 8, top - 16, 196, 22, 4, P["stone_dark"]))
        out.append(path(f"M{x0} {top} L{x0 + 180} {top} L{x0 + 180} {g} L{x0} {g} Z", wall))
        for col in range(2):
            lit = night and (col + i) % 2 == 0
            out.append(rrect(x0 + 30 + col * 76, top + 40, 46, 64, 8, P["yellow"] if lit else P["sky_light"], width=5))
    return "".join(out)


def background(city, night=False):
    """The city's picture background: sky, landmark, houses, ground."""
    top, bottom = (P["night"], P["night_light"]) if night else (P[city["sky"][0]], P[city["sky"][1]])
    out = [_sky(W, H, top, bottom, "sky")]
    if night:
        out += [circle(x, y, 5, P["white"], stroke=None) for x, y in ((120, 90), (400, 60), (610, 150), (980, 80),
                                                                      (860, 200))]
        out.append(circle(160, 200, 40, P["cream"], stroke=None))
    else:
        out.append(cloud(200, 120, 200, P["white"], stroke=None, extra=' opacity="0.85"'))
        out.append(cloud(900, 80, 150, P["white"], stroke=None, extra=' opacity="0.85"'))
    # the landmark stands in the middle of the frame, between the places where people stand
    landmark = f'<g transform="translate(540 {HORIZON}) scale(0.8) translate(-560 {-HORIZON})">{city["landmark"]()}</g>'
    out.append(f'<g opacity="{0.75 if night else 1}">{landmark}</g>')
    out.append(_houses(city, night))
    out.append(path(f"M-10 {GROUND} L{W + 10} {GROUND} L{W + 10} {H + 10} L-10 {H + 10} Z", P[city["ground"]]))
    out.append(rrect(-10, GROUND, W + 20, 26, 0, P["stone"] if city["ground"] != "stone" else P["stone_dark"]))
    for row in range(3):
        y = GROUND + 80 + row * 60
        out.append(line(-10, y, W + 10, y, color=P["ink"], width=3).replace('/>', ' opacity="0.15"/>'))
    return svg(W, H, "".join(out))


def scene(city):
    """The chapter scene of the win popup: the landmark large, over the city's sky and ground."""
    top, bottom = P[city["sky"][0]], P[city["sky"][1]]
    out = [_sky(W, H, top, bottom, "sky"),
           cloud(180, 140, 220, P["white"], stroke=None, extra=' opacity="0.85"'),
           cloud(880, 110, 170, P["white"], stroke=None, extra=' opacity="0.85"'),
           f'<g transform="translate(540 720) scale(1.1) translate(-560 {-HORIZON})">{city["landmark"]()}</g>',
           path(f"M-10 720 L{W + 10} 720 L{W + 10} {H + 10} L-10 {H + 10} Z",
                P[city["ground"]])]
    return svg(W, H, "".join(out))
