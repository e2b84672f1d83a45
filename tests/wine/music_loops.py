"""Where a piece of music starts over in a sound capture, and whether it does so without a seam.

The piece's opening, decoded from the built package's Ogg file, is looked for in the capture by
its loudness envelope (1 ms blocks): first coarsely (10 ms blocks) over the whole stretch, then
finely around the best place, and then one piece's length after each start found. Each start is
then placed by the waveform itself, which other sounds over the opening (a jingle, a voice) move
far less than they move the envelope. A loop without
a seam starts again exactly one length after its previous start (within 10 ms), and around each
loop point no 10 ms window falls below a tenth of the loudness of the two seconds around it."""
import array
import math
import operator
import os
import subprocess
import sys
import tempfile
import wave

from PIL import Image, ImageDraw

# The opening looked for (coarsely, then the start of it finely), and how far around the expected
# place a start is looked for.
OPENING_SECONDS = 5.0
FINE_SECONDS = 2.0
SEARCH_SECONDS = 0.15
# A start counts where the envelopes agree this well (Pearson correlation).
FOUND = 0.8
SPACING_TOLERANCE = 0.010
# The fine envelope's window, in 1 ms blocks.
FINE_SMOOTHING = 8
WINDOW = 0.010
AROUND = 1.0
# Windows checked on each side of a loop point.
CHECKED = 0.1
QUIET_SHARE = 0.1
# The waveform is compared at this rate, over this much of the opening, this far around a start.
WAVE_RATE = 11025
WAVE_SECONDS = 0.5
WAVE_SEARCH = 0.03


