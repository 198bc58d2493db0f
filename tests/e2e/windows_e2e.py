#!/usr/bin/env python3
"""End-to-end tests of the Windows build: gravelantern.exe under Wine in an
80x25 tmux pane, with the expectations and helpers of run_e2e.py.

Wine's console keeps the cells the program writes and draws them in the
pane, and turns the pane's keys into console key events, so the same screens
are checked as on Linux. (It shows VT sequences as text, so the program
writes its cells through the console's cell API there.) The stand-in blood.exe and mapedit.exe (tests/windows/StandIn.cpp,
built beside the program under standins/) log the command line they got.

    windows_e2e.py --binary build-windows/gravelantern.exe [-k TEXT ...] [-j JOBS]

WINEPREFIX names the prefix to use (made by the build); GRAVELANTERN_WINE the
Wine program, else wine64 or wine on PATH or in /usr/lib/wine.
"""

import os
import shutil
import sys
import time
from pathlib import Path, PureWindowsPath

sys.path.insert(0, str(Path(__file__).resolve().parent))
import run_e2e as e2e  # noqa: E402
from run_e2e import (COLS, HEADER, HELP_ROWS, ABOUT_ROWS, HINT, NO_MAPS, SMALL_SIZES,  # noqa: E402
                     CaseFailure, banner_check, check_now, delete_prompt, entry, expect_browser,
                     expect_cursor, expect_equal, expect_grid, expect_true, help_check,
                     many_game, map_list_bytes, position_bytes, small_game, start_small,
                     status_row)

# Keys as Wine's console reads them from the pane. Wine knows Home only as
# ESC [ H, while tmux sends ESC [ 1 ~ for it.
WINE_KEYS = {"Home": "1b 5b 48"}


