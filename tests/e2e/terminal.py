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
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (COLS, HEADER_COLOURS, HINT_COLOURS, SMALL_KB, Screen,  # noqa: E402
                     TmuxCase, check_now, expect_banner, expect_command_line,
                     expect_default_colours, expect_grid, expect_hint, expect_status, main,
                     slow, small_game, start_small)

SMILE = "\u263a"  # the last glyph of the about page's fourth line


def start_line(t, prefix):
    """Starts the program with `prefix` before it on the command line."""
    if not t.opened:
        t.open()
    t.runs += 1
    t.shell(prefix + t.command_line())


def exit_row(t, s):
    tag = f"EXIT{t.runs}="
    return next(r for r, line in enumerate(s.lines, 1) if line.startswith(tag))


def from_row(s, top):
    """The screen as if row `top` were row 1."""
    shifted = Screen("", "")
    shifted.lines = s.lines[top - 1:] + s.lines[:top - 1]
    shifted.cells = s.cells[top - 1:] + s.cells[:top - 1]
    return shifted


def expect_page_printed_back(s, names, kb):
    """The small game's page printed back from row 1 of `s` on: each row in
    its colours up to its last character, nothing painted after it."""
    s.expect_colours(1, 1, s.extent(1), HEADER_COLOURS, "header")
    expect_grid(s, names, 0)
    expect_status(s, 1, 1, len(names), kb)
    s.expect_runs(19, [HINT_COLOURS], "help hint")
    for row in (1, 18, 19):
        expect_default_colours(s, row, row, s.extent(row) + 1)


def write_stand_in(t, name, body):
    path = t.bin / name
    path.write_text(body)
    path.chmod(0o755)


def process_state(pid):
    try:
        return Path(f"/proc/{pid}/stat").read_text().split(")")[1].split()[0]
    except FileNotFoundError:
        return None


def stopped(pid):
    return process_state(pid) == "T"


def ended(pid):
    """Gone, or a zombie its shell has not waited for yet."""
    return process_state(pid) in (None, "Z")


class PrintBackTest(TmuxCase):
    def test_escape_leaves_the_banner_under_the_earlier_output_nothing_painted(self):
        with self.world() as t:
            t.open()
            t.shell("echo BEFORE")
            t.wait_for(lambda s: s.text(2).startswith("BEFORE"), "the shell's output")
            small_game(t)
            t.start()
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
            self.assertTrue(t.alternate_screen(), "the browser draws on the alternate screen")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            s = t.screen()
            self.assertEqual(s.text(1).rstrip(), "$ echo BEFORE", "row 1, from before the program")
            self.assertEqual(s.text(2).rstrip(), "BEFORE", "row 2, from before the program")
            check_now(from_row(s, 3), expect_banner, "the banner under the command line")
            self.assertEqual(s.text(6).rstrip(), "EXIT1=0", "the shell on a fresh line under it")
            self.assertFalse(t.alternate_screen(), "back on the main screen")
            t.expect_restored()

    def test_a_stop_leaves_the_page_and_its_text_above_the_prompt(self):
        with self.world() as t:
            names = start_small(t)
            os.remove(t.game / "ARENA.MAP")
            t.wait_for(lambda s: s.find("File not found"), "the stop")
            t.press_until_exit()
            s = t.screen()
            end = exit_row(t, s)
            self.assertEqual(s.text(end - 1).rstrip(), "Hit any key to return to system",
                             "the last line printed back, right above the shell's output")
            self.assertIsNotNone(s.find("File not found"), "the stop's reason printed back")
            check_now(s, lambda s: expect_grid(from_row(s, 2), names, 0), "the page printed back")
            check_now(s, lambda s: expect_default_colours(s, end), "the shell's rows")
            self.assertFalse(t.alternate_screen(), "back on the main screen")
            t.expect_restored()

    def test_after_sigterm_or_sighup_nothing_the_shell_on_the_next_line(self):
        for sig in [signal.SIGTERM, signal.SIGHUP]:
            with self.subTest(sig.name), self.world() as t:
                start_small(t)
                os.kill(t.program_pid(), sig)
                self.assertEqual(t.wait_exit(), 128 + sig, "exit status")
                s = t.screen()
                check_now(s, expect_command_line, "row 1")
                self.assertIsNone(s.find("GRAVELANTERN"), "nothing printed back")
                self.assertIsNone(s.find("ARENA.MAP"), "nothing printed back")
                self.assertLessEqual(exit_row(t, s), 3, "the shell right under the command line")
                check_now(s, lambda s: expect_default_colours(s, 2), "after the end")
                self.assertFalse(t.alternate_screen(), "back on the main screen")
                t.expect_restored()


