#!/usr/bin/env python3
"""Writes the content of the whole journey: pictures, hint pictures, chapter scenes, tunes and records.

Run from anywhere: python3 data/Pictures/make_pictures.py
Writes under data/: Pictures/{Backgrounds,Cast,Items,LevelPrefab<n>}, Hint/, LevelPrefab/,
Skeletons/{Chapters,Pictures}/, Sound/Chapters/, LevelResources/ChapterLevel* records and
Localization/Chapters.json. Items, hints, animal skeletons and picture parts that the journey no longer
uses are removed from their folders. The art kit is art.py (palette, cast), items.py (the thirty items
of chapters 1-3), doodle_items.py (the later items, from the words' base doodles), scenery.py
(backgrounds, props), levels.py (the drawn chapters 1-3), cities.py and journey_levels.py
(chapters 4-27, from tools/bot-drawings/journey_plan.txt) and tunes.py (their chapter tunes).
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import art  # noqa: E402
import cities  # noqa: E402
import doodle_items  # noqa: E402
import items  # noqa: E402
import journey_levels  # noqa: E402
import scenery  # noqa: E402
import tunes  # noqa: E402

sys.path.insert(0, str(HERE.parents[1] / "tools" / "world-map"))
import place_cities  # noqa: E402
from levels import LEVELS as DRAWN_LEVELS  # noqa: E402

DATA = HERE.parent
CHAPTERS = [
    dict(city="Paris", country="France", scene="paris_day", anim="chapter_paris", prefix="paris_",
         sound="chapter_paris",
         spots=[(900, 130), (150, 640), (470, 700), (300, 420), (110, 470), (640, 850), (780, 640),
                (830, 470), (880, 850), (540, 250)]),
    dict(city="Rome", country="Italy", scene="rome_day", anim="chapter_rome", prefix="rome_",
         sound="chapter_rome",
         spots=[(150, 720), (120, 110), (420, 130), (720, 700), (450, 860), (800, 330), (300, 450),
                (560, 600), (900, 840), (540, 230)]),
    dict(city="Cairo", country="Egypt", scene="cairo_day", anim="chapter_cairo", prefix="cairo_",
         sound="chapter_cairo",
         spots=[(130, 600), (540, 900), (330, 330), (880, 700), (720, 640), (320, 820), (720, 830),
                (470, 640), (900, 890), (540, 240)]),
]

# Chapter names and completed titles in the seven languages.
CHAPTER_TERMS = {
    "CHAPTER_1_NAME": ["Paris", "Paris", "Paris", "Париж", "París", "ปารีส", "パリ"],
    "CHAPTER_1_COMPLETED": ["Bonjour, Paris!", "Xin chào, Paris!", "Olá, Paris!", "Привет, Париж!",
                            "¡Hola, París!", "สวัสดี ปารีส!", "こんにちは、パリ！"],
    "CHAPTER_2_NAME": ["Rome", "Rôma", "Roma", "Рим", "Roma", "โรม", "ローマ"],
    "CHAPTER_2_COMPLETED": ["Ciao, Rome!", "Xin chào, Rôma!", "Olá, Roma!", "Привет, Рим!",
                            "¡Hola, Roma!", "สวัสดี โรม!", "こんにちは、ローマ！"],
    "CHAPTER_3_NAME": ["Cairo", "Cairo", "Cairo", "Каир", "El Cairo", "ไคโร", "カイロ"],
    "CHAPTER_3_COMPLETED": ["Hello, Cairo!", "Xin chào, Cairo!", "Olá, Cairo!", "Привет, Каир!",
                            "¡Hola, El Cairo!", "สวัสดี ไคโร!", "こんにちは、カイロ！"],
}
LANGUAGES = ["English", "Vietnamese", "Portuguese", "Russian", "Spanish", "Thai", "Japanese"]

# Where the ten items of a later chapter stand in its scene (frame pixels); the tenth is the big one.
# They keep to the street and the sky at the sides, clear of the landmark in the middle.
JOURNEY_SPOTS = [(120, 790), (960, 790), (300, 920), (780, 920), (110, 330), (970, 330), (960, 560), (330, 790),
                 (750, 790), (540, 820)]


def _journey():
    """Chapters 4-27 from the journey plan: their records, names and the level pictures."""
    plan = doodle_items.make_journey.read_plan()
    levels = doodle_items.make_journey.number_levels(plan, doodle_items.make_journey.base_doodle_strokes())
    chapters, pictures = [], []
    for c, city in enumerate(cities.CITIES, len(CHAPTERS)):
        assert plan[c]["city"] == city["city"], (plan[c]["city"], city["city"])
        key = city["key"]
        chapters.append(dict(city=city["city"], country=city["country"], scene=f"{key}_scene", anim=f"chapter_{key}",
                             prefix=f"{key}_", sound=f"chapter_{key}", spots=JOURNEY_SPOTS))
        CHAPTER_TERMS[f"CHAPTER_{c + 1}_NAME"] = city["names"]
        CHAPTER_TERMS[f"CHAPTER_{c + 1}_COMPLETED"] = cities.completed_names(city)
        chapter_levels = [level for level in levels if level["chapter"] == c]
        pictures += [journey_levels.journey_level(c, j, level["word"], city, level["story"])
                     for j, level in enumerate(chapter_levels)]
    return chapters, pictures


JOURNEY_CHAPTERS, JOURNEY_LEVELS = _journey()
CHAPTERS = CHAPTERS + JOURNEY_CHAPTERS
LEVELS = DRAWN_LEVELS + JOURNEY_LEVELS
for _city in cities.CITIES:
    art.CAST.update({person["name"]: person for person in _city["people"]})
items.ITEMS.update(doodle_items.doodle_items(sorted({level["word"] for level in LEVELS} - set(items.ITEMS))))

SORT = dict(background=0, props=1, body=3, arms=4, face=5, before=6, after=6, spot=7, item=8)


def slug(word):
    return word.lower().replace(" ", "_")


WRITTEN = set()  # every file of this run, so that the folders it owns can drop what it no longer makes

# Folders whose every file this script writes: a word or a picture part that left the journey
# leaves nothing behind there.
OWNED = ("Pictures/Items", "Hint", "Skeletons/Pictures/Items", "Pictures/LevelPrefab*")


def write(relative, text):
    target = DATA / relative
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text, encoding="utf-8")
    WRITTEN.add(target)


def remove_stale_files():
    stale = [f for pattern in OWNED for folder in DATA.glob(pattern) for f in folder.iterdir()
             if f.is_file() and f not in WRITTEN]
    for f in stale:
        f.unlink()
    return len(stale)


def write_json(relative, value):
    write(relative, json.dumps(value, ensure_ascii=False, indent=2) + "\n")


def place(sx, sy):
    """SVG frame pixels (y down, origin top-left) to picture positions (y up, origin centre)."""
    return [round(sx - scenery.W / 2, 1), round(scenery.H / 2 - sy, 1)]


def frame_svg(body):
    return art.svg(scenery.W, scenery.H, body)


def cast_parts(member, index, state):
    """Body (fixed), arms and face of one cast member; `state` is "before" or "after"."""
    s = member["scale"]
    centre = place(member["x"], member["feet"] - (446 - art.CAST_H / 2) * s)
    name = member["name"]
    mood = "sad" if state == "before" else "happy"
    pose = member[state]
    return [
        dict(name=f"{name}_arms_{pose}", image=f"Pictures/Cast/{name}_arms_{pose}", position=centre, scale=s,
             sortingOrder=SORT["arms"] + index * 10),
        dict(name=f"{name}_face_{mood}", image=f"Pictures/Cast/face_{mood}", position=centre, scale=s,
             sortingOrder=SORT["face"] + index * 10),
    ], dict(name=name, image=f"Pictures/Cast/{name}", position=centre, scale=s,
            sortingOrder=SORT["body"] + index * 10)


def write_art():
    for name, make in scenery.BACKGROUNDS.items():
        write(f"Pictures/Backgrounds/{name}.svg", make())
    for name in art.CAST:
        write(f"Pictures/Cast/{name}.svg", art.cast_body(name))
        for pose in art.ARM_POSES:
            write(f"Pictures/Cast/{name}_arms_{pose}.svg", art.cast_arms(name, pose))
    for mood in ("sad", "happy"):
        write(f"Pictures/Cast/face_{mood}.svg", art.cast_face(mood))
    write("Pictures/Cast/spot.svg", art.spot_marker())
    for word in items.ITEMS:
        write(f"Pictures/Items/{slug(word)}.svg", items.item_svg(word))
        write(f"Hint/{slug(word)}.svg", items.hint_svg(word))
    for city in cities.CITIES:
        write(f"Pictures/Backgrounds/{city['key']}_day.svg", cities.background(city, night=False))
        write(f"Pictures/Backgrounds/{city['key']}_night.svg", cities.background(city, night=True))
        write(f"Pictures/Backgrounds/{city['key']}_scene.svg", cities.scene(city))
        for person in city["people"]:
            write_json(f"Skeletons/Pictures/Cast/{person['name']}.json", cheer_skeleton(person["name"]))
        write_json(f"Sound/Chapters/chapter_{city['key']}.json", tunes.tune(city["key"], city["city"], city["tune"]))
    for word in journey_levels.ANIMALS:
        write_json(f"Skeletons/Pictures/Items/{slug(word)}.json", animal_skeleton(word))


def cheer_skeleton(name):
    """A cast member who jumps for joy: body, arms and face on one canvas, the arms waving."""
    half = art.CAST_H / 2
    shoulder = half - 196  # the shoulders' height above the canvas centre
    part = lambda image: dict(image=image, width=art.CAST_W, height=art.CAST_H)  # noqa: E731
    arms_part = dict(part(f"Pictures/Cast/{name}_arms_up"), y=-shoulder)
    jump = [dict(time=0, y=0, curve=[0.3, 0, 0.7, 1]), dict(time=0.3, y=46, curve=[0.3, 0, 0.7, 1]),
            dict(time=0.6, y=0), dict(time=0.9, y=0)]
    squash = [dict(time=0, x=1.04, y=0.96), dict(time=0.15, x=1, y=1), dict(time=0.6, x=1, y=1),
              dict(time=0.7, x=1.05, y=0.95), dict(time=0.9, x=1, y=1)]
    wave = [dict(time=0, angle=-5), dict(time=0.45, angle=5), dict(time=0.9, angle=-5)]
    return dict(name=f"{name} cheering",
                bones=[dict(name="root"), dict(name="jump", parent="root"),
                       dict(name="arms", parent="jump", y=shoulder)],
                slots=[dict(name="body", bone="jump", attachment="body"), dict(name="arms", bone="arms", attachment="up"),
                       dict(name="face", bone="jump", attachment="happy")],
                attachments=dict(body=dict(body=part(f"Pictures/Cast/{name}")), arms=dict(up=arms_part),
                                 face=dict(happy=part("Pictures/Cast/face_happy"))),
                animations=dict(idle=dict(duration=0.9, bones=dict(arms=dict(rotate=wave))),
                                cheer=dict(duration=0.9, bones=dict(jump=dict(translate=jump, scale=squash),
                                                                    arms=dict(rotate=wave)))))


def animal_skeleton(word):
    """A drawn animal come to life: it breathes ("idle"), hops a little or hops high ("hop")."""
    size = 240
    bob = [dict(time=0, x=1, y=1, curve=[0.42, 0, 0.58, 1]), dict(time=0.6, x=1.04, y=0.97, curve=[0.42, 0, 0.58, 1]),
           dict(time=1.2, x=1, y=1)]

    def hop(height, tilt, length):
        return dict(duration=length, bones=dict(body=dict(
            translate=[dict(time=0, y=0, curve=[0.2, 0.6, 0.5, 1]), dict(time=length / 2, y=height,
                                                                           curve=[0.5, 0, 0.8, 0.4]),
                       dict(time=length, y=0)],
            rotate=[dict(time=0, angle=0), dict(time=length / 2, angle=tilt), dict(time=length, angle=0)])))
    return dict(name=f"{word} alive", bones=[dict(name="root"), dict(name="body", parent="root")],
                slots=[dict(name="body", bone="body", attachment="body")],
                attachments=dict(body=dict(body=dict(image=f"Pictures/Items/{slug(word)}", width=size, height=size))),
                animations=dict(idle=dict(duration=1.2, bones=dict(body=dict(scale=bob))),
                                hop_small=hop(14, 3, 0.7), hop=hop(40, -6, 0.8)))


def cheering_member(member, index, parts_before, body, order):
    """The member of a chapter's last picture who cheers: the before state is a container of body,
    arms and sad face (its children fade out); the after state is the jumping skeleton."""
    centre = body["position"]
    children = [dict(part, position=[0, 0]) for part in (body, *parts_before)]
    for child in children:
        del child["position"]
    container = dict(name=f"{member['name']}_before", position=centre, children=children)
    skeleton = dict(name=f"{member['name']}_cheer", skeleton=f"Skeletons/Pictures/Cast/{member['name']}",
                    animation="cheer", loop=True, position=centre, scale=member["scale"],
                    sortingOrder=SORT["body"] + index * 10 + order)
    return container, skeleton


def item_objects(level, folder_name, item_place, iscale, order):
    """The drawn item (transparent until the win) and its copy in the after state; an animal's copy
    is alive, and in some chapters the item itself is already the animal's skeleton."""
    word = slug(level["word"])
    image = f"Pictures/Items/{word}"
    placed = dict(name=f"{word}_placed", image=image, position=item_place, scale=iscale,
                  sortingOrder=SORT["item"] + order + 50)
    item = dict(name=word, image=image, position=item_place, scale=iscale, opacity=0,
                sortingOrder=SORT["item"] + order + 60)
    alive = level.get("alive")
    if alive:
        start = dict(animKey=alive["animKey"]) if alive["animKey"] else dict(animation=alive["animation"])
        placed = dict(name=placed["name"], skeleton=alive["skeleton"], **start, loop=True, position=item_place,
                      scale=iscale, sortingOrder=placed["sortingOrder"])
        if alive["item"]:
            item = dict(name=word, skeleton=alive["skeleton"], animation="idle", loop=True, position=item_place,
                        scale=iscale, opacity=0, sortingOrder=item["sortingOrder"])
    return item, placed


