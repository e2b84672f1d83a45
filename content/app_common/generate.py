"""The always-loaded common package: the particle pool and every sound of the game's sound
table, each under "/sounds/<name>" as a timeline running as long as the sound with the
sequence that plays it. Effects are synthesised, praise and warnings spoken, music and jingles
composed from notes (the scores below); music and jingles are Ogg Vorbis, the rest WAV.

The game starts a sound's timeline from where it stands (only a plain play rewinds it), so every
sound timeline rewinds when it ends: the next start plays the sound from its beginning. Music
loops for as long as its screen keeps it: the title on the menu and map, a level's music in play,
the pause music while the pause sign rests, which nothing starts again once the sign has come
in. A piece of music is rendered as one loop whose end runs on into its start, and its timeline
loops with exactly the sound's length, so the music goes round without a seam."""

import os

# Accompaniment and bass patterns: (beat, chord tones or degree, beats) from each chord's start.
ARPEGGIO = [(k * 0.5, [(0, 2, 1, 2)[k % 4]], 0.5) for k in range(8)]
ROLLING = [(k * 0.5, [(0, 1, 2, 3, 2, 1)[k % 6]], 0.5) for k in range(6)]
HELD = [(0.0, "all", 4.0)]
HELD_WALTZ = [(0.0, "all", 3.0)]
HALVES = [(0.0, "all", 2.0), (2.0, "all", 2.0)]
OFF_BEATS = [(0.5, "all", 0.3), (1.5, "all", 0.3), (2.5, "all", 0.3), (3.5, "all", 0.3)]
CALYPSO_STRUM = [(0.0, "all", 0.3), (0.75, "all", 0.3), (1.5, "all", 0.3), (2.5, "all", 0.3), (3.0, "all", 0.3),
                 (3.5, "all", 0.3)]
PAH = [(1.0, "all", 0.5), (3.0, "all", 0.5)]
WALTZ_PAH = [(1.0, "all", 0.6), (2.0, "all", 0.6)]
QUARTERS = [(k * 1.0, [(0, 1, 2, 1)[k]], 1.0) for k in range(4)]

BASS_TITLE = [(0.0, "R", 1.5), (1.5, "R", 0.5), (2.0, "5", 1.0), (3.0, "8", 0.5), (3.5, "5", 0.5)]
BASS_CALYPSO = [(0.0, "R", 0.75), (0.75, "R", 0.75), (1.5, "5", 0.5), (2.0, "R", 0.75), (2.75, "3", 0.75),
                (3.5, "5", 0.5)]
BASS_OOM = [(0.0, "R", 0.9), (2.0, "5", 0.9)]
BASS_WALK = [(0.0, "R", 1.0), (1.0, "3", 1.0), (2.0, "5", 1.0), (3.0, "6", 1.0)]
BASS_WALTZ = [(0.0, "R", 2.8)]
BASS_SLOW = [(0.0, "R", 2.0), (2.0, "5", 2.0)]