# Signals whose default ends the process, beyond SIGTERM and SIGHUP (SIGINT
# from outside ends the shell's command line too, so it has no row here).
END_SIGNALS = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPIPE, signal.SIGQUIT,
               signal.SIGABRT, signal.SIGXCPU, signal.SIGRTMIN]


class SignalTest(TmuxCase):
    @slow
    def test_an_end_signal_restores_prints_back_the_page_and_ends_as_the_signal(self):
        for sig in END_SIGNALS:
            with self.subTest(getattr(sig, "name", str(sig))), self.world() as t:
                names = start_small(t)
                before = t.read("position.zok")
                os.kill(t.program_pid(), sig)
                self.assertEqual(t.wait_exit(), 128 + int(sig), "exit status: ended by the signal")
                s = t.screen()
                check_now(from_row(s, 2), lambda s: expect_page_printed_back(s, names, 1),
                          "the page printed back under the command line")
                check_now(s, lambda s: expect_default_colours(s, exit_row(t, s)), "the shell's rows")
                self.assertFalse(t.alternate_screen(), "back on the main screen")
                self.assertEqual(t.read("position.zok"), before, "position.zok is not saved")
                t.expect_restored()


SUSPENDS = [
    ("Ctrl+Z", lambda t: t.keys("C-z"), False),
    ("kill -TSTP", lambda t: os.kill(t.program_pid(), signal.SIGTSTP), False),
    # Continued in the background it must not take the terminal from the shell.
    ("kill -TSTP, then kill -CONT", lambda t: os.kill(t.program_pid(), signal.SIGTSTP), True),
]


class SuspendTest(TmuxCase):
    @slow
    def test_suspend_gives_the_terminal_back_fg_repaints_and_keys_act_at_once(self):
        for how, suspend, cont in SUSPENDS:
            with self.subTest(how), self.world() as t:
                names = start_small(t)
                t.keys("Right")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB["CASTLE.MAP"])
                pid = t.program_pid()
                suspend(t)
                t.wait_until(lambda: stopped(pid), "the program to stop")
                t.wait_for(lambda s: any(line.startswith("$ ") for line in s.lines[1:]),
                           "the shell's prompt")
                self.assertFalse(t.alternate_screen(), "the main screen while stopped")
                if cont:
                    os.kill(pid, signal.SIGCONT)
                    time.sleep(0.3)
                    t.wait_until(lambda: stopped(pid), "the program to stop again in the background")
                    self.assertFalse(t.alternate_screen(), "the main screen still")
                t.expect_restored()
                t.shell("fg")

                def repainted(s):
                    expect_grid(s, names, 0)
                    expect_hint(s)
                s = t.browser(1, 1, 3, 1, 0, True, SMALL_KB["CASTLE.MAP"])
                check_now(s, repainted, "the whole page after fg")
                self.assertTrue(t.alternate_screen(), "the alternate screen again")
                self.assertEqual(t.cursor()[0], 0, "cursor hidden again")
                t.keys("Right")  # no Enter needed: raw mode is back
                t.browser(1, 1, 3, 2, 0, True, SMALL_KB["NEWBOARD.MAP"])
                t.keys("Escape")
                # The shell went on with its command line at the stop: the
                # banner alone tells of the end.
                t.wait_for(lambda s: s.find("Let's make things bloodier"), "the exit banner")


