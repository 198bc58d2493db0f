#!/usr/bin/env python3
"""The terminal around the program, end to end: the real binary in tmux. What
stays on the terminal after each way out (the print-back on the main
screen), suspend and resume, the signals that end the process, the
foreground taken by a game, keys typed ahead across mode changes, the
terminal type and the locale's character set, and the arguments.

    terminal.py --binary build/gravelantern [-k TEXT ...] [-j JOBS] [-v]
"""

import os
import shlex
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import SMALL_KB, TmuxCase, main, small_game  # noqa: E402


def start_line(t, prefix):
    """Starts the program with `prefix` before it on the command line."""
    if not t.opened:
        t.open()
    t.runs += 1
    t.shell(prefix + t.command_line())


def write_stand_in(t, name, body):
    path = t.bin / name
    path.write_text(body)
    path.chmod(0o755)


class TypeAheadTest(TmuxCase):
    def test_keys_typed_while_the_game_runs_act_when_the_browser_is_back(self):
        with self.world() as t:
            names = small_game(t, column=1)
            started = t.root / "started"
            write_stand_in(t, "blood", f"#!/bin/sh\n: > {shlex.quote(str(started))}\nsleep 1.5\n")
            t.start()
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            t.type("\\")
            t.wait_until(started.exists, "blood to start")
            t.type("z")
            t.wait_until(lambda: t.read("!maplist.txt") is not None,
                         "the map list written by the z typed ahead")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])

    def test_keys_typed_before_the_program_starts_act_once_it_runs(self):
        with self.world() as t:
            names = small_game(t, column=1)
            start_line(t, "sleep 1; ")
            time.sleep(0.2)
            t.type("z")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            t.wait_until(lambda: t.read("!maplist.txt") is not None,
                         "the map list written by the z typed ahead")


ARGUMENTS = [
    (["--help"], 0, "usage: gravelantern", ""),
    (["--version"], 0, "GRAVELANTERN 1.0\n", ""),
    (["-h"], 2, "", "usage: gravelantern"),
    (["ARENA.MAP"], 2, "", "usage: gravelantern"),
    (["--help", "--version"], 2, "", "usage: gravelantern"),
]


class ArgumentTest(TmuxCase):
    def test_arguments_answer_without_a_terminal_and_touch_no_file(self):
        for args, status, out, err in ARGUMENTS:
            with self.subTest(" ".join(args)), self.world() as t:
                small_game(t)
                before = t.listing()
                env = {k: v for k, v in os.environ.items() if k != "COMSPEC"}
                run = subprocess.run([t.binary] + args, cwd=t.game, stdin=subprocess.DEVNULL,
                                     capture_output=True, timeout=10, env=env)
                self.assertEqual(run.returncode, status, "exit status")
                stdout, stderr = run.stdout.decode(), run.stderr.decode()
                if status == 0:
                    self.assertTrue(stdout.startswith(out), f"standard output: {stdout!r}")
                    self.assertEqual(stderr, "", "standard error")
                else:
                    self.assertEqual(stdout, "", "standard output")
                    self.assertTrue(stderr.startswith(err) and stderr.count("\n") == 1,
                                    f"one usage line on standard error: {stderr!r}")
                self.assertEqual(t.listing(), before, "files in the game directory")


if __name__ == "__main__":
    sys.exit(main(__doc__.splitlines()[0]))
