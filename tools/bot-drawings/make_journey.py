#!/usr/bin/env python3
"""Writes the journey plan (docs/journey.md) and the Online level list
(data/LevelResources/LevelResources.json) from journey_plan.txt.

Run from the repository root: python3 tools/bot-drawings/make_journey.py
Checks that the plan has 27 chapters of ten levels, no word twice in a chapter, every word a
recognizer class with a base doodle, and every base doodle's word somewhere on the journey.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHAPTERS = 27
LEVELS_PER_CHAPTER = 10
DRAWN_CHAPTERS = 3  # chapters whose levels keep their authored order


def hint_name(word):
    """The item's file name: "The Eiffel Tower" -> "the_eiffel_tower"."""
    return word.lower().replace(" ", "_")


def base_doodles():
    """The first way of drawing each word: a list of (kind, detail, numbers) strokes."""
    doodles = {}
    current = None
    with open(os.path.join(HERE, "base_doodles.txt")) as f:
        for line in f:
            line = line.split("#")[0].rstrip()
            if line.startswith("= "):
                word = line[2:].strip()
                current = word if word not in doodles else None
                if current:
                    doodles[current] = []
            elif line.strip() and current:
                kind, *numbers = line.split()
                doodles[current].append((kind.lstrip("?"), kind.startswith("?"), [float(n) for n in numbers]))
    return doodles


def base_doodle_strokes():
    return {word: len(strokes) for word, strokes in base_doodles().items()}


def read_plan():
    chapters = []
    with open(os.path.join(HERE, "journey_plan.txt")) as f:
        for number, line in enumerate(f, 1):
            if line.startswith("# ") or line.strip() in ("", "#"):
                continue
            if line.startswith("## "):
                index, city, country = [part.strip() for part in line[3:].split("|")]
                chapters.append({"number": int(index), "city": city, "country": country, "levels": []})
                continue
            word, story = [part.strip() for part in line.split("|", 1)]
            chapters[-1]["levels"].append({"word": word, "story": story})
    return chapters


def check(chapters, classes, strokes):
    faults = []
    if len(chapters) != CHAPTERS:
        faults.append(f"{len(chapters)} chapters, not {CHAPTERS}")
    for c, chapter in enumerate(chapters, 1):
        words = [level["word"] for level in chapter["levels"]]
        if chapter["number"] != c:
            faults.append(f"chapter {chapter['number']} stands at place {c}")
        if len(words) != LEVELS_PER_CHAPTER:
            faults.append(f"chapter {c} has {len(words)} levels")
        for word in set(w for w in words if words.count(w) > 1):
            faults.append(f"chapter {c} asks for \"{word}\" twice")
        for word in words:
            if word not in classes:
                faults.append(f"chapter {c}: \"{word}\" is no recognizer class")
            if word not in strokes:
                faults.append(f"chapter {c}: \"{word}\" has no base doodle")
    on_journey = {level["word"] for chapter in chapters for level in chapter["levels"]}
    for word in strokes:
        if word not in on_journey:
            faults.append(f"\"{word}\" has a base doodle but no level")
    return faults


def number_levels(chapters, strokes):
    """Level ids in play order; from chapter 4 on, fewer strokes first."""
    levels = []
    for c, chapter in enumerate(chapters):
        if c >= DRAWN_CHAPTERS:
            chapter["levels"].sort(key=lambda level: strokes[level["word"]])
        for level in chapter["levels"]:
            level["id"] = len(levels)
            level["chapter"] = c
            levels.append(level)
    return levels


def online_levels(levels):
    """One Online level per word, with the picture of the word's first chapter level."""
    first = {}
    for level in levels:
        first.setdefault(level["word"], level)
    return [{"id": n, "originalID": level["id"], "keyword": level["word"],
             "keywordTerms": "LV_" + level["word"], "limitKeyword": 3,
             "hintName": hint_name(level["word"]), "fade": False}
            for n, level in enumerate(first.values())]


