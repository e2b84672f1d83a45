"""Music from scores: notes, chords and drum patterns rendered with soft additive instruments into
one loop. A piece is laid out on a sample grid of whole beats, so its length is exact; every note
and every echo that rings past the end is folded back into the start, so the last sample runs on
into the first and the piece repeats without a seam. Its parts (the tune, the chords with any
answering voices, the bass, the drums) can be rendered apart, each at the gain of the whole mix.

A score is a plain dictionary (see content/app_common/generate.py):
  bpm, beats (per bar), key ("C", "Eb", "Am": the pitched drums sound its tonic or fifth),
  sections: {name: {chords, melody, lead, voices, comp, bass, drums}}, form: section names.
  chords   one symbol per bar ("C", "Am", "F#m", "Bb", "G7", "Cmaj7"); "F G" splits the bar.
  melody   "E5:1 G5:0.5 r:0.5 ..." (note or r for a rest, then beats); its beats fill the bars.
  lead     (instrument, level, reverb send) of the melody; a section without one rests the tune.
  voices   [(instrument, level, reverb send, melody)]: lines that answer the tune, part of the
           chords.
  comp     [(instrument, pattern, level, lowest note, reverb send)]: pattern steps of (beat, tones,
           beats) from each chord's start; tones "all" or indices into the chord's tones from its
           lowest.
  bass     (instrument, pattern, level, lowest note): steps of (beat, degree, beats); degrees
           R 3 5 8 b7 6.
  drums    {drum: ("x.o." steps across the bar, level)}: x full, o soft.
Pieces render in parallel, one process each."""

import concurrent.futures
import math
import random

RATE = 22050
TABLE_SIZE = 8192
# Partials stay below this, so nothing folds back from above half the rate.
HIGHEST_PARTIAL = 0.45 * RATE

