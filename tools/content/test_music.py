#!/usr/bin/python3
"""Checks of the game's music and cues as a listener hears them, measured on renders: each piece's
parts rendered apart at the mix's gain (the tune no louder than 6 dB over its chords, the drums
within 12 dB of it, a kick that small speakers play), a tune that rests (on at most 80 % of the
beats, with a rest of two bars or more), five pieces with their own lead, register and sound,
pitched cues and drums on notes of the key they sound over, pause music on notes of every level
piece's scale, vibrato that grows in, cues that begin with a logic step of silence, single effects
heard well over the level music, and a salvo with shots over the music that stays under full
scale with the music still heard.

  test_music.py                 the checks
  test_music.py --report        the figures of every piece and cue"""

import importlib.util
import math
import os
import sys
import unittest

import numpy

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from vorncontent import music, sound  # noqa: E402

RATE = music.RATE
GENERATE = os.path.join(HERE, "..", "..", "content", "app_common", "generate.py")

# Pitch classes of each key the music is in (the minor with its raised seventh).
MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10, 11)
# The level and menu music every pitched cue sounds over.
PLAY_PIECES = ("title", "beach", "grass", "winter")
# The music a level plays by its background: it plays on under the pause sign, with the pause
# music over it, and under the effects of play.
LEVEL_PIECES = ("beach", "grass", "winter")
# The first variant of what one shot, one match, a cleared ring and one explosion play.
SINGLE_EFFECTS = {"shot": "ramp1", "match": "removeanimals1", "cleared ring": "pop2_1", "explosion": "explosion1"}
# How far a single effect's loudest 100 ms lies over the music's loudness at the least (dB).
EFFECT_OVER_MUSIC = 6.0
# The longest logic step whose time the program skips at a sound's start that the cues' silent
# lead-in covers (about 17 frames a second), and within how long after it their sound begins
# (seconds).
STEP = 0.06
SOUND_FOLLOWS = 0.01
# A cue is pitched when it holds notes this long (seconds, all together); the rest glide or hiss.
HELD_NOTES = 0.05
# Cues that are tunes or tones, which the measure must find pitched.
TUNES = ("win", "loser", "fanfare", "jingle1", "jingle2", "jingle7", "flute1", "flute2", "flute_combo", "bee",
         "removeanimals", "removeanimals10")
PITCHED_DRUMS = ("kick", "conga", "tom", "rim")
# Cents within which a steady note counts as the note of the key.
IN_TUNE = 20.0


def load_generator():
    spec = importlib.util.spec_from_file_location("generate_app_common", GENERATE)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def db(values):
    values = numpy.asarray(values, dtype=numpy.float64)
    return 10.0 * math.log10(max(float(numpy.mean(values * values)), 1e-20))


def loudest(samples, seconds=0.1):
    """The level (dB of full scale) of the loudest stretch of the seconds."""
    return 20.0 * math.log10(max(sound.loudest(list(samples), seconds), 1e-10))


