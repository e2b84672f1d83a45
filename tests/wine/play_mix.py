"""The mix in play, from a sound capture: whether it clips, whether the level's music stays heard
under the effects, how loud single effects are heard over the music, and whether the music goes on
from where it stopped when the sound is switched off and on again.

The level's music is found in the capture by its waveform: a stretch of quiet play is matched over
the whole piece (normalised cross-correlation at the piece's rate), which gives where in the piece
the stretch begins, and the piece there, scaled by a least-squares gain, is the music's share of
the mix. What is left over is the effects. The music plays on through busy play without a break,
so the place found before it holds to the end of the busy stretch.

A single effect is found the same way, by its own waveform (the built cue, after its first 10 ms)
over a stretch of play: where it matches best, the least-squares gain it is heard at there, and
with it the level of its loudest 100 ms in the mix, beside the level the music is heard at. Its
first 10 ms, which follow the cue's silent lead-in, are then looked for where they belong: a cue
whose start the program cut short has nothing of them there.

Around a stop of the music its place is found twice, before the stop and after it. When the two
agree, the music played on. Else where each of the two stops matching the capture (10 ms windows)
gives the moment the music stopped and the moment it came back: the place it came back at, minus
the place it stopped at, is what it skipped (positive) or played again (negative)."""
import math

import numpy

import music_loops

# A sample at or beyond this share of full scale clipped (16-bit capture: 32767 of 32768).
CLIPPED = 32767.0 / 32768.0
WINDOW = 0.010
MATCHED = 0.6
# A window counts as holding the music when the capture's projection on it is this share of the
# music's gain or more.
PRESENT = 0.5


def db(value):
    return 20.0 * math.log10(value) if value > 0.0 else -120.0


def rms(samples):
    return float(numpy.sqrt(numpy.mean(samples * samples))) if len(samples) else 0.0


class Music:
    """A piece (or a cue) as it sounds in a capture: its samples at the capture's rate."""

    def __init__(self, piece, rate):
        self.name = piece.name
        self.rate = rate
        samples = piece.samples
        count = int(len(samples) * rate / piece.rate)
        self.samples = numpy.interp(numpy.arange(count) * (piece.rate / rate), numpy.arange(len(samples)), samples)

    def place(self, capture, first, count):
        """(match, place in the piece in samples) of the capture's samples first to first + count."""
        window = capture[first:first + count]
        extended = numpy.concatenate((self.samples, self.samples[:count]))
        found = music_loops.matches(window, extended)
        best = int(found.argmax())
        return float(found[best]), best

    def aligned(self, place, count):
        """The piece from the place on, going round, count samples."""
        at = (place + numpy.arange(count)) % len(self.samples)
        return self.samples[at]


class Cue:
    """A built cue (a WAV file) with the attributes of a piece: name, rate and samples."""

    def __init__(self, name, path):
        self.name = name
        self.rate, self.samples = music_loops.read_wave(path)


def fit(capture, music, first, count):
    """(match, offset, gain): the piece heard at sample t of the capture is music(t - offset)."""
    match, place = music.place(capture, first, count)
    offset = first - place
    reference = music.aligned(first - offset, count)
    window = capture[first:first + count]
    gain = float(numpy.dot(window, reference) / max(numpy.dot(reference, reference), 1e-12))
    return match, offset, gain


def loudest(samples, rate, seconds=0.1):
    """The RMS of the samples' loudest stretch of the seconds."""
    n = int(seconds * rate)
    power = numpy.concatenate(([0.0], numpy.cumsum(samples * samples)))
    if len(samples) <= n:
        return math.sqrt(power[-1] / n)
    return math.sqrt(float(numpy.max(power[n:] - power[:-n])) / n)


# A cue's file may begin with a silent lead-in, which the program's start of the sound may skip a
# part of: its sound begins at the first sample over this (16-bit: two steps).
SILENT = 2.0 / 32768.0
# The first 10 ms of a cue's sound, after its lead-in, are heard whole when the capture there
# holds them at this share of the gain the rest is heard at or more and matches them at least this
# well, and the start that explains the capture best has lost no more than HEAD_LOST of them. The
# program cuts a start by the time its timeline ran on in a step (17 to 54 ms seen under Wine, a
# step at the most 120 frames a second more than 8): such a cut leaves nothing of the 10 ms and
# loses the start found by as much. Other sounds of play over a whole start move the share and the
# match (0.68 to 1.25 and 0.62 and more seen, the lowest under the collapse of a lost level) and
# leave the start found within a few milliseconds.
HEAD = 0.010
HEAD_LEVEL = 0.4
HEAD_MATCH = 0.3
HEAD_LOST = 0.005
# The level's music under a cue is taken away before its first 10 ms are compared: placed by the
# seconds before the cue, where it matches at least this well.
MUSIC_BEFORE = 3.0
MUSIC_PLACED = 0.3
# The places a cue matches best that are compared with the music taken away, and the match a place
# needs to count.
CANDIDATES = 6
CANDIDATE_MATCH = 0.3
# Before a cue, how long other sounds count against its being heard alone (seconds).
ALONE_BEFORE = 0.02
# How much of a cue's sound its start may have lost, looked for up to here.
LATEST_START = 0.06


