#!/usr/bin/env python3
"""How many of each word's stored drawings the game's own recognizer names within its top 3.

Usage: check_recognition.py LINES.jsonl [--recognize build/bin/doodle-atlas-recognize] [--markdown]
LINES.jsonl is what doodle-atlas-bot-drawings writes with --recognizer-lines.
"""
import argparse
import json
import statistics
import subprocess
from collections import OrderedDict

# The recognizer's "mouse" is the game's "computer mouse".
RECOGNIZER_NAME = {"computer mouse": "mouse"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lines")
    parser.add_argument("--recognize", default="build/bin/doodle-atlas-recognize")
    parser.add_argument("--markdown", action="store_true")
    args = parser.parse_args()
    with open(args.lines) as f:
        lines = [line for line in f if line.strip()]
    answer = subprocess.run([args.recognize, "--top", "3"], input="".join(lines), capture_output=True,
                            text=True, check=True).stdout.splitlines()
    assert len(answer) == len(lines), "the recognizer skipped lines"
    counts = OrderedDict()
    for line, guessed in zip(lines, answer):
        word = json.loads(line)["word"]
        guesses = json.loads(guessed)["guesses"]
        hit, total = counts.get(word, (0, 0))
        counts[word] = (hit + (RECOGNIZER_NAME.get(word, word) in guesses), total + 1)
    for word, (hit, total) in counts.items():
        print(f"| {word} | {hit}/{total} |" if args.markdown else f"{hit:3d}/{total} {word}")
    hits = [hit for hit, _ in counts.values()]
    print(f"words {len(hits)}  min {min(hits)}  median {statistics.median(hits)}  max {max(hits)}  "
          f"at least 25: {sum(h >= 25 for h in hits)}")


if __name__ == "__main__":
    main()
