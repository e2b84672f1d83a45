#!/usr/bin/python3
"""Names the failed tests of a ctest log (run with --output-on-failure) that failed around the test
rather than in it, so that tools/test runs them once more: a Wine program on a loaded machine may
fail to start or die as it ends, which is not the test failing.

- A test that printed a line "FAIL: " (a driver's failed check, or a Python unittest's) or a Python
  traceback (a unittest's error, or a driver's own) failed in the test: it is never run again.
- A test that says "NOT STARTED: <why>" in a line of its own (a driver) did not start: its program,
  its X server or Wine never came up.
- Any other test is judged by its GoogleTest lines, whatever its name: without a "[ RUN      ]"
  line its program failed to start or died before a test ran; with "[  PASSED  ]" and no
  "[  FAILED  ]" its tests passed and its program died as it ended. Otherwise a test of it failed
  (a check of a GoogleTest test always follows its "[ RUN      ]" line).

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
TRACEBACK = "Traceback (most recent call last):"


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


def why_not_started(output):
    """Why the failed test did not start or end; None when it failed in the test."""
    if any(line.startswith((FAILED_CHECK, TRACEBACK)) for line in output):
        return None
    said = [line for line in output if line.startswith(NOT_STARTED)]
    if said:
        return said[0]
    if not any(line.startswith("[ RUN      ] ") for line in output):
        return "its program failed to start or died before the test ran"
    if any(line.startswith("[  PASSED  ] ") for line in output) and \
            not any(line.startswith("[  FAILED  ] ") for line in output):
        return "the test passed; its program died as it ended"
    return None


def unstarted(lines):
    """The failed tests of the log that did not start or end, as (name, why)."""
    outputs, failed = outputs_and_failures(lines)
    found = []
    for number, name in failed:
        why = why_not_started(outputs.get(number, []))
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