def onset(samples):
    """The index of the first sample of a sound after its silent lead-in."""
    loud = numpy.flatnonzero(numpy.abs(samples) > SILENT)
    return int(loud[0]) if len(loud) else 0


def heard(capture, sound, first, last, music=None):
    """Where the sound matches the capture's samples from first to last best, found by what
    follows its first 10 ms, and how it is heard there: a dict of "match", "at" (the second its
    sound begins in the capture), "db" (its loudest 100 ms at the gain it is heard at),
    "head_match" and "head_level" (of its first 10 ms against the capture where they belong: the
    normalised correlation and their gain over the rest's) and "lost" (seconds of its sound's
    start missing from the capture, the start that leaves the least of it unexplained). With a
    piece of music given, the music is taken away around each of the places the sound matches
    best, and the one where the least is left unexplained before the sound and under what follows
    its first 10 ms is taken: the sound heard most nearly alone."""
    figures = heard_in(capture[first:last], sound)
    if music is None or figures["start"] is None:
        return dict(figures, at=(first + (figures["start"] or 0)) / sound.rate)
    near = int(0.5 * sound.rate)
    best = None
    for sample in candidates(capture[first:last], sound):
        begin = max(first, first + sample - near)
        end = min(last, first + sample + len(sound.samples) + near)
        clean = heard_in(without_music(capture, music, first + sample, begin, end), sound)
        if clean["start"] is not None and (best is None or clean["others"] < best["others"]):
            best = dict(clean, at=(begin + clean["start"]) / sound.rate)
    return best if best is not None else dict(figures, at=(first + figures["start"]) / sound.rate)


def candidates(window, sound, count=CANDIDATES):
    """The samples of the window where the sound's first 10 ms belong at its best matches, at
    most count of them, each at least the sound's length from the others."""
    begin = onset(sound.samples)
    width = int(HEAD * sound.rate)
    body = sound.samples[begin + width:]
    found = music_loops.matches(body, window)
    places = []
    for at in numpy.argsort(found)[::-1]:
        if len(places) == count or found[at] < CANDIDATE_MATCH:
            break
        if at >= width and all(abs(int(at) - other) >= len(body) for other in places):
            places.append(int(at))
    return [at - width for at in places]


def heard_in(window, sound):
    """The figures of heard over the window, with "start" the sample of the window the sound's
    first 10 ms belong at (None when the sound is not found whole in it) and "others" the energy
    of the window, over that of the sound as heard, that the sound leaves unexplained in the 20 ms
    before it and from its first 10 ms to its end (what other sounds add there)."""
    begin = onset(sound.samples)
    width = int(HEAD * sound.rate)
    whole = sound.samples[begin:]
    head, body = whole[:width], whole[width:]
    figures = {"match": 0.0, "start": None, "db": -120.0, "head_match": 0.0, "head_level": 0.0, "lost": None,
               "others": float("inf")}
    found = music_loops.matches(body, window)
    if len(found) == 0:
        return figures
    at = int(found.argmax())
    gain = float(numpy.dot(window[at:at + len(body)], body) / max(numpy.dot(body, body), 1e-12))
    start = at - width
    figures.update(match=float(found[at]), db=db(abs(gain) * loudest(whole, sound.rate)))
    if start < 0 or gain == 0.0:
        return figures
    figures["start"] = start
    before = window[max(0, start - int(ALONE_BEFORE * sound.rate)):start]
    rest = window[at:at + len(body)] - gain * body
    figures["others"] = float(numpy.dot(before, before) + numpy.dot(rest, rest)) / \
        max(gain * gain * float(numpy.dot(body, body)), 1e-12)
    part = window[start:start + width]
    power = math.sqrt(float(numpy.dot(part, part) * numpy.dot(head, head)))
    figures["head_match"] = float(numpy.dot(part, head)) / power if power > 0.0 else 0.0
    figures["head_level"] = float(numpy.dot(part, head) / max(numpy.dot(head, head), 1e-12)) / gain
    span = int(LATEST_START * sound.rate)
    part = window[start:start + span]
    if len(part) == span:
        expected = gain * whole[:span]
        step = max(1, int(0.0005 * sound.rate))
        lost = min(range(0, span + 1, step), key=lambda k: float(numpy.sum((part[k:] - expected[k:]) ** 2) +
                                                                    numpy.sum(part[:k] ** 2)))
        figures["lost"] = lost / sound.rate
    return figures