class ChildTest(TmuxCase):
    def test_a_game_that_takes_the_foreground_and_ends_the_browser_goes_on(self):
        with self.world() as t:
            names = small_game(t, column=1)
            write_stand_in(t, "blood", f"""#!{sys.executable}
import os, signal
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
os.setpgid(0, 0)
os.tcsetpgrp(0, os.getpgrp())
open({str(t.root / 'started')!r}, 'w').close()
""")
            t.start()
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            t.type("\\")
            t.wait_until((t.root / "started").exists, "blood to start")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            t.keys("Right")
            t.browser(1, 1, 3, 2, 0, True, SMALL_KB[names[2]])
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            check_now(t.screen(), expect_banner, "exit banner")

    @slow
    def test_an_end_signal_while_the_game_runs_is_passed_on_then_the_browser_ends(self):
        for sig in [signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1, signal.SIGALRM, signal.SIGPIPE]:
            with self.subTest(sig.name), self.world() as t:
                names = small_game(t, column=1)
                got = t.root / "got"
                pidfile = t.root / "pid"
                write_stand_in(t, "blood", f"""#!/bin/sh
trap 'echo {sig.name} > {shlex.quote(str(got))}; exit 0' {sig.name[3:]}
echo $$ > {shlex.quote(str(pidfile))}
while :; do sleep 0.05; done
""")
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.type("\\")
                t.wait_until(pidfile.exists, "blood to start")
                time.sleep(0.2)
                child = int(pidfile.read_text())
                os.kill(t.program_pid(), sig)
                self.assertEqual(t.wait_exit(), 128 + sig, "exit status of the browser")
                t.wait_until(got.exists, "the game to get the signal")
                self.assertEqual(got.read_text().strip(), sig.name, "what the game got")
                t.wait_until(lambda: not Path(f"/proc/{child}").exists(), "the game to end")
                self.assertFalse(t.alternate_screen(), "back on the main screen")


    @slow
    def test_a_game_that_ignores_the_signal_is_killed_after_the_wait(self):
        for sig in [signal.SIGTERM, signal.SIGUSR1]:
            with self.subTest(sig.name), self.world() as t:
                names = small_game(t, column=1)
                pidfile = t.root / "pid"
                write_stand_in(t, "blood", f"""#!/bin/sh
trap '' {sig.name[3:]}
echo $$ > {shlex.quote(str(pidfile))}
while :; do sleep 0.05; done
""")
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.type("\\")
                t.wait_until(pidfile.exists, "blood to start")
                time.sleep(0.2)
                child = int(pidfile.read_text())
                os.kill(t.program_pid(), sig)
                self.assertEqual(t.wait_exit(), 128 + sig, "exit status of the browser")
                t.wait_until(lambda: not Path(f"/proc/{child}").exists(), "the game to be killed",
                             timeout=3)
                self.assertFalse(t.alternate_screen(), "back on the main screen")


def blocking(pid, fd):
    flags = next(line for line in Path(f"/proc/{pid}/fdinfo/{fd}").read_text().splitlines()
                 if line.startswith("flags:"))
    return int(flags.split()[1], 8) & os.O_NONBLOCK == 0


class NonBlockingTest(TmuxCase):
    def test_a_game_that_leaves_the_terminal_non_blocking_the_browser_makes_it_blocking(self):
        with self.world() as t:
            names = small_game(t, column=1)
            write_stand_in(t, "blood", f"""#!{sys.executable}
import fcntl, os
for fd in (0, 1):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)
open({str(t.root / 'started')!r}, 'w').close()
""")
            t.start()
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            pid = t.program_pid()
            t.type("\\")
            t.wait_until((t.root / "started").exists, "blood to start")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            for fd in (0, 1):
                self.assertTrue(blocking(pid, fd), f"descriptor {fd} blocking again")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")

    @slow
    def test_frames_to_a_non_blocking_terminal_that_fills_up_go_out_whole(self):
        """The terminal is non-blocking from the start; while tmux reads
        nothing, resizes ask for whole repaints that fill its buffer."""
        with self.world() as t:
            names = small_game(t, column=1)
            wrapper = t.bin / "nonblocking"
            wrapper.write_text(f"""#!{sys.executable}
import fcntl, os, sys
fcntl.fcntl(1, fcntl.F_SETFL, fcntl.fcntl(1, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execv(sys.argv[1], sys.argv[1:])
""")
            wrapper.chmod(0o755)
            t.open()
            t.runs += 1
            t.shell(f'nonblocking "$GL"; echo EXIT{t.runs}=$?')
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            pid = t.program_pid()
            server = int(t.tmux("display", "-p", "#{pid}").strip())
            os.kill(server, signal.SIGSTOP)
            try:
                for _ in range(40):
                    os.kill(pid, signal.SIGWINCH)
                    time.sleep(0.02)
            finally:
                os.kill(server, signal.SIGCONT)
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            # Once the terminal has taken all: a frame cut short would stay so.
            t.eventually(lambda s: (expect_grid(s, names, 0), expect_hint(s)), "the whole page")
            t.keys("Right")
            t.browser(1, 1, 3, 2, 0, True, SMALL_KB[names[2]])
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")