def write_picture(n, level):
    """LevelPrefab<n>: background and props fixed, cast faces and arms swapped, the item missing."""
    folder = f"Pictures/LevelPrefab{n}"
    cast_order = 100  # cast members draw over the props
    fixed = [dict(name="background", image=f"Pictures/Backgrounds/{level['bg']}", sortingOrder=SORT["background"])]
    if level["props"]:
        write(f"{folder}/props.svg", frame_svg(level["props"]))
        fixed.append(dict(name="props", image=f"{folder}/props", sortingOrder=SORT["props"]))
    before, after = [], []
    for index, member in enumerate(level["cast"]):
        parts_before, body = cast_parts(member, index, "before")
        parts_after, _ = cast_parts(member, index, "after")
        for part in (body, *parts_before, *parts_after):
            part["sortingOrder"] += cast_order
        if level.get("cheer") == index:
            container, skeleton = cheering_member(member, index, parts_before, body, cast_order)
            before.append(container)
            after.append(skeleton)
            continue
        fixed.append(body)
        before += parts_before
        after += parts_after
    ix, iy, iscale = level["item"]
    item_place = place(ix, iy)
    if level["before"]:
        write(f"{folder}/before.svg", frame_svg(level["before"]))
        before.append(dict(name="before", image=f"{folder}/before", sortingOrder=SORT["before"] + cast_order + 50))
    before.append(dict(name="spot", image="Pictures/Cast/spot", position=item_place,
                       scale=round(max(iscale, 0.5) * 0.9, 2), sortingOrder=SORT["spot"] + cast_order + 50))
    if level["after"]:
        write(f"{folder}/after.svg", frame_svg(level["after"]))
        after.append(dict(name="after", image=f"{folder}/after", sortingOrder=SORT["after"] + cast_order + 50))
    if level.get("glow"):  # the light's glow keeps its own soft opacity when it fades in
        g = level["glow"]
        write(f"{folder}/glow.svg", frame_svg(scenery.glow(g["x"], g["y"], g["r"], art.P["yellow"], 0.9)))
        after.append(dict(name="glow", image=f"{folder}/glow", opacity=g["opacity"], tag="abc",
                          sortingOrder=SORT["after"] + cast_order + 45))
    item, placed = item_objects(level, folder, item_place, iscale, cast_order)
    after.append(placed)
    item_image = f"Pictures/Items/{slug(level['word'])}"
    for k, (mx, my, mscale) in enumerate(level.get("more", [])):  # more of the same, far off
        after.append(dict(name=f"{slug(level['word'])}_more{k + 1}", image=item_image, position=place(mx, my),
                          scale=mscale, sortingOrder=SORT["after"] + cast_order + 40))
    write_json(f"LevelPrefab/LevelPrefab{n}.json",
               dict(id=n, item=[item], objBefore=before, objAfter=after, listPrefab=fixed))


