#!/usr/bin/env python3
"""Bad input and faults, end to end: the real binary in tmux given broken
position files, broken listings, map files that cannot be read, a read-only
or full game directory, a terminal that shrinks, end signals and a game that
dies. Every row states its outcome, and after every row the terminal is
checked to be restored (cursor shown, echo and line mode back, colours
reset) and the game directory to hold nothing new or changed beyond the
program's own files.

    bad_inputs.py --binary build/gravelantern [-k TEXT ...] [-j JOBS] [-v]

A map file that vanishes during the run is a test of run_e2e.py ("File not
found"); so are a resize to a larger terminal and Ctrl+C.
"""

import contextlib
import ctypes
import errno
import os
import random
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "maps"))
import mapwriter  # noqa: E402
from harness import (MAP_COLOURS, SMALL_KB, Harness, Mismatch, TmuxCase,  # noqa: E402
                     check_now, config, entry, expect_banner, expect_cursor, expect_grid,
                     expect_header, expect_hint, expect_no_banner, expect_status, main, slow,
                     small_game, start_small)

# What the program itself may create or rewrite in the game directory.
OWN_FILES = {"test.zok", "position.zok", "zok!temp.ini", "zok!temp.bat", "!maplist.txt"}
NO_MAPS = "No maps in folder"  # the marker of the no-maps end
AS_ROOT = os.geteuid() == 0

# A stand-in for the DOS interpreter (COMSPEC): the preparatory commands as
# DOS does them, and for the listing a copy of bytes the row prepared (or no
# listing at all when it prepared none).
INTERPRETER = """#!/bin/sh
case "$2" in
  dir*) if [ -f {listing} ]; then cat {listing} > test.zok; fi ;;
  echo*) printf 'bla\\r\\n' > '!bla.bla' ;;
  del*) rm -f '!bla.bla' ;;
  *) echo "no such command: $2"; exit 1 ;;
esac
"""


class FaultHarness(Harness):
    def __init__(self, binary, tmux_dir):
        super().__init__(binary, tmux_dir)
        self.mounts = []
        self.before = None
        self.touched = set()  # names the row itself changes behind the program
        self.comspec = None

    def close(self):
        for target in reversed(self.mounts):
            subprocess.run(["umount", "-l", str(target)], capture_output=True)
        if self.game.exists():
            subprocess.run(["chmod", "-R", "u+rwx", str(self.game)], capture_output=True)
        super().close()

    def snapshot_files(self):
        files = {}
        for p in self.game.iterdir():
            if p.is_symlink():
                files[p.name] = ("link", os.readlink(p))
            elif p.is_dir():
                files[p.name] = "<dir>"
            else:
                try:
                    files[p.name] = p.read_bytes()
                except OSError as e:
                    files[p.name] = f"<unreadable: {e.strerror}>"
        return files

    def command_line(self, redirect=""):
        prefix = f"COMSPEC={shlex.quote(str(self.comspec))} " if self.comspec else ""
        return prefix + super().command_line(redirect)

    def start(self, redirect=""):
        if not self.opened:
            self.open()
        if self.before is None:
            self.before = self.snapshot_files()
        super().start(redirect)

    def use_interpreter(self, listing):
        """Runs the program with the stand-in interpreter; `listing` None: no listing."""
        path = self.root / "listing.bin"
        if listing is not None:
            path.write_bytes(listing)
        self.comspec = self.bin / "command"
        self.comspec.write_text(INTERPRETER.format(listing=shlex.quote(str(path))))
        self.comspec.chmod(0o755)

    def run_as_root(self, *command):
        if not AS_ROOT:
            raise unittest.SkipTest("needs root for a mount")
        out = subprocess.run(list(command), capture_output=True, text=True)
        if out.returncode != 0:
            raise unittest.SkipTest(f"{' '.join(command)} failed: {out.stderr.strip()}")

    def mount_tmpfs(self, path, size):
        self.run_as_root("mount", "-t", "tmpfs", "-o", f"size={size},mode=0755", "tmpfs", str(path))
        self.mounts.append(path)

    def bind_read_only(self, path):
        self.run_as_root("mount", "--bind", str(path), str(path))
        self.mounts.append(path)
        self.run_as_root("mount", "-o", "remount,bind,ro", str(path))

    def bind(self, source, target):
        self.run_as_root("mount", "--bind", str(source), str(target))
        self.mounts.append(target)

    def fill_disk(self, name="FILLER.DAT"):
        with open(self.game / name, "wb", buffering=0) as f:
            try:
                while f.write(b"\0" * 4096):
                    pass
            except OSError as e:
                if e.errno != errno.ENOSPC:
                    raise

    def finish_stop(self, text):
        """Waits for the stop with `text`, presses keys until the program ends."""
        s = self.wait_for(lambda s: s.find(text), f"the stop with {text!r}")
        check_now(s, expect_no_banner, "the stop")
        if self.press_until_exit() != 1:
            raise AssertionError("exit status after the stop: not 1")
        return s

    def escape_to_banner(self):
        self.keys("Escape")
        if self.wait_exit() != 0:
            raise AssertionError("exit status after Escape")
        check_now(self.screen(), expect_banner, "exit banner")

    def expect_files_kept(self, allowed=()):
        """Files that are not the program's own are as before, and nothing new
        but the program's own files (and `allowed`) appeared."""
        after = self.snapshot_files()
        own = OWN_FILES | set(allowed)
        for name, before in self.before.items():
            if name in own or name in self.touched:
                continue
            if name not in after:
                raise AssertionError(f"{name} is gone")
            if after[name] != before:
                raise AssertionError(f"{name} has changed")
        new = sorted(set(after) - set(self.before) - own - self.touched)
        if new:
            raise AssertionError(f"new files in the game directory: {new}")