def send_bytes(t, data):
    t.tmux("send-keys", "-H", *[f"{b:02x}" for b in data])


# Alt chords as terminals send them: ESC and what the key sends.
ALT_CHORDS = [
    ("Alt+Backspace", lambda t: t.keys("M-BSpace")),
    ("Alt+Enter", lambda t: t.keys("M-Enter")),
    ("Alt+Tab", lambda t: t.keys("M-Tab")),
    ("Alt+e acute", lambda t: send_bytes(t, b"\x1b" + "\u00e9".encode())),
    ("rxvt's Alt+Right", lambda t: send_bytes(t, b"\x1b\x1b[C")),
]


class KeyTest(TmuxCase):
    def test_alt_chords_are_dropped_and_a_slow_arrow_is_one_key(self):
        with self.world() as t:
            names = start_small(t)
            pid = t.program_pid()
            for what, chord in ALT_CHORDS:
                chord(t)
                time.sleep(0.3)
                self.assertFalse(ended(pid), f"{what}: the browser still runs")
                t.browser(1, 1, 3, 0, 0, True, SMALL_KB[names[0]])
            # A slow link: the arrow's bytes 40 ms apart. Each byte takes a
            # tmux command, which a busy machine may slow past the wait.
            sent = []
            for byte in b"\x1b[C":
                sent.append(time.monotonic())
                send_bytes(t, bytes([byte]))
                time.sleep(0.04)
            if max(b - a for a, b in zip(sent, sent[1:])) > 0.09:
                self.skipTest("tmux took too long between the bytes of the arrow")
            self.assertFalse(ended(pid), "an arrow of bytes 40 ms apart: the browser still runs")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")


# How a game is stopped while the browser waits for it.
GAME_STOPS = [
    ("Ctrl+Z", lambda t, child: t.keys("C-z")),
    ("SIGSTOP from outside", lambda t, child: os.kill(child, signal.SIGSTOP)),
    ("SIGTTIN", None),  # the game stops itself so, as a read from the background does
]


def stopping_game(t, ttin):
    """A blood that notes its pid, reads one line and writes it to `got`."""
    pidfile, got = t.root / "pid", t.root / "got"
    selfstop = "kill -TTIN $$\n" if ttin else ""
    write_stand_in(t, "blood", f"""#!/bin/sh
echo $$ > {shlex.quote(str(pidfile))}
{selfstop}read line
echo "$line" > {shlex.quote(str(got))}
""")
    return pidfile, got


class StoppedGameTest(TmuxCase):
    @slow
    def test_a_stopped_game_stops_the_browser_fg_continues_both(self):
        for how, stop in GAME_STOPS:
            with self.subTest(how), self.world() as t:
                names = small_game(t, column=1)
                pidfile, got = stopping_game(t, stop is None)
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                pid = t.program_pid()
                t.type("\\")
                t.wait_until(pidfile.exists, "blood to start")
                time.sleep(0.3)
                child = int(pidfile.read_text())
                if stop is not None:
                    stop(t, child)
                t.wait_until(lambda: stopped(child), "the game to stop")
                t.wait_until(lambda: stopped(pid), "the browser to stop with it")
                t.wait_for(lambda s: any(line.startswith("$ ") for line in s.lines[1:]),
                           "the shell's prompt")
                self.assertFalse(t.alternate_screen(), "the main screen while stopped")
                t.expect_restored()
                t.shell("fg")
                t.wait_until(lambda: not stopped(child) and not stopped(pid), "both to go on")
                # Both run again at SIGCONT; the browser then takes the
                # terminal back and hands it on to the game a moment later.
                t.wait_until(t.alternate_screen, "the alternate screen for the game again")
                t.wait_until(lambda: t.cursor()[0] == 1, "the cursor shown for the game")
                # The cursor goes out before the modes are the game's again:
                # a line typed in between may go to the modes' change.
                time.sleep(0.5)
                t.shell("hello")  # line mode and echo are the game's again
                t.wait_until(got.exists, "the game to read its line")
                self.assertEqual(got.read_text().strip(), "hello", "what the game read")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.keys("Escape")
                # The shell went on with its command line at the stop: the
                # banner alone tells of the end.
                t.wait_for(lambda s: s.find("Let's make things bloodier"), "the exit banner")