# The highest peak of a piece: room for the effects and voices over it.
PEAK = 0.5

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# name: partials of the bright and of the dull tone (harmonic number, amplitude), attack, decay time
# constant (None: held), level held after the decay, release, brightness time constant, vibrato
# depth, tremolo depth, detune of a second voice in cents (0: one voice).
INSTRUMENTS = {
    "mallet": dict(bright=[(1, 1.0), (2, 0.3), (3, 0.1), (4, 0.07)], dull=[(1, 1.0), (2, 0.08)],
                   attack=0.004, decay=0.9, sustain=0.0, release=0.15, brightness=0.12),
    "flute": dict(bright=[(1, 1.0), (2, 0.2), (3, 0.07), (4, 0.02)], attack=0.05, decay=0.3, sustain=0.8,
                  release=0.12, vibrato=0.004),
    "clarinet": dict(bright=[(1, 1.0), (3, 0.3), (5, 0.1), (7, 0.04)], attack=0.04, decay=0.4, sustain=0.85,
                     release=0.1, vibrato=0.003),
    "epiano": dict(bright=[(1, 1.0), (2, 0.45), (3, 0.15), (5, 0.04)], dull=[(1, 1.0), (2, 0.06)], attack=0.003,
                   decay=1.2, sustain=0.0, release=0.2, brightness=0.25),
    "vibes": dict(bright=[(1, 1.0), (4, 0.1)], attack=0.003, decay=1.6, sustain=0.0, release=0.3, tremolo=0.25),
    "pad": dict(bright=[(1, 1.0), (2, 0.3), (3, 0.15), (4, 0.07), (5, 0.04)], attack=0.3, decay=None,
                sustain=1.0, release=0.6, detune=5.0),
    "organ": dict(bright=[(1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12), (6, 0.05)], attack=0.02, decay=None,
                  sustain=1.0, release=0.08, detune=3.0),
    "accordion": dict(bright=[(1, 1.0), (2, 0.45), (3, 0.3), (4, 0.15), (5, 0.08)], attack=0.02, decay=0.5,
                      sustain=0.7, release=0.06, detune=7.0),
    "bass": dict(bright=[(1, 1.0), (2, 0.4), (3, 0.18), (4, 0.06)], dull=[(1, 1.0), (2, 0.15)], attack=0.006,
                 decay=0.8, sustain=0.45, release=0.08, brightness=0.12),
    "softbass": dict(bright=[(1, 1.0), (2, 0.25), (3, 0.05)], attack=0.02, decay=1.5, sustain=0.6, release=0.15),
    "steel": dict(bright=[(1, 1.0), (2, 0.55), (3, 0.12), (4, 0.3), (6, 0.06)], dull=[(1, 1.0), (2, 0.25)],
                  attack=0.003, decay=0.7, sustain=0.0, release=0.1, brightness=0.08),
    "pluck": dict(bright=[(1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (5, 0.12), (6, 0.07)],
                  dull=[(1, 1.0), (2, 0.12)], attack=0.002, decay=0.45, sustain=0.0, release=0.05, brightness=0.06),
    "musicbox": dict(bright=[(1, 1.0), (2, 0.12), (4, 0.22), (6, 0.04)], dull=[(1, 1.0)], attack=0.002,
                     decay=1.0, sustain=0.0, release=0.3, brightness=0.15),
    "marimba": dict(bright=[(1, 1.0), (4, 0.25)], dull=[(1, 1.0)], attack=0.003, decay=0.4, sustain=0.0,
                    release=0.08, brightness=0.05),
}

# A held note's vibrato starts after this many samples and reaches its depth over the next.
VIBRATO_DELAY = int(0.12 * RATE)
VIBRATO_RISE = int(0.25 * RATE)

_tables = {}


def note_number(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    semis = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return semis + 12 * (int(rest) + 1)


def frequency(number):
    return 440.0 * 2.0 ** ((number - 69) / 12.0)


def table(partials, highest):
    """One period of the partials up to the highest harmonic number, peak-normalised."""
    kept = tuple((k, a) for k, a in partials if k <= highest)
    if kept not in _tables:
        values = [sum(a * math.sin(2 * math.pi * k * i / TABLE_SIZE) for k, a in kept) for i in range(TABLE_SIZE)]
        top = max(abs(v) for v in values) or 1.0
        _tables[kept] = [v / top for v in values]
    return _tables[kept]


def add(buffer, start, samples):
    """Adds the samples into the circular buffer from start on, wrapping at its end."""
    n = len(buffer)
    at = start % n
    done = 0
    while done < len(samples):
        count = min(n - at, len(samples) - done)
        part = samples[done:done + count]
        buffer[at:at + count] = [a + b for a, b in zip(buffer[at:at + count], part)]
        done += count
        at = 0


def envelope(spec, held, total):
    attack = max(1, int(spec["attack"] * RATE))
    decay = spec.get("decay")
    sustain = spec.get("sustain", 1.0)
    release = max(1, int(spec["release"] * RATE))
    out = [0.0] * total
    level = 0.0
    fall = math.exp(-1.0 / (decay * RATE)) if decay else 1.0
    for i in range(min(held, total)):
        if i < attack:
            level = i / attack
        elif decay:
            level = sustain + (level - sustain) * fall
        out[i] = level
    # The release falls smoothly (a raised cosine) from where the note stood.
    for i in range(held, total):
        t = (i - held) / release
        out[i] = level * 0.5 * (1.0 + math.cos(math.pi * min(1.0, t)))
    return out


def note(instrument, number, seconds, velocity):
    """The samples of one note held for the seconds, with its release after them."""
    spec = INSTRUMENTS[instrument]
    f = frequency(number)
    highest = int(HIGHEST_PARTIAL / f)
    bright = table(spec["bright"], highest)
    dull = table(spec["dull"], highest) if "dull" in spec else None
    held = max(1, int(seconds * RATE))
    total = held + int(spec["release"] * RATE)
    env = envelope(spec, held, total)
    vibrato = spec.get("vibrato", 0.0)
    tremolo = spec.get("tremolo", 0.0)
    step = f * TABLE_SIZE / RATE
    mask = TABLE_SIZE - 1
    out = [0.0] * total
    voices = [(step, 1.0)]
    if spec.get("detune"):
        cents = spec["detune"] / 1200.0
        voices = [(step * 2.0 ** cents, 0.5), (step * 2.0 ** -cents, 0.5)]
    brightness = spec.get("brightness")
    fade = math.exp(-1.0 / (brightness * RATE)) if brightness else 0.0
    for voice_step, voice_level in voices:
        phase = 0.0
        mix = 1.0
        gain = velocity * voice_level
        for i in range(total):
            if vibrato and i > VIBRATO_DELAY:
                # The vibrato grows from nothing over a quarter of a second, as a player lets it in.
                depth = vibrato * min(1.0, (i - VIBRATO_DELAY) / VIBRATO_RISE)
                phase += voice_step * (1.0 + depth * math.sin(2 * math.pi * 5.0 * (i - VIBRATO_DELAY) / RATE))
            else:
                phase += voice_step
            at = int(phase) & mask
            if dull is not None:
                value = dull[at] + (bright[at] - dull[at]) * mix
                mix *= fade
            else:
                value = bright[at]
            if tremolo:
                value *= 1.0 - tremolo * (0.5 + 0.5 * math.sin(2 * math.pi * 5.5 * i / RATE))
            out[i] += value * env[i] * gain
    return out


def key_tonic(key):
    """The pitch class of a key's tonic: 'Eb' -> 3, 'F#m' -> 6."""
    return (NOTE_NAMES[key[0]] + (1 if key[1:2] == "#" else -1 if key[1:2] == "b" else 0)) % 12


def tuned(key, low, high, around):
    """The frequency of the key's tonic or fifth between low and high Hz nearest to around: the
    pitched drums sound a note of the piece's key."""
    tonic = key_tonic(key)
    notes = [frequency(n) for n in range(12, 120) if (n - tonic) % 12 in (0, 7) and low <= frequency(n) < high]
    return min(notes, key=lambda f: abs(math.log(f / around)))


def sweep(start, end, time, length, decay, level):
    """A sine gliding from start to end Hz (time constant time) and dying away."""
    n = int(length * RATE)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        phase += (end + (start - end) * math.exp(-t / time)) / RATE
        attack = min(1.0, i / (0.002 * RATE))
        out[i] = math.sin(2 * math.pi * phase) * math.exp(-t / decay) * attack * level
    return out


def drum(kind, velocity, seed, key="C"):
    """The samples of one drum hit; the pitched drums sound a note of the key."""
    rng = random.Random(seed)
    if kind == "kick":
        # A low note of the key under a body a little over an octave higher, which small
        # speakers play, and a click of noise for the beater.
        low, body = tuned(key, 48.0, 98.0, 65.0), tuned(key, 150.0, 300.0, 200.0)
        out = sweep(low * 2.0, low, 0.008, 0.32, 0.09, 0.55 * velocity)
        for i, v in enumerate(sweep(body * 1.25, body, 0.006, 0.16, 0.045, 0.7 * velocity)):
            out[i] += v
        for i in range(int(0.004 * RATE)):
            out[i] += rng.uniform(-1.0, 1.0) * (1.0 - i / (0.004 * RATE)) * 0.25 * velocity
        return out
    if kind in ("conga", "tom"):
        low, high, around, length, level = {"conga": (170.0, 300.0, 220.0, 0.22, 0.35),
                                            "tom": (100.0, 170.0, 130.0, 0.3, 0.4)}[kind]
        f = tuned(key, low, high, around)
        return sweep(f * 1.25, f, 0.008, length, length / 4.0, level * velocity)
    if kind in ("hat", "shaker", "snare", "clap", "brush"):
        length, decay, attack, high, low, level = {
            "hat": (0.06, 0.012, 0.001, 0.9, 0.0, 0.10),
            "shaker": (0.09, 0.025, 0.012, 0.85, 0.3, 0.09),
            "snare": (0.18, 0.045, 0.001, 0.5, 0.4, 0.22),
            "clap": (0.15, 0.035, 0.003, 0.6, 0.5, 0.2),
            "brush": (0.12, 0.04, 0.01, 0.4, 0.6, 0.3)}[kind]
        n = int(length * RATE)
        out = [0.0] * n
        last_in = last_high = last_low = 0.0
        for i in range(n):
            v = rng.uniform(-1.0, 1.0)
            # A one-pole high pass, then a one-pole low pass: the noise's band.
            last_high = high * (last_high + v - last_in)
            last_in = v
            last_low = last_low * low + last_high * (1.0 - low)
            t = i / RATE
            shape = min(1.0, t / attack) * math.exp(-t / decay)
            out[i] = last_low * shape * level * velocity
        if kind == "snare":
            for i in range(n):
                t = i / RATE
                out[i] += math.sin(2 * math.pi * 190.0 * t) * math.exp(-t / 0.04) * 0.12 * velocity
        return out
    if kind == "rim":
        # A wood block on a note of the key, its knock a short burst of noise.
        f = tuned(key, 700.0, 1400.0, 950.0)
        n = int(0.06 * RATE)
        return [(math.sin(2 * math.pi * f * i / RATE) * math.exp(-i / (0.015 * RATE)) +
                 rng.uniform(-1.0, 1.0) * math.exp(-i / (0.002 * RATE)) * 0.5) * 0.12 * velocity for i in range(n)]
    if kind == "bells":
        n = int(0.35 * RATE)
        partials = [(2900.0, 0.5), (3650.0, 0.35), (4470.0, 0.25), (5230.0, 0.15)]
        out = [0.0] * n
        for f, a in partials:
            w = 2 * math.pi * f / RATE
            for i in range(n):
                out[i] += math.sin(w * i) * a
        shake = 0.0
        for i in range(n):
            t = i / RATE
            # Little jingles inside one shake.
            shake = 0.6 + 0.4 * math.sin(2 * math.pi * 23.0 * t)
            out[i] *= min(1.0, t / 0.004) * math.exp(-t / 0.09) * shake * 0.2 * velocity
        return out
    raise ValueError("unknown drum " + kind)


CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
                "sus2": (0, 2, 7), "sus4": (0, 5, 7), "6": (0, 4, 7, 9), "dim": (0, 3, 6)}


def chord(symbol):
    """(root pitch class, intervals) of a symbol such as 'F#m7'."""
    root = NOTE_NAMES[symbol[0]]
    rest = symbol[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return root % 12, CHORD_SHAPES[rest]


def voicing(symbol, lowest):
    """The chord's tones, each placed at or above the lowest note number, within its octave."""
    root, intervals = chord(symbol)
    tones = []
    for interval in intervals:
        pc = (root + interval) % 12
        tones.append(lowest + (pc - lowest) % 12)
    return sorted(tones)


def bass_note(symbol, degree, lowest):
    root, intervals = chord(symbol)
    base = lowest + (root - lowest) % 12
    offsets = {"R": 0, "3": intervals[1], "5": 7, "8": 12, "b7": 10, "6": 9}
    return base + offsets[degree]


def parse_melody(text):
    out = []
    for item in text.split():
        name, beats = item.split(":")
        out.append((None if name == "r" else note_number(name), float(beats)))
    return out


def bar_chords(section, beats):
    """(start beat, length, symbol) of every chord of the section, in order."""
    out = []
    for bar, symbols in enumerate(section["chords"]):
        parts = symbols.split()
        length = beats / len(parts)
        for k, symbol in enumerate(parts):
            out.append((bar * beats + k * length, length, symbol))
    return out


def accent(step, steps_per_beat):
    return 1.0 if step % steps_per_beat == 0 else 0.8


def reverb(signal, wet):
    """A small room: parallel damped combs into two all-passes. Run over the loop twice and the
    second round kept, so that the echo of the end rings on into the start."""
    n = len(signal)
    doubled = signal + signal
    combs = [(557, 0.78), (593, 0.77), (641, 0.76), (677, 0.75)]
    damp = 0.35
    out = [0.0] * (2 * n)
    for delay, feedback in combs:
        line = [0.0] * delay
        at = 0
        low = 0.0
        for i in range(2 * n):
            y = line[at]
            low = y * (1.0 - damp) + low * damp
            line[at] = doubled[i] + low * feedback
            at += 1
            if at == delay:
                at = 0
            out[i] += y
    for delay, gain in ((113, 0.5), (173, 0.5)):
        line = [0.0] * delay
        at = 0
        for i in range(2 * n):
            held = line[at]
            x = out[i]
            y = held - gain * x
            line[at] = x + gain * held
            out[i] = y
            at += 1
            if at == delay:
                at = 0
    return [v * wet * 0.25 for v in out[n:]]


# The parts of a piece, each rendered on its own: the tune, the chords and pads, the bass and the
# drums.
PARTS = ("lead", "chords", "bass", "drums")


def notes(score):
    """Every pitched note of one loop of the score, in the order they are rendered: (part, start
    beat, instrument, note number, seconds held, level, reverb send)."""
    beats = score["beats"]
    beat = 60.0 / score["bpm"]
    out = []
    first = 0.0
    for section in (score["sections"][name] for name in score["form"]):
        bars = len(section["chords"])
        chords = bar_chords(section, beats)
        # The melody; a section may leave it out, and a second voice may answer it.
        for voice in [section.get("lead")] + section.get("voices", []):
            if voice is None:
                continue
            instrument, level, send = voice[:3]
            lead = voice is section.get("lead")
            melody = section["melody"] if lead else voice[3]
            position = first
            for number, length_beats in parse_melody(melody):
                if number is not None:
                    # Notes are held a little short of their length, so that repeated notes speak.
                    out.append(("lead" if lead else "chords", position, instrument, number,
                                length_beats * beat * 0.92, level, send))
                position += length_beats
            if abs(position - first - bars * beats) > 1e-6:
                raise ValueError("%s: a melody of a section lasts %.2f beats, its bars %d" %
                                 (score["name"], position - first, bars * beats))
        # Chords.
        for instrument, pattern, level, lowest, send in section.get("comp", []):
            for start, span, symbol in chords:
                tones = voicing(symbol, note_number(lowest))
                for step_beat, which, step_beats in pattern:
                    if step_beat >= span:
                        continue
                    chosen = tones if which == "all" else [tones[k % len(tones)] for k in which]
                    for number in chosen:
                        out.append(("chords", first + start + step_beat, instrument, number, step_beats * beat, level,
                                    send))
        # Bass.
        instrument, pattern, level, lowest = section["bass"]
        for start, span, symbol in chords:
            for step_beat, degree, step_beats in pattern:
                if step_beat >= span:
                    continue
                number = bass_note(symbol, degree, note_number(lowest))
                out.append(("bass", first + start + step_beat, instrument, number, step_beats * beat * 0.95, level,
                            0.0))
        first += bars * beats
    return out


def render_parts(score):
    """{part: samples} of one loop of the score, each part at the gain of the whole mix: the parts
    add up to the piece."""
    bpm = score["bpm"]
    beats = score["beats"]
    beat = 60.0 / bpm
    samples_per_beat = beat * RATE
    sections = [score["sections"][name] for name in score["form"]]
    total_beats = sum(len(s["chords"]) * beats for s in sections)
    length = int(round(total_beats * samples_per_beat))
    dry = {part: [0.0] * length for part in PARTS}
    wet = {part: [0.0] * length for part in PARTS}
    seed = score.get("seed", 1)
    key = score.get("key", "C")

    def at(beat_number):
        return int(round(beat_number * samples_per_beat))

    def play(part, position, samples, send):
        add(dry[part], at(position), samples)
        if send:
            add(wet[part], at(position), [v * send for v in samples])

    for part, position, instrument, number, seconds, level, send in notes(score):
        play(part, position, note(instrument, number, seconds, level), send)
    # Drums.
    first = 0.0
    for section in sections:
        bars = len(section["chords"])
        for kind, (steps, gain) in section.get("drums", {}).items():
            per_beat = len(steps) / beats
            for bar in range(bars):
                for k, mark in enumerate(steps):
                    if mark == ".":
                        continue
                    velocity = (1.0 if mark == "x" else 0.55) * accent(k, max(1, int(per_beat))) * gain
                    seed += 1
                    play("drums", first + bar * beats + k / per_beat, drum(kind, velocity, seed, key), 0.0)
        first += bars * beats

    # The room is the same for every part, so the parts' echoes add up to the echo of the mix.
    parts = {}
    for part in PARTS:
        room = reverb(wet[part], score.get("reverb", 1.0)) if any(wet[part]) else [0.0] * length
        parts[part] = [a + b for a, b in zip(dry[part], room)]
    mixed = [sum(values) for values in zip(*parts.values())]
    # A loudness that sits under the effects and voices, its peaks well clear of full scale.
    power = math.sqrt(sum(v * v for v in mixed) / len(mixed)) or 1.0
    top = max(abs(v) for v in mixed) or 1.0
    gain = min(10 ** (score.get("loudness", -19.0) / 20.0) / power, PEAK / top)
    return {part: [v * gain for v in samples] for part, samples in parts.items()}


def render(score):
    """The samples of one loop of the score, ready to repeat."""
    return [sum(values) for values in zip(*render_parts(score).values())]


def render_all(scores, maker=render):
    """What the maker (render or render_parts) gives for each score, in order, side by side."""
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(len(scores), 5)) as pool:
        return list(pool.map(maker, scores))