class FaultCase(TmuxCase):
    World = FaultHarness

    @contextlib.contextmanager
    def row(self, allowed=()):
        """One row: after its body the terminal and the files are checked."""
        with self.world() as t:
            yield t
            t.expect_restored()
            t.expect_files_kept(allowed)


# Position file bytes and the cursor (column, row, page) after the first pass,
# which is also what Escape then saves. A file that holds no number where one
# is expected starts at column 0, row 0, page 0; values out of range are
# taken as they stand and wrapped by the pass.
POSITION_ROWS = [
    ("text where numbers belong", b"garbage, not numbers\r\n\x00\xff\r\n", (0, 0, 0)),
    ("an empty file", b"", (0, 0, 0)),
    ("one number only", b"3\r\n", (0, 0, 0)),
    ("only blanks and line ends", b"   \r\n\r\n  \r\n", (0, 0, 0)),
    ("binary garbage", bytes(range(256)), (0, 0, 0)),
    ("the three numbers on one line", b"2, 0 0\r\n", (2, 0, 0)),
    ("negative values", b"-1\r\n-3\r\n-2\r\n", (4, 15, 0)),  # column 4 a row up, the last page
    ("a column far past 4", b"1000000\r\n3\r\n0\r\n", (0, 4, 0)),  # column 0 a row down
    ("a row past 15", b"1\r\n99\r\n0\r\n", (1, 0, 0)),  # row 0, next page past the last: 0
]


# Position files with fractions: the column they are made, and the map there
# as the grid and the directory spell it.
FRACTION_ROWS = [
    (b"0.5\r\n0.1\r\n0\r\n", 0, "ARENA.MAP", "ARENA.MAP"),
    (b"0.6\r\n0.4\r\n0.2\r\n", 1, "CASTLE.MAP", "castle.map"),
    (b"1.5\r\n0\r\n-0.3\r\n", 2, "NEWBOARD.MAP", "NEWBOARD.MAP"),
]


class PositionFileTest(FaultCase):
    @slow
    def test_the_browser_starts_with_the_cursor_as_the_first_pass_leaves_it(self):
        for name, data, cursor in POSITION_ROWS:
            with self.subTest(name), self.row() as t:
                names = small_game(t, column=None)
                t.write("position.zok", data)
                t.start()

                def check(s):
                    expect_header(s)
                    expect_hint(s)
                    column, row_, page = cursor
                    expect_grid(s, names, page)
                    on_map = page == 0 and row_ == 0 and column < len(names)
                    expect_status(s, page + 1, 1, 3, SMALL_KB[names[column]] if on_map else None)
                    expect_cursor(s, column, row_, on_map)
                t.eventually(check, "the browser")
                t.escape_to_banner()
                self.assertEqual(t.saved_position(), [str(n) for n in cursor], "position.zok")

    def test_fractions_are_made_whole_and_del_deletes_the_highlighted_map(self):
        """The nearest whole numbers, halves to the even one. Read as they
        stood, column 0.5 and row 0.1 showed the bar on ARENA.MAP but selected
        index 1 + 0.5 + 5 * 0.1 = 2, CASTLE.MAP, which Del then y deleted."""
        for data, column, name, host in FRACTION_ROWS:
            with self.subTest(data=data), self.row(allowed={host}) as t:
                names = small_game(t, column=None)
                t.write("position.zok", data)
                t.start()
                t.browser(1, 1, 3, column, 0, True, SMALL_KB[names[column]])
                t.keys("DC")
                t.wait_for(lambda s: s.find("Are you sure you want to delete " + entry(name)),
                           "the delete question")
                t.type("y")
                t.wait_until(lambda: not (t.game / host).exists(), f"{host} to be deleted")
                t.browser(1, 1, 2, column, 0, column < 2)
                self.assertEqual(sorted(p.name.upper() for p in t.game.glob("*.[mM][aA][pP]")),
                                 sorted(n for n in names if n != name), "the maps left")
                t.escape_to_banner()
                self.assertEqual(t.saved_position(), [str(column), "0", "0"], "position.zok")

    def test_a_page_far_past_the_table_shows_empty_cells_page_down_goes_to_page_1(self):
        with self.row() as t:
            names = small_game(t, column=None)
            t.write("position.zok", b"0\r\n0\r\n999\r\n")
            t.start()
            t.eventually(lambda s: (expect_status(s, 1000, 1, 3),
                                    [s.expect_blank(r) for r in range(2, 18)],
                                    expect_cursor(s, 0, 0, False)), "the empty page 999")
            t.keys("NPage")
            s = t.browser(1, 1, 3, 0, 0, True, SMALL_KB[names[0]])
            check_now(s, lambda s: expect_grid(s, names, 0), "page 1")
            t.escape_to_banner()
            self.assertEqual(t.saved_position(), ["0", "0", "0"], "position.zok")

    def test_a_value_no_key_can_step_starts_on_the_first_cell(self):
        """From 2^24 on a real cannot step by 1: Page Down from -1E+30 stayed there."""
        for data in [b"0\r\n0\r\n-1E+30\r\n", b"0\r\n0\r\n1E+30\r\n", b"16777216\r\n1\r\n0\r\n"]:
            with self.subTest(data=data), self.row() as t:
                names = small_game(t, column=None)
                t.write("position.zok", data)
                t.start()
                s = t.browser(1, 1, 3, 0, 0, True, SMALL_KB[names[0]])
                check_now(s, lambda s: expect_grid(s, names, 0), "page 1")
                t.escape_to_banner()
                self.assertEqual(t.saved_position(), ["0", "0", "0"], "position.zok")

    def test_a_link_to_a_terabyte_file_starts_at_once_on_the_numbers_at_its_start(self):
        with self.row() as t:
            names = small_game(t, column=None)
            huge = t.root / "huge.bin"
            huge.write_bytes(b"2\r\n0\r\n0\r\n")
            os.truncate(huge, 1 << 40)
            os.symlink(huge, t.game / "position.zok")
            t.start()
            t.browser(1, 1, 3, 2, 0, True, SMALL_KB[names[2]])
            t.escape_to_banner()
            link = t.game / "position.zok"
            self.assertTrue(link.is_file() and not link.is_symlink(), "the link replaced")
            self.assertEqual(t.saved_position(), ["2", "0", "0"], "position.zok")
            self.assertEqual(os.path.getsize(huge), 1 << 40, "the huge file untouched")


