"""The game stage for the Wine driver: level 1 played to a win by clicks at the tutorial's hints,
then started again and lost, zen mode started, played hard (the salvo and a shot a click), paused,
the sound switched off and on again on the pause sign, resumed, and left through the pause sign,
and the stored result read back from the chooser and the player-data file. The level's music is
heard while it is played, and the pause sign's music while the sign rests. A single shot, match,
cleared ring (level 1 won) and explosion (level 1 lost) are each heard whole from their first
millisecond and 6 dB and more over the level's music; under the salvo and shots the mix never
clips and the music stays heard under the effects; switched off and on, the level's music goes on
from where it stopped (play_mix.py).

Level 1 is the tutorial: each hint loads a colour of its own and takes only a click at its own
target, so the win needs no seed and no reading of colours. Its ring stands still, but when the
level's time limit (90 s) runs out the ring collapses and the level is lost: waiting loses it.

World to screen at 1280 x 800: (x + 640, 400 - y); the camera shows the world's origin at the
screen's centre, one unit a pixel."""
import os
import struct
import time

import music_loops
import play_mix
from screen_points import AnyIn, Not, Point

YELLOW = (255, 214, 10)
# The orange pause button at the left of the score bar: every screen of the game stage.
BAR = [Point(30, 28, (212, 138, 38), 25)]
# "CLICK TO START" under the level-start sign: its height follows the level's description, from
# about 640 (the tutorial's picture beside two lines) to about 700 (four lines without a picture).
START_PROMPT = AnyIn((440, 600, 840, 730), YELLOW, 50)
FINISHED_TITLE = AnyIn((380, 160, 900, 215), YELLOW, 30)
# The lower half of the level-start sign, left of its text: inside zen's ring, where no animal
# passes (yellow lions on its moving ring do pass through the prompt's and the title's boxes).
SIGN_PANEL = Point(400, 470, (40, 105, 214), 20)
LEVEL_START = BAR + [START_PROMPT, SIGN_PANEL]
PLAYING = BAR + [Not(SIGN_PANEL)]
FINISHED = BAR + [FINISHED_TITLE, Point(880, 612, (122, 192, 88), 25)]
# A star of the finished sign turned gold; the time bonus and the total counted up past four
# digits (the white letters reach left into these boxes).
SIGN_STAR = AnyIn((500, 330, 780, 470), YELLOW, 40)
WHITE = (255, 255, 255)
SIGN_BONUS = AnyIn((780, 392, 830, 418), WHITE, 10)
SIGN_TOTAL = AnyIn((760, 440, 820, 480), WHITE, 10)
# The failed sign: its salmon title and the skull.
FAILED = BAR + [AnyIn((420, 170, 860, 220), (255, 140, 120), 30), Point(640, 330, (255, 247, 225), 20)]
# The pause sign: its yellow title and the green resume button.
PAUSE = BAR + [AnyIn((520, 160, 760, 215), YELLOW, 30), Point(640, 400, (70, 160, 27), 25)]
# The chooser's first tile with the first of its three stars gold: a result stored for level 1.
CHOOSER_STAR = Point(201, 206, YELLOW, 30)

PLAY_NOW = (1100, 612)
CHOOSER_TILE_1 = (244, 160)
START_CLICK = (640, 720)
PAUSE_BUTTON = (30, 28)
PAUSE_MAP = (790, 507)
RESUME_BUTTON = (640, 400)
# The pause sign's sound switch, under its buttons.
AUDIO_BUTTON = (640, 612)
SOUND_OFF_SECONDS = 3
# The airstrike button's places (world (560, -320) and (0, -340)): a click at the one it does not
# stand at is a shot. Shots go at the field around the launcher, away from the score bar.
AIRSTRIKE_PLACES = [(1200, 720), (640, 740)]
SHOTS = [(640, 160), (360, 420), (920, 420), (500, 620), (780, 620), (640, 260)]
BUSY_SECONDS = 8.0
# The music stays heard under busy play: each second, no more than this under the effects.
MUSIC_UNDER_EFFECTS_DB = 20.0
# Switched off and on, the music comes back where it stopped, within this (seconds).
RESUME_TOLERANCE = 0.03
# The cue that the first of what one shot, one match, a cleared ring and one explosion plays, and
# how far its loudest 100 ms lies over the level's music at the least (dB); each is heard from its
# first millisecond on (its first 10 ms whole, play_mix.head_whole).
SINGLE_EFFECTS = (("shot", "ramp1"), ("match", "removeanimals1"), ("cleared ring", "pop2_1"),
                  ("explosion", "explosion1"))
