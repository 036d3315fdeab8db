#!/usr/bin/env python3
"""Writes the factory presets of KAVRON Vorlen FX.

Every factory preset is defined here in readable form and written to
resources/presets/Presets/<folder>/<name>.msprs, byte for byte in the layout
the plug-in's own preset writer produces (so the background category scan,
which reads line by line, sees the same thing in factory and user files).
The build zips that folder into the archive embedded in the plug-in.

Run it after editing a preset:   python3 scripts/make_factory_presets.py
Check that the files are current: python3 scripts/make_factory_presets.py --check
Review what each preset sweeps:    python3 scripts/make_factory_presets.py --describe
Hear them all through the plug-in: ctest --test-dir build -R FactoryPresetAudition
(the figures of every preset land in build/tests/preset-audition.md)

Everything here is deterministic: the few "scattered" step patterns come from
a fixed-seed generator, so running the script twice gives identical files.
"""

import math
import os
import re
import struct
import sys
from dataclasses import dataclass, field
from typing import List, Sequence, Tuple, Union
from xml.etree import ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRESET_ROOT = os.path.join(ROOT, "resources", "presets", "Presets")
EXTENSION = ".msprs"

# Effect names in EffectType order; the files store the name (the low-pass
# type reads as an empty text, which the reader maps back to type 0).
EFFECTS = [
    "Low Pass", "High Pass", "Band Pass", "Volume", "Pan", "Pitch",
    "Frequency Shifter", "Ring Modulator", "Warmth", "Crusher", "Delay",
]

FOLDERS = {name: "%s. %s" % (chr(ord("A") + i), name) for i, name in enumerate(EFFECTS)}

# Where the sequencer's amount pulls the curve for each effect: the value at
# which the effect is transparent or at rest.
NEUTRAL = {
    "Low Pass": 1.0, "High Pass": 0.0, "Band Pass": 1.0, "Volume": 1.0, "Pan": 0.5,
    "Pitch": 0.5, "Frequency Shifter": 0.5, "Ring Modulator": 0.0, "Warmth": 0.0,
    "Crusher": 1.0, "Delay": 0.0,
}

# Step curve shapes.
HOLD, RAMP, RISE, FALL, SMOOTH = range(5)

# Step durations, in the order of the SequencerStepsPerBeat parameter.
RATES = ["4 bars", "2 bars", "1 bar", "1/2", "1/4", "1/8", "1/8T", "1/16", "1/16T", "1/32"]

# The search vocabulary of the factory presets' categories.
CATEGORIES = {
    "ambient", "arp", "build", "extreme", "gate", "glitch", "lofi", "melodic",
    "pump", "random", "rhythmic", "slow", "stereo", "subtle", "sweep", "texture",
    "tremolo", "wobble", "fast",
}

STEP_COUNT = 16


# ---------------------------------------------------------------------------
# Converters from musical quantities to the 0..1 modulation value of each effect

def cutoff(hz: float) -> float:
    """Filter frequency in Hz -> m (the filters map m through note 120 m + 14)."""
    note = 12.0 * math.log2(hz / 8.175799)
    return clamp01((note - 14.0) / 120.0)


def cutoff_note(midi_note: float) -> float:
    """Filter centre on a MIDI note -> m."""
    return clamp01((midi_note - 14.0) / 120.0)


def semis(semitones: float) -> float:
    """Pitch shift in semitones (-12 .. +12) -> m."""
    return clamp01((semitones + 12.0) / 24.0)


def shift(hz: float) -> float:
    """Frequency-shifter coarse shift in Hz (0 .. 1000, always upwards) -> m."""
    return clamp01(0.5 + 0.5 * math.sqrt(hz / 1000.0))


def fine(hz: float) -> float:
    """Fine offset in Hz (-500 .. 500) of the frequency shifter and the ring
    modulator -> SecondaryParameterOne."""
    return clamp01(0.5 + 0.5 * math.copysign(abs(hz / 500.0) ** (1.0 / 3.0), hz))


def ring(hz: float) -> float:
    """Ring-modulator carrier in Hz (1 .. 10000) -> m."""
    return clamp01((hz / 10000.0) ** (1.0 / 3.0))


def delay_ms(ms: float) -> float:
    """Delay time in ms (2 .. 50) -> m."""
    return clamp01((ms - 2.0) / 48.0)


def comb_note(midi_note: float) -> float:
    """Delay tuned so that its feedback comb rings at a MIDI note -> m."""
    hz = 440.0 * 2.0 ** ((midi_note - 69.0) / 12.0)
    return delay_ms(1000.0 / hz)


def bits(count: float) -> float:
    """Crusher bit depth (1 .. 16) -> SecondaryParameterOne."""
    return clamp01((count - 1.0) / 15.0)


def feedback(fraction: float) -> float:
    """Delay feedback as a fraction of the largest (0.92) -> SecondaryParameterOne."""
    return clamp01(fraction)


def clamp01(v: float) -> float:
    return min(1.0, max(0.0, v))


# ---------------------------------------------------------------------------
# Step pattern helpers

Number = Union[int, float]


def tile(pattern: Sequence, count: int = STEP_COUNT) -> list:
    """Repeats a pattern to fill every step, so steps beyond a short length
    still carry the pattern when the user lengthens the sequence."""
    pattern = list(pattern)
    if not pattern:
        raise ValueError("empty pattern")
    return [pattern[i % len(pattern)] for i in range(count)]


def gate(pattern: str, **levels: float) -> List[float]:
    """A step pattern from text: 'X' open, 'x' accent-less open (0.8 unless
    given), 'o' half (0.5 unless given), '.' closed."""
    table = {"X": 1.0, "x": 0.8, "o": 0.5, ".": 0.0}
    table.update({"X": levels.get("on", table["X"]),
                  "x": levels.get("soft", table["x"]),
                  "o": levels.get("half", table["o"]),
                  ".": levels.get("off", table["."])})
    return [table[c] for c in pattern]


def line(start: float, end: float, count: int) -> List[float]:
    """count values from start to end inclusive."""
    if count == 1:
        return [start]
    return [start + (end - start) * i / (count - 1) for i in range(count)]


def wave(low: float, high: float, count: int, cycles: float = 1.0) -> List[float]:
    """One or more sine cycles sampled at count steps, starting at the middle."""
    mid, half = (low + high) / 2.0, (high - low) / 2.0
    return [mid + half * math.sin(2.0 * math.pi * cycles * i / count) for i in range(count)]


def scatter(seed: int, count: int, low: float, high: float) -> List[float]:
    """Reproducible irregular values (a small linear congruential generator),
    for patterns that should sound random yet stay the same in every build."""
    state = seed & 0x7FFFFFFF
    out = []
    for _ in range(count):
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        out.append(low + (high - low) * (state >> 8) / float(1 << 23))
    return out


