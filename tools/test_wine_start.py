#!/usr/bin/python3
"""Checks, from Linux, that Wine as Vorn starts it (tools/wine-run, through tools/wine) runs with
address randomization off: the program started, a program it starts that opens a window, the
desktop process that window needs, and every other Wine process serving the prefix. With
randomization on, a Wine process whose heap lands on Windows' shared user data dies as it starts.

Usage: test_wine_start.py WINE_RUN  (needs DISPLAY; shows a window)"""

import os
import subprocess
import sys
import time
import unittest
import uuid

sys.dont_write_bytecode = True
ADDR_NO_RANDOMIZE = 0x0040000
SHARED_USER_DATA = 0x7ffe0000
# A first Wine start on a busy machine starts Wine's services and the desktop.
START_TIMEOUT = 180
WINE_RUN = None


def wine_processes():
    """Every Wine program process (not the wineserver) on the machine: pid -> (command line,
    environment)."""
    found = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            exe = os.path.basename(os.readlink("/proc/%s/exe" % pid))
            if not exe.startswith("wine") or exe.startswith("wineserver"):
                continue
            with open("/proc/%s/cmdline" % pid, "rb") as file:
                command = file.read().replace(b"\0", b" ").decode(errors="replace").strip()
            with open("/proc/%s/environ" % pid, "rb") as file:
                environment = file.read().split(b"\0")
        except OSError:
            continue  # ended meanwhile
        found[int(pid)] = (command, environment)
    return found


def randomization_and_heap(pid):
    """(personality, start of the brk heap or None) of a process; None when it has ended."""
    try:
        with open("/proc/%d/personality" % pid) as file:
            personality = int(file.read(), 16)
        heap = None
        with open("/proc/%d/maps" % pid) as file:
            for line in file:
                if line.rstrip().endswith("[heap]"):
                    heap = int(line.split("-", 1)[0], 16)
                    break
        return personality, heap
    except (OSError, ValueError):
        return None


class WineStartTest(unittest.TestCase):
    def test_wine_processes_run_with_randomization_off(self):
        mark = uuid.uuid4().hex
        environment = dict(os.environ, VORN_WINE_START_CHECK=mark)
        prefix_entry = ("WINEPREFIX=" + os.path.realpath(self.prefix())).encode()
        mark_entry = ("VORN_WINE_START_CHECK=" + mark).encode()
        # cmd starts notepad, whose window needs the desktop process, and waits on its input.
        program = subprocess.Popen([WINE_RUN, "cmd", "/c", "start notepad & set /p line="], stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)
        checked = {}
        try:
            deadline = time.monotonic() + START_TIMEOUT
            while True:
                processes = wine_processes()
                ours = [command for command, entries in processes.values() if mark_entry in entries]
                of_prefix = {pid: command for pid, (command, entries) in processes.items()
                             if mark_entry in entries or prefix_entry in entries}
                has = lambda name, commands: any(name in command.lower() for command in commands)
                if (has("cmd.exe", ours) and has("notepad.exe", ours)
                        and has("explorer.exe /desktop", of_prefix.values())):
                    break
                if program.poll() is not None:
                    self.fail("the program ended (%d) before it started notepad: %s" %
                              (program.returncode, program.stderr.read().decode(errors="replace")[-2000:]))
                if time.monotonic() > deadline:
                    self.fail("no cmd, notepad and desktop within %d s; seen: %s" %
                              (START_TIMEOUT, sorted(of_prefix.values())))
                time.sleep(0.2)
            for pid, command in of_prefix.items():
                state = randomization_and_heap(pid)
                if state is not None:
                    checked[pid] = (command, state)
        finally:
            for pid, (command, entries) in wine_processes().items():
                if mark_entry in entries and "notepad.exe" in command.lower():
                    os.kill(pid, 9)
            program.communicate(b"\n", timeout=START_TIMEOUT)

        report = "\n".join("%d %s: personality %08x, heap at %s" %
                           (pid, command, personality, "%x" % heap if heap is not None else "none")
                           for pid, (command, (personality, heap)) in sorted(checked.items()))
        print(report)
        self.assertGreaterEqual(len(checked), 3, report)
        for pid, (command, (personality, heap)) in checked.items():
            self.assertTrue(personality & ADDR_NO_RANDOMIZE, "randomization on in %d %s\n%s" % (pid, command, report))
            # Right after the loader, below the shared user data it could otherwise take.
            if heap is not None:
                self.assertLess(heap, SHARED_USER_DATA, "%d %s\n%s" % (pid, command, report))

    def prefix(self):
        tools = os.path.dirname(os.path.abspath(WINE_RUN))
        script = 'source "%s/common.sh" && printf "%%s\\n" "$VORN_WINEPREFIX"' % tools
        return subprocess.run(["bash", "-c", script], check=True, capture_output=True, text=True).stdout.strip()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    WINE_RUN = sys.argv.pop(1)
    unittest.main()
