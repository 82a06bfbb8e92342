"""The chapter tunes of chapters 4-27: a short phrase in the city's own scale and sound, as long as
the chapter animation and ending in silence (see data/README.md, "Music loops").
"""
import random

NOTE_NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
ROOTS = {"C": 0, "C#": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "Ab": 8, "A": 9, "Bb": 10, "B": 11}

# The lead voice of each city's tune.
LEADS = {
    "oud": dict(waveform={"saw": 0.5, "triangle": 0.5}, filter={"lowPass": 2400},
                envelope=dict(attack=0.003, decay=0.25, sustain=0.2, release=0.06)),
    "flute": dict(waveform={"sine": 0.8, "triangle": 0.2}, vibrato={"depth": 0.15, "speed": 5.5},
                  envelope=dict(attack=0.04, decay=0.1, sustain=0.8, release=0.08)),
    "sitar": dict(waveform={"saw": 0.7, "square": 0.3}, filter={"lowPass": 3000, "resonance": 2.5},
                  slide={"mode": "exponential", "rate": -0.08},
                  envelope=dict(attack=0.002, decay=0.4, sustain=0.3, release=0.08)),
    "bells": dict(waveform="sine", voices=[{"waveform": "sine"}, {"waveform": "sine", "frequency": 1570, "volume": 0.3}],
                  envelope=dict(attack=0.002, decay=0.6, sustain=0.0, release=0.1)),
    "xylophone": dict(waveform={"sine": 0.7, "triangle": 0.3},
                      envelope=dict(attack=0.001, decay=0.22, sustain=0.0, release=0.05)),
    "zither": dict(waveform={"triangle": 0.6, "saw": 0.4}, filter={"lowPass": 3200},
                   vibrato={"depth": 0.2, "speed": 6}, envelope=dict(attack=0.002, decay=0.45, sustain=0.1, release=0.08)),
    "erhu": dict(waveform={"saw": 0.6, "sine": 0.4}, filter={"lowPass": 2200}, vibrato={"depth": 0.3, "speed": 6},
                 envelope=dict(attack=0.05, decay=0.1, sustain=0.8, release=0.08)),
    "synth": dict(waveform="square", duty=0.25, filter={"lowPass": 2800},
                  envelope=dict(attack=0.005, decay=0.15, sustain=0.5, release=0.05)),
    "koto": dict(waveform={"triangle": 0.7, "saw": 0.3}, filter={"lowPass": 3600},
                 envelope=dict(attack=0.001, decay=0.5, sustain=0.0, release=0.08)),
    "whistle": dict(waveform="sine", vibrato={"depth": 0.2, "speed": 6.5},
                    envelope=dict(attack=0.02, decay=0.1, sustain=0.7, release=0.05)),
    "guitar": dict(waveform={"triangle": 0.7, "sine": 0.3},
                   envelope=dict(attack=0.003, decay=0.35, sustain=0.1, release=0.06)),
    "ukulele": dict(waveform={"triangle": 0.8, "saw": 0.2}, filter={"lowPass": 4000},
                    envelope=dict(attack=0.002, decay=0.25, sustain=0.0, release=0.05)),
    "piano": dict(waveform={"triangle": 0.6, "sine": 0.4},
                  envelope=dict(attack=0.002, decay=0.5, sustain=0.15, release=0.1)),
    "trumpet": dict(waveform={"saw": 0.8, "square": 0.2}, filter={"lowPass": 2600},
                    envelope=dict(attack=0.02, decay=0.1, sustain=0.7, release=0.05)),
    "panflute": dict(waveform={"sine": 0.9, "noise": 0.1}, vibrato={"depth": 0.1, "speed": 5},
                     envelope=dict(attack=0.03, decay=0.1, sustain=0.7, release=0.08)),
    "bandoneon": dict(waveform={"saw": 0.5, "square": 0.5}, duty=0.35, filter={"lowPass": 2600},
                      tremolo={"depth": 0.2, "speed": 6}, envelope=dict(attack=0.02, decay=0.1, sustain=0.8, release=0.06)),
    "sax": dict(waveform={"saw": 0.6, "square": 0.4}, filter={"lowPass": 2000, "resonance": 1.5},
                vibrato={"depth": 0.15, "speed": 5}, envelope=dict(attack=0.02, decay=0.15, sustain=0.7, release=0.06)),
    "brass": dict(waveform="saw", filter={"lowPass": 1800},
                  envelope=dict(attack=0.03, decay=0.1, sustain=0.7, release=0.06)),
    "organ": dict(waveform={"square": 0.5, "sine": 0.5},
                  envelope=dict(attack=0.01, decay=0.05, sustain=0.9, release=0.05)),
}

LENGTH = 3.7  # seconds: the chapter animation's length


def _note(root, degrees, step, octave):
    """The scale's `step`-th note above the root (steps beyond the scale climb an octave)."""
    span, index = divmod(step, len(degrees))
    midi = 12 * (octave + 1) + root + degrees[index] + 12 * span
    return f"{NOTE_NAMES[midi % 12]}{midi // 12 - 1}"


def tune(key, city, recipe):
    """A two-bar phrase of eighth notes that climbs and falls in the scale, then rests on the root."""
    root_name, degrees_text = recipe["scale"].split(":")
    root, degrees = ROOTS[root_name], [int(d) for d in degrees_text.split(",")]
    beats = 8
    tempo = round(beats * 60 / LENGTH, 4)
    rng = random.Random(recipe["seed"])
    step, melody = len(degrees), []
    for _ in range(10):  # ten eighth notes, then the long root and a rest
        step = max(len(degrees) - 2, min(2 * len(degrees) + 1, step + rng.choice([-2, -1, 1, 1, 2])))
        melody.append(f"{_note(root, degrees, step, 4)}:0.5")
    melody += [f"{_note(root, degrees, len(degrees), 4)}:2", "r:1"]
    bass_root, bass_fifth = _note(root, degrees, 0, 2), _note(root, degrees, 4 % len(degrees), 2)
    lead = dict(frequency="C5", duration=0.5, **LEADS[recipe["lead"]])
    return {
        "comment": f"Chapter sound, {city}: a short {recipe['lead']} phrase in the city's scale over a light beat; "
                   f"{LENGTH} s, as long as the chapter animation, ending in silence.",
        "kind": "music", "name": f"chapter_{key}", "tempo": tempo, "beatsPerBar": 4, "bars": 2, "volume": 0.8,
        "instruments": {
            "lead": lead,
            "bass": {"waveform": {"triangle": 0.8, "sine": 0.2}, "frequency": "C3", "filter": {"lowPass": 700},
                     "envelope": {"attack": 0.005, "decay": 0.2, "sustain": 0.3, "release": 0.05}, "duration": 0.4},
            "tick": {"waveform": "noise", "seed": recipe["seed"], "filter": {"highPass": 5000},
                     "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0.0, "release": 0.02}, "duration": 0.07},
        },
        "tracks": [
            {"name": "bass", "instrument": "bass", "volume": 0.6, "gate": 0.6,
             "notes": [f"{bass_root}:1 {bass_fifth}:1 {bass_root}:1 {bass_fifth}:1", f"{bass_root}:2 r:2"]},
            {"name": "melody", "instrument": "lead", "volume": 0.5, "gate": 0.85,
             "notes": [" ".join(melody[:8]), " ".join(melody[8:])]},
            {"name": "tick", "instrument": "tick", "volume": 0.15, "steps": ["x.x.x.x.x.x.x.x.", "x.x.x.x........."]},
        ],
    }
