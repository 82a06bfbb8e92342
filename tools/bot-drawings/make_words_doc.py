#!/usr/bin/env python3
"""Writes docs/words.md: the word list with the recognizer's per-class figures
(docs/recognizer.md) and how many of each word's 30 stored drawings it names within its top 3.

Run from the repository root after the bot drawings are made:
  build/bin/doodle-atlas-bot-drawings --recognizer-lines /tmp/bot-lines.jsonl
  python3 tools/bot-drawings/make_words_doc.py /tmp/bot-lines.jsonl [--recognize build/bin/doodle-atlas-recognize]
"""
import argparse
import json
import re
import statistics
import subprocess

import make_journey

INTRO = """# The word list

The words that Doodle Atlas asks the player to draw: every chapter level and every Online
level uses one of them. {count} of the recognizer's 345 classes.

## How the words were chosen

- **The recognizer must see them.** A word is only fair when the game's own recognizer
  reads it: {good} of the {count} words have a top-3 of 90 % or more in the recognizer's
  per-class report (`docs/recognizer.md`, 20 validation drawings a class, so each figure
  moves in steps of 5). The others are kept for a reason given below: the drawn chapters
  1-3 chose them, or the word is a strong picture object of its city whose bots' drawings
  still read well. When the list was chosen (with the recognizer's first model), no word
  from chapter 4 on had a top-3 under 85 %: classes that fitted a city but read worse gave
  way to better-read ones (bread, bird, cat, truck,
  dolphin, watermelon, pencil, calendar, syringe, pig, van, train, cow, bench, computer,
  telephone, basket, bee, dresser, dumbbell, matches, necklace, shark, shoe, shovel,
  submarine, flip flops and lantern were replaced by potato, swan, teddy-bear, police car,
  map, microwave, school bus, couch, bathtub, barn, washing machine, motorbike, horse,
  drums, harp, lion, zebra, violin, jacket, vase, paintbrush and others).
- **The drawn chapters' words.** The pictures of chapters 1-3 were drawn with
  flashlight, cake, frying pan, rainbow and teapot where the first plan had moon, key,
  pizza, bridge and lantern. Moon (top-3 75 %) and key (80 %) were asked for nowhere else
  and left the list; pizza stayed for New York (until the second round below), bridge for
  Istanbul's Bosphorus;
  lantern (80 %) gave way in Beijing to the calligrapher's paintbrush.
- **A few strokes.** Each word has a base doodle of one to eleven strokes
  (`tools/bot-drawings/base_doodles.txt`, the "strokes" column); most take two to six. Words
  that nobody draws the same way twice, or that need writing (The Great Wall of China,
  animal migration, camouflage), are left out.
- **A good missing object.** The word has to be a thing that a character in a picture can
  plainly miss: something to hold, eat, wear, ride, light or look at. Shapes and marks
  (circle, line, squiggle, zigzag, hexagon, octagon), landscapes that would be the picture
  itself (ocean, beach, garden, grass, river) and look-alike pairs where the picture could
  mean either (cup and mug are both in, but never in one chapter) were passed over.
- **The bots can draw it.** Every word has 30 stored drawings made from its base doodle
  (`data/BotDrawings/Words/`). A bot's drawing that the game's own recognizer cannot read
  looks broken to the player, so each word's drawings were run through
  `doodle-atlas-recognize` (exactly what the board does) and base doodles were redrawn until
  at least 25 of 30 were named within the top 3. Base doodles that could not get there in a
  few tries (dog, frog, toaster, microphone, screwdriver, crocodile, kangaroo, speedboat,
  tiger and others) were dropped with their words.
- **Words the recognizer missed too often.** A word that falls under 90 % replayed top-3
  gives way to a class the recognizer reads better, in its levels, the Online list, the
  pictures, the hints and the bots' drawings. With the first model, nine words failed the
  three-guess check on too many honest drawings (replayed top-3 75-80 %): trumpet to
  saxophone (Havana's street band), cell phone to passport (Dubai's airport), compass to
  postcard (Lima), stairs to rhinoceros (Kathmandu's jungle park, Lima's zoo), binoculars to
  helmet (a climber in Kathmandu, a cyclist in Lima), fire hydrant to roller coaster and
  firetruck to mermaid (New York's Coney Island), floor lamp to lighter (Istanbul's tea
  garden) and lipstick to stereo (Seoul's karaoke room).
  One model's figures rest on 20 drawings a class and move in steps of 5, so its list of
  words under 90 % is partly chance: a word that one model reads at 85 % may read at 95 % in
  the next. The second round therefore took the mean replayed top-3 of eight models trained
  apart (I, K, IK, IKm, DI, DK, DIK and DIKm, the runs of `docs/recognizer.md`; DK shipped):
  a word gave way when that mean was clearly under 90 % (under 87.5) and the shipped model
  read it under 90 % too, weakest first. Its replacement reads 95 % or more on the same mean
  and in DK, is no word yet, fits the level's city and story as something a person there
  plainly misses, and is no look-alike of a word of its chapter: none of its 30 bot drawings
  names a word of that chapter within the recognizer's top 3 (the cello's are read as a
  guitar and a violin too, so it keeps out of chapters with either). Canoe (mean 80 %)
  gave way to bat (Bangkok's temple trees at dusk; mean 97.5 %), hurricane (Honolulu's
  weather reporter; 98.8 %) and face (Amsterdam's portrait painter; 100 %); fence (83.1 %) to
  underwear (Auckland's farm on washing day; 99.4 %); map (83.8 %) to face (Bangkok's khon
  mask maker); alarm clock (85 %) to cello (Tokyo's concert hall; 95 %); toilet (85 %) to
  The Mona Lisa (Tokyo's art museum; 100 %); mailbox (85 %) to cello (New York's subway
  busker); pizza (85 %) to The Mona Lisa (New York's Fifth Avenue museum); ant (85.6 %) to
  bat (Rio's rainforest cave); sandwich (85.6 %) to underwear (Mumbai's dhobi ghat); bathtub
  (86.2 %) to face (a caricaturist on La Rambla). The other weak words stay for now: snake
  and cup belong to the drawn chapters' pictures, and for belt, streetlight, fork, banana,
  airplane, purse, birthday cake and the words near 87.5 % no class at 95 % fits their
  city's story and chapter.

## Stored drawings read by the recognizer

Of each word's 30 stored drawings, the number that `doodle-atlas-recognize` names within
its top 3: minimum {min}, median {median}, maximum {max}; {all25} of {count} words reach 25.
Top-1 of the stored drawings: {top1} % over all {total} drawings.

## The words against the recognizer

Over the {count} words' validation drawings replayed as a player's pointer, the recognizer
names the word within its top 3 for {replayed3} % (top-1 {replayed1} %); the aim is 97 % with
no word under 90 %. Under 90 % replayed ({lowCount}; each figure rests on 20 drawings, so one
drawing moves it by 5): {low}. Replacing a word is a content decision (its chapter, picture
and bots' drawings change with it); classes that are not words yet and read at 95 % or more
replayed and 90 % or more as stored: {spare}.

## The words

"top-1 / top-3": the recognizer's report on its validation drawings as stored; "replayed
top-3": the same drawings replayed as a player's pointer; "bots": stored drawings named in
the top 3, of 30; "strokes": strokes of the base doodle; "first level": where the journey
first asks for the word (`docs/journey.md`).

| word | top-1 % | top-3 % | replayed top-3 % | bots | strokes | first level | note |
|---|---|---|---|---|---|---|---|
"""