def without_music(capture, music, sample, begin, end):
    """The capture's samples from begin to end with the piece taken away, the piece placed by the
    seconds before the sample (busy play leaves its place found though its match is low); the
    samples as they are where the piece is not found there."""
    count = int(MUSIC_BEFORE * music.rate)
    window = capture[begin:end]
    if sample < count:
        return window
    match, offset, gain = fit(capture, music, sample - count, count)
    if match < MUSIC_PLACED or gain <= 0.0:
        return window
    return window - gain * music.aligned(begin - offset, end - begin)


def head_whole(figures):
    """Whether a cue's first 10 ms were heard whole."""
    lost = figures["lost"]
    return figures["head_match"] >= HEAD_MATCH and figures["head_level"] >= HEAD_LEVEL and \
        (lost is None or lost <= HEAD_LOST)


def music_level(capture, music, first, last):
    """(match, dB, loudest 100 ms in dB) of the piece as heard in the capture's samples from first
    to last, a stretch of the music alone."""
    count = min(last - first, 4 * music.rate)
    match, _, gain = fit(capture, music, last - count, count)
    return match, db(abs(gain) * rms(music.samples)), db(abs(gain) * loudest(music.samples, music.rate))


def presence(capture, music, offset, gain, first, last):
    """Per 10 ms window from first to last: whether the piece at the offset is heard there (None
    where the piece itself is too quiet to tell)."""
    width = int(WINDOW * music.rate)
    loud = rms(music.samples)
    result = []
    for start in range(first, last - width + 1, width):
        reference = music.aligned(start - offset, width)
        if rms(reference) < 0.1 * loud:
            result.append(None)
            continue
        projection = float(numpy.dot(capture[start:start + width], reference) / numpy.dot(reference, reference))
        result.append(projection >= PRESENT * gain)
    return result


def busy_figures(capture, music, quiet, busy):
    """Figures of busy play (sample range busy), the music located in the quiet range before it:
    peak, clipped samples, and per second the mix, the music and the effects (dB of full scale)."""
    first, last = busy
    samples = capture[first:last]
    peak = float(numpy.abs(samples).max()) if len(samples) else 0.0
    clipped = int(numpy.count_nonzero(numpy.abs(samples) >= CLIPPED))
    count = min(quiet[1] - quiet[0], 4 * music.rate)
    match, offset, gain = fit(capture, music, quiet[1] - count, count)
    seconds = []
    for start in range(first, last - music.rate + 1, music.rate):
        part = capture[start:start + music.rate]
        heard = gain * music.aligned(start - offset, music.rate)
        seconds.append((db(rms(part)), db(rms(heard)), db(rms(part - heard))))
    return {"peak": peak, "clipped": clipped, "match": match, "gain": gain, "seconds": seconds}


def sustained(marks, value, windows):
    """The index of the first run of the value (None counts as either) at least windows long, or
    None."""
    run = 0
    for k, mark in enumerate(marks):
        run = run + 1 if mark is None or mark == value else 0
        if run >= windows:
            return k + 1 - windows
    return None


def resume_figures(capture, music, before, pause, resume, after):
    """Whether the music went on from where it stopped, from the capture: before and after are
    quiet ranges on each side of the stop, pause and resume the samples of the clicks that stop it
    and let it go on. The piece's place is found in each range; when the two agree the music
    played on. Else the music's stop (its place from before no longer heard for 0.2 s)
    and its return (its place from after heard for 0.2 s) give the place it stopped at and the
    place it came back at. Returns the figures, with "jump" in seconds (negative: played again)."""
    count = int(1.5 * music.rate)
    match_a, offset_a, gain_a = fit(capture, music, before[1] - count, count)
    match_b, offset_b, gain_b = fit(capture, music, after[0] + count // 2, count)
    length = len(music.samples)
    figures = {"match": min(match_a, match_b), "gains": (gain_a, gain_b)}
    moved = (offset_b - offset_a + length // 2) % length - length // 2
    if abs(moved) < WINDOW * music.rate:
        figures.update({"played_on": True, "jump": 0.0})
        return figures
    width = int(WINDOW * music.rate)
    windows = int(0.2 / WINDOW)
    first = pause - music.rate
    stopped = sustained(presence(capture, music, offset_a, gain_a, first, resume), False, windows)
    if stopped is None:
        return figures
    stop = first + stopped * width
    back = sustained(presence(capture, music, offset_b, gain_b, stop, after[0] + 2 * count), True, windows)
    if back is None:
        return figures
    restart = stop + back * width
    place_stop = (stop - offset_a) % length
    place_back = (restart - offset_b) % length
    jump = (place_back - place_stop + length // 2) % length - length // 2
    figures.update({"played_on": False, "stop": stop / music.rate, "back": restart / music.rate,
                    "place_stop": place_stop / music.rate, "place_back": place_back / music.rate,
                    "jump": jump / music.rate})
    return figures