def scale(semitone_list: Sequence[float]) -> List[float]:
    return [semis(s) for s in semitone_list]


# ---------------------------------------------------------------------------
# Preset definition

@dataclass
class Preset:
    name: str
    effect: str
    categories: Tuple[str, ...] = ()
    values: Sequence[float] = (1.0,)
    curves: Union[int, Sequence[int]] = RAMP
    rate: str = "1/16"
    length: int = 16
    amount: float = 100.0
    randomness: float = 0.0
    smoothing: float = 10.0
    one: float = 0.5
    two: float = 0.5
    three: float = 0.5
    dry_wet: float = 100.0
    snap: int = 0

    def step_values(self) -> List[float]:
        return [round(v, 4) for v in tile(self.values)]

    def step_curves(self) -> List[int]:
        curves = [self.curves] if isinstance(self.curves, int) else self.curves
        return tile(curves)

    def parameters(self) -> dict:
        """The 43 stored parameters as plain values (EffectType as its index)."""
        p = {
            "DryWet": self.dry_wet,
            "EffectType": EFFECTS.index(self.effect),
            "SecondaryParameterOne": round(self.one, 4),
            "SecondaryParameterTwo": round(self.two, 4),
            "SecondaryParameterThree": round(self.three, 4),
            "SequencerAmount": self.amount,
            "SequencerLength": self.length,
            "SequencerRandomness": self.randomness,
            "SequencerSmoothSize": self.smoothing,
            "SequencerSnap": self.snap,
            "SequencerStepsPerBeat": RATES.index(self.rate),
        }
        for i, (v, c) in enumerate(zip(self.step_values(), self.step_curves())):
            p["Step%02dValue" % (i + 1)] = v
            p["Step%02dCurve" % (i + 1)] = c
        return p


# What each folder's initial preset holds on every step, and the settings
# around it: a neutral, audible place to start a sound. Where the effect has
# a transparent value the steps sit there (the input passes as it is, ready
# for a pattern to be drawn); the band pass has none, so it starts as a wide,
# gentle band mixed with the input, the ring modulator as a classic carrier
# at half mix, the delay as a short slap under the dry signal. The parameter
# defaults (every step at 1.0) would be near silent for the high and band
# pass, hard to one side for the pan and an octave up for the pitch.
INIT_SETTINGS = {
    "Low Pass": dict(values=[NEUTRAL["Low Pass"]]),
    "High Pass": dict(values=[NEUTRAL["High Pass"]]),
    "Band Pass": dict(values=[cutoff(700)], one=0.1, dry_wet=50),
    "Volume": dict(values=[NEUTRAL["Volume"]]),
    "Pan": dict(values=[NEUTRAL["Pan"]]),
    "Pitch": dict(values=[NEUTRAL["Pitch"]]),
    "Frequency Shifter": dict(values=[NEUTRAL["Frequency Shifter"]]),
    "Ring Modulator": dict(values=[ring(220)], dry_wet=50),
    "Warmth": dict(values=[NEUTRAL["Warmth"]]),
    "Crusher": dict(values=[NEUTRAL["Crusher"]]),
    "Delay": dict(values=[1.0], one=feedback(0.3), two=0.0, dry_wet=35),
}


def init_preset(effect: str) -> Preset:
    """The folder's starting point: one value held on every step."""
    return Preset("-Init " + effect, effect, curves=HOLD, **INIT_SETTINGS[effect])


# ---------------------------------------------------------------------------
# The presets, folder by folder

def low_pass() -> List[Preset]:
    e = "Low Pass"
    return [
        init_preset(e),
        Preset("Slow Bloom", e, ("sweep", "slow", "ambient"),
               values=[0.3, 0.45, 0.6, 0.75, 0.9, 1.0, 0.7, 0.5], curves=SMOOTH,
               rate="1 bar", length=8, smoothing=50, one=0.55),
        Preset("Sixteenth Wobble", e, ("wobble", "rhythmic"),
               values=[cutoff(250), cutoff(2500)], curves=SMOOTH, one=0.75),
        Preset("Triplet Dub Wobble", e, ("wobble", "rhythmic"),
               values=[cutoff(180), cutoff(1800), cutoff(400)], curves=SMOOTH,
               rate="1/8T", length=12, one=0.75),
        Preset("Plucked Sixteenths", e, ("rhythmic",),
               values=[cutoff(350)], curves=FALL, one=0.7),
        Preset("Accent Plucks", e, ("rhythmic",),
               values=[cutoff(900), cutoff(250), cutoff(400), cutoff(250),
                       cutoff(600), cutoff(250), cutoff(900), cutoff(300)],
               curves=FALL, one=0.72, smoothing=4),
        Preset("Beat Swells", e, ("pump", "rhythmic"),
               values=[cutoff(150), cutoff(200), cutoff(170), cutoff(260)],
               curves=RISE, rate="1/4", length=4, one=0.6),
        Preset("Sample And Hold", e, ("random", "glitch"),
               values=scatter(11, 16, cutoff(300), cutoff(6000)), curves=HOLD,
               randomness=40, smoothing=6, one=0.7),
        Preset("Muffled Room", e, ("subtle",),
               values=[cutoff(600), cutoff(900), cutoff(700), cutoff(1100)],
               curves=SMOOTH, rate="1/4", length=4, amount=75, smoothing=40, one=0.45),
        Preset("Acid Line", e, ("rhythmic", "extreme"),
               values=[cutoff(300), cutoff(1500), cutoff(600), cutoff(300),
                       cutoff(2500), cutoff(800), cutoff(400), cutoff(3000),
                       cutoff(300), cutoff(1200), cutoff(500), cutoff(2000),
                       cutoff(350), cutoff(4000), cutoff(700), cutoff(1000)],
               curves=[HOLD, RAMP, FALL, HOLD, FALL, HOLD, RAMP, FALL,
                       HOLD, FALL, RAMP, HOLD, FALL, FALL, HOLD, RAMP],
               smoothing=3, one=0.86),
        Preset("Two Bar Opener", e, ("sweep", "build"),
               values=line(cutoff(120), 1.0, 16), curves=[RAMP] * 15 + [HOLD],
               rate="1/8", smoothing=30, one=0.65),
        Preset("Triplet Stabs", e, ("rhythmic", "gate"),
               values=gate("X.xX.x..X.x.", on=cutoff(5000), soft=cutoff(2500),
                           off=cutoff(200)),
               curves=HOLD, rate="1/8T", length=12, smoothing=15, one=0.6),
        Preset("Old Radio", e, ("lofi", "subtle"),
               values=[cutoff(2800), cutoff(2200), cutoff(3200), cutoff(2500)],
               curves=SMOOTH, rate="1/4", length=4, randomness=15, one=0.68),
        Preset("Thirty-Second Flutter", e, ("fast", "texture"),
               values=[cutoff(700), cutoff(6000)], curves=SMOOTH,
               rate="1/32", amount=60, smoothing=2),
    ]


