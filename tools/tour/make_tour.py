#!/usr/bin/env python3
"""Makes the README tour's screenshots with the headless game: the menu, a level, the win popup,
the globe, an Online game and its result screen, as small PNGs in docs/tour/.

usage: tools/tour/make_tour.py [--game build/bin/doodle-atlas] [--out docs/tour]
Run from the source tree after ./doodle build."""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

SIZE = (540, 960)
FINGER_STEP = 6  # pixels between reported points at this size


class Game:
    """The game headless, its script fed one line at a time; dumps are read back."""

    def __init__(self, binary, data_dir):
        self.process = subprocess.Popen(
            [binary, "--headless", "--seed", "7", "--data-dir", data_dir, "--script", "-",
             "--size", f"{SIZE[0]}x{SIZE[1]}"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def send(self, command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()

    def wait(self, seconds):
        self.send({"wait": seconds})

    def dump(self, *parts):
        self.send({"dump": list(parts)})
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the game stopped answering")
        return json.loads(line)

    def shot(self, path):
        self.send({"screenshot": path})
        self.dump("scene")  # the screenshot is written once the dump comes back

    def close(self):
        self.send({"quit": True})
        self.process.stdin.close()
        self.process.wait(timeout=60)


def find(objects, path):
    for o in objects:
        if o.get("path") == path:
            return o
        found = find(o.get("children", []), path)
        if found:
            return found
    return None


def state(objects, component):
    for o in objects:
        if component in o.get("components", {}):
            return o["components"][component]
        found = state(o.get("children", []), component)
        if found is not None:
            return found
    return None


def board_box(objects):
    """The free paper between the comment line and the buttons, as a square."""
    result = find(objects, "Canvas/Result")["rect"]
    clear = find(objects, "Canvas/ClearButton")["rect"]
    screen = find(objects, "Canvas")["rect"]
    top, bottom = result[1] + result[3], clear[1]
    return screen[2] / 2, (top + bottom) / 2, 0.9 * (bottom - top)


def demo_drawings():
    with open("data/BotDrawings/Demo.json") as f:
        data = json.load(f)
    drawings = {}
    for drawing in data["drawings"]:
        strokes = []
        for stroke in drawing["listStrokes"]:
            xs = stroke["secondList"][0]["thirdList"]
            ys = stroke["secondList"][1]["thirdList"]
            if xs and ys:
                strokes.append(list(zip(xs, ys)))
        drawings[drawing["word"]] = strokes
    return drawings


def draw(game, strokes, box):
    cx, cy, side = box
    for stroke in strokes:
        points = []
        def add(x, y):
            points.append([round(cx + (x / 255 - 0.5) * side), round(cy + (y / 255 - 0.5) * side)])
        add(*stroke[0])
        for (ax, ay), (bx, by) in zip(stroke, stroke[1:]):
            steps = max(1, math.ceil(math.hypot(bx - ax, by - ay) * side / 255 / FINGER_STEP))
            for k in range(1, steps + 1):
                add(ax + (bx - ax) * k / steps, ay + (by - ay) * k / steps)
        while len(points) < 4:
            points.insert(0, points[0])
        game.send({"stroke": points})
        game.wait(0.3)


def wait_until(game, condition, seconds, step=0.5):
    waited = 0
    while True:
        dump = game.dump("scene", "objects")
        if condition(dump) or waited >= seconds:
            return dump
        game.wait(step)
        waited += step


def chapter_shots(binary, out, drawings, scratch):
    game = Game(binary, os.path.join(scratch, "first"))
    game.wait(2)
    dump = game.dump("objects")
    game.shot(os.path.join(out, "level.png"))
    word = state(dump["objects"], "GameChapterController")["key"]
    draw(game, drawings[word], board_box(dump["objects"]))
    wait_until(game, lambda d: find(d["objects"], "Canvas/WinPopup/Card/NextButton"), 20)
    game.wait(1)
    game.shot(os.path.join(out, "win-popup.png"))
    game.close()


def menu_and_globe_shots(binary, out, scratch):
    game = Game(binary, os.path.join(scratch, "menu"))
    game.wait(0.5)
    for key, value in (("FirstOpent", 1), ("LastWinLevelKey", 9), ("LastProcessingLevelKey", 10), ("CurrentLevelKey", 10)):
        game.send({"pref": {"key": key, "int": value}})
    game.send({"load": "MainMenu"})
    game.wait(3)
    # The tenth level won: the menu first announces the Online mode.
    if find(game.dump("objects")["objects"], "Canvas/PanelUnlockOnline/Content/Close"):
        game.send({"click": "Canvas/PanelUnlockOnline/Content/Close"})
        game.wait(1.5)
    game.shot(os.path.join(out, "menu.png"))
    game.send({"click": "Canvas/ButtonClassic"})
    wait_until(game, lambda d: (state(d["objects"], "WorldMapPopup") or {}).get("canContinue"), 40)
    game.shot(os.path.join(out, "globe.png"))
    game.close()


def online_shots(binary, out, drawings, scratch):
    game = Game(binary, os.path.join(scratch, "online"))
    game.wait(0.5)
    game.send({"pref": {"key": "FirstOpent", "int": 1}})
    game.send({"pref": {"key": "LastWinLevelKey", "int": 9}})
    game.send({"pref": {"key": "isUnlockedOnline", "string": "isUnlocked"}})
    game.send({"pref": {"key": "TimeIngamePlayOnline", "int": 60}})
    game.send({"load": "MainMenu"})
    game.wait(2)
    game.send({"click": "Canvas/ButtonOnline"})
    wait_until(game, lambda d: d["scene"] == "GamePlay", 20)
    shot_taken = False
    for _ in range(200):
        dump = game.dump("scene", "objects")
        if dump["scene"] != "GamePlay":
            break
        clock = state(dump["objects"], "TimeUp") or {}
        if clock.get("timeRemaining", 0) <= 0:
            break
        controller = state(dump["objects"], "GameController") or {}
        word = (state(dump["objects"], "LevelManager") or {}).get("keyword", "")
        if not controller.get("doneCheck") and word in drawings and clock.get("timeRemaining", 0) > 4:
            game.send({"click": "Canvas/ClearButton"})
            draw(game, drawings[word], board_box(dump["objects"]))
        if not shot_taken and clock.get("timeRemaining", 60) < 45:
            game.shot(os.path.join(out, "online.png"))
            shot_taken = True
        game.wait(1)
    wait_until(game, lambda d: d["scene"] == "GameOver", 20)
    # The interstitial that may open with the result screen, closed as a player closes it; then
    # the earned coins and experience have time to land.
    game.wait(0.5)
    if find(game.dump("objects")["objects"], "HouseAdCanvas/FullScreenAd/Close"):
        game.send({"click": "HouseAdCanvas/FullScreenAd/Close"})
    game.wait(4)
    game.shot(os.path.join(out, "game-over.png"))
    game.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default="build/bin/doodle-atlas")
    parser.add_argument("--out", default="docs/tour")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)
    drawings = demo_drawings()
    scratch = tempfile.mkdtemp(prefix="doodle-atlas-tour-")
    try:
        menu_and_globe_shots(args.game, out, scratch)
        chapter_shots(args.game, out, drawings, scratch)
        online_shots(args.game, out, drawings, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for name in sorted(os.listdir(out)):
        print(os.path.join(args.out, name), os.path.getsize(os.path.join(out, name)), "bytes")


if __name__ == "__main__":
    sys.exit(main())
