#!/usr/bin/python3
"""Checks of the sorting of failed tests in tools/test: only a program that did not start or end is
run again, and a failed check of a driver script is a failure."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import unstarted_tests  # noqa: E402

# A ctest run with --output-on-failure and -j, as tools/test makes it: the Windows test programs'
# lines end in a carriage return.
LOG = """Test project /work/build/windows
    Start 1: GameUnderWine
    Start 2: GameProbeUnderWine
    Start 3: ThreadTest.StartsAndJoins
    Start 4: ZipReaderTest.ReadsStoredEntry
1/7 Test #3: ThreadTest.StartsAndJoins ........***Failed    4.12 sec
wine client error:0: write: Bad file descriptor\r

    Start 5: ZipReaderTest.RejectsTruncatedEntry
2/7 Test #4: ZipReaderTest.ReadsStoredEntry ...***Failed    1.31 sec
Running main() from gtest_main.cc\r
Note: Google Test filter = ZipReaderTest.ReadsStoredEntry\r
[==========] Running 1 test from 1 test suite.\r
[----------] Global test environment set-up.\r
[----------] 1 test from ZipReaderTest\r
[ RUN      ] ZipReaderTest.ReadsStoredEntry\r
[       OK ] ZipReaderTest.ReadsStoredEntry (2 ms)\r
[----------] 1 test from ZipReaderTest (2 ms total)\r
\r
[----------] Global test environment tear-down\r
[==========] 1 test from 1 test suite ran. (2 ms total)\r
[  PASSED  ] 1 test.\r
0024:err:seh:call_stack_handlers invalid frame 000000000011FE60 (0000000000112000-0000000000120000)\r

    Start 6: ZipReaderTest.ReadsDeflatedEntry
3/7 Test #5: ZipReaderTest.RejectsTruncatedEntry ...***Failed    0.95 sec
Running main() from gtest_main.cc\r
Note: Google Test filter = ZipReaderTest.RejectsTruncatedEntry\r
[==========] Running 1 test from 1 test suite.\r
[----------] Global test environment set-up.\r
[----------] 1 test from ZipReaderTest\r
[ RUN      ] ZipReaderTest.RejectsTruncatedEntry\r
Z:\\work\\tests\\resource\\zip_reader_test.cpp:88: Failure\r
Value of: reader.Open(path)\r
  Actual: true\r
Expected: false\r
[  FAILED  ] ZipReaderTest.RejectsTruncatedEntry (3 ms)\r
[----------] 1 test from ZipReaderTest (3 ms total)\r
\r
[----------] Global test environment tear-down\r
[==========] 1 test from 1 test suite ran. (3 ms total)\r
[  PASSED  ] 0 tests.\r
[  FAILED  ] 1 test, listed below:\r
[  FAILED  ] ZipReaderTest.RejectsTruncatedEntry\r
\r
 1 FAILED TEST\r

    Start 7: ProgramIconTest
4/10 Test #6: ZipReaderTest.ReadsDeflatedEntry ...   Passed    0.90 sec
    Start 8: HighscoreServer
5/10 Test #7: ProgramIconTest ..................***Failed    1.02 sec
0094:err:environ:run_wineboot boot event wait timed out\r

    Start 9: WindowInputDriver
6/10 Test #8: HighscoreServer ..................***Failed   14.62 sec
[==========] Running 4 tests from 1 test suite.\r
[ RUN      ] HalvexHighscoresServerTest.SignedSubmissionsReachTheListOfThePlayer\r
[       OK ] HalvexHighscoresServerTest.SignedSubmissionsReachTheListOfThePlayer (412 ms)\r
[==========] 4 tests from 1 test suite ran. (3102 ms total)\r
[  PASSED  ] 4 tests.\r
0024:err:seh:call_stack_handlers invalid frame 000000000011FE60 (0000000000112000-0000000000120000)\r
game_tests.exe: its tests passed; it ended with exit code 3

    Start 10: content_music
7/10 Test #9: WindowInputDriver ................***Failed   41.20 sec
FAIL: no release of A (pattern 'rawkey 2 30'); last lines: ['text a', 'rawkey 1 30']

8/10 Test #10: content_music ....................***Failed    3.50 sec
.E..
======================================================================
ERROR: test_the_tune_rests (__main__.Pieces.test_the_tune_rests)
----------------------------------------------------------------------
Traceback (most recent call last):
  File "/work/tools/content/test_music.py", line 305, in test_the_tune_rests
KeyError: 'rest'

----------------------------------------------------------------------
Ran 4 tests in 3.101s

FAILED (errors=1)

9/10 Test #2: GameProbeUnderWine ...............***Failed  301.77 sec
copying the Wine prefix /root/.cache/vorn/wineprefix to /work/build/windows-release/tests/wine/wineprefix_probe
NOT STARTED: loader_splash: no window of the program within 300 s