# What a shell's kill %1 sends to a stopped job.
STOPPED_ENDS = [signal.SIGTERM, signal.SIGHUP]


class StoppedEndTest(TmuxCase):
    @slow
    def test_an_end_signal_ends_a_stopped_browser_at_once(self):
        cases = [(sig, where) for sig in STOPPED_ENDS
                 for where in ["the browser", "the browser, continued in the background",
                               "the game"]]
        for sig, where in cases:
            with self.subTest(f"{sig.name} to {where} stopped"), self.world() as t:
                names = small_game(t, column=1)
                pidfile, _ = stopping_game(t, False)
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                pid = t.program_pid()
                child = None
                if where == "the game":
                    t.type("\\")
                    t.wait_until(pidfile.exists, "blood to start")
                    time.sleep(0.3)
                    child = int(pidfile.read_text())
                t.keys("C-z")
                t.wait_until(lambda: stopped(pid), "the browser to stop")
                # The shell has the terminal back once its prompt is there.
                t.wait_for(lambda s: any(line.startswith("$ ") for line in s.lines[1:]),
                           "the shell's prompt")
                if where.endswith("background"):
                    os.kill(pid, signal.SIGCONT)
                    time.sleep(0.3)
                    t.wait_until(lambda: stopped(pid), "the browser to stop again")
                os.killpg(os.getpgid(pid), sig)
                os.killpg(os.getpgid(pid), signal.SIGCONT)
                t.wait_until(lambda: ended(pid), "the browser to end", timeout=3)
                if child is not None:
                    t.wait_until(lambda: ended(child), "the game to end")
                self.assertFalse(t.alternate_screen(), "the main screen")
                t.shell("wait; echo WAITED")
                t.wait_for(lambda s: s.find("WAITED"), "the shell's prompt after the end")
                t.expect_restored()


# Keys typed into the terminal while the game runs, as tmux names them.
TYPED_DURING_THE_GAME = [
    ("z", ["z"]),
    ("Del then y", ["DC", "y"]),
    ("exit and Enter", ["e", "x", "i", "t", "Enter"]),
]


class TypeAheadTest(TmuxCase):
    def test_keys_typed_while_the_game_runs_are_discarded_at_its_return(self):
        for what, keys in TYPED_DURING_THE_GAME:
            with self.subTest(what), self.world() as t:
                names = small_game(t, column=1)
                started = t.root / "started"
                write_stand_in(t, "blood", f"#!/bin/sh\n: > {shlex.quote(str(started))}\nsleep 1.5\n")
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.type("\\")
                t.wait_until(started.exists, "blood to start")
                t.keys(*keys)
                time.sleep(2)
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                self.assertTrue((t.game / "castle.map").exists(), "castle.map kept")
                self.assertIsNone(t.read("!maplist.txt"), "no map list written")
                self.assertEqual([r for r in t.records() if r["name"] == "mapedit"], [],
                                 "mapedit not started")
                t.type("z")  # a key pressed now acts
                t.wait_until(lambda: t.read("!maplist.txt") is not None, "the map list of z")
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


def terminfo_entry(colours, cup):
    """A compiled terminfo entry as tic writes it, with or without cup and colors."""
    def short(v):
        return (v & 0xFFFF).to_bytes(2, "little")
    names = b"testterm|a test terminal\0"
    out = short(0o432) + short(len(names)) + short(1) + short(15) + short(12) + short(8)
    out += names + b"\1"
    if len(out) % 2:
        out += b"\0"
    out += b"".join(short(colours if k == 13 else (80 if k == 0 else -1)) for k in range(15))
    out += b"".join(short(0 if (k == 10 and cup) else -1) for k in range(12))
    return out + b"\x1b[%p1%dH\0"


REFUSED_TERMINALS = [
    ("TERM unset", "env -u TERM ", None),
    ("TERM=dumb", "TERM=dumb ", None),
    ("an entry without colours", "TERM=testterm ", (-1, True)),
    ("an entry with 2 colours", "TERM=testterm ", (2, True)),
    ("an entry without cursor addressing", "TERM=testterm ", (8, False)),
]