def outside_scale(score, classes):
    """(share, note names): the share of the piece's notes, each weighted by its level squared and
    its length as rendered, whose pitch classes are not in the classes; and those notes."""
    notes = music.notes(score)
    total = sum(level * level * seconds for _, _, _, _, seconds, level, _ in notes)
    out = [(number, level * level * seconds) for _, _, _, number, seconds, level, _ in notes
           if number % 12 not in classes]
    names = ("C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B")
    return (sum(w for _, w in out) / total,
            sorted({names[n % 12] + str(n // 12 - 1) for n, _ in out}))


def key_classes(score):
    key = score["key"]
    return {(music.key_tonic(key) + k) % 12 for k in (MINOR if key.endswith("m") else MAJOR)}


def cents_off_key(frequency, classes):
    """Cents from the frequency to the nearest note whose pitch class is in the classes."""
    number = 69.0 + 12.0 * math.log2(frequency / 440.0)
    return min(abs(number - n) * 100.0 for n in range(int(number) - 2, int(number) + 3) if n % 12 in classes)


def lead_notes(score):
    """(start beat, beats, note number or None) of the tune, over the whole loop."""
    out, first = [], 0.0
    for name in score["form"]:
        section = score["sections"][name]
        if section.get("lead"):
            position = first
            for number, beats in music.parse_melody(section["melody"]):
                out.append((position, beats, number))
                position += beats
        first += len(section["chords"]) * score["beats"]
    return out, first


def beats_sounding(score):
    """Per beat of the loop, whether a note of the tune sounds in it."""
    notes, total = lead_notes(score)
    sounding = [False] * int(round(total))
    for start, beats, number in notes:
        if number is not None:
            for b in range(int(math.floor(start + 1e-9)), int(math.ceil(start + beats - 1e-9))):
                sounding[b] = True
    return sounding


def longest_rest(sounding):
    """The longest run of beats without the tune, across the loop's wrap."""
    if not any(sounding):
        return len(sounding)
    doubled = sounding + sounding
    best = run = 0
    for s in doubled:
        run = 0 if s else run + 1
        best = max(best, run)
    return min(best, len(sounding))


def register(score):
    """The duration-weighted median note of the tune."""
    notes = sorted((number, beats) for _, beats, number in lead_notes(score)[0] if number is not None)
    half, seen = sum(b for _, b in notes) / 2.0, 0.0
    for number, beats in notes:
        seen += beats
        if seen >= half:
            return number
    return None


def lead_instruments(score):
    return {score["sections"][name]["lead"][0] for name in score["form"] if score["sections"][name].get("lead")}


def band_share(samples, low, high):
    """The share of the samples' energy between low and high Hz."""
    spectrum = numpy.abs(numpy.fft.rfft(samples, 1 << 16)) ** 2
    freqs = numpy.fft.rfftfreq(1 << 16, 1.0 / RATE)
    return float(spectrum[(freqs >= low) & (freqs < high)].sum() / spectrum.sum())


def peak(spectrum, freqs, k):
    """The frequency of the spectral peak at bin k, placed between the bins by a parabola."""
    a, b, c = numpy.log(spectrum[k - 1:k + 2] + 1e-30)
    bend = a - 2 * b + c
    return float(freqs[k] + (0.5 * (a - c) / bend * (freqs[1] - freqs[0]) if bend < 0 else 0.0))


def strongest_pitch(samples, low=40.0, high=2000.0):
    """The frequency of the strongest spectral peak between low and high Hz."""
    size = 1 << 17
    spectrum = numpy.abs(numpy.fft.rfft(numpy.asarray(samples) * numpy.hanning(len(samples)), size))
    freqs = numpy.fft.rfftfreq(size, 1.0 / RATE)
    band = numpy.where((freqs >= low) & (freqs < high))[0]
    k = band[numpy.argmax(spectrum[band])]
    return peak(spectrum, freqs, k)


STEADY_HOP = 128


def steady_pitches(samples, frame=1024, hop=STEADY_HOP, span=4, drift=10.0):
    """The pitch of every frame that holds its note (within drift cents over span hops): the notes
    a listener hears as notes. Frames below a thirtieth of the loudest are passed over."""
    x = numpy.asarray(samples, dtype=numpy.float64)
    if len(x) < frame:
        x = numpy.concatenate([x, numpy.zeros(frame - len(x))])
    window = numpy.hanning(frame)
    size = 1 << 15
    freqs = numpy.fft.rfftfreq(size, 1.0 / RATE)
    pitches, levels = [], []
    for at in range(0, len(x) - frame + 1, hop):
        piece = x[at:at + frame]
        spectrum = numpy.abs(numpy.fft.rfft(piece * window, size))
        band = numpy.where((freqs > 60.0) & (freqs < 5000.0))[0]
        k = band[numpy.argmax(spectrum[band])]
        # The fundamental: the lowest strong peak below the strongest that it is a harmonic of.
        for divisor in (4, 3, 2):
            j = int(round(k / divisor))
            lo, hi = max(1, j - 3), j + 4
            j = lo + int(numpy.argmax(spectrum[lo:hi]))
            if freqs[j] > 60.0 and spectrum[j] > 0.3 * spectrum[k]:
                k = j
                break
        pitches.append(peak(spectrum, freqs, k))
        levels.append(float(numpy.sqrt(numpy.mean(piece * piece))))
    top = max(levels, default=0.0)
    out = []
    for i in range(len(pitches) - span):
        if levels[i] < top / 30.0 or levels[i + span] < top / 30.0:
            continue
        run = pitches[i:i + span + 1]
        if min(run) > 0.0 and 1200.0 * math.log2(max(run) / min(run)) <= drift:
            out.append(float(numpy.median(run)))
    return out


def long_term_spectrum(samples, bands=24, low=60.0, high=9000.0):
    """The piece's spectrum averaged over its length, in dB per band of equal width in log
    frequency, its mean taken away: the colour of the sound, not its loudness."""
    x = numpy.asarray(samples, dtype=numpy.float64)
    frame = 4096
    power = numpy.zeros(frame // 2 + 1)
    window = numpy.hanning(frame)
    for at in range(0, len(x) - frame + 1, frame // 2):
        power += numpy.abs(numpy.fft.rfft(x[at:at + frame] * window)) ** 2
    freqs = numpy.fft.rfftfreq(frame, 1.0 / RATE)
    edges = numpy.geomspace(low, high, bands + 1)
    levels = numpy.array([10.0 * math.log10(power[(freqs >= a) & (freqs < b)].sum() + 1e-20)
                          for a, b in zip(edges[:-1], edges[1:])])
    return levels - levels.mean()


def spectral_distance(a, b):
    return float(numpy.sqrt(numpy.mean((a - b) ** 2)))


# The heaviest play: an airstrike of 16 rockets, one every 0.05 s, each hit an explosion and a
# removal sound a little later, praise for the chain, and the player's shots meanwhile. (seconds,
# entry names: the variants of one entry of the sound table.)
SALVO = [(0.0, ("airstrike",))] + \
    [(0.35 + 0.05 * k, tuple(f"explosion{v}" for v in range(1, 6))) for k in range(16)] + \
    [(0.4 + 0.05 * k, (f"removeanimals{min(k, 9) + 1}",)) for k in range(16)] + \
    [(0.5, ("donk3",)), (0.6, ("expl_red",)), (0.7, ("yourock",)), (0.9, ("rockhit",))] + \
    [(0.25 * k, ("ramp1", "ramp2", "ramp3", "ramp4")) for k in range(8)]


def sounded(samples):
    """A cue from the start of its sound, after its silent lead-in."""
    samples = numpy.asarray(samples, dtype=numpy.float64)
    loud = numpy.flatnonzero(samples != 0.0)
    return samples[loud[0]:] if len(loud) else samples


def salvo(cues, length=3.0):
    """The effects of the heaviest play as the sound table plays them: a free variant of the
    entry, else the one nearest its end starts again, cutting what it played. Each cue sounds from
    the start of its sound: the program skips into its lead-in, and a delay that every cue shares
    would only move the salvo over the music."""
    cues = {name: sounded(samples) for name, samples in cues.items()}
    plays = []
    for at, names in SALVO:
        start = int(at * RATE)
        last = {name: max((p for p in plays if p[0] == name), key=lambda p: p[1], default=None) for name in names}
        free = [name for name in names if last[name] is None or last[name][2] <= start]
        name = free[0] if free else min(names, key=lambda n: last[n][2])
        if last[name] is not None and last[name][2] > start:
            last[name][2] = start
        plays.append([name, start, start + len(cues[name])])
    out = numpy.zeros(int(length * RATE))
    for name, start, stop in plays:
        stop = min(stop, len(out))
        out[start:stop] += numpy.asarray(cues[name][:stop - start])
    return out


def salvo_over(piece, effects):
    """(the highest peak of the effects over the piece wherever in it they fall, 50 ms by 50 ms;
    the effects' and the music's level in dB over the busiest second, where the music is
    loudest)."""
    around = numpy.concatenate((piece, piece[:len(effects)]))
    worst = max(float(numpy.max(numpy.abs(around[at:at + len(effects)] + effects)))
                for at in range(0, len(piece), int(0.05 * RATE)))
    loudest_at = int(numpy.argmax(numpy.abs(piece)))
    start = max(0, min(len(piece) - len(effects), loudest_at - int(0.6 * RATE)))
    busy = slice(int(0.3 * RATE), int(1.3 * RATE))
    return worst, db(effects[busy]), db(piece[start:start + len(effects)][busy])


_rendered = {}


def rendered():
    """(scores, {piece: {part: samples}}, {piece: mix}), rendered once for all the checks."""
    if not _rendered:
        generate = load_generator()
        scores = {name: dict(score, name=name, seed=k + 1) for k, (name, score) in enumerate(generate.SCORES.items())}
        parts = music.render_all(list(scores.values()), music.render_parts)
        parts = {name: {part: numpy.asarray(samples) for part, samples in p.items()} for name, p in zip(scores, parts)}
        _rendered.update(scores=scores, parts=parts, mixes={name: sum(p.values()) for name, p in parts.items()})
    return _rendered["scores"], _rendered["parts"], _rendered["mixes"]


class Pieces(unittest.TestCase):
    """Each piece rendered part by part at the gain of its mix."""

    @classmethod
    def setUpClass(cls):
        cls.scores, cls.parts, cls.mixes = rendered()

    def test_the_tune_has_room_over_chords_and_drums(self):
        for name, parts in self.parts.items():
            with self.subTest(name):
                lead, chords, drums = db(parts["lead"]), db(parts["chords"]), db(parts["drums"])
                self.assertLessEqual(lead - chords, 6.0, "the tune over the chords")
                self.assertLessEqual(lead - drums, 12.0, "the tune over the drums")
                self.assertLessEqual(float(numpy.max(numpy.abs(self.mixes[name]))), music.PEAK + 1e-6)

    def test_the_kick_has_a_body_small_speakers_play(self):
        for name, score in self.scores.items():
            with self.subTest(name):
                self.assertGreaterEqual(band_share(music.drum("kick", 1.0, 1, score["key"]), 150.0, 300.0), 0.3)

    def test_the_tune_rests(self):
        for name, score in self.scores.items():
            with self.subTest(name):
                sounding = beats_sounding(score)
                self.assertLessEqual(sum(sounding) / len(sounding), 0.8)
                self.assertGreaterEqual(longest_rest(sounding), 2 * score["beats"])

    def test_each_piece_has_its_own_lead_register_and_sound(self):
        names = list(self.scores)
        spectra = {name: long_term_spectrum(mix) for name, mix in self.mixes.items()}
        distance = {(a, b): spectral_distance(spectra[a], spectra[b])
                    for i, a in enumerate(names) for b in names[i + 1:]}
        for (a, b), d in distance.items():
            with self.subTest(f"{a} and {b}"):
                self.assertFalse(lead_instruments(self.scores[a]) & lead_instruments(self.scores[b]))
                self.assertGreaterEqual(abs(register(self.scores[a]) - register(self.scores[b])), 3)
        # The title and the beach music, alike once, are no closer than the nearest other pair, and
        # differ more than the beach music's two halves do.
        others = [d for pair, d in distance.items() if pair != ("title", "beach")]
        self.assertGreaterEqual(distance[("title", "beach")], min(others))
        half = len(self.mixes["beach"]) // 2
        halves = spectral_distance(long_term_spectrum(self.mixes["beach"][:half]),
                                   long_term_spectrum(self.mixes["beach"][half:]))
        self.assertGreater(distance[("title", "beach")], halves)

    def test_tune_and_drums_are_in_key(self):
        for name, score in self.scores.items():
            classes = key_classes(score)
            with self.subTest(name):
                notes = [n for _, _, n in lead_notes(score)[0] if n is not None]
                self.assertEqual([n for n in notes if n % 12 not in classes], [])
                kinds = {kind for section in score["sections"].values() for kind in section.get("drums", {})}
                for kind in sorted(kinds & set(PITCHED_DRUMS)):
                    pitch = strongest_pitch(music.drum(kind, 1.0, 1, score["key"]))
                    self.assertLessEqual(cents_off_key(pitch, classes), IN_TUNE, f"{kind} at {pitch:.1f} Hz")


    def test_the_pause_music_is_in_key_over_every_level_piece(self):
        pause = self.scores["pause"]
        kinds = {kind for section in pause["sections"].values() for kind in section.get("drums", {})}
        for name in LEVEL_PIECES:
            classes = key_classes(self.scores[name])
            with self.subTest(name):
                share, notes = outside_scale(pause, classes)
                self.assertEqual(notes, [], f"{100 * share:.0f} % of the pause music off the scale")
                for kind in sorted(kinds & set(PITCHED_DRUMS)):
                    pitch = strongest_pitch(music.drum(kind, 1.0, 1, pause["key"]))
                    self.assertLessEqual(cents_off_key(pitch, classes), IN_TUNE, f"{kind} at {pitch:.1f} Hz")


class Cues(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.generate = load_generator()
        cls.cues = {name: make() for name, kind, make in cls.generate.sound_table(_Tools)
                    if name not in cls.generate.LOOPING}

    def test_every_cue_begins_with_a_step_of_silence_then_its_sound(self):
        # The program misses a sound's first logic step: a step as long as at 17 frames a second
        # falls in the silence, and the sound follows the silence at once.
        for name, samples in sorted(self.cues.items()):
            with self.subTest(name):
                start = int(numpy.flatnonzero(numpy.asarray(samples) != 0.0)[0])
                self.assertGreaterEqual(start, int(STEP * RATE))
                self.assertLess(start, int((STEP + SOUND_FOLLOWS) * RATE))

    def test_pitched_cues_are_on_notes_of_every_key_they_sound_over(self):
        keys = {name: key_classes(self.generate.SCORES[name]) for name in PLAY_PIECES}
        spoken = set(self.generate.ANIMAL_VOICES) | set(self.generate.SPOKEN)
        for name in sorted(set(self.cues) - spoken):
            with self.subTest(name):
                pitches = steady_pitches(self.cues[name])
                if len(pitches) * STEADY_HOP < HELD_NOTES * RATE:
                    self.assertNotIn(name, TUNES, "no steady note")
                    continue
                for piece, classes in keys.items():
                    worst = max(cents_off_key(p, classes) for p in pitches)
                    self.assertLessEqual(worst, IN_TUNE, piece)

    def test_a_single_effect_is_heard_over_the_level_music(self):
        mixes = rendered()[2]
        for what, name in SINGLE_EFFECTS.items():
            for piece in LEVEL_PIECES:
                with self.subTest(f"{what} over {piece}"):
                    self.assertGreaterEqual(loudest(self.cues[name]) - db(mixes[piece]), EFFECT_OVER_MUSIC)

    def test_a_salvo_with_shots_over_the_music_stays_under_full_scale(self):
        mixes = rendered()[2]
        effects = salvo(self.cues)
        for name in LEVEL_PIECES:
            with self.subTest(name):
                worst, heard, under = salvo_over(mixes[name], effects)
                self.assertLess(worst, 0.95)
                # The music is not buried: within 12 dB of the effects.
                self.assertLessEqual(heard - under, 12.0)


class Notes(unittest.TestCase):
    def test_vibrato_grows_in_without_a_jump(self):
        for instrument in ("flute", "clarinet"):
            with self.subTest(instrument):
                f = music.frequency(69)
                x = numpy.asarray(music.note(instrument, 69, 1.0, 1.0))
                # The frequency, 5 ms by 5 ms: the phase of the note against a steady A.
                t = numpy.arange(len(x)) / RATE
                base = x * numpy.exp(-2j * math.pi * f * t)
                # A 10 ms smoothing takes away the mirror image and the overtones.
                window = numpy.hanning(int(0.01 * RATE))
                smooth = numpy.convolve(base, window / window.sum(), mode="same")
                step = int(0.005 * RATE)
                phase = numpy.unwrap(numpy.angle(smooth[::step]))
                deviation = (numpy.diff(phase) / (2 * math.pi) * RATE / step / f)[2:int(0.85 * RATE / step)]
                depth = music.INSTRUMENTS[instrument]["vibrato"]
                # Starts on the note, and moves no faster than the full vibrato's own swing.
                self.assertLess(float(numpy.max(numpy.abs(deviation[:16]))), 0.25 * depth)
                fastest = 2 * math.pi * 5.0 * depth * step / RATE
                self.assertLess(float(numpy.max(numpy.abs(numpy.diff(deviation)))), 1.5 * fastest)
                self.assertGreater(float(numpy.max(numpy.abs(deviation))), 0.5 * depth)


class _Tools:
    music = music
    sound = sound


def report():
    generate = load_generator()
    scores, parts, mixes = rendered()
    spectra = {name: long_term_spectrum(mix) for name, mix in mixes.items()}
    cues = {name: make() for name, kind, make in generate.sound_table(_Tools) if name not in generate.LOOPING}
    for name, score in scores.items():
        p = parts[name]
        sounding = beats_sounding(score)
        print(f"{name}: {len(mixes[name]) / RATE:.2f} s, mix {db(mixes[name]):.1f} dBFS peak "
              f"{numpy.max(numpy.abs(mixes[name])):.3f}; " +
              " ".join(f"{k} {db(v):.1f}" for k, v in p.items()) +
              f"; lead on {100.0 * sum(sounding) / len(sounding):.0f}% of beats, longest rest "
              f"{longest_rest(sounding) / score['beats']:.1f} bars; kick 150-300 Hz "
              f"{100 * band_share(music.drum('kick', 1.0, 1, score['key']), 150, 300):.0f}%; lead "
              f"{'/'.join(sorted(lead_instruments(score)))} around {register(score)}; drums " +
              " ".join(f"{k} {strongest_pitch(music.drum(k, 1.0, 1, score['key'])):.1f}Hz"
                       for k in PITCHED_DRUMS if any(k in s.get('drums', {}) for s in score['sections'].values())))
        half = len(mixes[name]) // 2
        halves = spectral_distance(long_term_spectrum(mixes[name][:half]), long_term_spectrum(mixes[name][half:]))
        print("   spectral distance: " + " ".join(f"{o} {spectral_distance(spectra[name], spectra[o]):.2f}"
                                                  for o in scores if o != name) + f"; between its halves {halves:.2f}")
    for name in TUNES:
        pitches = steady_pitches(cues[name])
        notes = sorted({round(69 + 12 * math.log2(f / 440.0), 1) for f in pitches})
        print(f"cue {name}: peak {max(abs(v) for v in cues[name]):.2f}, steady notes {notes}")
    print("peaks: " + " ".join(f"{n} {max(abs(v) for v in c):.2f}" for n, c in cues.items()))
    effects = salvo(cues)
    for name in LEVEL_PIECES:
        worst, heard, under = salvo_over(mixes[name], effects)
        print(f"salvo over {name}: effects peak {numpy.max(numpy.abs(effects)):.2f}, with the music at most "
              f"{worst:.2f}; effects {heard:.1f} dBFS over music {under:.1f}")
        print(f"   {name} at {db(mixes[name]):.1f} dBFS (loudest 100 ms {loudest(mixes[name]):.1f}); the pause music "
              f"{100 * outside_scale(scores['pause'], key_classes(scores[name]))[0]:.1f} % off its scale; " +
              ", ".join(f"{what} {loudest(cues[cue]):.1f}" for what, cue in SINGLE_EFFECTS.items()))

if __name__ == "__main__":
    if "--report" in sys.argv:
        report()
    else:
        unittest.main()