# The music, one loop each: every piece has its key, tempo, instruments and register, a theme, a
# contrasting second part with a lead of its own register, and a break of two bars where the
# tune rests and a third voice answers over the beat. The title plays on the menu and the map, a
# level's music by its background, the pause music under the pause sign, over the level's music
# that plays on. The cues and the pause music are in the C major pentatonic (C D E G A), which
# belongs to the keys of the title and level music. The music sits under every other sound of the
# game, each piece at this loudness (RMS, dB below full scale).
MUSIC_LOUDNESS = -27.0
SCORES = {
    "title": dict(bpm=108, beats=4, key="C", form=["theme", "bridge", "break"], loudness=MUSIC_LOUDNESS, sections={
        # C major: a bright mallet tune over a rolling electric piano.
        "theme": dict(
            chords=["C", "Am", "F", "G", "Em", "Am", "Dm G", "C"],
            melody="E5:0.5 G5:0.5 C6:1.5 B5:0.5 r:1  A5:0.75 G5:0.25 E5:1 r:0.5 E5:0.5 G5:1 "
                   "F5:0.5 A5:0.5 C6:1 A5:0.5 F5:0.5 r:1  G5:3 r:1 "
                   "G5:0.5 B5:0.5 E6:1 D6:0.5 B5:1.5  D6:0.75 C6:0.25 A5:1 r:1 C6:1 "
                   "A5:1 B5:0.5 D6:0.5 G5:1 r:1  C6:2 r:2",
            lead=("mallet", 0.26, 0.5),
            comp=[("epiano", ARPEGGIO, 0.2, "C5", 0.4)],
            bass=("bass", BASS_TITLE, 0.22, "E2"),
            drums={"kick": ("x.......x.......", 0.8), "shaker": ("o.o.o.o.o.o.o.o.", 1.6),
                   "rim": ("....x.......x...", 1.2)}),
        # Its bridge: a flute over held chords, the beat thinner.
        "bridge": dict(
            chords=["F", "G", "Em", "Am", "Dm", "G"],
            melody="r:1 C6:0.5 A5:0.5 F5:2  G5:0.5 A5:0.5 B5:1 D6:2  r:0.5 B5:0.5 B5:0.5 G5:0.5 E5:1 G5:1 "
                   "C6:1.5 B5:0.5 A5:2  A5:0.5 D6:0.5 F6:1 E6:0.5 D6:0.5 A5:1  B5:2 r:2",
            lead=("flute", 0.22, 0.6),
            comp=[("pad", HELD, 0.1, "F4", 0.8), ("epiano", QUARTERS, 0.14, "C5", 0.4)],
            bass=("bass", BASS_SLOW, 0.22, "E2"),
            drums={"kick": ("x.......x.....x.", 0.8), "shaker": ("..o...o...o...o.", 1.6),
                   "rim": ("............x...", 1.0)}),
        # The break: the tune rests, the electric piano answers and the drums fill.
        "break": dict(
            chords=["Am", "G"],
            voices=[("epiano", 0.22, 0.4,
                     "r:0.5 E5:0.5 D5:0.5 C5:0.5 B4:1 G4:1  A4:0.5 B4:0.5 C5:0.5 D5:0.5 B4:1 r:1")],
            comp=[("pad", HELD, 0.1, "F4", 0.8)],
            bass=("bass", BASS_TITLE, 0.22, "E2"),
            drums={"kick": ("x.....x.x.......", 0.8), "shaker": ("o.o.o.o.o.o.o.o.", 1.6),
                   "rim": ("....x..x....x.xx", 1.2)}),
    }),
    "beach": dict(bpm=108, beats=4, key="F", form=["theme", "second", "break"], loudness=MUSIC_LOUDNESS, sections={
        # F major, a calypso: steel drum over strummed plucks, congas and a shaker.
        "theme": dict(
            chords=["F", "Bb", "C", "F", "F", "Bb", "C7", "F"],
            melody="C5:0.5 F5:0.5 r:0.5 A4:0.5 r:0.5 C5:0.5 F5:1  D5:0.5 F5:0.5 r:0.5 Bb4:1 A4:0.5 G4:1 "
                   "E4:0.5 G4:0.5 r:0.5 C5:1 Bb4:0.5 G4:1  A4:1.5 F4:0.5 r:2 "
                   "A5:0.5 C6:0.5 r:0.5 F5:0.5 r:0.5 A5:0.5 C6:1  Bb5:0.5 A5:0.5 G5:0.5 F5:1 D5:0.5 F5:1 "
                   "G5:1.5 E5:0.5 C5:1 E5:1  F5:2 r:2",
            lead=("steel", 0.3, 0.4),
            comp=[("pluck", CALYPSO_STRUM, 0.13, "A3", 0.3)],
            bass=("bass", BASS_CALYPSO, 0.3, "E2"),
            drums={"kick": ("x.....x.x.......", 0.8), "conga": ("...x..x....x.x..", 1.2),
                   "shaker": ("x.o.x.o.x.o.x.o.", 0.7)}),
        # Its second part: a marimba over an organ's held chords.
        "second": dict(
            chords=["Dm", "Bb", "F", "C", "Gm", "C"],
            melody="A4:1 D5:0.5 F5:0.5 r:0.5 E5:0.5 D5:1  D5:0.75 C5:0.25 Bb4:1 F4:2  r:1 A4:0.5 C5:0.5 F5:1 C5:1 "
                   "E5:1.5 D5:0.5 C5:1 r:1  G5:0.5 F5:0.5 D5:0.5 Bb4:0.5 G4:2  C5:2 r:2",
            lead=("marimba", 0.36, 0.5),
            comp=[("organ", HALVES, 0.09, "A3", 0.5), ("pluck", OFF_BEATS, 0.1, "A3", 0.3)],
            bass=("bass", BASS_CALYPSO, 0.28, "E2"),
            drums={"kick": ("x.......x.......", 0.8), "conga": ("......x.....x.x.", 1.0),
                   "shaker": ("x.o.x.o.x.o.x.o.", 0.6)}),
        # The break: the congas take the bar, the plucks answer.
        "break": dict(
            chords=["Bb", "C7"],
            voices=[("pluck", 0.2, 0.3, "F4:0.5 A4:0.5 Bb4:0.5 D5:1 r:0.5 C5:1  E4:0.5 G4:0.5 Bb4:0.5 C5:1 r:1.5")],
            comp=[("organ", HALVES, 0.07, "A3", 0.5)],
            bass=("bass", BASS_CALYPSO, 0.3, "E2"),
            drums={"kick": ("x.....x.x.......", 0.8), "conga": ("x..x.xx..x.x.xx.", 1.2),
                   "shaker": ("x.o.x.o.x.o.x.o.", 0.7)}),
    }),
    "grass": dict(bpm=120, beats=4, key="G", form=["theme", "second", "break"], loudness=MUSIC_LOUDNESS, sections={
        # G major, a country dance: a clarinet over an accordion's off-beats and an oom-pah bass.
        "theme": dict(
            chords=["G", "C", "Am", "D", "Em", "C", "D7", "G"],
            melody="D4:0.5 G4:0.5 G4:0.5 A4:0.5 B4:1 G4:1  C5:1 B4:0.5 A4:0.5 G4:1 r:1 "
                   "E4:0.5 A4:0.5 C5:0.5 E5:0.5 C5:1 A4:0.5 C5:0.5  A4:2 F#4:1 r:1 "
                   "E4:0.5 G4:0.5 B4:0.5 G4:0.5 E5:1 D5:1  E5:1 D5:0.5 C5:0.5 B4:1 A4:1 "
                   "F#4:0.5 A4:0.5 D5:1 C5:0.5 A4:0.5 F#4:1  G4:2 r:2",
            lead=("clarinet", 0.17, 0.4),
            comp=[("accordion", PAH, 0.18, "B3", 0.2)],
            bass=("bass", BASS_OOM, 0.32, "E2"),
            drums={"kick": ("x.......x.......", 0.8), "clap": ("....x.......x...", 0.9),
                   "hat": ("..x...x...x...x.", 1.0)}),
        # Its second part: the clarinet low, plucked chords rolling over it, a walking bass.
        "second": dict(
            chords=["Em", "C", "G", "D", "Am", "D"],
            melody="B3:1.5 E4:0.5 G3:1 r:1  r:0.5 E3:0.5 G3:0.5 C4:0.5 E4:1 C4:1  D4:1 B3:0.5 G3:0.5 D3:2 "
                   "F#3:1.5 E3:0.5 D3:1 r:1  A3:0.5 B3:0.5 C4:1 E4:0.5 D4:0.5 C4:1  A3:1 F#3:1 r:2",
            lead=("clarinet", 0.16, 0.5),
            comp=[("pluck", ARPEGGIO, 0.18, "G4", 0.3)],
            bass=("bass", BASS_WALK, 0.3, "E2"),
            drums={"kick": ("x.......x.......", 0.8), "clap": ("....x.......x...", 0.7),
                   "shaker": ("o.o.o.o.o.o.o.o.", 1.4)}),
        # The break: the accordion answers, the hats and claps drive on.
        "break": dict(
            chords=["C", "D"],
            voices=[("accordion", 0.12, 0.2,
                     "E5:0.5 G5:0.5 E5:0.5 C5:0.5 G5:1 r:1  F#5:0.5 A5:0.5 F#5:0.5 D5:0.5 A5:1 r:1")],
            comp=[("accordion", HELD, 0.12, "B3", 0.2)],
            bass=("bass", BASS_OOM, 0.32, "E2"),
            drums={"kick": ("x.......x...x...", 0.8), "clap": ("....x.......x.x.", 0.9),
                   "hat": ("x.x.x.x.x.x.x.x.", 1.0)}),
    }),
    "winter": dict(bpm=88, beats=3, key="Am", form=["theme", "second", "break"], loudness=MUSIC_LOUDNESS, reverb=1.4,
                   sections={
        # A minor, a waltz: a music box high over soft held chords, sleigh bells on the second and
        # third beats.
        "theme": dict(
            chords=["Am", "F", "Dm", "E", "Am", "F", "E", "Am"],
            melody="E6:1 A5:0.5 C6:0.5 E6:1  F6:1.5 E6:0.5 C6:1  D6:1 F6:0.5 A6:0.5 F6:1  E6:2 r:1 "
                   "C6:1 E6:0.5 A6:0.5 G#6:0.5 A6:0.5  F6:1 C6:1 A5:1  B5:1 G#5:0.5 B5:0.5 E6:1  A5:2 r:1",
            lead=("musicbox", 0.3, 0.7),
            comp=[("pad", HELD_WALTZ, 0.09, "E3", 0.8)],
            bass=("softbass", BASS_WALTZ, 0.28, "E2"),
            drums={"brush": ("x...........", 3.0), "bells": ("....x...x...", 4.0)}),
        # Its second part, in C: the music box rolls the chords and sings.
        "second": dict(
            chords=["C", "G", "Am", "Em", "F", "C", "Dm", "E"],
            melody="r:1 G5:1 C6:1  D6:1.5 B5:0.5 G5:1  C6:1 E6:1 A5:1  B5:2 r:1 "
                   "r:1 A5:1 C6:1  E6:1 D6:0.5 C6:0.5 G5:1  F5:1 A5:1 D6:1  B5:2 r:1",
            lead=("musicbox", 0.3, 0.7),
            comp=[("pad", HELD_WALTZ, 0.08, "E3", 0.8), ("epiano", ROLLING, 0.1, "C4", 0.6)],
            bass=("softbass", BASS_WALTZ, 0.28, "E2"),
            drums={"brush": ("x...........", 3.0), "bells": ("....x...x.x.", 3.5)}),
        # The break: the bells shake on, a low electric piano answers.
        "break": dict(
            chords=["Dm", "E"],
            voices=[("epiano", 0.22, 0.6, "D4:1 F4:1 A4:1  G#4:1.5 B4:0.5 E4:1")],
            comp=[("pad", HELD_WALTZ, 0.09, "E3", 0.8)],
            bass=("softbass", BASS_WALTZ, 0.28, "E2"),
            drums={"brush": ("x.....x.....", 3.0), "bells": ("x...x...x.x.", 4.0)}),
    }),
    "pause": dict(bpm=80, beats=4, key="C", form=["theme", "theme_again", "bridge", "break"], loudness=MUSIC_LOUDNESS,
                  reverb=1.3, sections={
        # The level's music plays on under the pause sign, so every note of this piece is one of
        # C D E G A, which the keys of all the level music share: slow and quiet, a vibraphone over
        # a pad of open chords, a soft kick, a shaker and a wood block.
        "theme": dict(
            chords=["C", "Am", "Dsus4", "Gsus4"],
            melody="G4:1 C5:1 E5:1 G5:1  A5:1.5 E5:0.5 C5:1 r:1  D5:1 E5:0.5 A5:1.5 r:1  G5:2 D5:1 r:1",
            lead=("vibes", 0.3, 0.7),
            comp=[("pad", HELD, 0.09, "G3", 0.8)],
            bass=("softbass", BASS_SLOW, 0.26, "E2"),
            drums={"kick": ("x.......x.......", 0.6), "shaker": ("..x...x...x...x.", 6.0),
                   "rim": ("....x.......x...", 4.0)}),
        "theme_again": dict(
            chords=["C", "Am", "Dsus2 Gsus4", "C"],
            melody="r:1 C5:0.5 E5:0.5 G5:1 A5:1  C6:1 A5:0.5 G5:0.5 E5:2  D5:1 E5:1 G5:1 D5:1  C5:3 r:1",
            lead=("vibes", 0.3, 0.7),
            comp=[("pad", HELD, 0.09, "G3", 0.8)],
            bass=("softbass", BASS_SLOW, 0.26, "E2"),
            drums={"kick": ("x.......x.......", 0.6), "shaker": ("..x...x...x...x.", 6.0),
                   "rim": ("....x.......x...", 4.0)}),
        # Its bridge around A, the electric piano on the beats.
        "bridge": dict(
            chords=["Am7", "Dsus4", "Am", "Gsus2"],
            melody="E5:1 A4:1 C5:1.5 r:0.5  E5:1 D5:0.5 C5:1.5 r:1  A4:1 C5:1 D5:1 E5:1  G5:2 E5:1 r:1",
            lead=("vibes", 0.3, 0.7),
            comp=[("pad", HELD, 0.08, "G3", 0.8), ("epiano", QUARTERS, 0.1, "G4", 0.5)],
            bass=("softbass", BASS_SLOW, 0.26, "E2"),
            drums={"shaker": ("..x...x...x...x.", 6.0), "kick": ("x...............", 0.8)}),
        # The break: the vibraphone rests, the electric piano answers.
        "break": dict(
            chords=["Am", "Gsus4"],
            voices=[("epiano", 0.18, 0.5, "A4:1.5 G4:0.5 E4:1 C4:1  D4:1 E4:1 G4:2")],
            comp=[("pad", HELD, 0.09, "G3", 0.8)],
            bass=("softbass", BASS_SLOW, 0.26, "E2"),
            drums={"kick": ("x.......x.......", 0.6), "shaker": ("..x...x...x...x.", 6.0),
                   "rim": ("....x.......x.o.", 4.0)}),
    }),
}