EFFECT_OVER_MUSIC_DB = 6.0
# Where a cue matches its place in the capture no better than this, it is not taken as found (a
# blast sounds among the others of a lost level, where it matched 0.38 to 0.75; a cue matches
# elsewhere at about 0.15).
CUE_FOUND = 0.3
FINISHED_REPLAY = (640, 612)
FAILED_MAP = (490, 607)
ZEN_BUTTON = (595, 437)

# The world target of each hint of level 1; its arrow ends there and points at it from the left.
TUTORIAL_TARGETS = [(260, 200), (300, 120), (320, 50), (290, 160)]
# While the pause sign rests, its music is found in the capture by its waveform at least this well
# (over the level's music, which plays on under it, each of two pieces of one loudness matches
# about 0.7) and heard no more than this under the level's music in play (dB; both are made at one
# loudness). The power at the pause tune's notes told it apart less well: the level pieces play
# the same notes, and a run whose pause music was heard at the level's loudness fell short there.
PAUSE_FOUND = 0.5
PAUSE_UNDER_DB = 6.0
# The level's time limit is 90 s; a busy machine runs the game slower than the clock.
LOSS_TIMEOUT = 400.0
SIGN_TIMEOUT = 30.0
LEVEL = 1
PLAYER_LEVEL_TAG = b"PLLD"
# The music a level may play, by its background.
LEVEL_MUSIC = ("beach", "grass", "winter")


def screen(world):
    return (640 + world[0], 400 - world[1])


def hint(step):
    x, y = screen(TUTORIAL_TARGETS[step])
    return AnyIn((x - 110, y - 12, x - 20, y + 12), YELLOW, 30)


def read_level_record(path, level):
    """(score, stars) of a level's record in a player-data file, or None: a chunk "PLLD" (the tag
    in either byte order, then its size) whose payload is the level, its time, score and stars."""
    data = open(path, "rb").read()
    for tag in (PLAYER_LEVEL_TAG, PLAYER_LEVEL_TAG[::-1]):
        at = data.find(tag)
        while at >= 0:
            payload = data[at + 8:at + 24]
            if len(payload) == 16:
                number, _, score, stars = struct.unpack("<IfII", payload)
                if number == level:
                    return score, stars
            at = data.find(tag, at + 1)
    return None