def listing_garbage():
    """A first line, then ARENA.MAP as field 1, then 16-byte fields of random
    bytes (no "~", a control byte first in field 2), then a tail that makes
    101 bytes with the first line: the cut yields ARENA.MAP and the garbage
    fields, byte for byte."""
    rng = random.Random(6)
    pool = [b for b in range(33, 255) if b not in b"~\x7f"]
    fields = [b"ARENA.MAP".ljust(16), b"\x01" + bytes(rng.choice(pool) for _ in range(15))]
    fields += [bytes(rng.choice(pool) for _ in range(16)) for _ in range(6)]
    head = bytes(rng.choice(pool) for _ in range(40)) + b"\n"
    return head + b"".join(fields) + b"\xfe" * (101 - len(head)), fields


class ListingTest(FaultCase):
    def test_whatever_the_interpreter_lists_the_grid_shows_the_folders_maps(self):
        """COMSPEC's listing goes to test.zok for the DOS programs; the grid
        lists the folder itself: garbage, a listing without a line feed, none
        at all or more names than the folder holds change nothing."""
        names = [f"M{i:04}.MAP" for i in range(2100)]
        listings = [
            ("binary garbage", listing_garbage()[0]),
            ("no line feed", b"Directory of C:\\." + b"ARENA.MAP       " * 20),
            ("none written", None),
            ("2100 names", b"Directory of C:\\.\r\n" + b"".join(entry(n).encode() for n in names)
             + b"\n" + b" " * 100 + b"\r\n"),
        ]
        for what, data in listings:
            with self.subTest(what), self.row() as t:
                t.make_maps([("ARENA.MAP", 700), ("Long Name.map", 10)])
                t.write_position(0, 0, 0)
                t.use_interpreter(data)
                t.start()
                s = t.browser(1, 1, 2, 0, 0, True, SMALL_KB["ARENA.MAP"])
                check_now(s, lambda s: s.expect_row(2, "ARENA.MAP       Long Name.map".ljust(80)),
                          "the grid")
                self.assertEqual(t.read("test.zok"), data, "test.zok as the interpreter left it")
                t.escape_to_banner()

    def test_keys_typed_while_comspec_lists_the_directory_at_the_start_still_act(self):
        """Programs run before the browser first reads keys: what was typed
        meanwhile is not the game's, and acts once the page is up."""
        with self.row(allowed={"!maplist.txt"}) as t:
            t.make_maps([("ARENA.MAP", 700)])
            t.use_interpreter(b"Directory of C:\\.\r\n" + entry("ARENA.MAP").encode()
                              + b"\n" + b" " * 100 + b"\r\n")
            t.comspec.write_text(t.comspec.read_text().replace("dir*) ", "dir*) sleep 1; "))
            t.write_position(0, 0, 0)
            t.start()
            time.sleep(0.4)
            t.type("z")
            t.wait_until(lambda: t.read("!maplist.txt") is not None,
                         "the map list of the z typed during the listing")
            t.escape_to_banner()

    def test_an_interpreter_that_fails_a_line_gives_the_page_back_at_once(self):
        """COMSPEC's status is the interpreter's, not the game's: no wait."""
        with self.row() as t:
            t.make_maps([("ARENA.MAP", 700)])
            t.write_position(0, 0, 0)
            t.use_interpreter(b"Directory of C:\\.\r\n" + b"ARENA.MAP       " + b"-" * 90)
            t.start()
            t.browser(1, 1, 1, 0, 0, True, SMALL_KB["ARENA.MAP"])
            t.type("\\")
            s = t.browser(1, 1, 1, 0, 0, True, SMALL_KB["ARENA.MAP"])
            check_now(s, lambda s: expect_grid(s, ["ARENA.MAP"], 0), "the page in its places")
            self.assertIsNone(s.find("Press any key"), "a key wait")
            t.escape_to_banner()


# The browser reads the map's size in every pass, so each fault takes the
# file's place in one step: a file missing even for a moment is another row.

def exchange(a, b):
    """Swaps two names at once (renameat2 with RENAME_EXCHANGE)."""
    libc = ctypes.CDLL(None, use_errno=True)
    at_fdcwd, rename_exchange = -100, 2
    if libc.renameat2(at_fdcwd, bytes(a), at_fdcwd, bytes(b), rename_exchange) != 0:
        raise unittest.SkipTest(f"no atomic exchange here: {os.strerror(ctypes.get_errno())}")


def make_directory(t, name):
    (t.root / "swap").mkdir()
    exchange(t.root / "swap", t.game / name)