10/10 Test #1: GameUnderWine ....................***Failed  312.45 sec
loader_splash: /work/build/windows-release/tests/wine/screenshots/01_loader_splash.png
loader_title_and_ring: /work/build/windows-release/tests/wine/screenshots/02_loader_title_and_ring.png
main_menu_sound: 30 of 30 seconds heard
level_1: shot, match, cleared ring and explosion found in the capture
FAIL: level 1: a single explosion's loudest 100 ms (-22.0 dBFS) lies less than 6 dB over the music (-27.0 dBFS)


10% tests passed, 9 tests failed out of 10

Label Time Summary:
game_wine    = 614.22 sec*proc (2 tests)
resource     =   3.16 sec*proc (3 tests)

Total Test time (real) = 312.50 sec

The following tests FAILED:
\t  1 - GameUnderWine (Failed)
\t  2 - GameProbeUnderWine (Failed)
\t  3 - ThreadTest.StartsAndJoins (Failed)
\t  4 - ZipReaderTest.ReadsStoredEntry (Failed)
\t  5 - ZipReaderTest.RejectsTruncatedEntry (Failed)
\t  7 - ProgramIconTest (Failed)
\t  8 - HighscoreServer (Failed)
\t  9 - WindowInputDriver (Failed)
\t 10 - content_music (Failed)
Errors while running CTest
"""

# A driver that died of an error of its own (no line of either kind), a GoogleTest program that
# timed out before its test began, and one of a plain name whose check failed.
OTHER_ENDS = """    Start 1: EntryDriver
    Start 2: EngineTest.RunsFrames
    Start 3: ProgramIconTest
1/3 Test #1: EntryDriver ......................***Failed    2.50 sec
Traceback (most recent call last):
  File "/work/tests/platform/win32/probe/window_input_driver.py", line 270, in <module>
ValueError: invalid literal for int() with base 10: ''

2/3 Test #2: EngineTest.RunsFrames ............***Timeout 300.01 sec
0024:err:module:import_dll Loading library kernel32.dll failed (error c000026b).\r

3/3 Test #3: ProgramIconTest ..................***Failed    1.40 sec
[ RUN      ] Programs/ProgramIconTest.HoldsIconGroup100InEverySizeWithTheBadgeDrawn/plovendra\r
Z:\\work\\tests\\wine\\program_icon_test.cpp:89: Failure\r
Expected equality of these values:\r
[  FAILED  ] Programs/ProgramIconTest.HoldsIconGroup100InEverySizeWithTheBadgeDrawn/plovendra, where GetParam() = 16-byte object <...> (12 ms)\r
[  PASSED  ] 0 tests.\r
[  FAILED  ] 1 test, listed below:\r

0% tests passed, 3 tests failed out of 3

The following tests FAILED:
\t  1 - EntryDriver (Failed)
\t  2 - EngineTest.RunsFrames (Timeout)
\t  3 - ProgramIconTest (Failed)
Errors while running CTest
"""


class Sorting(unittest.TestCase):
    def test_only_a_program_that_did_not_start_or_end_is_run_again(self):
        found = dict(unstarted_tests.unstarted(LOG.splitlines(True)))
        self.assertEqual(found, {
            "ThreadTest.StartsAndJoins": "its program failed to start or died before the test ran",
            "ZipReaderTest.ReadsStoredEntry": "the test passed; its program died as it ended",
            "GameProbeUnderWine": "NOT STARTED: loader_splash: no window of the program within 300 s",
            "ProgramIconTest": "its program failed to start or died before the test ran",
            "HighscoreServer": "the test passed; its program died as it ended",
        })
        # The failed gtest check, the drivers' failed checks (GameUnderWine, WindowInputDriver) and
        # the unittest's error (content_music) are failures.

    def test_a_driver_error_and_a_gtest_check_fail_and_a_gtest_program_that_hung_starting_is_run_again(self):
        self.assertEqual(unstarted_tests.unstarted(OTHER_ENDS.splitlines(True)),
                         [("EngineTest.RunsFrames", "its program failed to start or died before the test ran")])

    def test_the_command_names_the_tests_for_tools_test(self):
        with tempfile.NamedTemporaryFile("w", suffix=".log") as log:
            log.write(LOG)
            log.flush()
            script = os.path.join(HERE, "unstarted_tests.py")
            names = subprocess.run([sys.executable, script, "--names", log.name], capture_output=True, text=True,
                                   check=True).stdout
            report = subprocess.run([sys.executable, script, log.name], capture_output=True, text=True,
                                    check=True).stdout
        self.assertEqual(names.splitlines(),
                         ["GameProbeUnderWine", "ThreadTest.StartsAndJoins", "ZipReaderTest.ReadsStoredEntry",
                          "ProgramIconTest", "HighscoreServer"])
        self.assertIn("not started: GameProbeUnderWine (NOT STARTED: loader_splash: no window of the program "
                      "within 300 s)\n", report)
        self.assertTrue(report.endswith("5 of the failed tests failed outside the test: their programs did not "
                                        "start or end\n"))


if __name__ == "__main__":
    unittest.main()