class GamePlay:
    """Steps of the game stage, mixed into the driver (which gives click_until, wait_screen, the
    menu's screens and the player-data files)."""

    def open_chooser(self, label, screens):
        self.click_until(screens.PLAY_BUTTON, label + "_map", screens.MAP, screens.START_FACE)
        return self.click_until(PLAY_NOW, label + "_chooser", screens.CHOOSER, screens.MAP)

    def win_level_1(self, screens):
        """The chooser's first tile, the level-start sign, then each hint's target in turn until the
        finished sign shows."""
        self.open_chooser("level_1", screens)
        start = self.capture.mark()
        self.click_until(CHOOSER_TILE_1, "level_1_start_sign", LEVEL_START, screens.CHOOSER)
        self.click_until(START_CLICK, "level_1_hint_1", BAR + [hint(0)], LEVEL_START)
        for step in range(len(TUTORIAL_TARGETS)):
            last = step + 1 == len(TUTORIAL_TARGETS)
            following = FINISHED if last else BAR + [hint(step + 1)]
            name = "level_1_won" if last else "level_1_hint_%d" % (step + 2)
            # A click the program missed leaves the hint: it is made again.
            self.click_until(screen(TUTORIAL_TARGETS[step]), name, following, BAR + [hint(step)])
        # The sign shows the time bonus of the stars earned and counts the total up.
        self.wait_screen("level_1_won_bonus_and_total", FINISHED + [SIGN_BONUS, SIGN_TOTAL], SIGN_TIMEOUT)
        self.won_stretch = (start, self.capture.mark())
        # Its three stars lie on one another, so the third alone shows: gold only for three stars.
        if not self.shows([SIGN_STAR]):
            self.save(self.grab(), "level_1_won_no_gold_star")
            self.notes.append("the finished sign of level 1 shows no gold star")

    def lose_level_1(self):
        """The finished sign's replay; the level-start sign; then nothing until the time limit
        collapses the ring and the failed sign shows. The level's music, started again with the
        level, goes round without a seam until then."""
        level_mark = self.capture.mark()
        self.click_until(FINISHED_REPLAY, "level_1_again_start_sign", LEVEL_START, FINISHED)
        self.click_until(START_CLICK, "level_1_again_playing", BAR + [hint(0)], LEVEL_START)
        started = time.monotonic()
        mark = len(self.game.lines)
        # The level's music plays on while the level is played (here: left unshot).
        unshot = self.check_heard("level_1_sound", 30)
        self.wait_screen("level_1_failed", FAILED, LOSS_TIMEOUT)
        self.check_effects(unshot, self.won_stretch, (unshot[1], self.capture.mark()))
        self.measures.append("level 1 lost by its time limit %.0f s after the start" % (time.monotonic() - started))
        self.check_loops("first_start_level_1", LEVEL_MUSIC, level_mark, self.capture.mark())
        rates = self.frame_rates(mark)
        if rates:
            self.measures.append("level 1 in play: %.1f frames per second (mean of %d samples, lowest %.1f)" %
                                 (sum(rates) / len(rates), len(rates), min(rates)))

    def back_to_menu_from_failed(self, screens):
        self.click_until(FAILED_MAP, "level_1_failed_map", screens.MAP, FAILED)
        self.click_until(screens.MAP_BACK, "menu_after_levels", screens.START_FACE, screens.MAP)

    def salvo_and_shots(self):
        """The heaviest play a player makes: the salvo (its button stands at one of its places),
        then a shot every click for some seconds. Returns the captured samples' range."""
        start = self.capture.mark()
        for place in AIRSTRIKE_PLACES:
            self.click(place)
        deadline = time.monotonic() + BUSY_SECONDS
        shot = 0
        while time.monotonic() < deadline:
            self.click(SHOTS[shot % len(SHOTS)])
            shot += 1
        self.say("zen: the salvo and %d shots" % shot)
        return start, self.capture.mark()

    def check_mix(self, music, quiet, busy):
        """Under busy play the mix never clips and the music stays heard under the effects."""
        samples = self.capture.samples()
        figures = play_mix.busy_figures(samples, music, quiet, busy)
        seconds = figures["seconds"]
        self.measures.append("zen, salvo and shots: peak %.1f dBFS, %d samples clipped; the music (%s, match %.2f) "
                             "per second, mix/music/effects dBFS: %s" %
                             (play_mix.db(figures["peak"]), figures["clipped"], music.name, figures["match"],
                              ", ".join("%.0f/%.0f/%.0f" % second for second in seconds)))
        if figures["clipped"] > 0 or figures["peak"] >= play_mix.CLIPPED:
            self.fail_run("zen: the mix clips under the salvo and shots (peak %.2f dBFS, %d samples)" %
                          (play_mix.db(figures["peak"]), figures["clipped"]))
        if figures["match"] < play_mix.MATCHED:
            self.fail_run("zen: the level's music is not found in the capture before the salvo (match %.2f)" %
                          figures["match"])
        for number, (_, heard, effects) in enumerate(seconds):
            if heard < effects - MUSIC_UNDER_EFFECTS_DB:
                self.fail_run("zen: in second %d of the salvo and shots the music (%.0f dBFS) lies more than %.0f dB "
                              "under the effects (%.0f dBFS)" % (number, heard, MUSIC_UNDER_EFFECTS_DB, effects))

    def check_effects(self, unshot, won, lost):
        """A single shot, match and cleared ring (found in the level won) and explosion (in the
        level lost) are heard from their first millisecond and 6 dB and more over the level's music
        (in the level played unshot)."""
        samples = self.capture.samples()
        music = self.level_music(unshot)
        match, level, loudest = play_mix.music_level(samples, music, *unshot)
        figures = ["music (%s, match %.2f) %.1f dBFS, its loudest 100 ms %.1f" % (music.name, match, level, loudest)]
        faults = []
        for what, name in SINGLE_EFFECTS:
            cue = play_mix.Music(play_mix.Cue(name, os.path.join(self.arguments.music, "snd_%s.wav" % name)),
                                 self.capture.RATE)
            heard = play_mix.heard(samples, cue, *(lost if what == "explosion" else won), music=music)
            lost_start = "?" if heard["lost"] is None else "%.1f" % (1000.0 * heard["lost"])
            figures.append("%s (%s at %.2f s, match %.2f) %.1f, its first 10 ms match %.2f at %.2f of its level "
                           "(%s ms of its start lost)" % (what, name, heard["at"], heard["match"], heard["db"],
                                                          heard["head_match"], heard["head_level"], lost_start))
            if heard["match"] < CUE_FOUND:
                faults.append("the %s's sound %s is not found in the capture (match %.2f)" %
                              (what, name, heard["match"]))
                continue
            if not play_mix.head_whole(heard):
                faults.append("the first 10 ms of a single %s's sound %s are not heard whole (match %.2f, level %.2f "
                              "of the rest's, %s ms of its start lost)" %
                              (what, name, heard["head_match"], heard["head_level"], lost_start))
            if heard["db"] - level < EFFECT_OVER_MUSIC_DB:
                faults.append("a single %s's loudest 100 ms (%.1f dBFS) lies less than %.0f dB over the music "
                              "(%.1f dBFS)" % (what, heard["db"], EFFECT_OVER_MUSIC_DB, level))
        self.measures.append("level 1, loudest 100 ms in dBFS: " + ", ".join(figures))
        if faults:
            self.fail_run("level 1: %s (%s)" % ("; ".join(faults), ", ".join(figures)))

    def check_resume(self, music, before, off, on, after):
        """With the sound switched off the level's music stops; switched on, it goes on from where
        it stopped."""
        figures = play_mix.resume_figures(self.capture.samples(), music, before, off, on, after)
        if "jump" not in figures:
            self.fail_run("zen: the music's stop and return around the sound switch are not found (match %.2f)" %
                          figures["match"])
            return
        if figures["played_on"]:
            self.fail_run("zen: the level's music played on with the sound switched off (match %.2f)" %
                          figures["match"])
            return
        self.measures.append("zen, sound switched off and on: the music stopped at %.3f s of the piece and came "
                             "back at %.3f s (%+.0f ms; capture %.2f s to %.2f s)" %
                             (figures["place_stop"], figures["place_back"], 1000.0 * figures["jump"],
                              figures["stop"], figures["back"]))
        if abs(figures["jump"]) > RESUME_TOLERANCE:
            self.fail_run("zen: switched on again the music came back %.0f ms %s where it stopped" %
                          (1000.0 * abs(figures["jump"]), "behind" if figures["jump"] < 0 else "ahead of"))

    def level_music(self, stretch):
        """The level music heard in the stretch (the one that matches it best)."""
        samples = self.capture.samples()
        count = min(stretch[1] - stretch[0], 4 * self.capture.RATE)
        best = None
        for name in LEVEL_MUSIC:
            piece = music_loops.Piece(name, os.path.join(self.arguments.music, "snd_%s.ogg" % name))
            music = play_mix.Music(piece, self.capture.RATE)
            match, _ = music.place(samples, stretch[1] - count, count)
            if best is None or match > best[0]:
                best = (match, music)
        return best[1]

    def zen_and_leave(self, screens):
        self.click_until(ZEN_BUTTON, "zen_start_sign", LEVEL_START, screens.START_FACE)
        self.click_until(START_CLICK, "zen_playing", PLAYING, LEVEL_START)
        playing = self.stay("zen_sound", 10)
        self.capture.record("zen_sound", *playing)
        busy = self.salvo_and_shots()
        self.capture.record("zen_salvo_and_shots", *busy)
        calm = self.stay("zen_after_shots", 4)
        music = self.level_music(playing)
        self.check_mix(music, playing, busy)
        self.click_until(PAUSE_BUTTON, "zen_pause_sign", PAUSE, PLAYING)
        # The pause music comes in with the sign and plays on while it rests.
        paused = self.check_heard("zen_pause_sound", 20)
        samples = self.capture.samples()
        pause = play_mix.Music(music_loops.Piece("pause", os.path.join(self.arguments.music, "snd_pause.ogg")),
                               self.capture.RATE)
        found, heard, _ = play_mix.music_level(samples, pause, *paused)
        _, level, _ = play_mix.music_level(samples, music, *playing)
        figures = "match %.2f, %.1f dBFS; the level's music (%s) in zen play %.1f dBFS" % (found, heard, music.name,
                                                                                          level)
        self.measures.append("pause music while paused: " + figures)
        if found < PAUSE_FOUND or heard < level - PAUSE_UNDER_DB:
            self.fail_run("the pause sign's music is not heard over the level's (%s)" % figures)
        # The sound switched off pauses the music; switched on, the level's music goes on from where
        # it stopped (the pause music starts only while the sign comes in, and stays paused).
        off = self.capture.mark()
        self.click(AUDIO_BUTTON)
        self.stay("zen_sound_off", SOUND_OFF_SECONDS)
        on = self.capture.mark()
        self.click(AUDIO_BUTTON)
        back = self.stay("zen_sound_on", 6)
        self.wait_screen("zen_pause_sign_sound_on", PAUSE)
        self.check_resume(music, calm, off, on, back)
        self.click_until(RESUME_BUTTON, "zen_resumed", PLAYING, PAUSE)
        self.click_until(PAUSE_BUTTON, "zen_pause_sign_again", PAUSE, PLAYING)
        self.click_until(PAUSE_MAP, "menu_after_zen", screens.START_FACE, PAUSE)

    def play_first_start(self, screens):
        self.win_level_1(screens)
        self.lose_level_1()
        self.back_to_menu_from_failed(screens)
        self.zen_and_leave(screens)

    def check_stored_result(self, label):
        """The player-data file holds level 1's record with a score and at least one star."""
        files = self.player_data_files()
        if not files:
            self.fail_run("%s: no player-data file" % label)
        record = read_level_record(files[0], LEVEL)
        if record is None or record[0] == 0 or record[1] == 0:
            self.fail_run("%s: the player-data file holds no score for level %d (record %s)" % (label, LEVEL, record))
        say_score = "%s: level %d stored with score %d and %d stars" % (label, LEVEL, record[0], record[1])
        self.say(say_score)
        return record

    def check_chooser_star(self, label, screens):
        """The chooser shows the stored stars on level 1's tile; back to the menu."""
        self.open_chooser(label, screens)
        self.wait_screen(label + "_chooser_level_1_star", screens.CHOOSER + [CHOOSER_STAR])
        self.click_until(screens.CHOOSER_BACK, label + "_map_again", screens.MAP, screens.CHOOSER)
        self.click_until(screens.MAP_BACK, label + "_menu_again", screens.START_FACE, screens.MAP)