def make_unreadable(t, name):
    if AS_ROOT:
        raise unittest.SkipTest("root reads a file whatever its mode")
    os.chmod(t.game / name, 0)


def make_read_fail(t, name):
    # The program's own memory file: every read from its start fails with EIO.
    os.symlink("/proc/self/mem", t.root / "link")
    os.replace(t.root / "link", t.game / name)


# How the map under the cursor is broken while the browser runs, and the stop.
MAP_FAULTS = [
    ("turned into a directory", make_directory, "Path/File access error"),
    ("without read permission", make_unreadable, "Path/File access error"),
]


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().split(")")[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# Writers that keep a file of the game directory busy, as a shell runs them.
BUSY_WRITERS = [
    ("a growing log", "while :; do echo line >> game.log; done"),
    # Rewritten from the start each time: a steady stream of writes that
    # never holds more than 100 MB of the disk.
    ("dd", "while :; do dd if=/dev/zero of=dump.bin bs=4k count=25000 2>/dev/null; done"),
    ("a file rewritten", "while :; do echo state > state.txt; done"),
]


class BusyDirectoryTest(FaultCase):
    @slow
    def test_a_file_being_written_costs_the_idle_browser_almost_nothing(self):
        """At most 1 % of a core while another file of the directory is being
        written; a map that grows meanwhile still shows its new size."""
        for what, writer in BUSY_WRITERS:
            with self.subTest(what), self.world() as t:
                names = start_small(t, column=1)
                pid = t.program_pid()
                busy = subprocess.Popen(["sh", "-c", writer], cwd=t.game)
                try:
                    time.sleep(0.5)
                    before, started = cpu_seconds(pid), time.monotonic()
                    time.sleep(3)
                    share = (cpu_seconds(pid) - before) / (time.monotonic() - started)
                    (t.game / "castle.map").write_bytes(b"\0" * 50000)
                    t.browser(1, 1, 3, 1, 0, True, 49)
                finally:
                    busy.kill()
                    busy.wait()
                self.assertLessEqual(share, 0.01, f"share of a core while {what} is written")
                t.keys("Escape")
                self.assertEqual(t.wait_exit(), 0, "exit status")


GROWING_MAP_WRITER = """
import sys, time
sys.path.insert(0, sys.argv[1])
import mapwriter
with open("castle.map", "wb") as f:
    rooms, links = mapwriter.rooms_in_a_row(3)
    f.write(mapwriter.write_map(rooms, links=links))
    end = time.monotonic() + 5
    while time.monotonic() < end and f.tell() < 15_000_000:
        f.write(bytes(40_000))
        f.flush()
        time.sleep(0.01)
"""


class GrowingMapTest(FaultCase):
    @slow
    def test_a_map_growing_under_the_cursor_costs_the_idle_panel_little(self):
        """A download of 4 MB a second into the map under the cursor, with the
        side panel showing it: at most 2 % of a core, and the panel shows the
        map once the writer stops."""
        with self.world() as t:
            t.open(width=120)
            start_small(t, column=1)
            pid = t.program_pid()
            maps = Path(__file__).resolve().parent.parent / "maps"
            busy = subprocess.Popen([sys.executable, "-c", GROWING_MAP_WRITER, str(maps)],
                                    cwd=t.game)
            try:
                time.sleep(0.5)
                before, started = cpu_seconds(pid), time.monotonic()
                time.sleep(3)
                share = (cpu_seconds(pid) - before) / (time.monotonic() - started)
            finally:
                busy.kill()
                busy.wait()
            self.assertLessEqual(share, 0.02, "share of a core while the map grows")

            def panel_says(text):
                lines = t.tmux("capture-pane", "-p", "-N").split("\n")
                return any(text in line[80:] for line in lines)
            t.wait_until(lambda: panel_says("bytes too"), "the panel of the grown map")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")


class EightBitLocaleTest(FaultCase):
    def test_in_koi8_r_no_c1_byte_reaches_the_terminal_whatever_a_name_holds(self):
        """Fields of every byte from 0x80 to 0xFF: their glyphs that KOI8-R
        puts between 0x80 and 0x9F (the box glyphs) go out as "?"."""
        with self.row() as t:
            locales = t.root / "locales"
            locales.mkdir()
            made = subprocess.run(["localedef", "-f", "KOI8-R", "-i", "ru_RU",
                                   str(locales / "ru_RU.KOI8-R")], capture_output=True)
            if made.returncode not in (0, 1) or not (locales / "ru_RU.KOI8-R").exists():
                self.skipTest("no KOI8-R locale can be made here")
            t.env.update(LOCPATH=str(locales), LC_ALL="ru_RU.KOI8-R")
            fields = [b"ARENA.MAP".ljust(16)] + [bytes(range(b, b + 16)) for b in range(0x80, 0x100, 16)]
            head = b"Directory of C:\\.\r\n"
            t.make_maps([("ARENA.MAP", 700)])
            t.write_position(0, 0, 0)
            t.use_interpreter(head + b"".join(fields) + b"\r\n" * 50)
            t.open()
            sent = t.root / "sent.bin"
            t.tmux("pipe-pane", "-o", f"cat > {shlex.quote(str(sent))}")
            t.start()
            t.wait_for(lambda s: s.find("Maps found"), "the status line")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            t.wait_until(lambda: sent.exists() and b"EXIT1=0" in sent.read_bytes(), "the output")
            c1 = sorted({b for b in sent.read_bytes() if 0x80 <= b <= 0x9F})
            self.assertEqual(c1, [], "C1 bytes sent")


class MapFileTest(FaultCase):
    def test_0_bytes_shows_size_1_kb(self):
        with self.row() as t:
            t.make_maps([("EMPTY.MAP", 0)])
            t.write_position(0, 0, 0)
            t.start()
            t.browser(1, 1, 1, 0, 0, True, 1)
            t.escape_to_banner()

    def test_a_fault_under_the_cursor_stops_with_its_text_and_saves_no_position(self):
        for what, break_it, text in MAP_FAULTS:
            with self.subTest(what), self.row() as t:
                start_small(t)
                before = t.read("position.zok")
                t.touched.add("ARENA.MAP")
                break_it(t, "ARENA.MAP")
                t.finish_stop(text)
                self.assertEqual(t.read("position.zok"), before, "position.zok")

    def test_ctrl_c_in_the_pause_after_the_stops_message_ends_the_stop_at_once(self):
        """The keys typed in the half second after "Hit any key" appears are
        dropped, but Ctrl+C is not: no other key is needed."""
        with self.row() as t:
            start_small(t)
            t.touched.add("ARENA.MAP")
            make_directory(t, "ARENA.MAP")
            t.wait_for(lambda s: s.find("Hit any key to return to system"), "the stop")
            t.keys("C-c")
            self.assertEqual(t.wait_exit(), 1, "exit status: the stop's")
            s = t.screen()
            self.assertIsNotNone(s.find("Path/File access error"), "the stop's screen printed back")
            self.assertIsNone(s.find("*Break*"), "the break's end")

    def test_reads_failing_under_the_cursor_leave_its_length_and_the_browser_going(self):
        with self.row() as t:
            start_small(t, column=1)
            t.touched.add("castle.map")
            make_read_fail(t, "castle.map")
            # The memory file has no length: 0 bytes, where CASTLE.MAP showed 10 KB.
            t.eventually(lambda s: expect_status(s, 1, 1, 3, 1), "the length of the new file")
            time.sleep(0.3)
            check_now(t.screen(), lambda s: (expect_status(s, 1, 1, 3, 1), expect_hint(s)),
                      "still the browser")
            t.escape_to_banner()


class GameDirectoryTest(FaultCase):
    def test_a_folder_the_user_may_not_write_browses_and_gets_nothing_written(self):
        """As a user who may read the folder but not write it: the grid, one
        message saying so, the position kept in the state folder, D and Z
        saying what cannot be written; the folder exactly as it was."""
        for how in ["no write permission", "a read-only mount"]:
            with self.subTest(how), self.row() as t:
                small_game(t, column=None)
                t.write("test.zok", b"an old listing")
                if how == "a read-only mount":
                    t.bind_read_only(t.game)  # root only: skips otherwise
                elif AS_ROOT:
                    # Root may write anywhere: the pane's shell runs as nobody,
                    # whose home (the state folder's) is the scratch root.
                    if shutil.which("setpriv") is None:
                        raise unittest.SkipTest("no setpriv to run as another user")
                    t.user = (65534, 65534)
                    os.chown(t.root, 65534, 65534)
                    os.chmod(t.root, 0o755)
                    os.chmod(t.game, 0o555)
                else:
                    os.chmod(t.game, 0o555)
                self.browse_read_only(t)

    def browse_read_only(self, t):
        before = t.snapshot_files()
        read_only = "  This folder is read-only: its maps are listed, nothing is written here."
        t.start()
        t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
        t.eventually(lambda s: s.expect_row(19, read_only.ljust(80)), "the read-only message")
        t.keys("Right", "DC")
        t.eventually(lambda s: s.expect_text(19, 1, "  This folder is read-only: no map can be deleted"),
                     "what Del says")
        t.type("z")
        t.eventually(lambda s: s.expect_text(19, 1, "  This folder is read-only: the map list"),
                     "what Z says")
        t.keys("Escape")
        self.assertEqual(t.wait_exit(), 0)
        self.assertEqual(t.snapshot_files(), before, "the folder's files")
        kept = list((t.root / ".local" / "state" / "gravelantern").glob("position-*.zok"))
        self.assertEqual(len(kept), 1, "the position in the state folder")
        self.assertTrue(kept[0].read_bytes().startswith(b"1\r\n0\r\n0\r\n"), "the kept position")
        t.start()  # the next run comes back to the same cell
        t.browser(1, 1, 3, 1, 0, True, SMALL_KB["CASTLE.MAP"])
        t.keys("Escape")
        self.assertEqual(t.wait_exit(), 0)
        self.assertEqual(t.snapshot_files(), before, "the folder's files after two runs")

    def test_full_disk_at_start_stops_naming_the_file_and_leaves_no_scratch_file(self):
        with self.row() as t:
            t.mount_tmpfs(t.game, "64k")
            small_game(t)
            t.fill_disk()
            t.start()
            t.finish_stop("Disk full in RunWithBuiltInInterpreter, file !bla.bla")
            self.assertFalse((t.game / "!bla.bla").exists(), "no !bla.bla")

    def test_full_disk_during_the_run_p_stops_naming_the_file_the_old_files_kept(self):
        with self.row() as t:
            t.mount_tmpfs(t.game, "64k")
            start_small(t, column=1)
            previous = {name: t.read(name) for name in ("position.zok", "test.zok")}
            t.touched.add("FILLER.DAT")
            t.fill_disk()
            t.type("p")
            t.finish_stop("Disk full in SavePosition, file position.zok")
            for name, before in previous.items():
                self.assertEqual(t.read(name), before, f"{name} as before")
            self.assertEqual([p.name for p in t.game.iterdir() if p.name.startswith(".")], [],
                             "nothing left beside the files")

    def test_full_disk_on_z_stops_naming_the_map_list_whose_old_version_stays(self):
        with self.row() as t:
            t.mount_tmpfs(t.game, "64k")
            start_small(t)
            old_list = b"an earlier list\r\n" * 40
            t.write("!maplist.txt", old_list)
            t.touched.add("FILLER.DAT")
            t.fill_disk()
            t.type("z")
            t.finish_stop("Disk full in WriteMapList, file !maplist.txt")
            self.assertEqual(t.read("!maplist.txt"), old_list, "!maplist.txt as before")


    def test_a_file_size_limit_stops_as_a_full_disk_naming_the_file_nothing_left(self):
        with self.row() as t:
            t.make_maps([(f"M{i:03}.MAP", 10) for i in range(200)])  # a listing of 3 KB
            t.open()
            t.before = t.snapshot_files()
            t.runs += 1
            t.shell("ulimit -f 2; " + t.command_line())  # 1 KiB in blocks of 512 bytes
            t.finish_stop("Disk full in RunWithBuiltInInterpreter, file test.zok")
            self.assertEqual([p.name for p in t.game.iterdir() if p.name.startswith(".")], [],
                             "nothing left beside the files")
            self.assertFalse((t.game / "test.zok").exists(), "no test.zok")


class ReadOnlyMapTest(FaultCase):
    def test_del_then_y_on_a_read_only_map_says_access_denied_waits_and_keeps_it(self):
        with self.row() as t:
            names = start_small(t, column=1)
            os.chmod(t.game / "castle.map", 0o444)
            t.keys("DC")
            t.wait_for(lambda s: s.find("Are you sure you want to delete " + entry("CASTLE.MAP")),
                       "the delete question")
            t.type("y")
            t.wait_for(lambda s: s.find("Access denied") and s.find("Press any key to continue"),
                       "the reason and the key wait")
            time.sleep(0.3)
            self.assertIsNotNone(t.screen().find("Access denied"), "still waiting for the key")
            t.type("x")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            self.assertTrue((t.game / "castle.map").exists(), "castle.map kept")
            t.escape_to_banner()


# Every file the browser writes, as a link to a file outside the game
# directory: (name, whether the link's target exists).
LINKED_FILES = [("test.zok", False), ("position.zok", True), ("!maplist.txt", True),
                ("zok!temp.ini", False), ("zok!temp.bat", True), ("!bla.bla", False)]


class LinkTest(FaultCase):
    def test_links_named_like_the_files_written_are_replaced_nothing_outside_is_touched(self):
        with self.row(allowed={"!bla.bla"}) as t:
            names = small_game(t, column=None)
            outside = t.root / "outside"
            outside.mkdir()
            for name, exists in LINKED_FILES:
                if exists:
                    (outside / name).write_bytes(b"theirs\r\n")
                os.symlink(outside / name, t.game / name)
            t.start()
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB[names[0]])  # "theirs" holds no numbers
            t.type("z")
            t.wait_until(lambda: not (t.game / "!maplist.txt").is_symlink(), "the map list")
            t.keys("Right")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            t.type("p")  # CASTLE.MAP has no episode file of its own: zok!temp.ini and .bat
            t.wait_records(1)  # the stand-in has logged its whole start
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            t.escape_to_banner()
            for name, exists in LINKED_FILES:
                path = t.game / name
                if name != "!bla.bla":  # made and removed again
                    self.assertTrue(path.is_file() and not path.is_symlink(),
                                    f"{name} is a file of its own")
                if exists:
                    self.assertEqual((outside / name).read_bytes(), b"theirs\r\n",
                                     f"outside {name} unchanged")
                else:
                    self.assertFalse((outside / name).exists(), f"no outside {name} made")
            self.assertFalse((t.game / "!bla.bla").exists(), "!bla.bla removed")
            self.assertEqual(t.saved_position(), ["1", "0", "0"], "position.zok")
            self.assertTrue(t.read("!maplist.txt").startswith(b"-" * 46), "the map list")
            self.assertEqual([p.name for p in t.game.iterdir() if p.name.startswith(".")], [],
                             "nothing left beside the files")