# The pieces, rendered once per build (side by side) and shared by the entries that play them.
_pieces = {}


def music(tools, name):
    if not _pieces:
        names = list(SCORES)
        rendered = tools.music.render_all([dict(SCORES[n], name=n, seed=k + 1) for k, n in enumerate(names)])
        _pieces.update(zip(names, rendered))
    return _pieces[name]


def jingle(tools, notes, shape="square", hold=3):
    s = tools.sound
    return s.level(s.melody([(n, 1) for n in notes] + [(notes[-1], hold)], 0.12, shape, 0.4), JINGLE_LOUDNESS, CUE_PEAK)


# The end signs start their jingle in every step of the last 3.5 units of their arrival (time scale
# 3, so 1.17 s) while it is not playing: a jingle that ended sooner would start a second time.
SIGN_JINGLE_HOLD = 7

# An effect is made at the loudness of its loudest 100 ms, which is how a short sound is heard over
# the music, and kept under a peak: (dB below full scale, highest peak). A single shot, match,
# cleared ring or explosion is heard 6 dB and more over the music; the ring's pop lasts long enough
# to reach that loudness under the peak. What piles up in play is kept under full scale by how many
# of it can sound at once. The later variants of an entry play only while its first one sounds, so
# the four explosions after the first are quieter, each 10 dB under it; the blast itself is rounded
# off, as loud with lower peaks. A salvo can play the runs of a chain's removals over one another,
# so each of the chain's first steps is quieter than the one before. The voices and jingles sit a
# little over the music.
EFFECT_WINDOW = 0.1
EFFECT_LEVEL = (-19.0, 0.25)
LATER_EXPLOSION = 10.0
EXPLOSION_DRIVE = 3.0
CHAIN_STEP = 2.5
CHAIN_STEPS = 5
VOICE_LOUDNESS = -21.0
JINGLE_LOUDNESS = -21.0
CUE_PEAK = 0.3
# The notes of the cues, C D E G A upwards from A4.
PENTATONIC = ["A4", "C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"]

