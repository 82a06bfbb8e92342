"""The 240 pictures of chapters 4-27, built from the journey plan (tools/bot-drawings/journey_plan.txt).

Every picture tells one small story in the city's own setting: one of the city's people misses
the object, the spot marks where it goes, and once it is drawn the person cheers. Where the
object belongs decides the picture's layout (`KINDS`): held in the hands, worn on the head, at
the feet, on a table, up in the sky, on a wall, on the water, beside the person, or big in the
street. The mood of the before state follows from the word (`MOODS`): a light
source leaves the street dark, something warm is missed in the cold, something cooling in the
heat, music is missed in silence.

Picture features beyond flat images, so that every path of the loader and the play controller
is used by the content:
- the tenth level of every chapter: the first person is a skeleton in the after state
  (`Skeletons/Pictures/Cast/<name>`, animation "cheer"), and the before state is a container
  whose children (body, arms, sad face) fade out;
- animals come to life in the after state as skeletons (`Skeletons/Pictures/Items/<word>`):
  in chapters of even 0-based index (5 Dubai, 7 Kathmandu, ...) with the named animation "idle",
  in the others through `animKey` "hop", which picks the data set's last animation containing
  "hop"; in every fourth chapter (index 4, 8, ...: Dubai, Hanoi, ...) the drawn item itself is
  that skeleton, so the success effect fades a skeletal graphic in;
- a light source's glow is an after image tagged "abc", fading in to its authored opacity.
"""
import re

from art import P, rain, sparkle, heart, note, drop, rrect, circle, path, line
from scenery import table, river, glow, dim, GROUND
from levels import who, head_of, hands_of, raised_hand_of
from doodle_items import COLOURS

# Where each word's object goes in its picture.
KIND_LISTS = {
    "hand": "lighter, guitar, spoon, mug, potato, popsicle, passport, purse, camera, banana, baseball bat, bucket, axe, "
            "apple, peanut, fish, book, broom, coffee cup, leaf, paper clip, pear, megaphone, paintbrush, "
            "tennis racquet, basketball, donut, toothbrush, remote control, teddy-bear, "
            "golf club, wine glass, drill, soccer ball, saxophone, baseball, postcard, feather, lollipop, strawberry, "
            "wine bottle, hamburger, violin, fork, grapes, cookie, sword, paint can, carrot, hammer, mushroom, "
            "hockey stick, broccoli, ice cream, frying pan, flower, flashlight, pineapple, cake, "
            "candle, stethoscope, t-shirt, shorts, pants, jacket, sweater, belt, bowtie, suitcase, hand, ear, eye, "
            "tooth, calculator, radio, skull, diamond",
    "raised": "underwear, face",  # held up high for all to see: laundry to hang, a painted face
    "head": "hat, crown, headphones, helmet",
    "overhead": "umbrella",
    "feet": "sock, rollerskates, skateboard",
    "table": "vase, laptop, microwave, birthday cake, house plant, television, teapot, anvil, stereo",
    "sky": "airplane, helicopter, snowflake, angel, butterfly, parachute, lightning, tornado, rain, sun, cloud, "
           "rainbow, chandelier, ceiling fan, bat, hurricane",
    "wall": "clock, picture frame, power outlet, smiley face, The Mona Lisa",
    "doorway": "door",
    "water": "bridge, swan, duck, whale, crab, octopus, cruise ship, sailboat, penguin",
    "beside": "pillow, cactus, motorbike, horse, campfire, drums, "
              "couch, lion, stop sign, harp, tree, hedgehog, owl, snail, sheep, "
              "rake, chair, flamingo, spider, table, ladder, mermaid, snowman, "
              "wheel, bed, rabbit, zebra, see saw, bicycle, tent, palm tree, "
              "swing set, sink, washing machine",
    "big": "castle, mountain, lighthouse, house, church, windmill, barn, roller coaster, "
           "streetlight, traffic light, cello, car, bus, school bus, police car, tractor, elephant, giraffe, rhinoceros",
}
KINDS = {word.strip(): kind for kind, words in KIND_LISTS.items() for word in words.split(",")}