def read_wave(path):
    """(rate, samples as floats of the first channel) of a 16-bit WAV file."""
    with wave.open(path, "rb") as source:
        rate, channels = source.getframerate(), source.getnchannels()
        data = array.array("h")
        data.frombytes(source.readframes(source.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return rate, [v / 32768.0 for v in data[::channels]]


def read_capture(path, start, end):
    """(rate, samples as floats) from sample start to sample end of a 16-bit mono WAV file that
    may still be growing: its sizes are not trusted, the samples run from the "data" chunk on."""
    with open(path, "rb") as source:
        head = source.read(4096)
        if head[:4] != b"RIFF" or head[8:12] != b"WAVE":
            raise OSError("%s is no WAV file" % path)
        rate, at = 0, 12
        while at + 8 <= len(head):
            tag, size = head[at:at + 4], int.from_bytes(head[at + 4:at + 8], "little")
            if tag == b"fmt ":
                rate = int.from_bytes(head[at + 12:at + 16], "little")
            if tag == b"data":
                break
            at += 8 + size + (size & 1)
        else:
            raise OSError("%s has no data chunk" % path)
        source.seek(at + 8 + 2 * start)
        data = array.array("h")
        data.frombytes(source.read(2 * (end - start)) if end is not None else source.read())
    if sys.byteorder != "little":
        data.byteswap()
    return rate, [v / 32768.0 for v in data]


def decode_ogg(path):
    with tempfile.TemporaryDirectory() as folder:
        decoded = os.path.join(folder, "piece.wav")
        subprocess.run(["oggdec", "-Q", "-o", decoded, path], check=True)
        return read_wave(decoded)


def decimated(samples, rate):
    """The samples at WAVE_RATE, each the mean of the samples it stands for."""
    factor = rate // WAVE_RATE
    if factor * WAVE_RATE != rate:
        raise ValueError("a rate of %d Hz is no multiple of %d Hz" % (rate, WAVE_RATE))
    return [sum(samples[k:k + factor]) / factor for k in range(0, len(samples) - factor + 1, factor)]


def envelope(samples, rate, block, smoothing=1):
    """The RMS of each block of the seconds given, each over that many blocks from it on: a
    window some blocks wide keeps a bass's single periods out of a fine envelope."""
    step = block * rate
    powers = []
    k = 0
    while True:
        first = int(round(k * step))
        last = int(round((k + 1) * step))
        if last > len(samples):
            break
        part = samples[first:last]
        powers.append(sum(v * v for v in part) / len(part))
        k += 1
    out = []
    running = sum(powers[:smoothing])
    for k in range(len(powers) - smoothing + 1):
        out.append(math.sqrt(max(0.0, running) / smoothing))
        if k + smoothing < len(powers):
            running += powers[k + smoothing] - powers[k]
    return out


def correlation(reference, signal, at, stats):
    """Pearson correlation of the reference with the signal from block at on."""
    mean_r, norm_r = stats
    n = len(reference)
    part = signal[at:at + n]
    if len(part) < n:
        return -1.0
    mean_s = sum(part) / n
    top = sum((r - mean_r) * (s - mean_s) for r, s in zip(reference, part))
    norm_s = math.sqrt(sum((s - mean_s) ** 2 for s in part))
    return top / (norm_r * norm_s) if norm_r > 0 and norm_s > 0 else -1.0


def stats_of(reference):
    mean = sum(reference) / len(reference)
    return mean, math.sqrt(sum((r - mean) ** 2 for r in reference))


def best(reference, signal, first, last):
    """(correlation, block) of the best place from block first to block last."""
    stats = stats_of(reference)
    found = (-1.0, first)
    for at in range(max(0, first), min(last, len(signal) - len(reference)) + 1):
        value = correlation(reference, signal, at, stats)
        if value > found[0]:
            found = (value, at)
    return found


class Piece:
    """A piece of music as built: its length and its opening's envelopes."""

    def __init__(self, name, path):
        self.name = name
        rate, samples = decode_ogg(path)
        self.length = len(samples) / rate
        opening = samples[:int(OPENING_SECONDS * rate)]
        self.fine = envelope(opening[:int(FINE_SECONDS * rate)], rate, 0.001, FINE_SMOOTHING)
        self.coarse = envelope(opening, rate, 0.010)
        self.wave = decimated(opening[:int(WAVE_SECONDS * rate)], rate)


class Capture:
    """A stretch of a capture file (44.1 kHz, 16-bit mono) and its envelopes."""

    def __init__(self, path, start, end):
        self.rate, self.samples = read_capture(path, start, end)
        self.start = start
        self.fine = envelope(self.samples, self.rate, 0.001, FINE_SMOOTHING)
        self.coarse = envelope(self.samples, self.rate, 0.010)

    def starts(self, piece):
        """(correlation, seconds from the stretch's start) of each start of the piece, in order:
        the best place first found, then one length on from each start found, and one length
        back likewise. A start drowned by other sounds is passed over: the next is looked for a
        length further."""
        value, at = best(piece.coarse, self.coarse, 0, len(self.coarse))
        if value < FOUND:
            return []
        value, fine = best(piece.fine, self.fine, at * 10 - 20, at * 10 + 20)
        found = [(value, fine / 1000.0)]
        span = int(SEARCH_SECONDS * 1000)
        for direction in (1, -1):
            place, steps = fine / 1000.0, 1
            while True:
                expected = int(round((place + direction * steps * piece.length) * 1000.0))
                if expected - span < 0 or expected + span + len(piece.fine) > len(self.fine):
                    break
                value, there = best(piece.fine, self.fine, expected - span, expected + span)
                if value < FOUND:
                    steps += 1
                    continue
                place, steps = there / 1000.0, 1
                found.append((value, place))
        return sorted(((value, self.place_by_wave(piece, at)) for value, at in found), key=lambda item: item[1])

    def place_by_wave(self, piece, at):
        """The start near at (seconds in the stretch) where the capture's waveform best matches
        the piece's opening (cross-correlation, not normalised: a loud sound over the opening
        would pull a normalised one to where less of it overlaps); at itself when the stretch is
        short."""
        reference = piece.wave
        first = int(round((at - WAVE_SEARCH) * self.rate))
        last = int(round((at + WAVE_SEARCH + WAVE_SECONDS) * self.rate))
        if first < 0 or last > len(self.samples):
            return at
        signal = decimated(self.samples[first:last], self.rate)
        n = len(reference)
        lags = range(len(signal) - n + 1)
        best_lag = max(lags, key=lambda lag: sum(map(operator.mul, reference, signal[lag:lag + n])))
        return first / self.rate + best_lag / WAVE_RATE

    def window_levels(self, at, half):
        """RMS of each 10 ms window from at - half to at + half (seconds in the stretch)."""
        width = int(WINDOW * self.rate)
        first = int((at - half) * self.rate)
        levels = []
        for k in range(int(2 * half / WINDOW)):
            part = self.samples[first + k * width:first + (k + 1) * width]
            levels.append(math.sqrt(sum(v * v for v in part) / len(part)) if part else 0.0)
        return levels

    def level(self, at, half):
        part = self.samples[max(0, int((at - half) * self.rate)):int((at + half) * self.rate)]
        return math.sqrt(sum(v * v for v in part) / len(part)) if part else 0.0


def check(capture, piece):
    """(starts in seconds from the stretch's start, problems) of the piece's loops."""
    found = capture.starts(piece)
    starts = [at for _, at in found]
    problems = []
    if len(starts) < 2:
        problems.append("%s: %d start(s) found in the capture, no loop point" % (piece.name, len(starts)))
    for before, after in zip(starts, starts[1:]):
        spacing = after - before
        loops = max(1, int(round(spacing / piece.length)))
        if abs(spacing - loops * piece.length) > SPACING_TOLERANCE:
            problems.append("%s: starts %.3f s apart at %.3f s, its length is %.3f s" %
                            (piece.name, spacing, after, piece.length))
    for at in starts[1:]:
        around = capture.level(at, AROUND)
        quietest = min(capture.window_levels(at, CHECKED))
        if quietest < QUIET_SHARE * around:
            problems.append("%s: a 10 ms window at the loop point %.3f s holds %.1f%% of the loudness around it" %
                            (piece.name, at, 100.0 * quietest / around if around else 0.0))
    return starts, problems


def picture(capture, piece, at, path, title):
    """The waveform and the 10 ms loudness of 1.5 s on each side of the loop point."""
    width, height = 1200, 420
    half = 1.5
    image = Image.new("RGB", (width, height), (18, 20, 30))
    draw = ImageDraw.Draw(image)
    first = int((at - half) * capture.rate)
    count = int(2 * half * capture.rate)
    per = count / width
    middle = 110
    for column in range(width):
        part = capture.samples[first + int(column * per):first + int((column + 1) * per)] or [0.0]
        draw.line([(column, middle - max(part) * 100), (column, middle - min(part) * 100)], fill=(110, 190, 255))
    levels = capture.window_levels(at, half)
    around = capture.level(at, AROUND)
    bottom, scale = height - 30, 3.0

    def y_of(level):
        db = 20.0 * math.log10(level) if level > 0 else -60.0
        return bottom - (max(-60.0, db) + 60.0) * scale

    bar = width / len(levels)
    for k, level in enumerate(levels):
        draw.rectangle([k * bar, y_of(level), (k + 1) * bar - 1, bottom], fill=(240, 190, 70))
    limit = y_of(QUIET_SHARE * around)
    draw.line([(0, limit), (width, limit)], fill=(255, 80, 80))
    for db in (0, -20, -40, -60):
        y = bottom - (db + 60) * scale
        draw.line([(width - 12, y), (width, y)], fill=(200, 200, 210))
        draw.text((width - 60, y - 14), "%d dB" % db, fill=(200, 200, 210))
    draw.line([(width / 2, 0), (width / 2, height)], fill=(255, 60, 60))
    draw.text((8, 6), "%s: loop point at %.3f s of the stretch, 1.5 s each side; waveform above, loudness of 10 ms "
                      "windows below, the red line a tenth of the loudness around" % (title, at), fill=(255, 255, 255))
    image.save(path)