def level_record(index, level):
    return dict(id=index, originalID=index, keyword=level["word"], keywordTerms="LV_" + level["word"],
                limitKeyword=3, hintName=slug(level["word"]), fade=False)


def chapter_animation(c, chapter, words):
    """The chapter scene: the city's background, then one item pops in per won level."""
    prefix = chapter["prefix"]
    marks = [0.2 + 0.1 * k for k in range(10)]
    finale = marks[-1] + 0.2
    anim = dict(bones={}, slots={}, events=[])
    anim["slots"]["scene"] = dict(attachment=[dict(time=0, name=chapter["city"].lower())])
    for k, word in enumerate(words):
        bone, slot = f"item{k + 1}", f"item{k + 1}"
        x, y = place(*chapter["spots"][k])
        t = marks[k]
        anim["bones"][bone] = dict(
            translate=[dict(time=0, x=x, y=y)],
            scale=[dict(time=0, x=0, y=0, curve="stepped"), dict(time=t, x=0, y=0),
                   dict(time=t + 0.04, x=1.25, y=1.25), dict(time=t + 0.06, x=1, y=1),
                   dict(time=finale + 0.1 * (k % 5), x=1, y=1), dict(time=finale + 0.1 * (k % 5) + 0.15, x=1.15, y=1.15),
                   dict(time=finale + 0.1 * (k % 5) + 0.3, x=1, y=1)])
        anim["slots"][slot] = dict(attachment=[dict(time=0, name=slug(word))])
        anim["events"].append(dict(name=f"{prefix}{k + 1}", time=round(t, 3), int=k + 1))
    anim["bones"]["scene"] = dict(scale=[dict(time=0, x=1, y=1), dict(time=finale, x=1, y=1),
                                         dict(time=finale + 0.25, x=1.04, y=1.04, curve=[0.42, 0, 0.58, 1]),
                                         dict(time=finale + 0.6, x=1, y=1)])
    for i in range(3):
        name = f"sparkle{i + 1}"
        start = finale + 0.4 + 0.3 * i
        anim["bones"][name] = dict(
            scale=[dict(time=0, x=0, y=0, curve="stepped"), dict(time=start, x=0, y=0),
                   dict(time=start + 0.2, x=1.2, y=1.2), dict(time=start + 0.5, x=1, y=1)],
            rotate=[dict(time=start, angle=0), dict(time=start + 0.9, angle=90)])
        anim["slots"][name] = dict(attachment=[dict(time=0, name="sparkle")])
    end_slow = round(finale + 2.0, 3)
    anim["events"] += [dict(name="end_slow", time=end_slow), dict(name="end_anim", time=round(end_slow + 0.4, 3))]
    anim["duration"] = round(end_slow + 0.4, 3)
    return {chapter["anim"]: dict(duration=anim["duration"], bones=anim["bones"], slots=anim["slots"],
                                  events=anim["events"])}