# The before state's mood, by word; every other word has none.
MOOD_LISTS = {
    "dark": "lighter, streetlight, campfire, chandelier, flashlight, candle, lighthouse, television",
    "cold": "sock, jacket, sweater, mug, coffee cup, teapot, pants",
    "snow": "snowman, snowflake",
    "hot": "popsicle, ice cream, cactus, t-shirt, shorts, ceiling fan, rain, cloud, palm tree, umbrella, lollipop",
    "quiet": "drums, harp, guitar, violin, saxophone, radio, headphones, megaphone, stereo, cello",
}
MOODS = {word.strip(): mood for mood, words in MOOD_LISTS.items() for word in words.split(",")}

ANIMALS = {"elephant", "horse", "fish", "swan", "duck", "lion", "whale", "penguin", "crab", "hedgehog", "owl",
           "snail", "sheep", "octopus", "flamingo", "bat", "spider", "rabbit", "giraffe", "zebra", "butterfly",
           "rhinoceros", "mermaid"}

# Objects that look like the city's own landmark (a windmill in Amsterdam) stand on the left,
# so that the two stand side by side instead of one in front of the other.
BESIDE_THE_LANDMARK = {"windmill"}

# What the cast wear on their heads (`extra`), so that a missing hat goes to a bare head.
HEADWEAR = {"cap", "conical", "beanie"}

# Scale of the item (on its 240 x 240 canvas) by kind.
SCALE = dict(hand=0.9, raised=0.9, head=0.6, overhead=1.3, feet=0.8, table=1.0, sky=1.5, wall=0.85, doorway=1.2, water=1.3, beside=1.3,
             big=2.0)


def _tint(colour, opacity):
    return f'<rect width="1080" height="1000" fill="{P[colour]}" opacity="{opacity}"/>'


def _hearts(points):
    return "".join(heart(x, y, s) for x, y, s in points)


def _sparkles(points, colour=P["yellow"]):
    return "".join(sparkle(x, y, r, colour) for x, y, r in points)


def _notes(points):
    return "".join(note(x, y) for x, y in points)


def _wall(cx, city_wall):
    """A house wall beside the person, for what hangs on a wall."""
    return (rrect(cx - 160, 250, 320, GROUND - 240, 8, P[city_wall]) +
            rrect(cx - 170, 232, 340, 28, 6, P["stone_dark"]))


def _bank(x, width):
    return rrect(x - width / 2, 690, width, 80, 12, P["sand_dark"])


def _item_place(kind, member, other_x):
    hx, hy = head_of(member)
    s = member["scale"]
    if kind == "hand":
        x, y = hands_of(member)
        return x, y - 40 * s
    if kind == "raised":
        x, y = raised_hand_of(member)
        return x, y - 90 * s
    if kind == "head":
        return hx, hy - 78 * s
    if kind == "overhead":
        return hx, hy - 190 * s
    if kind == "feet":
        return member["x"] + 20, member["feet"] - 30 * s
    if kind == "table":
        return other_x, 720 - 16 - 96 * SCALE["table"]
    if kind == "sky":
        return other_x, 210
    if kind == "wall":
        return other_x, 430
    if kind == "doorway":
        return other_x, GROUND + 10 - 112 * SCALE["doorway"]
    if kind == "water":
        return other_x, 760
    if kind == "big":
        return other_x, member["feet"] - 112 * SCALE["big"]
    return other_x, member["feet"] - 112 * SCALE["beside"]


POSES = dict(hand=("down", "hold"), raised=("down", "reach"), head=("down", "up"), overhead=("hug", "up"), feet=("hug", "up"),
             table=("down", "up"), sky=("down", "up"), wall=("down", "up"), doorway=("down", "up"), water=("down", "up"),
             beside=("down", "up"), big=("hug", "up"))