class TerminalTest(FaultCase):
    def test_shrunk_below_80x25_a_notice_keys_still_act_grown_back_repainted(self):
        with self.row() as t:
            names = start_small(t)
            t.tmux("resize-window", "-x", 60, "-y", 20)

            def only_notice(s):
                s.expect_row(1, "Terminal too small: 80x25 needed, 60x20 here")
                for r in range(2, 21):
                    s.expect_blank(r)
            t.eventually(only_notice, "the notice")
            t.keys("Right")
            t.tmux("resize-window", "-x", 70, "-y", 25)
            t.eventually(lambda s: s.expect_row(1, "Terminal too small: 80x25 needed, 70x25 here"),
                         "the notice with the new size")
            t.tmux("resize-window", "-x", 80, "-y", 25)
            s = t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            check_now(s, lambda s: (expect_grid(s, names, 0), expect_hint(s)), "the repaint")
            t.escape_to_banner()

    def test_sigterm_and_sighup_end_the_program_and_save_no_position(self):
        for sig in [signal.SIGTERM, signal.SIGHUP]:
            with self.subTest(sig.name), self.row() as t:
                start_small(t)
                t.keys("Right")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB["CASTLE.MAP"])
                before = t.read("position.zok")
                os.kill(t.program_pid(), sig)
                self.assertEqual(t.wait_exit(), 128 + sig, "exit status: ended by the signal")
                self.assertEqual(t.read("position.zok"), before, "position.zok")
                check_now(t.screen(), expect_no_banner, "the screen after the signal")