def chapter_rig(chapters, word_lists):
    """One data set: a scene slot, ten item slots, three sparkles; each chapter's animation
    switches them to its own attachments, so later chapters can join the same set."""
    bones = [dict(name="root"), dict(name="scene", parent="root")]
    slots = [dict(name="scene", bone="scene", attachment=None)]
    attachments = {"scene": {}}
    for k in range(10):
        bones.append(dict(name=f"item{k + 1}", parent="scene"))
        slots.append(dict(name=f"item{k + 1}", bone=f"item{k + 1}", attachment=None))
        attachments[f"item{k + 1}"] = {}
    sparkle_places = [(-220, 450), (160, 455), (470, -40)]
    for i, (x, y) in enumerate(sparkle_places):
        bones.append(dict(name=f"sparkle{i + 1}", parent="scene", x=x, y=y))
        slots.append(dict(name=f"sparkle{i + 1}", bone=f"sparkle{i + 1}", attachment=None))
        attachments[f"sparkle{i + 1}"] = {"sparkle": dict(image="Skeletons/Chapters/sparkle", width=90, height=90)}
    animations = {}
    for chapter, words in zip(chapters, word_lists):
        attachments["scene"][chapter["city"].lower()] = dict(
            image=f"Pictures/Backgrounds/{chapter['scene']}", width=scenery.W, height=scenery.H)
        for k, word in enumerate(words):
            size = 300 if k == 9 else 150  # the tenth item is the chapter's big finish
            attachments[f"item{k + 1}"][slug(word)] = dict(image=f"Pictures/Items/{slug(word)}", width=size,
                                                           height=size)
        animations.update(chapter_animation(0, chapter, words))
    return dict(name="Chapters", bones=bones, slots=slots, attachments=attachments, animations=animations)