# Words of a level's story that set its scene (see story_cues): word beginnings, or whole words
# where a beginning would also catch other words (hot, hotel).
CUES = dict(
    night=r"\b(night|dark|dusk|evening)",
    rain=r"\b(rain|rains|rainy|raining|monsoon|storm|drizzle)\b",  # not the rainforest
    grey=r"\b(grey|gray|gloomy|overcast)\b",
    cold=r"\b(cold|shiver|snow|winter|freez|frost|chilly|icy)",
    hot=r"\b(hot|heat|melting|scorching|sweat|sunburn)\b",
    stall=r"\b(market|stall|cart|shop|kiosk|bakery|counter|vendor|seller)",
    green=r"\b(park|garden|field|farm|forest|meadow|orchard|hill)",
    friend=r"\b(children|friends|family|couple|two|together|grandma|grandpa|kids)\b",
)


def story_cues(story):
    """The scene words of a story: when, in what weather, where and with whom it happens."""
    return {cue for cue, pattern in CUES.items() if re.search(pattern, story.lower())}


def _grass(side_x):
    bushes = "".join(path(f"M{x - 70} {GROUND + 10} C{x - 70} {GROUND - 70} {x + 70} {GROUND - 70} {x + 70} "
                          f"{GROUND + 10} Z", P["green"]) for x in (60, 1020))
    return (path(f"M-10 {GROUND} L1090 {GROUND} L1090 1010 L-10 1010 Z", P["green"]) + bushes +
            "".join(path(f"M{x} {GROUND + 60 + (x * 7) % 120} l8 -22 l8 22", "none", stroke=P["green_dark"], width=5)
                    for x in range(40, 1080, 110)))


def _stall(cx, colour):
    """A market stall with its awning behind the object's place."""
    top = GROUND - 330
    stripes = "".join(rrect(cx - 200 + i * 400 / 6, top, 400 / 6, 60, 0, colour if i % 2 == 0 else P["cream"],
                            stroke=None) for i in range(6))
    return (line(cx - 190, top + 40, cx - 190, GROUND + 40, width=12) + line(cx + 190, top + 40, cx + 190, GROUND + 40,
                                                                             width=12) +
            stripes + rrect(cx - 200, top, 400, 60, 6, "none") +
            rrect(cx - 210, GROUND - 40, 420, 40, 10, P["brown"]) + rrect(cx - 200, GROUND, 400, 50, 6, P["brown_dark"]))