# A stand-in for blood that leaves the terminal in a mess and then dies: raw
# mode without echo, bold reverse red, no cursor, no autowrap, the line
# drawing character set, insert mode, a scroll region with origin mode, the
# alternate screen and mouse reports.
MESSY = ("stty raw -echo; printf '\\033[1;7;31m\\033[?25l\\033[?7l\\033(0\\033[4h"
         "\\033[5;10r\\033[?6h\\033[?1049h\\033[?1000h\\033[?1006h\\033[2Jjunk'; ")
CHILD_ENDS = [
    ("kills itself with SIGKILL", MESSY + "kill -KILL $$", None, "blood ended by signal 9"),
    ("is stopped by Ctrl+C", "sleep 30", "C-c", "blood ended by signal 2"),
]


class ChildTest(FaultCase):
    def test_blood_that_dies_gives_the_terminal_back_and_the_page_is_redrawn(self):
        for how, script, key, ended in CHILD_ENDS:
            with self.subTest(how), self.row() as t:
                names = small_game(t, column=1)
                marker = t.root / "started"
                (t.bin / "blood").write_text(f"#!/bin/sh\n: > {shlex.quote(str(marker))}\n{script}\n")
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.type("p")
                t.wait_until(marker.exists, "blood to start")
                if key:
                    time.sleep(0.3)
                    t.keys(key)
                # How it ended stays readable under what it left, until a key.
                t.wait_for(lambda s: s.find(ended) and s.find("Press any key to continue"),
                           "the line naming how blood ended, and the key wait")
                time.sleep(0.3)
                self.assertIsNotNone(t.screen().find(ended), "still waiting for a key")
                t.type("x")

                def redrawn(s):
                    expect_grid(s, names, 0)
                    s.expect_colours(2, 1, 16, MAP_COLOURS, "ARENA.MAP in its drawn colours")
                    expect_hint(s)
                s = t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                check_now(s, redrawn, "the page after the game")
                self.assertEqual(t.cursor()[0], 0, "cursor hidden again")
                self.assertEqual(t.tmux("display", "-p", "#{alternate_on} #{mouse_any_flag}").split(),
                                 ["1", "0"], "the browser's alternate screen, no mouse reports")
                t.keys("Right")  # keys reach the browser again, one at a time
                t.browser(1, 1, 3, 2, 0, True, SMALL_KB[names[2]])
                t.escape_to_banner()