DATA_SETS = ["Type1", "Type2", "Type3", "Type5"]  # typeAnimChapter 0..3


def map_place(city):
    """The world map's stop for the city and where its marker stands (tools/world-map)."""
    latitude, longitude = place_cities.CITIES[city]
    stop = place_cities.stop_for(longitude)
    x, y = place_cities.project(latitude, longitude, 10 * stop - 185)
    return stop, (round(x, 1), round(y, 1))


def write_records():
    """Level list, chapter records and the four chapter data sets: chapter c plays in set c mod 4."""
    words = [level["word"] for level in LEVELS]
    levels = [level_record(i, level) for i, level in enumerate(LEVELS)]
    write_json("LevelResources/ChapterLevelResources.json", dict(listLevel=levels))
    chapter_paths = []
    for c, chapter in enumerate(CHAPTERS):
        stop, (marker_x, marker_y) = map_place(chapter["city"])
        record = dict(id=c, chapterNameTerms=f"CHAPTER_{c + 1}_NAME", chapterNameCompletedTerms=f"CHAPTER_{c + 1}_COMPLETED",
                      typeAnimChapter=c % len(DATA_SETS), NameAnim=chapter["anim"], TypeStringEvent=chapter["prefix"],
                      Country=chapter["country"], ListCity=[chapter["city"]], FrameEarth=stop,
                      potisionCountryX=marker_x, potisionCountryY=marker_y,
                      percentLastSlowEvent=0.0, stringSoundAnim=chapter["sound"])
        anim = chapter_rig([chapter], [words[c * 10:(c + 1) * 10]])["animations"][chapter["anim"]]
        tenth = next(e["time"] for e in anim["events"] if e["name"] == chapter["prefix"] + "10")
        record["percentLastSlowEvent"] = round((anim["duration"] - tenth) / anim["duration"], 3)
        write_json(f"LevelResources/ChapterLevels/ChapterLevel{c}.json", record)
        chapter_paths.append(f"LevelResources/ChapterLevels/ChapterLevel{c}")
    for d, name in enumerate(DATA_SETS):
        members = range(d, len(CHAPTERS), len(DATA_SETS))
        write_json(f"Skeletons/Chapters/{name}.json",
                   chapter_rig([CHAPTERS[c] for c in members], [words[c * 10:(c + 1) * 10] for c in members]))
    write_json("LevelResources/AnimationChapterLevelResources.json", dict(listChapterLevels=chapter_paths))
    write("Skeletons/Chapters/sparkle.svg", art.svg(90, 90, art.sparkle(45, 45, 40)))
    terms = {key: dict(zip(LANGUAGES, texts)) for key, texts in CHAPTER_TERMS.items()}
    write_json("Localization/Chapters.json", dict(terms=terms))