class TerminalTypeTest(TmuxCase):
    def own_entry(self, t, colours, cup):
        directory = t.root / "terminfo" / "t"
        directory.mkdir(parents=True)
        (directory / "testterm").write_bytes(terminfo_entry(colours, cup))
        return f"TERMINFO={shlex.quote(str(t.root / 'terminfo'))} "

    def test_a_terminal_that_cannot_show_the_page_one_line_status_1_nothing_drawn(self):
        for what, prefix, entry in REFUSED_TERMINALS:
            with self.subTest(what), self.world() as t:
                small_game(t)
                before = t.listing()
                t.open()
                if entry:
                    prefix = self.own_entry(t, *entry) + prefix
                start_line(t, prefix)
                self.assertEqual(t.wait_exit(), 1, "exit status")
                s = t.screen()
                self.assertTrue(s.text(2).startswith("gravelantern: "),
                                f"row 2: the error line, got {s.text(2)!r}")
                self.assertEqual(s.text(3).rstrip(), "EXIT1=1", "row 3: one error line only")
                self.assertFalse(t.alternate_screen(), "the alternate screen was never entered")
                self.assertEqual(t.listing(), before, "files in the game directory")

    def test_an_entry_with_8_colours_and_cursor_addressing_is_taken(self):
        with self.world() as t:
            small_game(t)
            t.open()
            start_line(t, self.own_entry(t, 8, True) + "TERM=testterm ")
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")

    def test_a_terminfo_entry_that_is_no_small_regular_file_counts_as_none(self):
        """Taken as a terminal without an entry (an ANSI one): the page comes
        at once, and nothing is read from a FIFO or a device."""
        makers = [
            ("a FIFO", lambda path: os.mkfifo(path)),
            ("a link to /dev/zero", lambda path: path.symlink_to("/dev/zero")),
        ]
        for what, make in makers:
            with self.subTest(what), self.world() as t:
                small_game(t)
                directory = t.root / "terminfo" / "t"
                directory.mkdir(parents=True)
                make(directory / "testterm")
                t.open()
                start_line(t, f"TERMINFO={shlex.quote(str(t.root / 'terminfo'))} TERM=testterm ")
                t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
                t.keys("Escape")
                self.assertEqual(t.wait_exit(), 0, "exit status")

    def test_a_terminal_that_reports_0x0_is_taken_as_one_of_unknown_size(self):
        with self.world() as t:
            small_game(t)
            start_line(t, "stty rows 0 cols 0; ")
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")

    def test_in_the_c_locale_the_smiling_face_goes_out_as_a_question_mark(self):
        with self.world() as t:
            small_game(t)
            for prefix, glyph in [("LC_ALL=C ", "?"), ("", SMILE)]:
                start_line(t, prefix)
                t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
                t.keys("F1")
                t.wait_for(lambda s: s.find("[ESC]"), "the help screen")
                t.keys("F1")
                t.wait_for(lambda s: s.find("Have loads of fun"), "the about page")
                s = t.screen()
                row = s.find("becomes your main hub")[0]
                self.assertEqual(s.text(row).rstrip()[-1], glyph, f"the glyph with {prefix!r}")
                t.keys("Escape")
                t.wait_exit()


ARGUMENTS = [
    (["--help"], 0, "usage: gravelantern", ""),
    (["--version"], 0, "GRAVELANTERN 1.0\n", ""),
    (["-h"], 2, "", "usage: gravelantern"),
    (["ARENA.MAP"], 2, "", "usage: gravelantern"),
    (["--help", "--version"], 2, "", "usage: gravelantern"),
    (["--preview", "ARENA.MAP", "--size", "80"], 2, "",
     "gravelantern: --size 80: not COLUMNSxROWS, two numbers from 1 to 1000 such as 80x24\n"
     "usage: gravelantern"),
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
                    usage = stderr[stderr.index("usage: "):].splitlines()
                    self.assertTrue(stderr.startswith(err) and len(usage) > 1
                                    and all(line.startswith("       gravelantern")
                                            for line in usage[1:]),
                                    f"the usage on standard error: {stderr!r}")
                self.assertEqual(t.listing(), before, "files in the game directory")


if __name__ == "__main__":
    sys.exit(main(__doc__.splitlines()[0]))