def high_pass() -> List[Preset]:
    e = "High Pass"
    return [
        init_preset(e),
        Preset("Thin Out Build", e, ("sweep", "build"),
               values=line(0.0, cutoff(1200), 16), curves=[RAMP] * 15 + [HOLD],
               rate="1/4", smoothing=30, one=0.6),
        Preset("Offbeat Thinning", e, ("rhythmic",),
               values=gate("..X...X.", on=cutoff(600), off=0.0), curves=HOLD,
               rate="1/16", smoothing=8),
        Preset("Sixteenth Chop Highs", e, ("rhythmic", "glitch"),
               values=gate("X.XX.X.XX..X.XXX", on=0.0, off=cutoff(1500)),
               curves=HOLD, smoothing=4, one=0.55),
        Preset("Kick Room Duck", e, ("pump", "rhythmic"),
               values=[0.0], curves=FALL, rate="1/4", length=4, amount=38,
               smoothing=3),
        Preset("Telephone Line", e, ("lofi", "subtle"),
               values=[cutoff(450), cutoff(1100)], curves=SMOOTH,
               rate="1/2", length=4, one=0.62),
        Preset("Resonant Riser", e, ("sweep", "extreme", "build"),
               values=line(0.0, cutoff(3000), 16), curves=[RAMP] * 15 + [HOLD],
               rate="1/8", one=0.68, smoothing=20),
        Preset("Breathing Highs", e, ("slow", "subtle"),
               values=[cutoff(60), cutoff(350), cutoff(90), cutoff(250)],
               curves=SMOOTH, rate="1 bar", length=4, smoothing=100),
        Preset("Triplet Swoops", e, ("rhythmic",),
               values=[0.0, cutoff(80), 0.0], curves=FALL, rate="1/8T",
               length=12, amount=70, one=0.65),
        Preset("Random Thinning", e, ("random", "glitch"),
               values=[cutoff(120)], curves=HOLD, randomness=60, smoothing=5),
        Preset("Rising Beats", e, ("rhythmic", "pump"),
               values=[0.0], curves=RISE, rate="1/4", length=4, amount=45,
               one=0.58, smoothing=6),
        Preset("Bar End Fill", e, ("build", "rhythmic"),
               values=[0.0] * 12 + [cutoff(300), cutoff(600), cutoff(1100), cutoff(2000)],
               curves=HOLD, smoothing=5, one=0.7),
    ]


def band_pass() -> List[Preset]:
    e = "Band Pass"
    minor_arp = [57, 60, 64, 69, 72, 76, 81, 76, 72, 69, 64, 60, 57, 64, 69, 72]
    return [
        init_preset(e),
        Preset("Vowel Talk", e, ("texture", "wobble"),
               values=[cutoff(700), cutoff(1200), cutoff(400), cutoff(2300),
                       cutoff(900), cutoff(1600), cutoff(500), cutoff(2000)],
               curves=SMOOTH, rate="1/8", length=8, one=0.72, dry_wet=40),
        Preset("Sixteenth Wah", e, ("wobble", "rhythmic"),
               values=[cutoff(350), cutoff(2800)], curves=SMOOTH, one=0.78,
               dry_wet=40),
        Preset("Slow Telephone Sweep", e, ("sweep", "lofi", "slow"),
               values=wave(cutoff(600), cutoff(3000), 8), curves=SMOOTH,
               rate="1 bar", length=8, one=0.6, smoothing=60, dry_wet=85),
        Preset("Radio Seek", e, ("glitch", "random"),
               values=scatter(23, 16, cutoff(500), cutoff(5000)), curves=HOLD,
               randomness=50, one=0.8, dry_wet=40, smoothing=5),
        Preset("Resonant Minor Arp", e, ("melodic", "arp"),
               values=[cutoff_note(n) for n in minor_arp], curves=HOLD,
               one=0.92, smoothing=4, dry_wet=45),
        Preset("Formant Drift", e, ("ambient", "slow"),
               values=[cutoff(600), cutoff(1500), cutoff(800), cutoff(2800)],
               curves=SMOOTH, rate="1/2", length=4, one=0.8, smoothing=120,
               dry_wet=45),
        Preset("Triplet Drops", e, ("rhythmic",),
               values=[cutoff(500), cutoff(700), cutoff(400)], curves=FALL,
               rate="1/8T", length=12, one=0.75, dry_wet=40),
        Preset("Narrow Climb", e, ("sweep", "build"),
               values=line(cutoff(200), cutoff(8000), 16), curves=[RAMP] * 15 + [HOLD],
               rate="1/4", one=0.7, smoothing=30, dry_wet=40),
        Preset("Tin Can", e, ("lofi", "subtle"),
               values=[cutoff(1100), cutoff(2400)], curves=SMOOTH, rate="1/4",
               length=4, one=0.6, dry_wet=90),
        Preset("Dotted Bounce", e, ("rhythmic",),
               values=gate("X..X..X.X..X..X.", on=cutoff(2400), off=cutoff(600)),
               curves=HOLD, one=0.7, smoothing=12, dry_wet=40),
        Preset("Halftime Morph", e, ("subtle", "texture"),
               values=[cutoff(900), cutoff(2000), cutoff(1300), cutoff(3000),
                       cutoff(1000), cutoff(2400), cutoff(700), cutoff(1700)],
               curves=SMOOTH, rate="1/4", length=8, amount=80, randomness=20,
               dry_wet=40),
        Preset("Bandpass Flutter", e, ("fast", "texture"),
               values=[cutoff(700), cutoff(3500)], curves=SMOOTH, rate="1/32",
               dry_wet=40, one=0.75, smoothing=2),
    ]


