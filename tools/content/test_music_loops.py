#!/usr/bin/python3
"""Checks of the built music: each piece's Ogg file, decoded, goes round without a seam. Its
timeline loops with the sound's own length; across the loop point (the last sample running on
into the first) the step between samples and the high-frequency energy stay within what the
piece has elsewhere, and no 10 ms window around it falls below a tenth of the loudness of the
two seconds around it. The piece's opening four seconds match no other place of the loop nearly
as well as its start, so that a listener (or a capture) can tell where it begins again.

  test_music_loops.py <built app_common folder> [--report]"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import wave

import numpy

PIECES = ("title", "beach", "grass", "winter", "pause")
WINDOW = 0.010
AROUND = 1.0
CHECKED = 0.1
OPENING = 4.0
# The best match of the opening elsewhere in the loop (normalised cross-correlation), under the
# 0.8 at which the Wine play-through takes a place for a start.
OPENING_ELSEWHERE = 0.75
FOLDER = None


def decode(path):
    """(rate, samples) of the Ogg file."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.wav")
        subprocess.run(["oggdec", "-Q", "-o", out, path], check=True)
        with wave.open(out, "rb") as source:
            rate, channels = source.getframerate(), source.getnchannels()
            data = numpy.frombuffer(source.readframes(source.getnframes()), dtype="<i2")
    return rate, data[::channels].astype(numpy.float64) / 32768.0


def timeline_lengths(folder):
    """{piece: end time} of the looping timelines in the package's sound graph."""
    with open(os.path.join(folder, "graph_sounds.xml"), encoding="utf-8") as graph:
        text = graph.read()
    found = re.findall(r'<Namespace id="(\w+)">\s*<Timeline id="timeline" startTime="0" endTime="([0-9.]+)" '
                       r'numberOfLoops="-1"', text)
    return {name: float(end) for name, end in found}


def windows(x, size, hop):
    count = (len(x) - size) // hop + 1
    index = numpy.arange(size)[None, :] + hop * numpy.arange(count)[:, None]
    return x[index]


def seam(rate, x):
    """Figures of the loop point against the rest of the piece: (seam step, largest step
    elsewhere, high-frequency energy over the seam, largest elsewhere, quietest 10 ms window
    around the seam as a share of the loudness around it)."""
    steps = numpy.abs(numpy.diff(x))
    seam_step = abs(x[0] - x[-1])
    # High frequencies: the second difference, in 5 ms windows; the seam's window straddles the wrap.
    size = int(0.005 * rate)
    wrapped = numpy.concatenate([x[-size:], x[:size]])
    high = numpy.diff(wrapped, 2)
    at_seam = float(numpy.mean(high[size - size // 2 - 1:size + size // 2 - 1] ** 2))
    elsewhere = numpy.mean(windows(numpy.diff(x, 2), size, size // 2) ** 2, axis=1)
    around = numpy.concatenate([x[-int(AROUND * rate):], x[:int(AROUND * rate)]])
    loudness = numpy.sqrt(numpy.mean(around ** 2))
    middle = len(around) // 2
    near = around[middle - int(CHECKED * rate):middle + int(CHECKED * rate)]
    quietest = numpy.min(numpy.sqrt(numpy.mean(windows(near, int(WINDOW * rate), int(WINDOW * rate) // 2) ** 2,
                                               axis=1)))
    return seam_step, float(steps.max()), at_seam, float(elsewhere.max()), float(quietest / loudness)


def opening_elsewhere(rate, x):
    """The best normalised match of the opening anywhere but its own start (0.2 s kept clear)."""
    n = int(OPENING * rate)
    opening, doubled = x[:n], numpy.concatenate([x, x[:n]])
    size = 1 << int(len(doubled) + n).bit_length()
    match = numpy.fft.irfft(numpy.fft.rfft(doubled, size) * numpy.conj(numpy.fft.rfft(opening, size)), size)[:len(x)]
    running = numpy.concatenate([[0.0], numpy.cumsum(doubled ** 2)])
    energy = numpy.sqrt((running[n:n + len(x)] - running[:len(x)]) * numpy.sum(opening ** 2))
    clear = int(0.2 * rate)
    return float(numpy.max(match[clear:-clear] / numpy.maximum(energy[clear:-clear], 1e-12)))


class Loops(unittest.TestCase):
    def test_each_piece_goes_round_without_a_seam(self):
        lengths = timeline_lengths(FOLDER)
        for name in PIECES:
            with self.subTest(name):
                rate, x = decode(os.path.join(FOLDER, f"snd_{name}.ogg"))
                self.assertGreaterEqual(len(x) / rate, 30.0)
                self.assertEqual(len(x), round(lengths[name] * rate), "the timeline's loop and the sound differ")
                step, steps, high, highs, quietest = seam(rate, x)
                self.assertLessEqual(step, steps)
                self.assertLessEqual(high, highs)
                self.assertGreaterEqual(quietest, 0.1)
                self.assertLess(float(numpy.max(numpy.abs(x))), 1.0)
                self.assertLess(opening_elsewhere(rate, x), OPENING_ELSEWHERE)


def report():
    lengths = timeline_lengths(FOLDER)
    for name in PIECES:
        path = os.path.join(FOLDER, f"snd_{name}.ogg")
        rate, x = decode(path)
        step, steps, high, highs, quietest = seam(rate, x)
        print(f"{name}: {len(x) / rate:.3f} s (timeline {lengths[name]:.6f}), {os.path.getsize(path) / 1024:.0f} KB, "
              f"peak {numpy.max(numpy.abs(x)):.3f}; seam step {step:.4f} (largest elsewhere {steps:.4f}), "
              f"high-frequency energy at the seam {high:.2e} (largest elsewhere {highs:.2e}, median "
              f"{numpy.median(numpy.mean(windows(numpy.diff(x, 2), 110, 55) ** 2, axis=1)):.2e}), quietest 10 ms "
              f"window by the seam {quietest:.2f} of the loudness around; the opening's best match elsewhere "
              f"{opening_elsewhere(rate, x):.2f}")


if __name__ == "__main__":
    FOLDER = sys.argv[1]
    if "--report" in sys.argv:
        report()
    else:
        unittest.main(argv=[sys.argv[0]] + [a for a in sys.argv[2:] if a != "--report"])