# A stand-in dosbox that leaves a writer behind on its output and ends at
# once; the writer's pid goes to a file, for the row to end it.
LEFT_WRITER_DOSBOX = """#!/bin/sh
(while :; do echo left behind; done) &
echo $! > {pid}
exit 3
"""


class LeftBehindTest(FaultCase):
    def test_a_program_dosbox_leaves_writing_to_its_output_does_not_hold_the_browser(self):
        """The output is read for a moment after DOSBox's end, not until the
        last writer on the pipe ends: DOSBox's end shows within seconds."""
        with self.row() as t:
            t.env["SDL_VIDEODRIVER"] = "x11"
            pid = t.root / "writer.pid"
            dosbox = t.bin / "dosbox"
            dosbox.write_text(LEFT_WRITER_DOSBOX.format(pid=shlex.quote(str(pid))))
            dosbox.chmod(0o755)
            names = small_game(t, 1)
            t.write("BLOOD.EXE", b"MZ" + bytes(62))
            t.start()
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
            try:
                t.type("p")
                t.wait_for(lambda s: s.find("dosbox ended with status 3. Its last lines:")
                           and s.find("left behind") and s.find("Press any key to continue"),
                           "DOSBox's end and its last lines", timeout=5)
                t.type("x")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.escape_to_banner()
            finally:
                with contextlib.suppress(OSError, ValueError):
                    os.kill(int(pid.read_text()), signal.SIGKILL)


def full_output():
    return {"stdout": open("/dev/full", "wb")}


def closed_output():
    return {"stdout": subprocess.DEVNULL, "preexec_fn": lambda: os.close(1)}


def pipe_without_reader():
    """A pipe whose reader has gone, with SIGPIPE ignored as a parent may
    leave it: every write fails with EPIPE."""
    read, write = os.pipe()
    os.close(read)
    return {"stdout": write, "preexec_fn": lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)}


# Standard output that takes no byte, and the error the one line names.
BROKEN_OUTPUTS = [
    ("/dev/full", full_output, "No space left on device"),
    ("closed", closed_output, "Bad file descriptor"),
    ("a pipe without a reader, SIGPIPE ignored", pipe_without_reader, "Broken pipe"),
]


class StandardOutputTest(unittest.TestCase):
    def test_output_that_cannot_be_written_gives_status_1_and_one_line(self):
        """Larger than the C library's buffer, so the writes fail before the
        last flush."""
        with tempfile.TemporaryDirectory(prefix="gle2e-") as folder:
            rooms, links = mapwriter.rooms_in_a_row(3)
            Path(folder, "ROOMS.MAP").write_bytes(mapwriter.write_map(rooms, links=links))
            commands = [("--info", ["--info"] + ["ROOMS.MAP"] * 400),
                        ("--preview", ["--preview", "ROOMS.MAP", "--size", "400x200"])]
            for what, arguments in commands:
                whole = subprocess.run([config.binary] + arguments, cwd=folder, capture_output=True,
                                       timeout=30)
                self.assertEqual(whole.returncode, 0, f"{what} to a pipe that reads")
                self.assertGreater(len(whole.stdout), 16384, f"{what}'s output")
                for how, output, error in BROKEN_OUTPUTS:
                    with self.subTest(what=what, output=how):
                        started = output()
                        try:
                            out = subprocess.run([config.binary] + arguments, cwd=folder,
                                                 stderr=subprocess.PIPE, timeout=30, **started)
                        finally:
                            if isinstance(started["stdout"], int) and started["stdout"] > 2:
                                os.close(started["stdout"])
                            elif hasattr(started["stdout"], "close"):
                                started["stdout"].close()
                        self.assertEqual(out.returncode, 1, "exit status")
                        self.assertEqual(out.stderr.decode(),
                                         f"gravelantern: standard output: {error}\n",
                                         "standard error")