def features(level):
    """The picture features beyond flat images that one level uses."""
    out = []
    if "cheer" in level:
        out += ["skeleton (cheer)", "container"]
    if level.get("alive"):
        alive = level["alive"]
        out.append("skeleton item" if alive["item"] else "skeleton")
        out.append("`animKey`" if alive["animKey"] else "")
    if level.get("glow"):
        out.append("\"abc\"")
    return [f for f in out if f]


def write_journey_doc():
    """docs/chapters-4-27.md: for each later chapter its city, words and picture features."""
    out = [line for line in JOURNEY_DOC_HEAD.splitlines()]
    for c, chapter in enumerate(JOURNEY_CHAPTERS, len(DRAWN_LEVELS) // 10):
        chapter_levels = LEVELS[c * 10:(c + 1) * 10]
        used = sorted({f for level in chapter_levels for f in features(level)})
        out += ["", f"### Chapter {c + 1}: {chapter['city']}, {chapter['country']}", "",
                f"Data set `{DATA_SETS[c % len(DATA_SETS)]}`, animation `{chapter['anim']}`, events "
                f"`{chapter['prefix']}1` ... `{chapter['prefix']}10`, tune `{chapter['sound']}`. "
                f"Features: {', '.join(used)}.", "",
                "| level | word | layout | mood | features |", "|---|---|---|---|---|"]
        for i, level in enumerate(chapter_levels):
            word = level["word"]
            out.append(f"| {c * 10 + i + 1} | {word} | {level['layout']} | {level['mood']} | "
                       f"{', '.join(features(level))} |")
    (DATA.parent / "docs" / "chapters-4-27.md").write_text("\n".join(out) + "\n", encoding="utf-8")


JOURNEY_DOC_HEAD = """# Chapters 4-27: from Istanbul to Barcelona

The journey's later chapters, written by `data/Pictures/make_pictures.py` from the journey plan
(`tools/bot-drawings/journey_plan.txt`, `docs/journey.md`) with `cities.py`, `journey_levels.py`,
`doodle_items.py` and `tunes.py` beside it. This page is written by the same script; edit the
generator, not the output. Palette, cast canvas and hint pictures are those of chapters 1-3
(`docs/chapters-1-3.md`).

## A city at a glance

Every city has its own background (`Pictures/Backgrounds/<city>_day`, `_night`): its sky colours,
its landmark on the horizon (Hagia Sophia, Burj Khalifa, the Gateway of India, Boudhanath, Wat
Arun, the One Pillar Pagoda, the Temple of Heaven, N Seoul Tower, Tokyo Tower under Mount Fuji,
the Opera House, the Sky Tower, Diamond Head, the Golden Gate, the Angel of Independence,
the Capitolio, Machu Picchu, Christ the Redeemer over Sugarloaf, the Obelisk, the Empire
State Building and the Statue of Liberty, Hallgrímskirkja, Big Ben and the Eye, canal
houses and a windmill, the Brandenburg Gate and the TV tower, the Sagrada Família), a row of
its houses in its wall colours and its street. `<city>_scene` shows the landmark large for the
win popup's chapter animation. Two people live in each city (`Pictures/Cast/`, the same
300 x 460 canvas as the first cast).

## How a picture is laid out

The item is the word's base doodle (`tools/bot-drawings/base_doodles.txt`) drawn on the
240 x 240 item canvas, its closed shapes filled with the word's colours (`doodle_items.py`);
the hint numbers the same strokes, so the hint shows the drawing the recognizer knows. Where the
item goes (`KINDS` in `journey_levels.py`): in the hands (every other one held up high, and
always what is shown off: laundry, a painted face), on the head (a bare one: whoever wears a
cap or a hat already lets the other one miss it), at the feet, on a table, in the sky, on a house wall (a door at its foot), on the river, beside the
person, or big in the street (vehicles, large animals, landmarks). When the plan takes a new word, give it a line in `KINDS` (until
then it stands beside the person) and its colours in `doodle_items.COLOURS`, and run this script.
The before state's mood follows the word: a light source leaves the street at night and dark
(its glow fades in as an image tagged "abc" at opacity 0.7), something warm is missed in the
cold, something cooling in the heat, an instrument in silence (notes come with it), the
snowman and the snowflake bring the first snow. The story's own words set the scene further
(`CUES` in `journey_levels.py`): night, rain, a grey sky, cold or heat, a market stall behind the object, a
park's grass, and a friend at the frame's edge when the story has children, friends or family.

Picture features beyond flat images:

- the tenth picture of every chapter: the first person's before state is a container whose
  children (body, arms, sad face) fade out, and the after state is the skeleton
  `Skeletons/Pictures/Cast/<name>` jumping for joy (animation "cheer");
- animals come to life in the after state (`Skeletons/Pictures/Items/<word>`, animations
  "idle", "hop_small", "hop"): by the named animation "idle" in the odd chapters (5 Dubai,
  7 Kathmandu, 9 Hanoi, ...), through `animKey` "hop" (the set's last animation containing "hop")
  in the even ones (4 Istanbul, 6 Mumbai, 8 Bangkok, ...); in chapters 5, 9, 13, 17, 21 and 25
  (Dubai, Hanoi, Sydney, Mexico City, Buenos Aires, Amsterdam) the drawn item itself is the
  skeleton, so the success effect fades a skeletal graphic in (where the chapter has an animal);
- the chapter animations are shared out over the four data sets: chapter c plays in
  `Type1`, `Type2`, `Type3`, `Type5` for c mod 4 = 0, 1, 2, 3, so `Type5` holds chapters 4, 8,
  12, ... 24. Each has the events "<prefix>1" ... "<prefix>10", "end_slow" and "end_anim" of
  the first chapters' rig, and each chapter has its tune (`Sound/Chapters/chapter_<city>`, 3.7 s
  in the city's scale and sound, `tunes.py`).

## The chapters"""


def main():
    write_art()
    for index, level in enumerate(LEVELS):
        write_picture(index + 1, level)
    write_records()
    write_journey_doc()
    stale = remove_stale_files()
    print(f"{len(LEVELS)} pictures, {len(items.ITEMS)} items and hints, {len(CHAPTERS)} chapters written, "
          f"{stale} stale files removed")


if __name__ == "__main__":
    main()