def volume() -> List[Preset]:
    e = "Volume"
    return [
        init_preset(e),
        Preset("Trance Gate Classic", e, ("gate", "rhythmic"),
               values=gate("X.XX.XX.X.XX.X.X"), curves=HOLD, smoothing=3),
        Preset("Trance Gate Offbeat", e, ("gate", "rhythmic"),
               values=gate(".XX.XX.X.XX.XX.X"), curves=HOLD, smoothing=3),
        Preset("Triplet Gate", e, ("gate", "rhythmic"),
               values=gate("XX.X.XX.XX.X"), curves=HOLD, rate="1/16T",
               length=12, smoothing=3),
        Preset("Sidechain Pump", e, ("pump", "rhythmic"),
               values=[0.1], curves=RISE, rate="1/4", length=4, smoothing=2),
        Preset("Soft Pump", e, ("pump", "subtle"),
               values=[0.3], curves=RISE, rate="1/4", length=4, amount=50,
               smoothing=5),
        Preset("Eighth Pump", e, ("pump", "rhythmic"),
               values=[0.2], curves=RISE, rate="1/8", length=8, smoothing=2),
        Preset("Sixteenth Tremolo", e, ("tremolo", "fast"),
               values=[1.0, 0.6], curves=SMOOTH, amount=70),
        Preset("Slow Tremolo", e, ("tremolo", "ambient"),
               values=[1.0, 0.55], curves=SMOOTH, rate="1/4", length=4),
        Preset("Reverse Swells", e, ("ambient", "slow"),
               values=[0.0], curves=RISE, rate="1/2", length=4, smoothing=20),
        Preset("Decaying Eighths", e, ("rhythmic",),
               values=[0.0, 0.25], curves=FALL, rate="1/8", length=8, smoothing=2),
        Preset("Stutter Glitch", e, ("glitch", "gate"),
               values=gate("XXXX....X.X.X.X."), curves=HOLD, rate="1/32",
               smoothing=1),
        Preset("Random Dropouts", e, ("random", "glitch"),
               values=[1.0, 1.0, 0.75, 1.0, 1.0, 0.8, 1.0, 0.7], curves=HOLD,
               length=8, randomness=70, smoothing=4),
        Preset("Dotted Gate", e, ("gate", "rhythmic"),
               values=gate("X..x..X.X..x..X.", soft=0.85), curves=HOLD, smoothing=2),
    ]


def pan() -> List[Preset]:
    e = "Pan"
    return [
        init_preset(e),
        Preset("Quarter Auto Pan", e, ("stereo",),
               values=[0.0, 1.0], curves=SMOOTH, rate="1/4", length=4, amount=80),
        Preset("Slow Drift", e, ("stereo", "ambient", "slow"),
               values=[0.2, 0.8, 0.35, 0.65], curves=SMOOTH, rate="1 bar",
               length=4, amount=60, smoothing=100),
        Preset("Ping Pong Sixteenths", e, ("stereo", "rhythmic"),
               values=[0.1, 0.9], curves=HOLD, smoothing=5),
        Preset("Triplet Bounce", e, ("stereo", "rhythmic"),
               values=[0.15, 0.5, 0.85], curves=HOLD, rate="1/8T", length=12,
               smoothing=6),
        Preset("Random Scatter", e, ("random", "stereo"),
               values=[0.5], curves=HOLD, randomness=100, smoothing=8),
        Preset("Wide Circle", e, ("stereo",),
               values=wave(0.0, 1.0, 8), curves=SMOOTH, rate="1/8", length=8),
        Preset("Hard Left Right", e, ("extreme", "stereo"),
               values=[0.0, 1.0], curves=HOLD, rate="1/8", length=4, smoothing=10),
        Preset("Subtle Width", e, ("subtle", "stereo"),
               values=[0.25, 0.75], curves=SMOOTH, rate="1/2", length=4,
               amount=55, smoothing=50),
        Preset("Sawtooth Sweeps", e, ("stereo", "sweep"),
               values=[0.0], curves=RISE, rate="1/4", length=4, smoothing=20),
        Preset("Dotted Pan", e, ("rhythmic", "stereo"),
               values=[0.1, 0.1, 0.1, 0.9, 0.9, 0.9, 0.5, 0.5], curves=HOLD,
               length=8, smoothing=6),
        Preset("Thirty-Second Spin", e, ("fast", "texture"),
               values=[0.2, 0.8], curves=SMOOTH, rate="1/32", amount=70,
               smoothing=1),
    ]


def pitch() -> List[Preset]:
    e = "Pitch"
    return [
        init_preset(e),
        Preset("Minor Pentatonic Run", e, ("arp", "melodic"),
               values=scale([0, 3, 5, 7, 10, 12, 10, 7, 5, 3, 0, -2, -5, -2, 0, 3]),
               curves=HOLD, one=0.1, smoothing=3),
        Preset("Major Arpeggio", e, ("arp", "melodic"),
               values=scale([0, 4, 7, 12, 7, 4, 0, 4, -5, 0, 4, 7, 12, 7, 4, -1]),
               curves=HOLD, one=0.1, smoothing=3),
        Preset("Octave Bounce", e, ("arp", "rhythmic"),
               values=scale([0, 12]), curves=HOLD, rate="1/8", length=4,
               one=0.15, smoothing=4),
        Preset("Sub Octave Blend", e, ("texture", "subtle"),
               values=scale([-12]), curves=HOLD, one=0.55, dry_wet=45),
        Preset("Fifth Harmony", e, ("melodic",),
               values=scale([7]), curves=HOLD, one=0.45, dry_wet=50),
        Preset("Tape Stop Tail", e, ("glitch",),
               values=scale([0] * 14 + [0, -12]), curves=[HOLD] * 14 + [RAMP, HOLD],
               rate="1/4", one=0.35, smoothing=10),
        Preset("Pitch Riser", e, ("build", "sweep"),
               values=scale(line(0, 12, 8)), curves=[RAMP] * 7 + [HOLD],
               rate="1/2", length=8, one=0.4, dry_wet=70),
        Preset("Dorian Steps", e, ("melodic", "arp"),
               values=scale([0, 2, 3, 5, 7, 9, 10, 12, 10, 9, 7, 5, 3, 2, 0, -3]),
               curves=HOLD, rate="1/8", one=0.2, smoothing=5),
        Preset("Triplet Minor Arp", e, ("arp", "melodic"),
               values=scale([-12, -9, -5, 0, 3, 7, 12, 7, 3, 0, -5, -9]),
               curves=HOLD, rate="1/8T", length=12, one=0.15, smoothing=3),
        Preset("Detune Wobble", e, ("subtle", "texture"),
               values=scale([0.3, -0.3]), curves=SMOOTH, rate="1/4", length=4,
               one=0.6, dry_wet=50),
        # No randomness here: any random offset would detune the octaves.
        Preset("Broken Octaves", e, ("glitch", "rhythmic"),
               values=scale([0, 12, 0, -12, 0, 0, 12, -12]), curves=HOLD,
               length=8, one=0.12, smoothing=2),
        Preset("Gliding Melody", e, ("melodic",),
               values=scale([0, 3, 7, 5, 3, 2, 0, -2, 0, 3, 5, 7, 10, 7, 5, 3]),
               curves=SMOOTH, rate="1/8", one=0.3),
        Preset("Whole Tone Drift", e, ("ambient", "slow"),
               values=scale([0, 2, 4, 6, 8, 10, 12, 6]), curves=RAMP,
               rate="1/4", length=8, one=0.7, dry_wet=60, smoothing=40),
    ]