def journey_level(chapter_index, j, word, city, story=""):
    """One picture of chapter `chapter_index` (0-based), level `j` (0-9) of the chapter, telling `story`."""
    kind, mood = KINDS.get(word, "beside"), MOODS.get(word, "")  # a word new to the plan stands beside
    if kind == "hand" and j % 2 and j != 9:  # every other held object is held up high, against the sky
        kind = "raised"
    cues = story_cues(story)
    if not mood:
        mood = "cold" if "cold" in cues else "hot" if "hot" in cues else ""
    people = city["people"]
    if kind == "head" and people[j % 2]["extra"] in HEADWEAR:  # the one with a bare head misses the hat
        people = people[::-1]
    if kind == "hand" and COLOURS.get(word, ("",))[0] == people[j % 2]["shirt"]:  # would vanish on the shirt
        kind = "raised"
    left = j % 2 == 0 and word not in BESIDE_THE_LANDMARK
    person_x, other_x = (300, 740) if left else (780, 340)
    before_pose, after_pose = POSES[kind]
    feet = 930
    scale = 1.0
    if kind == "water":
        feet, scale = 720, 0.75
        person_x, other_x = (170, 650) if left else (910, 430)
    member = who(people[j % 2]["name"], person_x, feet, scale, before=before_pose, after=after_pose)
    cast = [member]
    cheer = None
    if j == 9:  # the chapter's last level: both people, the first one cheers as a skeleton
        friend_x = 120 if not left else 960
        if kind == "big":  # a big object would hide the friend: the friend stands on the far side
            friend_x = 960 if not left else 120
        if kind in ("water",):
            friend_x = person_x + (160 if left else -160)
        cast.append(who(people[(j + 1) % 2]["name"], friend_x, feet + 10, scale * 0.85, before="down", after="up"))
        cheer = 0
    if "friend" in cues and j != 9:  # someone to share the moment with, at the frame's edge
        friend_x = 90 if left else 990
        if kind in ("hand", "raised") and not left:  # clear of the object in the right hand
            friend_x = person_x - 230
        cast.append(who(people[(j + 1) % 2]["name"], friend_x, feet + 10, scale * 0.8,
                        before="down", after="up"))
    x, y = _item_place(kind, member, other_x)
    props, before, after = "", "", ""
    if "green" in cues and kind != "water":
        props += _grass(other_x)
    if "stall" in cues and kind in ("hand", "raised", "table", "beside", "feet", "head"):
        props += _stall(other_x if kind in ("table", "beside") else (740 if left else 340),
                        P[("red", "green", "blue", "orange")[j % 4]])
    if kind == "table":
        props += table(other_x, 720, 300)
    elif kind in ("wall", "doorway"):
        props += _wall(other_x, city["walls"][j % len(city["walls"])])
    elif kind == "water":
        props += river(700) + _bank(person_x, 380)
    hx, hy = head_of(member)
    night = mood == "dark" or "night" in cues
    bg = f"{city['key']}_night" if night else f"{city['key']}_day"
    glow_spot = None
    if "rain" in cues:
        before += _tint("grey_dark", 0.3) + rain(0, 1080, 60, 900, seed=j + 1)
    elif "grey" in cues:
        before += _tint("grey_dark", 0.3)
    if mood == "dark":
        before += dim(0.5, "#1B2147")
        glow_spot = (x, y)
    elif mood == "cold":
        before += _tint("sky", 0.28) + _sparkles([(120, 300, 14), (480, 180, 12), (860, 340, 14), (640, 520, 10)],
                                                 P["white"])
        after += _tint("orange", 0.1)
    elif mood == "snow":  # the first snow comes with what was missing
        after += _sparkles([(90 + (k * 137) % 900, 80 + (k * 89) % 600, 10 + k % 3 * 3) for k in range(14)], P["white"])
    elif mood == "hot":
        before += _tint("orange", 0.2) + drop(hx + 70, hy - 10, 14) + drop(hx - 80, hy + 20, 12)
        after += _tint("sky", 0.12)
    before += f'<text x="{hx + (90 if left else -130)}" y="{hy - 80}" font-family="Noto Sans, sans-serif" ' \
              f'font-weight="bold" font-size="70" fill="{P["ink"]}">?</text>'
    if mood == "quiet":
        after += _notes([(x - 120, y - 120), (x + 110, y - 160), (x + 20, y - 230)])
    after += _hearts([(hx + (110 if left else -110), hy - 90, 20)])
    after += _sparkles([(x - 150, y - 60, 18), (x + 140, y + 20, 14)])
    level = dict(word=word, bg=bg, cast=cast, item=(round(x, 1), round(y, 1), SCALE[kind]), props=props,
                 before=before, after=after, layout=kind, mood=mood)
    if cheer is not None:
        level["cheer"] = cheer
    if glow_spot:
        level["glow"] = dict(x=glow_spot[0], y=glow_spot[1], r=320, opacity=0.7)
    if word in ANIMALS:
        level["alive"] = dict(skeleton=f"Skeletons/Pictures/Items/{word.lower().replace(' ', '_')}",
                              animKey="hop" if chapter_index % 2 else "",
                              animation="" if chapter_index % 2 else "idle",
                              item=chapter_index % 4 == 0)
    return level