# Entries that loop while their screen shows them: the four pieces of music and the pause music.
LOOPING = ("title", "beach", "grass", "winter", "pause")
# Every other sound begins with this much silence. The program starts a sound at its timeline's
# time, which has run on by the step it was started in when the sound is first handed over, so the
# first step of every sound goes unheard. Under Wine on a busy machine the game runs at 18 to 60
# frames a second and its sounds start 17 to 54 ms in; a step of up to 60 ms is lost in the
# silence and the sound itself is heard whole. At 60 frames a second a sound then comes about
# 45 ms after its step, well inside the lag at which a sound is heard late for its picture.
LEAD_IN = 0.06
# Ogg Vorbis quality of the music: clean at 22 kHz, each piece well under 400 KB.
MUSIC_QUALITY = 4


def effect(tools, name, variant):
    s = tools.sound
    v = variant
    table = {
        "click": lambda: s.tone(1200, 0.05, "square", 0.5, slide=800),
        "bigtranq": lambda: s.mix(s.tone(300, 0.3, "saw", 0.5, slide=80), s.noise(0.2, 0.3, seed=2, lowpass=0.6)),
        "tranq": lambda: s.tone(500, 0.2, "saw", 0.5, slide=150),
        "bee": lambda: s.tone(s.note_frequency("G3"), 0.6, "saw", 0.4, vibrato=0.006),
        "carrot": lambda: s.tone(700, 0.12, "triangle", 0.6, slide=1100),
        "donk": lambda: s.tone(220, 0.15, "sine", 0.8, slide=160),
        "donk3": lambda: s.tone(330, 0.15, "sine", 0.8, slide=240),
        "beehit": lambda: s.mix(s.tone(s.note_frequency("C4"), 0.15, "saw", 0.4), s.noise(0.1, 0.3, seed=3)),
        "rockhit": lambda: s.noise(0.18, 0.7, seed=4, lowpass=0.8),
        # A blast that dies away quickly.
        "explosion": lambda: s.saturate(s.noise(0.5 + 0.05 * v, 0.8, seed=10 + v, lowpass=0.85 - 0.02 * v, decay=0.1),
                                        EXPLOSION_DRIVE),
        "expl_blue": lambda: s.mix(s.noise(0.5, 0.7, seed=20, lowpass=0.8), s.tone(900, 0.4, "sine", 0.3, slide=300)),
        "expl_red": lambda: s.mix(s.noise(0.5, 0.8, seed=21, lowpass=0.9), s.tone(120, 0.4, "sine", 0.4, slide=50)),
        "descent": lambda: s.tone(600, 0.7, "triangle", 0.5, slide=120),
        "pop": lambda: s.tone(400, 0.07, "sine", 0.8, slide=900),
        "pop2": lambda: s.tone(500 + 120 * v, 0.12, "sine", 0.8, slide=1000 + 150 * v),
        "ramp": lambda: s.tone(200 + 40 * v, 0.18, "triangle", 0.6, slide=700 + 60 * v),
        # A run up the pentatonic that starts higher the longer the chain.
        "removeanimals": lambda: s.concat(*[s.tone(s.note_frequency(PENTATONIC[v // 2 + k]), 0.06, "square", 0.35)
                                           for k in range(3 + v // 3)]),
        "rhino": lambda: s.tone(90, 0.4, "saw", 0.6, slide=60),
        "sign": lambda: s.noise(0.3, 0.4, seed=30, lowpass=0.5, attack=0.1),
        "whistle": lambda: s.tone(1500, 0.4, "sine", 0.5, slide=2200, vibrato=0.02),
        "flute": lambda: s.tone(s.note_frequency(("E5", "G5", "A5")[v]), 0.3, "sine", 0.5, vibrato=0.004),
        "icebreak": lambda: s.mix(s.noise(0.25, 0.5, seed=40), s.tone(2400, 0.2, "triangle", 0.3, slide=1800)),
        "swirl": lambda: s.tone(300, 0.5, "sine", 0.5, slide=1200, vibrato=0.05),
        "bounce": lambda: s.tone(250, 0.15, "sine", 0.7, slide=500),
        "bounce2": lambda: s.tone(350, 0.12, "sine", 0.7, slide=700),
        "scratch": lambda: s.noise(0.12, 0.4, seed=50 + v, lowpass=0.3),
        "rattle": lambda: s.concat(*[s.noise(0.04, 0.5, seed=60 + k) + s.silence(0.03) for k in range(5)]),
        "airstrike": lambda: s.tone(1400, 0.8, "sine", 0.4, slide=300),
    }
    loudness, peak = EFFECT_LEVEL
    if name == "explosion" and v > 1:
        loudness -= LATER_EXPLOSION
    if name == "removeanimals" and v > 1:
        loudness -= CHAIN_STEP * min(v - 1, CHAIN_STEPS)
    return s.level(table[name](), loudness, peak, EFFECT_WINDOW)


def voice(tools, words, pitch):
    s = tools.sound
    return s.level(s.speak(words, pitch=pitch, speed=165), VOICE_LOUDNESS, CUE_PEAK)


# The voices: the animals' calls (words, pitch) and the praise and warnings, spoken.
ANIMAL_VOICES = {"ape1": ("oo oo", 30), "ape2": ("ah ah", 35), "frog1": ("ribbit", 20), "frog2": ("croak", 15),
                 "lion1": ("roar", 10), "panda": ("mmm", 40), "rabbit": ("hip", 90), "snake1": ("sss", 60)}
SPOKEN = {"excellent": "excellent!", "yourock": "you rock!", "yourule": "you rule!", "zesty": "zesty!",
          "great": "great!", "wow": "wow!", "yihaa": "yee haa!", "ohnoes": "oh noes!", "uhoh": "uh oh!",
          "dontgiveup": "don't give up!", "toobad": "too bad!", "welcomeback": "welcome back!",
          "nice": "nice!", "hurryup": "hurry up!", "watchout": "watch out!"}


# (node name, maker) in the order of the sound table.
def sound_table(tools):
    s = tools.sound
    rows = [(n, "ogg", lambda n=n: music(tools, n)) for n in ("title", "beach", "grass", "winter")]
    rows += [
        ("win", "ogg", lambda: jingle(tools, ["C5", "E5", "G5", "C6"], hold=SIGN_JINGLE_HOLD)),
        ("loser", "ogg", lambda: jingle(tools, ["G4", "E4", "D4", "C4"], "triangle", hold=SIGN_JINGLE_HOLD)),
        ("pause", "ogg", lambda: music(tools, "pause")),
        ("fanfare", "ogg", lambda: jingle(tools, ["G4", "C5", "E5", "G5", "E5", "G5", "C6"])),
        ("click", "wav", lambda: effect(tools, "click", 0)),
    ]
    rows += [(n, "wav", lambda w=w, p=p: voice(tools, w, p)) for n, (w, p) in ANIMAL_VOICES.items()]
    rows += [(n, "wav", lambda n=n: effect(tools, n, 0)) for n in ("bigtranq", "bee", "carrot", "donk3", "beehit",
                                                                  "rockhit")]
    rows += [(f"explosion{k}", "wav", lambda k=k: effect(tools, "explosion", k)) for k in range(1, 6)]
    rows += [(n, "wav", lambda n=n: effect(tools, n, 0)) for n in ("expl_blue", "expl_red", "descent", "pop")]
    rows += [(f"pop2_{k}", "wav", lambda k=k: effect(tools, "pop2", k)) for k in range(1, 5)]
    rows += [(f"ramp{k}", "wav", lambda k=k: effect(tools, "ramp", k)) for k in range(1, 5)]
    rows += [("removeanimals", "wav", lambda: effect(tools, "removeanimals", 0))]
    rows += [(f"removeanimals{k}", "wav", lambda k=k: effect(tools, "removeanimals", k)) for k in range(1, 11)]
    rows += [(n, "wav", lambda n=n: effect(tools, n, 0)) for n in ("rhino", "sign", "tranq", "whistle")]
    rows += [("jingle1", "ogg", lambda: jingle(tools, ["E5", "G5", "C6"])),
             ("jingle2", "ogg", lambda: jingle(tools, ["C5", "G5", "E6"])),
             ("jingle7", "wav", lambda: jingle(tools, ["A5", "E6"], "triangle"))]
    rows += [("flute1", "wav", lambda: effect(tools, "flute", 0)), ("flute2", "wav", lambda: effect(tools, "flute", 1)),
             ("flute_combo", "wav", lambda: effect(tools, "flute", 2))]
    rows += [(n, "wav", lambda n=n: effect(tools, n, 0)) for n in ("icebreak", "swirl", "bounce", "bounce2")]
    rows += [("scratch", "wav", lambda: effect(tools, "scratch", 0)),
             ("scratch2", "wav", lambda: effect(tools, "scratch", 1)),
             ("scratch3", "wav", lambda: effect(tools, "scratch", 2))]
    rows += [(n, "wav", lambda n=n: effect(tools, n, 0)) for n in ("rattle", "airstrike", "donk")]
    rows += [(n, "wav", lambda w=w: voice(tools, w, 55)) for n, w in SPOKEN.items()]
    assert len(rows) == 86, len(rows)
    return [row if row[0] in LOOPING else (row[0], row[1], lambda make=row[2]: s.silence(LEAD_IN) + make())
            for row in rows]


def generate(out, source, tools):
    s = tools.sound
    resources, sounds = [], []
    for serial, (name, kind, make) in enumerate(sound_table(tools), 1):
        samples = make()
        file_name = f"snd_{name}.{kind}"
        looping = name in LOOPING
        if kind == "ogg":
            s.write_ogg(os.path.join(out, file_name), samples, quality=MUSIC_QUALITY if looping else 1, serial=serial)
        else:
            s.write_wav(os.path.join(out, file_name), samples)
        resources.append(f'  <Resource id="snd_{name}" fileName="{file_name}"/>')
        if looping:
            # A loop's timeline is exactly as long as its sound, so the sound plays on through the
            # timeline's wrap without a seam.
            timeline = f'endTime="{s.duration(samples):.6f}" numberOfLoops="-1"'
        else:
            # A cue's timeline runs a little longer than the sound so that it is never cut.
            timeline = f'endTime="{s.duration(samples) + 0.05:.3f}"'
        sounds.append(f'    <Namespace id="{name}">\n'
                      f'      <Timeline id="timeline" startTime="0" {timeline} autoRewind="true">\n'
                      f'        <Sound id="sound" soundResourceId="app_common:snd_{name}"/>\n'
                      f'        <AudioSequence id="sequence" soundIds="sound"/>\n'
                      f'      </Timeline>\n'
                      f'    </Namespace>')
    with open(os.path.join(out, "graph_sounds.xml"), "w", encoding="utf-8") as graph:
        graph.write('<Graph>\n  <Namespace id="sounds">\n' + "\n".join(sounds) + "\n  </Namespace>\n</Graph>\n")
    with open(os.path.join(out, "package.xml"), "w", encoding="utf-8") as description:
        description.write('<Package id="app_common">\n' + "\n".join(resources) + "\n"
                          '  <Resource id="graph_sounds" fileName="graph_sounds.xml"/>\n'
                          '  <Resource id="graph_particle" fileName="graph_particle.xml"/>\n'
                          '  <Resource id="graph_particles" fileName="graph_particles.xml"/>\n'
                          '  <Instance graphResourceId="graph_sounds" parentNodeId="root"/>\n'
                          '  <Instance graphResourceId="graph_particles" parentNodeId="root"/>\n'
                          '</Package>\n')
