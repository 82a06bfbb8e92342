#!/usr/bin/env python3
"""Writes the content of chapters 1-3: pictures, hint pictures, chapter scenes and records.

Run from anywhere: python3 data/Pictures/make_pictures.py
Writes under data/: Pictures/{Backgrounds,Cast,Items,LevelPrefab<n>}, Hint/, LevelPrefab/,
Skeletons/Chapters/, LevelResources/ and Localization/Chapters.json. The art kit is art.py
(palette, cast), items.py (the thirty items and their hints), scenery.py (backgrounds, props)
and levels.py (what each picture shows before and after).
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import art  # noqa: E402
import items  # noqa: E402
import scenery  # noqa: E402
from levels import LEVELS  # noqa: E402

DATA = HERE.parent
CHAPTERS = [
    dict(city="Paris", country="France", scene="paris_day", anim="chapter_paris", prefix="paris_",
         sound="chapter_paris", frame_earth=1, marker=(-38.0, 92.0),
         spots=[(900, 130), (150, 640), (470, 700), (300, 420), (110, 470), (640, 850), (780, 640),
                (830, 470), (880, 850), (540, 250)]),
    dict(city="Rome", country="Italy", scene="rome_day", anim="chapter_rome", prefix="rome_",
         sound="chapter_rome", frame_earth=2, marker=(-22.0, 70.0),
         spots=[(150, 720), (120, 110), (420, 130), (720, 700), (450, 860), (800, 330), (300, 450),
                (560, 600), (900, 840), (540, 230)]),
    dict(city="Cairo", country="Egypt", scene="cairo_day", anim="chapter_cairo", prefix="cairo_",
         sound="chapter_cairo", frame_earth=3, marker=(18.0, 30.0),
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

SORT = dict(background=0, props=1, body=3, arms=4, face=5, before=6, after=6, spot=7, item=8)


def slug(word):
    return word.lower().replace(" ", "_")


def write(relative, text):
    target = DATA / relative
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_text(text, encoding="utf-8")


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
    item_image = f"Pictures/Items/{slug(level['word'])}"
    after.append(dict(name=f"{slug(level['word'])}_placed", image=item_image, position=item_place, scale=iscale,
                      sortingOrder=SORT["item"] + cast_order + 50))
    for k, (mx, my, mscale) in enumerate(level.get("more", [])):  # more of the same, far off
        after.append(dict(name=f"{slug(level['word'])}_more{k + 1}", image=item_image, position=place(mx, my),
                          scale=mscale, sortingOrder=SORT["after"] + cast_order + 40))
    item = [dict(name=slug(level["word"]), image=item_image, position=item_place, scale=iscale, opacity=0,
                 sortingOrder=SORT["item"] + cast_order + 60)]
    write_json(f"LevelPrefab/LevelPrefab{n}.json",
               dict(id=n, item=item, objBefore=before, objAfter=after, listPrefab=fixed))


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


def write_records():
    words = [level["word"] for level in LEVELS]
    levels = [level_record(i, level) for i, level in enumerate(LEVELS)]
    write_json("LevelResources/ChapterLevelResources.json", dict(listLevel=levels))
    chapter_paths = []
    data_sets = ["Type1", "Type2", "Type3"]
    for c, chapter in enumerate(CHAPTERS):
        record = dict(id=c, chapterNameTerms=f"CHAPTER_{c + 1}_NAME", chapterNameCompletedTerms=f"CHAPTER_{c + 1}_COMPLETED",
                      typeAnimChapter=c, NameAnim=chapter["anim"], TypeStringEvent=chapter["prefix"],
                      Country=chapter["country"], ListCity=[chapter["city"]], FrameEarth=chapter["frame_earth"],
                      potisionCountryX=chapter["marker"][0], potisionCountryY=chapter["marker"][1],
                      percentLastSlowEvent=0.0, stringSoundAnim=chapter["sound"])
        rig = chapter_rig([chapter], [words[c * 10:(c + 1) * 10]])
        anim = rig["animations"][chapter["anim"]]
        tenth = next(e["time"] for e in anim["events"] if e["name"] == chapter["prefix"] + "10")
        record["percentLastSlowEvent"] = round((anim["duration"] - tenth) / anim["duration"], 3)
        write_json(f"LevelResources/ChapterLevels/ChapterLevel{c}.json", record)
        write_json(f"Skeletons/Chapters/{data_sets[c]}.json", rig)
        chapter_paths.append(f"LevelResources/ChapterLevels/ChapterLevel{c}")
    # The fourth set (Type5) holds the same rig, ready for the chapters the journey adds later.
    write_json("Skeletons/Chapters/Type5.json", chapter_rig([], []))
    write_json("LevelResources/AnimationChapterLevelResources.json", dict(listChapterLevels=chapter_paths))
    write("Skeletons/Chapters/sparkle.svg", art.svg(90, 90, art.sparkle(45, 45, 40)))
    terms = {key: dict(zip(LANGUAGES, texts)) for key, texts in CHAPTER_TERMS.items()}
    write_json("Localization/Chapters.json", dict(terms=terms))


def main():
    write_art()
    for index, level in enumerate(LEVELS):
        write_picture(index + 1, level)
    write_records()
    print(f"{len(LEVELS)} pictures, {len(items.ITEMS)} items and hints, {len(CHAPTERS)} chapters written")


if __name__ == "__main__":
    main()