DRAWN = "chosen by the drawn chapters 1-3"


def report_figures():
    figures = {}
    with open("docs/recognizer.md") as f:
        for line in f:
            m = re.match(r"\| (.+?) \| ([\d.]+) \| ([\d.]+) \| ([\d.]+) \| ([\d.]+) \|$", line.strip())
            if m:
                figures[m.group(1)] = [float(m.group(i)) for i in range(2, 6)]
    return figures


def bot_hits(lines_path, recognize):
    with open(lines_path) as f:
        lines = [line for line in f if line.strip()]
    answers = subprocess.run([recognize, "--top", "3"], input="".join(lines), capture_output=True,
                             text=True, check=True).stdout.splitlines()
    hits, top1 = {}, 0
    for line, answer in zip(lines, answers):
        word = json.loads(line)["word"]
        guesses = json.loads(answer)["guesses"]
        hits[word] = hits.get(word, 0) + (word in guesses)
        top1 += guesses[0] == word
    return hits, top1, len(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lines")
    parser.add_argument("--recognize", default="build/bin/doodle-atlas-recognize")
    args = parser.parse_args()
    figures = report_figures()
    strokes = make_journey.base_doodle_strokes()
    chapters = make_journey.read_plan()
    levels = make_journey.number_levels(chapters, strokes)
    first = {}
    for level in levels:
        first.setdefault(level["word"], level)
    hits, top1, total = bot_hits(args.lines, args.recognize)
    words = sorted(first, key=lambda w: (-figures[w][1], -figures[w][0], w.lower()))
    counts = [hits[w] for w in words]
    low = sorted((w for w in words if figures[w][3] < 90), key=lambda w: (figures[w][3], w.lower()))
    spare = sorted((c for c, f in figures.items() if c not in first and f[3] >= 95 and f[1] >= 90),
                   key=lambda c: (-figures[c][3], -figures[c][1], c.lower()))
    out = INTRO.format(count=len(words), good=sum(figures[w][1] >= 90 for w in words),
                       replayed1=round(sum(figures[w][2] for w in words) / len(words), 1),
                       replayed3=round(sum(figures[w][3] for w in words) / len(words), 1),
                       lowCount=len(low), low=", ".join(f"{w} ({figures[w][3]:.0f})" for w in low),
                       spare=", ".join(spare),
                       min=min(counts), median=statistics.median(counts), max=max(counts),
                       all25=sum(c >= 25 for c in counts), top1=round(100 * top1 / total, 1), total=total)
    for w in words:
        level = first[w]
        city = chapters[level["chapter"]]["city"]
        note = ""
        if figures[w][1] < 90:
            note = DRAWN if level["chapter"] < make_journey.DRAWN_CHAPTERS else f"kept for {city}: bots read it {hits[w]}/30"
        out += (f"| {w} | {figures[w][0]:.0f} | {figures[w][1]:.0f} | {figures[w][3]:.0f} | {hits[w]} | "
                f"{strokes[w]} | {level['id'] + 1} ({city}) | {note} |\n")
    with open("docs/words.md", "w") as f:
        f.write(out)
    print(f"{len(words)} words; bots min {min(counts)} median {statistics.median(counts)} max {max(counts)}")


if __name__ == "__main__":
    main()