def frequency_shifter() -> List[Preset]:
    e = "Frequency Shifter"
    return [
        init_preset(e),
        Preset("Barber Pole Drift", e, ("ambient", "slow"),
               values=[shift(1.5), shift(8), shift(3), shift(14)], curves=SMOOTH,
               rate="1 bar", length=4, dry_wet=50, smoothing=100),
        Preset("Shift Sweep Up", e, ("sweep", "extreme"),
               values=line(0.5, shift(650), 16), curves=[RAMP] * 15 + [HOLD],
               rate="1/4", dry_wet=80),
        Preset("Metal Steps", e, ("glitch", "texture"),
               values=scatter(37, 16, shift(50), shift(600)), curves=HOLD,
               dry_wet=70, smoothing=4),
        Preset("Stereo Shimmer", e, ("stereo", "subtle"),
               values=[0.5], curves=HOLD, one=fine(7), two=1.0, dry_wet=40),
        Preset("Detuned Sixteenths", e, ("rhythmic",),
               values=[0.5, shift(40)], curves=HOLD, smoothing=5, dry_wet=85),
        Preset("Sci-Fi Warble", e, ("texture", "wobble"),
               values=[shift(10), shift(300)], curves=SMOOTH, rate="1/8",
               length=4),
        Preset("Laser Zaps", e, ("glitch", "extreme"),
               values=[0.5, shift(20), 0.5], curves=FALL, rate="1/8T",
               length=12, dry_wet=65),
        Preset("Rising Spiral", e, ("sweep",),
               values=[0.5], curves=RISE, rate="1/4", length=4, amount=60,
               dry_wet=75),
        Preset("Subtle Unease", e, ("subtle", "ambient"),
               values=[shift(5)], curves=SMOOTH, rate="1 bar", length=4,
               amount=30, randomness=60),
        Preset("Stereo Split Steps", e, ("stereo", "rhythmic"),
               values=[shift(0), shift(25), shift(80), shift(25)], curves=HOLD,
               rate="1/8", length=4, one=fine(32), two=1.0, smoothing=6),
        Preset("Dark Downshift", e, ("texture", "ambient"),
               values=[0.5, shift(40)], curves=SMOOTH, rate="1/2", length=4,
               one=fine(-60), two=0.0, dry_wet=60),
    ]


def ring_modulator() -> List[Preset]:
    e = "Ring Modulator"
    bell_notes = [523.25, 659.26, 783.99, 1046.5, 783.99, 659.26, 587.33, 880.0]
    return [
        init_preset(e),
        Preset("Ring Tremolo", e, ("tremolo", "subtle"),
               values=[ring(5.5), ring(7)], curves=SMOOTH, rate="1/2", length=4,
               dry_wet=60),
        Preset("Robot Voice", e, ("texture",),
               values=[ring(60)], curves=HOLD, dry_wet=80),
        Preset("Bell Tones", e, ("melodic", "texture"),
               values=[ring(f) for f in bell_notes], curves=HOLD, rate="1/8",
               length=8, dry_wet=60, smoothing=5),
        Preset("Metallic Sixteenths", e, ("glitch",),
               values=scatter(53, 16, ring(400), ring(2200)), curves=HOLD,
               randomness=30, dry_wet=70, smoothing=3),
        Preset("Ring Sweep", e, ("sweep", "extreme"),
               values=line(ring(20), ring(2500), 16), curves=[SMOOTH] * 15 + [HOLD],
               rate="1/4"),
        Preset("Stereo Ring Wash", e, ("stereo", "ambient"),
               values=[ring(250), ring(330), ring(200), ring(400)], curves=SMOOTH,
               rate="1 bar", length=4, one=fine(4), two=1.0, dry_wet=50,
               smoothing=80),
        Preset("Triplet Tremor", e, ("rhythmic", "tremolo"),
               values=[ring(3.5), ring(16), ring(8)], curves=SMOOTH, rate="1/8T",
               length=12, dry_wet=80),
        Preset("Zap Sixteenths", e, ("glitch", "extreme"),
               values=[ring(100)], curves=FALL, dry_wet=50, smoothing=2),
        Preset("Choppy Flutter", e, ("rhythmic",),
               values=[ring(4), ring(12), ring(2), ring(20), ring(8), ring(4),
                       ring(16), ring(2)], curves=HOLD, length=8, smoothing=8),
        Preset("Octave Harmonics", e, ("melodic",),
               values=[ring(110), ring(220), ring(440), ring(880)], curves=HOLD,
               rate="1/4", length=4, dry_wet=50, smoothing=6),
        Preset("Gentle Shimmer", e, ("subtle", "texture"),
               values=[ring(1800), ring(3600)], curves=SMOOTH, rate="1/2",
               length=4, one=fine(2), two=1.0, dry_wet=30, smoothing=40),
        Preset("Random Radio", e, ("random", "glitch"),
               values=[ring(800)], curves=HOLD, randomness=80, smoothing=20,
               dry_wet=70),
    ]


def warmth() -> List[Preset]:
    e = "Warmth"
    return [
        init_preset(e),
        Preset("Tape Warmth", e, ("subtle",),
               values=[0.1, 0.5], curves=SMOOTH, rate="1/2", length=4,
               randomness=10, one=0.15),
        Preset("Drive Pump", e, ("pump", "rhythmic"),
               values=[0.2], curves=FALL, rate="1/4", length=4, one=0.28),
        Preset("Saturated Offbeats", e, ("rhythmic",),
               values=[0.1, 0.8], curves=HOLD, rate="1/8", length=4,
               smoothing=6, one=0.25),
        Preset("Slow Heat", e, ("sweep", "slow"),
               values=line(0.1, 0.9, 8), curves=[SMOOTH] * 7 + [HOLD],
               rate="1 bar", length=8, one=0.25, smoothing=60),
        Preset("Crunch Sixteenths", e, ("rhythmic", "extreme"),
               values=gate("X..x..X...x.X.x.", on=1.0, soft=0.75, off=0.15),
               curves=HOLD, one=0.3, smoothing=4),
        Preset("Warm Swells", e, ("ambient",),
               values=[0.1], curves=RISE, rate="1/2", length=4, one=0.24,
               smoothing=20),
        Preset("Random Grit", e, ("random", "glitch"),
               values=[0.4], curves=HOLD, randomness=60, one=0.28, smoothing=5),
        Preset("Gentle Glue", e, ("subtle",),
               values=[0.5], curves=HOLD, amount=40, one=0.23, dry_wet=70),
        Preset("Triplet Fuzz", e, ("rhythmic", "wobble"),
               values=[0.2, 1.0, 0.5], curves=SMOOTH, rate="1/8T", length=12,
               one=0.28),
        Preset("Full Burn", e, ("extreme",),
               values=[1.0], curves=HOLD, one=0.2),
        Preset("Breathing Tube", e, ("subtle", "wobble"),
               values=[0.05, 0.75], curves=SMOOTH, rate="1/4", length=4, one=0.25),
    ]


