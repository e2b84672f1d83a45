"""Where a piece of music starts over in a sound capture, and whether it does so without a seam.

The piece's opening, decoded from the built package's Ogg file, is looked for in the capture by
its waveform (normalised cross-correlation at the piece's own rate). Other sounds over the music
(the chain rolling, a jingle, a voice) lower the match but do not move it, and the bars a piece
repeats match far less than its true start. The best place found is one start; the others are
looked for one piece's length on from each start found, and back likewise. A loop without a seam
starts again exactly one length after its previous start (within 10 ms), and around each loop
point no 10 ms window falls below a tenth of the loudness of the two seconds around it."""
import os
import subprocess
import tempfile
import wave

import numpy
from PIL import Image, ImageDraw

# The opening compared, and how far around the expected place a further start is looked for. Four
# seconds tell a start from a repeated bar far better than two, and an animal's call over a part
# of them lowers the match less: two seconds under calls in play matched no start above 0.87.
OPENING_SECONDS = 4.0
SEARCH_SECONDS = 0.1
# The best place counts as a start where the waveforms agree this well; a repeated bar of the
# shipped pieces agrees 0.71 at the most (beach), a start under calls 0.9 and more. A further
# start, looked for only where one is due, counts above KEPT: below it the start is drowned by
# other sounds and passed over.
FOUND = 0.8
KEPT = 0.5
SPACING_TOLERANCE = 0.010
WINDOW = 0.010
AROUND = 1.0
# Windows checked on each side of a loop point.
CHECKED = 0.1
QUIET_SHARE = 0.1


def pcm16(data):
    return numpy.frombuffer(data[:len(data) // 2 * 2], dtype="<i2").astype(numpy.float64) / 32768.0


def read_wave(path):
    """(rate, samples of the first channel) of a 16-bit WAV file."""
    with wave.open(path, "rb") as source:
        rate, channels = source.getframerate(), source.getnchannels()
        return rate, pcm16(source.readframes(source.getnframes()))[::channels]


def read_capture(path, start, end):
    """(rate, samples) from sample start to sample end of a 16-bit mono WAV file that may still be
    growing: its sizes are not trusted, the samples run from the "data" chunk on."""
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
        return rate, pcm16(source.read(2 * (end - start)) if end is not None else source.read())


def decode_ogg(path):
    with tempfile.TemporaryDirectory() as folder:
        decoded = os.path.join(folder, "piece.wav")
        subprocess.run(["oggdec", "-Q", "-o", decoded, path], check=True)
        return read_wave(decoded)


def resampled(samples, rate, to):
    """The samples at rate to: each the mean of those it stands for where rate is a multiple of
    it, else read off linearly."""
    if rate == to:
        return samples
    if rate % to == 0:
        factor = rate // to
        return samples[:len(samples) // factor * factor].reshape(-1, factor).mean(axis=1)
    count = int(len(samples) * to / rate)
    return numpy.interp(numpy.arange(count) * (rate / to), numpy.arange(len(samples)), samples)


def matches(reference, signal):
    """The normalised cross-correlation of the reference with the signal at each place."""
    n = len(reference)
    places = len(signal) - n + 1
    if places <= 0:
        return numpy.zeros(0)
    size = 1 << int(len(signal) + n - 1).bit_length()
    product = numpy.fft.rfft(signal, size) * numpy.conj(numpy.fft.rfft(reference, size))
    top = numpy.fft.irfft(product, size)[:places]
    power = numpy.concatenate(([0.0], numpy.cumsum(signal * signal)))
    energy = numpy.sqrt(numpy.maximum(power[n:n + places] - power[:places], 0.0) * numpy.dot(reference, reference))
    return numpy.where(energy > 0.0, top / numpy.maximum(energy, 1e-12), 0.0)


class Piece:
    """A piece of music as built: its rate, samples, length and opening."""

    def __init__(self, name, path):
        self.name = name
        self.rate, samples = decode_ogg(path)
        self.samples = samples
        self.length = len(samples) / self.rate
        self.opening = samples[:int(OPENING_SECONDS * self.rate)]


class Capture:
    """A stretch of a capture file (16-bit mono)."""

    def __init__(self, path, start, end):
        self.rate, self.samples = read_capture(path, start, end)
        self.start = start

    def starts(self, piece):
        """(match, seconds from the stretch's start) of each start of the piece, in order: the best
        place first, then one length on from each start found, and one length back likewise. A
        start drowned by other sounds is passed over: the next is looked for a length further."""
        found = matches(piece.opening, resampled(self.samples, self.rate, piece.rate))
        if len(found) == 0 or found.max() < FOUND:
            return []
        best = int(found.argmax())
        starts = [(float(found[best]), best)]
        span = int(SEARCH_SECONDS * piece.rate)
        length = piece.length * piece.rate
        for direction in (1, -1):
            place, steps = best, 1
            while True:
                expected = int(round(place + direction * steps * length))
                if expected - span < 0 or expected + span >= len(found):
                    break
                there = expected - span + int(found[expected - span:expected + span + 1].argmax())
                if found[there] < KEPT:
                    steps += 1
                    continue
                place, steps = there, 1
                starts.append((float(found[there]), there))
        return sorted(((value, at / piece.rate) for value, at in starts), key=lambda item: item[1])

    def window_levels(self, at, half):
        """RMS of each 10 ms window from at - half to at + half (seconds in the stretch)."""
        width = int(WINDOW * self.rate)
        first = int((at - half) * self.rate)
        levels = []
        for k in range(int(2 * half / WINDOW)):
            part = self.samples[max(0, first + k * width):max(0, first + (k + 1) * width)]
            levels.append(float(numpy.sqrt(numpy.mean(part * part))) if len(part) else 0.0)
        return levels

    def level(self, at, half):
        part = self.samples[max(0, int((at - half) * self.rate)):max(0, int((at + half) * self.rate))]
        return float(numpy.sqrt(numpy.mean(part * part))) if len(part) else 0.0


def check(capture, piece):
    """(starts in seconds from the stretch's start, problems) of the piece's loops."""
    starts = [at for _, at in capture.starts(piece)]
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
        part = capture.samples[max(0, first + int(column * per)):max(0, first + int((column + 1) * per))]
        high, low = (float(part.max()), float(part.min())) if len(part) else (0.0, 0.0)
        draw.line([(column, middle - high * 100), (column, middle - low * 100)], fill=(110, 190, 255))
    levels = capture.window_levels(at, half)
    around = capture.level(at, AROUND)
    bottom, scale = height - 30, 3.0

    def y_of(level):
        db = 20.0 * numpy.log10(level) if level > 0 else -60.0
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