def find_wine():
    for candidate in (os.environ.get("GRAVELANTERN_WINE"), shutil.which("wine64"),
                      shutil.which("wine"), "/usr/lib/wine/wine64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def windows_path(path):
    """The Wine name of a host path: drive Z: is the host's root."""
    return str(PureWindowsPath("Z:\\", *Path(path).parts[1:]))


def normalise_console_colours(cell):
    """Wine draws the console's cells itself: the plain attribute (light grey
    on black) as the terminal's default colours, and the blink bit as what it
    means in a console, a bright background. No DOS background is bright, so
    a bright one is the blink bit.

    Wine 8 sends a full colour reset for a light grey foreground and then
    leaves out the background when it has not changed, so such a cell shows
    the terminal's default background whatever the program wrote: its
    background cannot be checked: True for such a cell."""
    unsure = cell.fg is None and cell.bg is None
    if cell.fg is None:
        cell.fg = 7
    if cell.bg is None:
        cell.bg = 0
    if isinstance(cell.bg, int) and 8 <= cell.bg < 16:
        cell.bg -= 8
        cell.blink = True
    return unsure


class WineScreen(e2e.Screen):
    def expect_colours(self, row, first, last, fg, bg, what=""):
        if fg % 16 != 7:
            return super().expect_colours(row, first, last, fg, bg, what)
        # Light grey cells: the background where Wine drew it.
        for col in range(first, last + 1):
            if (row, col) not in self.unsure:
                super().expect_colours(row, col, col, fg, bg, what)
            else:
                super().expect_colours(row, col, col, 7, 0, what)


class Harness(e2e.Harness):
    def __init__(self, binary, tmux_dir):
        super().__init__(binary, tmux_dir)
        for script in self.bin.iterdir():  # the Linux stand-ins are no programs here
            script.unlink()
        standins = Path(binary).parent / "standins"
        for name in ("blood.exe", "mapedit.exe"):
            shutil.copy(standins / name, self.bin / name)
        self.env.update({
            "WINE": find_wine(), "WINEPREFIX": os.environ["WINEPREFIX"], "WINEDEBUG": "-all",
            "WINEPATH": windows_path(self.bin),
            "GRAVELANTERN_STANDIN_LOG": windows_path(self.record),
        })

    def screen(self):
        s = super().screen()
        s.__class__ = WineScreen
        s.unsure = set()
        for r, row in enumerate(s.cells, 1):
            for col, c in enumerate(row, 1):
                if normalise_console_colours(c):
                    s.unsure.add((r, col))
        return s

    def start(self, redirect=""):
        if not self.opened:
            self.open()
        self.runs += 1
        self.shell(f'"$WINE" "$GL"{redirect}; echo EXIT{self.runs}=$?')

    def keys(self, *names):
        for name in names:
            if name in WINE_KEYS:
                self.tmux("send-keys", "-H", *WINE_KEYS[name].split())
            else:
                self.tmux("send-keys", name)

    def records(self):
        found = []
        for block in self.record.read_text(encoding="utf-8").split(">> ")[1:]:
            lines = block.split("\n")
            fields = dict(line.split(" ", 1) for line in lines[1:4])
            found.append({
                "name": lines[0],
                "cwd": fields["cwd"],
                "console": fields["console"].split(),
                "line": fields["line"],
                "args": [line[1:-1] for line in lines[4:] if line.startswith("[")],
            })
        return found

    def wait_records(self, count):
        self.wait_until(lambda: self.record.read_text(encoding="utf-8").count("<<\n") >= count,
                        f"{count} start(s) of a stand-in program")
        return self.records()


CASES = []


def case(name):
    def register(fn):
        CASES.append((name, fn))
        return fn
    return register


def return_from_standin(t, running_row):
    """The stand-in shows its arguments where the cursor was left and waits for Enter."""
    t.wait_for(lambda s: "Press Enter to return to the browser" in "".join(s.lines),
               "the stand-in's prompt")
    s = t.screen()
    expect_true(s.text(running_row).rstrip().endswith("was started with 1 argument(s):") or
                "was started with" in s.text(running_row),
                f"the stand-in writes from row {running_row}: {s.text(running_row)!r}")
    t.keys("Enter")


# --- start-up ---------------------------------------------------------------------


@case("start: 170 maps: header, grid, status line, message line, cursor bar, colours")
def _(t):
    names, _sizes = many_game(t, 170)
    t.start()

    def check(s):
        s.expect_row(1, HEADER)
        s.expect_colours(1, 1, 80, 14, 4, "header")
        expect_grid(s, names, 0)
        s.expect_colours(2, 17, 48, 7, 0, "map cells")
        s.expect_colours(2, 49, 64, 14, 0, "NEWBOARD.MAP")
        for row in range(3, 18):
            s.expect_colours(row, 1, 80, 7, 0, "map cells")
        expect_cursor(s, 0, 0, True)
        s.expect_row(18, status_row(1, 3, 170, 1024))
        s.expect_colours(18, 1, 28, 14, 1, "page part")
        s.expect_colours(18, 29, 56, 11, 1, "count part")
        s.expect_colours(18, 57, 80, 7, 1, "size part")
        s.expect_text(19, 1, HINT.ljust(COLS))
        s.expect_colours(19, 1, len(HINT), 12, 1, "help hint")
        for row in range(20, 26):
            s.expect_row(row, "")
    t.eventually(check, "first page", timeout=20)
    expect_equal(t.cursor()[0], 0, "console cursor hidden while browsing")


@case("start: no maps ends with the error line")
def _(t):
    t.start()
    status = t.wait_exit()
    check_now(t.screen(), lambda s: s.expect_text(2, 1, NO_MAPS), "final screen")
    expect_equal(status, 0, "exit status")


for _size in [(70, 20), (80, 24), (79, 25)]:
    @case(f"start: a console of {_size[0]}x{_size[1]} is refused with status 1")
    def _(t, size=_size):
        t.make_maps([("ARENA.MAP", 100)])
        t.open(*size)
        t.start()
        expect_equal(t.wait_exit(), 1, "exit status")
        s = t.screen()
        expect_true(s.text(1).startswith('$ "$WINE" "$GL"'), "the screen was left alone")
        expect_true(any(s.text(r).strip() for r in (2, 3)), "an error line under the command")
        expect_equal(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files in the game directory")


@case("start: standard input not a console: one error line, status 1")
def _(t):
    t.make_maps([("ARENA.MAP", 100)])
    t.start(" < /dev/null")
    expect_equal(t.wait_exit(), 1, "exit status")
    s = t.screen()
    expect_true(s.text(2).strip() != "", "an error line under the command")
    expect_equal(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files in the game directory")


# --- moving around ----------------------------------------------------------------


@case("navigate: arrows wrap across rows and pages; Page Up, Page Down and Home")
def _(t):
    names, _ = many_game(t, 170, column=0, row=3, page=0)
    t.start()
    t.browser(1, 3, 170, 0, 3, True)
    t.keys("Left")
    t.browser(1, 3, 170, 4, 2, True)
    t.keys("Right")
    t.browser(1, 3, 170, 0, 3, True)
    t.keys("Up", "Up", "Up", "Up")
    t.browser(3, 3, 170, 0, 15, False)
    t.keys("Down")
    t.browser(1, 3, 170, 0, 0, True, 1024)
    for key, page in [("PPage", 3), ("NPage", 1), ("NPage", 2)]:
        t.keys(key)
        t.eventually(lambda s, page=page: (s.expect_text(18, 1, status_row(page, 3, 170, None)[:28]),
                                           expect_grid(s, names, page - 1),
                                           expect_cursor(s, 0, 0, True)), f"{key} to page {page}")
    t.keys("Down", "Right")
    t.browser(2, 3, 170, 1, 1, True)
    t.keys("Home")
    t.eventually(lambda s: (expect_browser(s, 1, 3, 170, 1024), expect_cursor(s, 0, 0, True),
                            expect_grid(s, names, 0)), "Home")


# --- launching ---------------------------------------------------------------------


for _key, _cell, _args, _running in [
        ("P", 0, ["-ini", "ARENA.INI"], 3),
        ("p", 1, ["-ini", "zok!temp.ini"], 2),
        ("\\", 1, ["-map", "castle.map"], 2)]:
    @case(f"play: {_key!r} starts blood.exe with {' '.join(_args)} and a line it reads back")
    def _(t, key=_key, cell=_cell, args=_args, running=_running):
        names = start_small(t, column=cell)
        t.type(key)
        [rec] = t.wait_records(1)
        expect_equal(rec["name"], "blood", "program started")
        expect_equal(rec["args"], args, "blood's arguments as it reads them")
        expect_true(rec["line"].endswith(" " + " ".join(args)), f"blood's command line: {rec['line']!r}")
        expect_equal(rec["cwd"], windows_path(t.game), "blood's working directory")
        expect_equal(rec["console"], ["line", "echo", "processed"], "console modes handed to blood")
        s = t.screen()
        check_now(s, lambda s: (s.expect_row(1, ""),
                                s.expect_text(running, 1, "  Running Blood")), "screen while blood runs")
        return_from_standin(t, running + 2)
        t.browser(1, 1, 3, cell, 0, True, SMALL_SIZES[names[cell]])
        if key in "pP":
            expect_equal(t.read("position.zok"), position_bytes(cell, 0, 0), "position.zok")


@case("names: A&B.MAP and %X%.MAP reach blood as plain arguments, nothing else runs")
def _(t):
    odd = ["A&B.MAP", "%X%.MAP"]
    names = sorted(t.make_maps([(n, 300) for n in odd]))
    t.write_position(0, 0, 0)
    t.start()
    for cell, name in enumerate(names):
        t.keys("Home", *["Right"] * cell)
        t.browser(1, 1, 2, cell, 0, True, 300)
        t.type("\\")
        records = t.wait_records(cell + 1)
        expect_equal(records[-1]["args"], ["-map", name], f"blood's arguments for {name}")
        t.keys("Enter")
    expect_equal(sorted(os.listdir(t.bin)), ["blood.exe", "mapedit.exe"], "the stand-in directory")


KEY_WAIT = "Press any key to continue . . ."


@case("programs: a blood.bat on PATH is never run: Bad command or file name, a key, the page")
def _(t):
    for name in ("blood.exe", "mapedit.exe"):
        (t.bin / name).unlink()
    ran = t.root / "ran.txt"
    (t.bin / "blood.bat").write_bytes(f"echo ran > {windows_path(ran)}\r\n".encode())
    start_small(t, column=1)
    t.type("\\")
    t.eventually(lambda s: (s.expect_row(4, "Bad command or file name"),
                            s.expect_text(5, 1, KEY_WAIT)), "the interpreter's answer")
    t.type("x")
    t.browser(1, 1, 3, 1, 0, True, SMALL_SIZES["CASTLE.MAP"])
    time.sleep(0.5)
    expect_true(not ran.exists(), "blood.bat was run")


@case("programs: a DOS BLOOD.EXE of the game directory runs under dosbox.exe from PATH")
def _(t):
    shutil.copy(Path(t.binary).parent / "standins" / "dosbox.exe", t.bin / "dosbox.exe")
    (t.bin / "blood.exe").unlink()
    small_game(t, column=1)
    t.write("BLOOD.EXE", b"MZ" + bytes(62))  # a DOS header, no Windows program after it
    t.start()
    t.browser(1, 1, 3, 1, 0, True, SMALL_SIZES["CASTLE.MAP"])
    t.type("p")
    [rec] = t.wait_records(1)
    expect_equal(rec["name"], "dosbox", "program started")
    expect_equal(rec["args"], ["-c", "mount -u c", "-c", f'mount c "{windows_path(t.game)}"',
                               "-c", "c:", "-c", "blood -ini zok!temp.ini", "-c", "exit"],
                 "DOSBox's arguments")
    t.keys("Enter")
    t.browser(1, 1, 3, 1, 0, True, SMALL_SIZES["CASTLE.MAP"])


@case("stop: a map removed behind the program's back: File not found, a key ends it")
def _(t):
    start_small(t)
    before = t.read("position.zok")
    os.remove(t.game / "ARENA.MAP")
    t.wait_for(lambda s: s.find("File not found") and s.find("Hit any key to return to system"),
               "the stop message")
    deadline = time.monotonic() + e2e.WAIT_SECONDS
    while not any(f"EXIT{t.runs}=" in line for line in t.screen().lines):
        expect_true(time.monotonic() < deadline, "the program did not end after a key")
        t.type("x")
        time.sleep(0.3)
    t.wait_exit()
    expect_equal(t.read("position.zok"), before, "position.zok is not saved")


# --- files --------------------------------------------------------------------------


@case("delete: Delete then y removes the map and rescans")
def _(t):
    start_small(t, column=1)
    delete_prompt(t, 1, "CASTLE.MAP")
    t.type("y")
    t.wait_until(lambda: not (t.game / "castle.map").exists(), "castle.map to be deleted")
    s = t.browser(1, 1, 2, 1, 0, True, 2100)
    check_now(s, lambda s: expect_grid(s, ["ARENA.MAP", "NEWBOARD.MAP"], 0), "grid after the delete")
    expect_equal(sorted(os.listdir(t.game)),
                 ["ARENA.INI", "ARENA.MAP", "NEWBOARD.MAP", "position.zok", "test.zok"], "files")


@case("map list: z writes !maplist.txt and reports it")
def _(t):
    names = start_small(t, column=3)
    day = time.strftime("%m-%d-%Y")
    t.type("z")
    t.eventually(lambda s: s.expect_row(19, "  Map directory written to: !MAPLIST.TXT"), "message")
    got = t.read("!maplist.txt")
    want = [map_list_bytes(d, names) for d in (day, time.strftime("%m-%d-%Y"))]
    expect_true(got in want, f"!maplist.txt: want {want[0]!r}, got {got!r}")


# --- help and leaving ---------------------------------------------------------------


@case("help: F1 shows help, F1 about, a key the page again")
def _(t):
    start_small(t, column=1)
    t.keys("F1")
    t.eventually(help_check(HELP_ROWS), "help screen")
    t.keys("F1")
    t.eventually(help_check(ABOUT_ROWS, credits=True), "about screen")
    t.keys("Down")
    t.eventually(lambda s: (expect_browser(s, 1, 1, 3, 9300), expect_cursor(s, 1, 0, True)),
                 "the page")


@case("exit: Escape saves the position and leaves the banner in the console")
def _(t):
    many_game(t, 170)
    t.start()
    t.browser(1, 3, 170, 0, 0, True)
    t.keys("NPage", "Right", "Right", "Down")
    t.browser(2, 3, 170, 2, 1, True)
    t.keys("Escape")
    expect_equal(t.wait_exit(), 0, "exit status")
    expect_equal(t.read("position.zok"), position_bytes(2, 1, 1), "position.zok")
    s = t.screen()
    check_now(s, banner_check, "exit banner")
    expect_equal(t.cursor()[0], 1, "console cursor visible after the end")


@case("exit: Ctrl+C writes *Break*, ends with 0 and saves nothing")
def _(t):
    start_small(t)
    before = t.read("position.zok")
    t.keys("C-c")
    expect_equal(t.wait_exit(), 0, "exit status")
    expect_true(t.screen().find("*Break*") is not None, "*Break* on the screen")
    expect_equal(t.read("position.zok"), before, "position.zok is not saved")


def main():
    if find_wine() is None or "WINEPREFIX" not in os.environ:
        print("Wine or WINEPREFIX missing")
        print("0 passed, 1 failed")
        return 1
    return e2e.run_suite(CASES, __doc__.splitlines()[0], Harness, "gle2e-wine-")


if __name__ == "__main__":
    sys.exit(main())