def crusher() -> List[Preset]:
    e = "Crusher"
    return [
        init_preset(e),
        Preset("Eight Bit Console", e, ("lofi",),
               values=[0.5], curves=HOLD, one=bits(8)),
        Preset("Rate Steps", e, ("glitch", "rhythmic"),
               values=[1.0, 0.2, 0.5, 0.1, 1.0, 0.35, 0.08, 0.6], curves=HOLD,
               length=8, one=1.0, smoothing=2),
        Preset("Decimation Sweep", e, ("sweep", "extreme"),
               values=line(1.0, 0.05, 16), curves=[RAMP] * 15 + [HOLD],
               rate="1/4", one=bits(10)),
        Preset("Gentle Grit", e, ("subtle", "lofi"),
               values=[0.7], curves=HOLD, one=bits(12), dry_wet=40),
        Preset("Stutter Crush", e, ("glitch", "extreme"),
               values=gate("XX..X...XXX.X..X", on=1.0, off=0.05), curves=HOLD,
               rate="1/32", one=bits(6), smoothing=1),
        Preset("Offbeat Crunch", e, ("rhythmic",),
               values=[1.0, 0.15], curves=HOLD, rate="1/8", length=4,
               one=bits(7), smoothing=3),
        Preset("Random Decimator", e, ("random", "glitch"),
               values=[0.5], curves=HOLD, randomness=80, one=bits(8.5)),
        Preset("Telephone Crush", e, ("lofi",),
               values=[0.25, 0.28], curves=SMOOTH, rate="1/2", length=4,
               one=bits(8.5)),
        Preset("Falling Resolution", e, ("rhythmic", "pump"),
               values=[0.1], curves=FALL, rate="1/4", length=4, one=bits(9)),
        Preset("Rising Clarity", e, ("sweep", "build"),
               values=[0.05], curves=RISE, rate="1 bar", length=4, one=bits(6)),
        Preset("Triplet Degrade", e, ("rhythmic",),
               values=[1.0, 0.5, 0.2], curves=HOLD, rate="1/8T", length=12,
               one=bits(9), smoothing=3),
        Preset("One Bit Madness", e, ("extreme",),
               values=[0.6], curves=HOLD, one=0.0, dry_wet=35),
    ]


def delay() -> List[Preset]:
    e = "Delay"
    # SecondaryParameterTwo switches ping-pong on from 0.5 upwards (its
    # default), so every preset here sets it: 0 for a single line, 1 for
    # ping-pong. Comb resonances: the delay time tuned to notes, with
    # feedback high enough that each step rings at its pitch.
    minor_arp = [45, 48, 52, 57, 52, 48, 45, 40, 45, 48, 52, 55, 57, 55, 52, 48]
    major_line = [48, 50, 52, 53, 55, 57, 59, 60]
    return [
        init_preset(e),
        Preset("Slow Flanger", e, ("sweep", "ambient"),
               values=[delay_ms(2), delay_ms(9), delay_ms(3), delay_ms(7)],
               curves=SMOOTH, rate="1 bar", length=4, one=feedback(0.6),
               two=0.0, dry_wet=50, smoothing=100),
        Preset("Jet Flange", e, ("sweep", "extreme"),
               values=line(0.0, delay_ms(18), 4), curves=RAMP,
               rate="1/2", length=4, one=feedback(0.85), two=0.0, dry_wet=45),
        Preset("Comb Minor Arp", e, ("melodic", "arp"),
               values=[comb_note(n) for n in minor_arp], curves=HOLD,
               one=feedback(0.94), two=0.0, dry_wet=60, smoothing=3),
        Preset("Comb Major Glide", e, ("melodic",),
               values=[comb_note(n) for n in major_line], curves=SMOOTH,
               rate="1/8", length=8, one=feedback(0.9), two=0.0, dry_wet=45),
        Preset("Drifting Doubler", e, ("stereo", "subtle"),
               values=[delay_ms(16), delay_ms(19)], curves=SMOOTH, rate="1/2",
               length=4, randomness=20, one=0.0, two=1.0, three=1.0, dry_wet=45),
        Preset("Ping Pong Slapback", e, ("stereo",),
               values=[1.0], curves=HOLD, one=feedback(0.4), two=1.0, three=1.0,
               dry_wet=40),
        Preset("Chorus Drift", e, ("subtle", "texture"),
               values=[delay_ms(7), delay_ms(11), delay_ms(8), delay_ms(12)],
               curves=SMOOTH, rate="1/4", length=4, one=feedback(0.2), two=0.0,
               dry_wet=50),
        Preset("Sixteenth Combs", e, ("glitch", "texture"),
               values=scatter(71, 16, delay_ms(2.5), delay_ms(20)), curves=HOLD,
               one=feedback(0.8), two=0.0, dry_wet=40, smoothing=2),
        Preset("Metallic Ping Pong", e, ("stereo", "texture"),
               values=[delay_ms(4), delay_ms(9), delay_ms(6), delay_ms(12)],
               curves=HOLD, rate="1/8", length=4, one=feedback(0.8), two=1.0,
               three=1.0, dry_wet=50),
        Preset("Zipper Sweeps", e, ("glitch",),
               values=[0.0, delay_ms(30), delay_ms(6), delay_ms(45)], curves=RAMP,
               length=4, one=feedback(0.7), two=0.0, dry_wet=55),
        Preset("Triplet Flange", e, ("rhythmic", "wobble"),
               values=[delay_ms(3), delay_ms(13)], curves=SMOOTH, rate="1/8T",
               length=12, one=feedback(0.6), two=0.0, dry_wet=35),
        Preset("Random Space", e, ("random", "ambient"),
               values=[delay_ms(30)], curves=SMOOTH, rate="1/4", length=4,
               randomness=70, one=feedback(0.5), two=1.0, three=0.8, dry_wet=35),
        Preset("Haas Widener", e, ("stereo", "subtle"),
               values=[delay_ms(12)], curves=HOLD, one=0.0, two=1.0, three=1.0,
               dry_wet=50),
    ]


def all_presets() -> List[Preset]:
    return (low_pass() + high_pass() + band_pass() + volume() + pan() + pitch()
            + frequency_shifter() + ring_modulator() + warmth() + crusher() + delay())


# ---------------------------------------------------------------------------
# Validation