def on_a_terminal(arguments, cwd, env):
    """Runs the program with standard output a terminal of its own; returns
    the exit status and what it wrote there."""
    master, slave = os.openpty()
    try:
        program = subprocess.Popen([config.binary] + arguments, cwd=cwd, env=env,
                                   stdin=subprocess.DEVNULL, stdout=slave, stderr=subprocess.DEVNULL)
        os.close(slave)
        slave = None
        out = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # EIO: the program has closed the terminal
                break
            if not chunk:
                break
            out += chunk
        return program.wait(timeout=30), out
    finally:
        os.close(master)
        if slave is not None:
            os.close(slave)


def has_terminfo(name):
    return any(Path(d, name[0], name).is_file()
               for d in ("/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"))


# TERM (None: unset), NO_COLOR (None: unset), and whether the plan comes in colour.
PREVIEW_COLOURS = [
    ("xterm-256color", None, True),
    ("dumb", None, False),
    ("vt100", None, False),
    (None, None, False),
    ("xterm-256color", "1", False),
    ("xterm-256color", "", True),  # set but empty: no wish
]


class PreviewColourTest(unittest.TestCase):
    def test_the_plan_is_in_colour_only_where_the_terminal_has_colours_and_no_color_is_unset(self):
        with tempfile.TemporaryDirectory(prefix="gle2e-") as folder:
            rooms, links = mapwriter.rooms_in_a_row(3)
            Path(folder, "ROOMS.MAP").write_bytes(mapwriter.write_map(rooms, links=links))
            for term, no_color, colours in PREVIEW_COLOURS:
                with self.subTest(TERM=term, NO_COLOR=no_color):
                    if term and not has_terminfo(term):
                        self.skipTest(f"no terminfo entry for {term} here")
                    env = {"PATH": "/usr/bin:/bin", "HOME": folder, "LANG": "C.UTF-8"}
                    if term is not None:
                        env["TERM"] = term
                    if no_color is not None:
                        env["NO_COLOR"] = no_color
                    status, out = on_a_terminal(["--preview", "ROOMS.MAP", "--size", "30x8"],
                                                folder, env)
                    self.assertEqual(status, 0, "exit status")
                    text = out.decode("utf-8", "replace")
                    self.assertTrue(any("\u2800" <= c <= "\u28ff" for c in text),
                                    f"the plan in braille: {text[:80]!r}")
                    self.assertEqual("\x1b[" in text, colours, f"colour codes: {text[:80]!r}")


# How blood is broken so that the host will not run it: where it stands (on
# PATH, or in the game directory beside a DOS BLOOD.EXE that must not run in
# its place), its text and mode, the reason the browser gives, and the start
# of the line under it ("" for none).
UNRUNNABLE = [
    ("without a #! line", "bin", "echo started\n", 0o755, "Exec format error", ""),
    ("whose #! interpreter is missing", "bin", "#!/nonexistent/sh\necho started\n", 0o755,
     "No such file or directory", ""),
    ("without the execute bit", "bin", "#!/bin/sh\necho started\n", 0o644, "Permission denied",
     "It is not executable: make it so with chmod +x "),
    ("saved with Windows line ends", "bin", "#!/bin/sh\r\necho started\r\n", 0o755,
     "No such file or directory", "Its first line names the interpreter /bin/sh and a carriage"),
    ("without the execute bit beside BLOOD.EXE", "game", "#!/bin/sh\necho started\n", 0o644,
     "Permission denied", "It is not executable: make it so with chmod +x ./blood"),
]


class ProgramTest(FaultCase):
    def test_blood_found_but_not_run_is_named_with_the_reason_then_the_page_comes_back(self):
        for how, where, text, mode, reason, second in UNRUNNABLE:
            with self.subTest(how), self.row() as t:
                names = small_game(t, column=1)
                if where == "game":
                    (t.bin / "blood").unlink()
                    t.write("BLOOD.EXE", b"MZ" + bytes(62))
                    blood = t.game / "blood"
                    shown_as = "./blood"
                else:
                    blood = t.bin / "blood"
                    shown_as = str(blood)
                blood.write_text(text)
                blood.chmod(mode)
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.type("p")
                message = f"Cannot run {shown_as}: {reason}"

                def shown(s):
                    s.expect_written(2, "the report line")
                    s.expect_row(4, message)
                    if second:
                        s.expect_text(5, 1, second)
                    s.expect_written(5, "the key wait")
                    if s.find("Bad command") or s.find("DOSBox"):
                        raise Mismatch("another program's refusal is shown")
                t.eventually(shown, "the message and the key wait")
                time.sleep(0.3)
                check_now(t.screen(), shown, "still waiting for a key")
                t.type("x")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.escape_to_banner()


if __name__ == "__main__":
    sys.exit(main(__doc__.splitlines()[0]))