def journey_markdown(chapters, online, strokes):
    out = ["# The journey", "",
           "Doodle Atlas travels around the world eastward, from Paris to Barcelona: 27 chapters of",
           "ten levels (270 in all), one city a chapter. Each level is a picture with one object",
           "missing; the player draws it. This page is written by `tools/bot-drawings/make_journey.py`",
           "from `tools/bot-drawings/journey_plan.txt`; edit the plan and run the script.", "",
           "## Rules of the plan", "",
           "- Every word comes from the word list (`docs/words.md`): a recognizer class that its",
           "  recognizer reads well and that the bots can draw.",
           "- No word twice in one chapter; a word may come back in a later city with a new story.",
           "- Chapters 1-3 (Paris, Rome, Cairo) are the drawn chapters, in their order.",
           "- Easy to harder: from chapter 4 on the levels of a chapter are ordered by the number of",
           "  strokes the word takes (fewest first), and the first chapters after Cairo keep to the",
           "  words of few strokes; the many-part words (calculator, spider, grapes, teddy-bear) come",
           "  later or end their chapter.",
           "- Level n (shown as n + 1) uses picture n: the resource \"LevelPrefab/LevelPrefab\" + (n + 1),",
           "  the hint \"Hint/\" + the word in lower case with underscores. The pictures are written by",
           "  `data/Pictures/make_pictures.py` (chapters 1-3: `docs/chapters-1-3.md`, chapters 4-27:",
           "  `docs/chapters-4-27.md`).", "",
           "## Chapters", ""]
    for c, chapter in enumerate(chapters):
        words = [level["word"] for level in chapter["levels"]]
        mean = sum(strokes[w] for w in words) / len(words)
        out += [f"### Chapter {c + 1}: {chapter['city']}, {chapter['country']}", "",
                f"Words: {', '.join(words)} (on average {mean:.1f} strokes).", "",
                "| level | picture | word | story of the picture |", "|---|---|---|---|"]
        for level in chapter["levels"]:
            out.append(f"| {level['id'] + 1} | {level['id'] + 1} | {level['word']} | {level['story']} |")
        out.append("")
    out += ["## Online word list", "",
            f"`data/LevelResources/LevelResources.json` holds {len(online)} levels, one for every word of",
            "the journey, each with the picture of the word's first chapter level (picture number =",
            "`originalID` + 1). The words of chapters 1-3 come first, so the pictures that are drawn",
            "already lead the list. Online mode draws its words at random from this list, and the bots'",
            "stored drawings follow it: 30 drawings a level, in list order",
            "(`BotDrawings/DataAutodrawResources`).", "",
            "| Online level | word | picture | first met in |", "|---|---|---|---|"]
    for level in online:
        chapter = chapters[level["originalID"] // LEVELS_PER_CHAPTER]
        out.append(f"| {level['id']} | {level['keyword']} | {level['originalID'] + 1} | "
                   f"chapter {level['originalID'] // LEVELS_PER_CHAPTER + 1}, {chapter['city']} |")
    return "\n".join(out) + "\n"


def main():
    root = os.getcwd()
    with open(os.path.join(root, "data/recognizer/classes.txt")) as f:
        classes = {line.strip() for line in f if line.strip()}
    strokes = base_doodle_strokes()
    chapters = read_plan()
    faults = check(chapters, classes, strokes)
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    levels = number_levels(chapters, strokes)
    online = online_levels(levels)
    with open(os.path.join(root, "docs/journey.md"), "w") as f:
        f.write(journey_markdown(chapters, online, strokes))
    os.makedirs(os.path.join(root, "data/LevelResources"), exist_ok=True)
    with open(os.path.join(root, "data/LevelResources/LevelResources.json"), "w") as f:
        f.write("{\n  \"listLevel\": [\n")
        f.write(",\n".join("    " + json.dumps(level, ensure_ascii=False) for level in online))
        f.write("\n  ]\n}\n")
    print(f"{len(levels)} levels in {len(chapters)} chapters, {len(online)} Online levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