RANGES = {
    "DryWet": (0, 100), "EffectType": (0, 10), "SecondaryParameterOne": (0, 1),
    "SecondaryParameterTwo": (0, 1), "SecondaryParameterThree": (0, 1),
    "SequencerAmount": (0, 100), "SequencerLength": (4, 16),
    "SequencerRandomness": (0, 100), "SequencerSmoothSize": (1, 1000),
    "SequencerSnap": (0, 1), "SequencerStepsPerBeat": (0, 9),
}
INTEGER_KEYS = {"EffectType", "SequencerLength", "SequencerSnap", "SequencerStepsPerBeat"}

# Device names Windows refuses as file names, whatever the extension.
RESERVED_NAMES = {"CON", "PRN", "AUX", "NUL"} | {"COM%d" % i for i in range(1, 10)} \
    | {"LPT%d" % i for i in range(1, 10)}
MAX_NAME_LENGTH = 40


def name_problems(name: str) -> List[str]:
    """Reasons a preset name would not work as a file name on every common
    system, or would break the favourites text ("/" separates directory and
    name there, '"' quotes)."""
    problems = []
    if not name or name != name.strip():
        problems.append("empty or padded with spaces")
    if len(name) > MAX_NAME_LENGTH:
        problems.append("longer than %d characters" % MAX_NAME_LENGTH)
    if re.search(r'[<>:"/\\|?*]', name) or any(ord(c) < 32 or ord(c) > 126 for c in name):
        problems.append("contains a character some file systems refuse")
    if name.endswith("."):
        problems.append("ends with a dot")
    if name.split(".")[0].strip().upper() in RESERVED_NAMES:
        problems.append("is a reserved device name")
    return problems


def validate(presets: List[Preset]) -> List[str]:
    errors = []
    by_folder = {effect: [] for effect in EFFECTS}
    seen_names = {}
    seen_settings = {}

    for p in presets:
        where = "%s/%s" % (FOLDERS.get(p.effect, p.effect), p.name)
        if p.effect not in EFFECTS:
            errors.append("%s: unknown effect" % where)
            continue
        by_folder[p.effect].append(p)

        for problem in name_problems(p.name):
            errors.append("%s: name %s" % (where, problem))

        # Names are listed upper-cased and a restored host state selects its
        # preset by name alone, so names must differ without regard to case
        # across all folders, not just within one.
        key = p.name.upper()
        if key in seen_names:
            errors.append("%s: same name as %s" % (where, seen_names[key]))
        seen_names[key] = where

        is_init = p.name == "-Init " + p.effect
        if "init" in p.name.lower() and not is_init:
            errors.append("%s: only the initial preset may contain 'init'" % where)
        if is_init and p.categories:
            errors.append("%s: the initial preset has no categories" % where)
        if not is_init and not p.categories:
            errors.append("%s: no categories" % where)
        for c in p.categories:
            if c not in CATEGORIES:
                errors.append("%s: category '%s' is not in the vocabulary" % (where, c))
        if len(set(p.categories)) != len(p.categories):
            errors.append("%s: repeated category" % where)

        if len(p.values) > STEP_COUNT or (not isinstance(p.curves, int) and len(p.curves) > STEP_COUNT):
            errors.append("%s: more than %d steps" % (where, STEP_COUNT))
        if p.rate not in RATES:
            errors.append("%s: unknown rate '%s'" % (where, p.rate))
            continue

        params = p.parameters()
        for k, (lo, hi) in RANGES.items():
            v = params[k]
            if not lo <= v <= hi:
                errors.append("%s: %s = %s outside %s..%s" % (where, k, v, lo, hi))
            if k in INTEGER_KEYS and v != int(v):
                errors.append("%s: %s = %s is not whole" % (where, k, v))
        for i in range(1, STEP_COUNT + 1):
            v, c = params["Step%02dValue" % i], params["Step%02dCurve" % i]
            if not 0.0 <= v <= 1.0:
                errors.append("%s: step %d value %s outside 0..1" % (where, i, v))
            if c not in (HOLD, RAMP, RISE, FALL, SMOOTH):
                errors.append("%s: step %d curve %s unknown" % (where, i, c))

        # The delay's ping-pong switch rounds its value, so 0.5 would be an
        # accident rather than a choice.
        if p.effect == "Delay" and not is_init and p.two not in (0.0, 1.0):
            errors.append("%s: set the ping-pong switch to 0 or 1" % where)

        settings = tuple(sorted((k, format_number(v)) for k, v in params.items()))
        if settings in seen_settings:
            errors.append("%s: same settings as %s" % (where, seen_settings[settings]))
        seen_settings[settings] = where

    total = 0
    for effect, members in by_folder.items():
        total += len(members)
        if not 11 <= len(members) <= 14:
            errors.append("%s: %d presets, 11 to 14 wanted" % (FOLDERS[effect], len(members)))
        inits = [p for p in members if p.name.startswith("-Init ")]
        if len(inits) != 1 or inits[0].name != "-Init " + effect:
            errors.append("%s: needs exactly one '-Init %s'" % (FOLDERS[effect], effect))
        elif len(set(inits[0].step_values())) != 1:
            errors.append("%s: the initial preset must hold one value on every step" % FOLDERS[effect])
    if total != 143:
        errors.append("%d presets in all, 143 wanted" % total)
    return errors


# ---------------------------------------------------------------------------
# Writing

def format_number(value: float) -> str:
    """Single precision, shortest general notation, six significant digits:
    what the plug-in's writer prints."""
    single = struct.unpack("<f", struct.pack("<f", float(value)))[0]
    text = "%.6g" % single
    return "0" if text == "-0" else text


def escape(text: str) -> str:
    out = []
    for ch in text:
        code = ord(ch)
        if ch == '"':
            out.append("&quot;")
        elif ch == "&":
            out.append("&amp;")
        elif ch == "<":
            out.append("&lt;")
        elif ch == ">":
            out.append("&gt;")
        elif ch in "\r\n" or (32 <= code <= 126 and ch not in "^`"):
            out.append(ch)
        else:
            out.append("&#%d;" % code)
    return "".join(out)


def effect_text(effect: str) -> str:
    # The low-pass type is stored as an empty text.
    index = EFFECTS.index(effect)
    return EFFECTS[index] if index > 0 else ""


