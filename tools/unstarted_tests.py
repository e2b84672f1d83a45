#!/usr/bin/python3
"""Names the failed tests of a ctest log (run with --output-on-failure) that failed around the test
rather than in it, so that tools/test runs them once more: a Wine program on a loaded machine may
fail to start or die as it ends, which is not the test failing.

- A GoogleTest test (named Suite.Test, as the discovery names them) did not start when its output
  has no "[ RUN      ]" line: its program failed to start or died before the test ran. It did not
  end when it printed "[  PASSED  ] 1 test." and still failed: its program died as it ended.
- Any other test (a driver script) did not start only when it says so in a line of its own,
  "NOT STARTED: <why>": its program, its X server or Wine never came up.
- A test that printed a "FAIL: " line failed one of its checks: it is a failure, never run again.

  unstarted_tests.py LOG           one line per such test, "not started: <name> (<why>)", and
                                   their count
  unstarted_tests.py --names LOG   their names only, one a line"""

import re
import sys

RESULT = re.compile(r"^ *\d+/\d+ Test +#(\d+): ")
START = re.compile(r"^ +Start +\d+: ")
SUMMARY = re.compile(r"^\d+% tests passed, ")
LISTED = re.compile(r"^\t *(\d+) - (.*) \([^()]*\)$")
NOT_STARTED = "NOT STARTED: "
FAILED_CHECK = "FAIL: "
GTEST_NAME = re.compile(r"^[^.\s]+\.\S")


def outputs_and_failures(lines):
    """Each test's output lines by its number, and the failed tests' numbers and names in the
    order of the log's list of failures."""
    outputs, failed = {}, []
    current, listing = None, False
    for line in lines:
        line = line.rstrip("\r\n")
        result = RESULT.match(line)
        if result:
            current = outputs.setdefault(result.group(1), [])
            continue
        if START.match(line) or SUMMARY.match(line):
            current = None
            continue
        if line.startswith("The following tests FAILED:"):
            current, listing = None, True
            continue
        if listing:
            listed = LISTED.match(line)
            if listed:
                failed.append((listed.group(1), listed.group(2)))
            continue
        if current is not None:
            # A Windows program's lines end in a carriage return.
            current.append(line.rstrip())
    return outputs, failed


def why_not_started(name, output):
    """Why the failed test did not start or end; None when it failed in the test."""
    if any(line.startswith(FAILED_CHECK) for line in output):
        return None
    said = [line for line in output if line.startswith(NOT_STARTED)]
    if said:
        return said[0]
    if GTEST_NAME.match(name):
        if not any(line.startswith("[ RUN      ] ") for line in output):
            return "its program failed to start or died before the test ran"
        if "[  PASSED  ] 1 test." in output:
            return "the test passed; its program died as it ended"
    return None


def unstarted(lines):
    """The failed tests of the log that did not start or end, as (name, why)."""
    outputs, failed = outputs_and_failures(lines)
    found = []
    for number, name in failed:
        why = why_not_started(name, outputs.get(number, []))
        if why is not None:
            found.append((name, why))
    return found


def main(arguments):
    names_only = arguments[:1] == ["--names"]
    if names_only:
        arguments = arguments[1:]
    if len(arguments) != 1:
        sys.stderr.write("usage: unstarted_tests.py [--names] CTEST_LOG\n")
        return 2
    with open(arguments[0], errors="replace") as log:
        found = unstarted(log)
    for name, why in found:
        print(name if names_only else "not started: %s (%s)" % (name, why))
    if found and not names_only:
        print("%d of the failed tests failed outside the test: their programs did not start or end" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