def render(p: Preset) -> bytes:
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "", '<plist version="1.0">', "  <dict>"]
    if p.categories:
        lines.append("    <key>Categories</key>")
        lines.append("    <array>")
        lines.extend("      <string>%s</string>" % escape(c.lower()) for c in p.categories)
        lines.append("    </array>")
    params = p.parameters()
    for key in sorted(params, key=lambda k: k.encode("ascii")):
        lines.append("    <key>%s</key>" % key)
        if key == "EffectType":
            lines.append("    <string>%s</string>" % escape(effect_text(p.effect)))
        else:
            lines.append("    <real>%s</real>" % format_number(params[key]))
    lines.extend(["  </dict>", "</plist>"])
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def read_back(p: Preset, data: bytes) -> List[str]:
    """Reads a rendered file the two ways the plug-in does (as an XML
    property list, and line by line for the category scan) and reports
    whatever does not come back as defined."""
    where = "%s/%s" % (FOLDERS[p.effect], p.name)
    problems = []
    root = ElementTree.fromstring(data)
    children = list(root[0])
    keys, values, categories = [], {}, []
    for i, child in enumerate(children):
        if child.tag == "key":
            keys.append(child.text)
        elif child.tag == "array" and keys[-1] == "Categories":
            categories = [s.text for s in child]
        elif child.tag == "string":
            values[keys[-1]] = child.text or ""
        elif child.tag == "real":
            values[keys[-1]] = float(child.text)
    expected = p.parameters()
    parameter_keys = [k for k in keys if k != "Categories"]
    if parameter_keys != sorted(expected, key=lambda k: k.encode("ascii")) or len(parameter_keys) != 43:
        problems.append("%s: keys missing or out of order" % where)
    for k, v in expected.items():
        if k == "EffectType":
            if values.get(k) != effect_text(p.effect):
                problems.append("%s: effect text reads back wrong" % where)
        elif not math.isclose(values.get(k, math.nan), v, rel_tol=1e-5, abs_tol=1e-6):
            problems.append("%s: %s reads back as %s, not %s" % (where, k, values.get(k), v))
    if categories != list(p.categories) or scan_categories(data) != list(p.categories):
        problems.append("%s: categories read back wrong" % where)
    return problems


def scan_categories(data: bytes) -> List[str]:
    """The background scan's reading: line by line, strings between the
    "Categories" key and the end of its array."""
    found, inside = [], False
    for raw in data.split(b"\n"):
        text = raw.decode("utf-8")
        if not inside:
            inside = "<key>Categories</key>" in text
            continue
        if "<array>" in text:
            continue
        if "</array>" in text or "<array/>" in text:
            break
        start = text.find("<string>")
        end = text.find("</string>", start + 8) if start >= 0 else -1
        if start >= 0 and end >= 0:
            found.append(text[start + 8:end].lower())
    return found


def preset_path(p: Preset) -> str:
    return os.path.join(PRESET_ROOT, FOLDERS[p.effect], p.name + EXTENSION)


def planned_files(presets: List[Preset]) -> dict:
    return {preset_path(p): render(p) for p in presets}


def existing_files() -> set:
    found = set()
    for folder in FOLDERS.values():
        directory = os.path.join(PRESET_ROOT, folder)
        if os.path.isdir(directory):
            found.update(os.path.join(directory, f) for f in os.listdir(directory)
                         if f.endswith(EXTENSION))
    return found


def write(files: dict) -> None:
    for path in sorted(existing_files() - set(files)):
        os.remove(path)
        print("removed", os.path.relpath(path, ROOT))
    for path, data in sorted(files.items()):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        current = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                current = f.read()
        if current != data:
            with open(path, "wb") as f:
                f.write(data)


def check(files: dict) -> List[str]:
    problems = ["stale file %s" % os.path.relpath(p, ROOT) for p in sorted(existing_files() - set(files))]
    for path, data in sorted(files.items()):
        if not os.path.exists(path):
            problems.append("missing %s" % os.path.relpath(path, ROOT))
            continue
        with open(path, "rb") as f:
            if f.read() != data:
                problems.append("out of date %s" % os.path.relpath(path, ROOT))
    return problems


def modulation_curve(p: Preset, points_per_step: int = 8) -> List[float]:
    """The modulation over one pass of the sequence, without randomness,
    cross-fades or the modulation smoothing."""
    v, c, n = p.step_values(), p.step_curves(), NEUTRAL[p.effect]
    amount = p.amount / 100.0
    out = []
    for i in range(p.length):
        following, following_curve = v[(i + 1) % p.length], c[(i + 1) % p.length]
        end_of_ramp = 1.0 if following_curve == FALL else following
        start, end = {HOLD: (v[i], v[i]), RAMP: (v[i], end_of_ramp), RISE: (v[i], 1.0),
                      FALL: (1.0, v[i]), SMOOTH: (v[i], end_of_ramp)}[c[i]]
        start, end = n - (n - start) * amount, n - (n - end) * amount
        for k in range(points_per_step):
            t = k / float(points_per_step)
            if c[i] == SMOOTH:
                t = 0.5 * math.sin(math.pi * t - math.pi / 2.0) + 0.5
            out.append((1.0 - t) * start + t * end)
    return out


def in_effect_units(effect: str, m: float) -> str:
    if effect in ("Low Pass", "High Pass", "Band Pass"):
        return "%.0f Hz" % (8.175799 * math.exp(0.057762265 * (120.0 * m + 14.0)))
    if effect == "Volume":
        return "%.1f dB" % (20.0 * math.log10(max(m ** 3, 1e-5)))
    if effect == "Pan":
        return "%+.2f" % (2.0 * m - 1.0)
    if effect == "Pitch":
        return "%+.1f st" % (24.0 * m - 12.0)
    if effect == "Frequency Shifter":
        return "%.0f Hz" % (1000.0 * (2.0 * m - 1.0) ** 2)
    if effect == "Ring Modulator":
        return "%.0f Hz" % max(1.0, 10000.0 * m ** 3)
    if effect == "Warmth":
        return "drive %.2f" % m
    if effect == "Crusher":
        return "rate %.0f%%" % (100.0 * m)
    return "%.1f ms" % (2.0 + 48.0 * m)


def describe(presets: List[Preset]) -> None:
    """One line per preset with the range its sequence sweeps, in the
    effect's own units: a quick way to review what a preset does."""
    for p in presets:
        curve = modulation_curve(p)
        print("%-26s %-18s %-6s len %-2d %12s .. %-12s one %.2f two %.2f three %.2f mix %g" % (
            p.name, p.effect, p.rate, p.length, in_effect_units(p.effect, min(curve)),
            in_effect_units(p.effect, max(curve)), p.one, p.two, p.three, p.dry_wet))


def main(argv: List[str]) -> int:
    presets = all_presets()
    errors = validate(presets)
    if errors:
        for e in errors:
            print("error:", e, file=sys.stderr)
        return 1
    if "--describe" in argv:
        describe(presets)
        return 0
    files = planned_files(presets)
    problems = [problem for p in presets for problem in read_back(p, files[preset_path(p)])]
    if problems:
        for problem in problems:
            print("error:", problem, file=sys.stderr)
        return 1
    if "--check" in argv:
        problems = check(files)
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    write(files)
    counts = ", ".join("%s %d" % (FOLDERS[e][0], sum(p.effect == e for p in presets)) for e in EFFECTS)
    print("%d presets written (%s)" % (len(presets), counts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
