#!/usr/bin/env python3
"""End-to-end tests of gravelantern: the real binary in an 80x25 tmux pane.

Every case gets a fresh game directory with maps made here, stand-in blood and
mapedit programs that note how they were started (and what the screen showed
at that moment), and a tmux server of its own, so the cases run side by side.

    run_e2e.py --binary build/gravelantern [-k TEXT ...] [-j JOBS]
"""

import argparse
import concurrent.futures
import itertools
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
from pathlib import Path

ROWS, COLS = 25, 80
WAIT_SECONDS = 10.0
POLL_SECONDS = 0.03

# DOS colour n is the terminal's 16-colour entry ANSI_OF_DOS[n % 8] (+8 when bright).
ANSI_OF_DOS = [0, 4, 2, 6, 1, 5, 3, 7]
DOS_NAMES = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
             "dark grey", "light blue", "light green", "light cyan", "light red",
             "light magenta", "yellow", "white"]

HEADER = "  GRAVELANTERN v1.0 - map browser and launcher for Blood".ljust(COLS)
HINT = "  Press [F1] for help"
NO_MAPS = "  Error: No maps in folder!"
DASHES_60 = "-" * 60
CRLF = "\r\n"

HELP_ROWS = {
    3: "         [ESC] = quit",
    4: "  [PAGE UP/DN] = cycle through pages",
    5: "        [HOME] = goto first map",
    6: "        [CRSR] = move cursor",
    7: "",
    8: "           [P] = play",
    9: "           [\\] = play quick",
    10: "           [M] = play without monsters",
    11: "",
    12: "           [E] = edit map",
    13: "         [DEL] = delete map",
    14: "           [U] = update browser",
    15: "           [Z] = write directory to textfile",
}
ABOUT_ROWS = {
    3: "",
    4: "    This product was written in march 2011 with the main goal of making",
    5: "    the process between playing and editing maps considerably more pleasant.",
    6: "    To all newcomers: don't be surprised if this little piece of software",
    7: "    becomes your main hub for all Blood related activities from now on! \u263a",
    8: "",
    9: "    Have loads of fun,",
    10: "    VARNEK/ZOK",
    11: "",
    12: "",
    13: "",
}

REFUSALS = {
    "play": "  Did a gargoyle just pee in your eyes? There's no map to play here!",
    "quick": "  Did you just trip over a delirium shroom? There's no map to play here!",
    "monsters": "  So you wanna play without monsters ey? That's easy when the map is missing!",
    "delete": "  Did a zombie just eat your brain? There's nothing to delete here!",
}


class Mismatch(Exception):
    """What the screen or a file shows differs from what is expected."""


class CaseFailure(Exception):
    pass


# ----------------------------------------------------------------------------
# Expected values


def entry(name):
    return name.ljust(16)


def number(n):
    return f" {n} "


def size_part(size):
    return "Size: ------" if size is None else f"Size:{number(size // 1024 + 1)}KB    "


def status_row(page, pages, count, size):
    """Row 18 right after a redraw and one pass; `size` None for an empty cell."""
    text = ("  Page:" + number(page) + "/" + number(pages)).ljust(28)
    text += ("Maps found:" + number(count)).ljust(28)
    return (text + size_part(size)).ljust(COLS)


def position_bytes(column, row, page):
    lines = [str(column), str(row), str(page), "", DASHES_60,
             "  GRAVELANTERN v1.0 browser position", DASHES_60,
             "  Do NOT modify this file, it is parsed by the map browser!"]
    return "".join(line + CRLF for line in lines).encode()


def episode_bytes(name):
    e = entry(name)
    lines = [DASHES_60, "  Episode file written by GRAVELANTERN v1.0", DASHES_60, "",
             "[EPISODE1]", "Title = " + e, "Map1 = " + e, "[" + e + "]", "Title = " + e]
    return "".join(line + CRLF for line in lines).encode()


BATCH_BYTES = b"Blood -ini zok!temp.ini\r\n"


def map_list_bytes(date, names):
    lines = ["-" * 46, "  This file was generated on " + date + " with",
             "  GRAVELANTERN v1.0", "-" * 46, "",
             "Total number of maps:" + number(len(names)), ""]
    lines += [entry(n) for n in names]
    return "".join(line + CRLF for line in lines).encode()


def grid_rows(names, page):
    """Rows 2 to 17 of `page` for the map names in listing order."""
    rows = {}
    for y in range(16):
        first = page * 80 + 5 * y
        rows[y + 2] = "".join(entry(n) for n in names[first:first + 5]).ljust(COLS)
    return rows


def catalogue(count):
    """Names in listing order with sizes: three small maps, NEWBOARD.MAP as
    entry 4, then empty maps, the last one 1 MiB (a four-digit size)."""
    sized = [("A000.MAP", 1024), ("A001.MAP", 1023), ("A002.MAP", 23456),
             ("NEWBOARD.MAP", 2100)]
    sized += [(f"Z{i:03}.MAP", 0) for i in range(4, count)]
    sized = sized[:count]
    name, _ = sized[-1]
    sized[-1] = (name, 1024 * 1024)
    return sized


# ----------------------------------------------------------------------------
# The screen as tmux shows it


CSI = re.compile(r"\x1b\[([0-9;:?]*)([@-~])")


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink", "bold")

    def __init__(self, ch=" ", fg=None, bg=None, blink=False, bold=False):
        self.ch, self.fg, self.bg, self.blink, self.bold = ch, fg, bg, blink, bold


def apply_sgr(state, text):
    params = [int(p) if p.isdigit() else 0 for p in text.replace(":", ";").split(";")] or [0]
    i = 0
    while i < len(params):
        p = params[i]
        if p == 0:
            state.update(fg=None, bg=None, blink=False, bold=False, reverse=False)
        elif p == 1:
            state["bold"] = True
        elif p in (5, 6):
            state["blink"] = True
        elif p == 7:
            state["reverse"] = True
        elif p == 22:
            state["bold"] = False
        elif p == 25:
            state["blink"] = False
        elif p == 27:
            state["reverse"] = False
        elif 30 <= p <= 37:
            state["fg"] = p - 30
        elif p == 39:
            state["fg"] = None
        elif 40 <= p <= 47:
            state["bg"] = p - 40
        elif p == 49:
            state["bg"] = None
        elif 90 <= p <= 97:
            state["fg"] = p - 90 + 8
        elif 100 <= p <= 107:
            state["bg"] = p - 100 + 8
        elif p in (38, 48) and i + 1 < len(params):
            key = "fg" if p == 38 else "bg"
            if params[i + 1] == 5 and i + 2 < len(params):
                state[key] = params[i + 2]
                i += 2
            elif params[i + 1] == 2 and i + 4 < len(params):
                state[key] = "rgb(%d,%d,%d)" % tuple(params[i + 2:i + 5])
                i += 4
        i += 1


def parse_cells(raw):
    """A 25x80 grid of cells from `capture-pane -e -p -N` output."""
    state = dict(fg=None, bg=None, blink=False, bold=False, reverse=False)
    grid = []
    for line in raw.split("\n")[:ROWS]:
        cells = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b":
                m = CSI.match(line, i)
                if m:
                    if m.group(2) == "m":
                        apply_sgr(state, m.group(1))
                    i = m.end()
                else:
                    i += 2
                continue
            fg, bg = state["fg"], state["bg"]
            if state["reverse"]:
                fg, bg = bg, fg
            cells.append(Cell(line[i], fg, bg, state["blink"], state["bold"]))
            i += 1
        grid.append((cells + [Cell() for _ in range(COLS)])[:COLS])
    while len(grid) < ROWS:
        grid.append([Cell() for _ in range(COLS)])
    return grid


def describe(fg, bg, blink):
    def name(c):
        if isinstance(c, int) and 0 <= c < 16:
            return DOS_NAMES[ANSI_OF_DOS.index(c % 8) + (8 if c >= 8 else 0)]
        return "default" if c is None else str(c)
    return f"{name(fg)} on {name(bg)}{' blinking' if blink else ''}"


class Screen:
    def __init__(self, text, raw):
        lines = text.split("\n")[:ROWS]
        self.lines = [(line + " " * COLS)[:COLS] for line in lines]
        self.lines += [" " * COLS] * (ROWS - len(self.lines))
        self.cells = parse_cells(raw)

    def text(self, row):
        return self.lines[row - 1]

    def find(self, needle):
        for r, line in enumerate(self.lines, 1):
            c = line.find(needle)
            if c >= 0:
                return r, c + 1
        return None

    def dump(self):
        return "\n".join(f"{r:2}|{line.rstrip()}" for r, line in enumerate(self.lines, 1))

    def expect_text(self, row, column, text):
        got = self.text(row)[column - 1:column - 1 + len(text)]
        if got != text:
            raise Mismatch(f"row {row} column {column}: want {text!r}, got {got!r}")

    def expect_row(self, row, text):
        self.expect_text(row, 1, text.ljust(COLS))

    def expect_colours(self, row, first, last, fg, bg, what=""):
        """Cells `first`..`last` of `row` in DOS colours fg on bg (fg >= 16 blinks)."""
        want = (ANSI_OF_DOS[fg % 8] + (8 if fg % 16 >= 8 else 0), ANSI_OF_DOS[bg % 8], fg >= 16)
        for col in range(first, last + 1):
            c = self.cells[row - 1][col - 1]
            got = (c.fg, c.bg, c.blink)
            if got != want or c.bold:
                raise Mismatch(
                    f"{what + ': ' if what else ''}row {row} column {col} ({c.ch!r}) is "
                    f"{describe(*got)}{' bold' if c.bold else ''}, want {describe(*want)}")


def expect_grid(s, names, page):
    """Rows 2 to 17 show `page`; cell colours are left to the caller."""
    for row, text in grid_rows(names, page).items():
        s.expect_row(row, text)


def cell_columns(column):
    return 16 * column + 1, 16 * column + 16


def expect_cursor(s, column, row, on_map):
    first, last = cell_columns(column)
    if on_map:
        s.expect_colours(row + 2, first, last, 0, 2, "cursor bar on a map")
    else:
        s.expect_colours(row + 2, first, last, 7 + 16, 5, "cursor bar on an empty cell")


def expect_browser(s, page, pages, count, size):
    s.expect_row(1, HEADER)
    s.expect_row(18, status_row(page, pages, count, size))


# ----------------------------------------------------------------------------
# One case's world: game directory, stand-ins, tmux server


STAND_IN = """#!/bin/sh
# Stand-in for {name}: notes how it was started and what the screen showed, then ends.
n=$(grep -c '^>> ' {record})
sleep 0.2
TMUX_TMPDIR={tmuxdir} tmux -L {socket} capture-pane -e -p -N > {snaps}/$n.e
TMUX_TMPDIR={tmuxdir} tmux -L {socket} capture-pane -p -N > {snaps}/$n.p
TMUX_TMPDIR={tmuxdir} tmux -L {socket} display -p '#{{cursor_flag}} #{{cursor_x}} #{{cursor_y}}' > {snaps}/$n.cursor
{{
  printf '>> %s\\n' {name}
  printf 'cwd %s\\n' "$(pwd -P)"
  printf 'tty %s\\n' "$(stty -a 2>/dev/null | tr ' ;' '\\n\\n' | grep -xE -- '-?(echo|icanon)' | tr '\\n' ' ')"
  for a in "$@"; do printf '[%s]\\n' "$a"; done
  printf '<<\\n'
}} >> {record}
"""

# Programs that only a shell reading the map names "$(X).MAP", "A&B.MAP" and
# "`Y`.MAP" as shell syntax would start.
TRAP_PROGRAMS = ["X", "Y", "B", "B.MAP"]

_ids = itertools.count(1)


class Harness:
    def __init__(self, binary, tmux_dir):
        self.binary = binary
        self.tmux_dir = tmux_dir
        self.root = Path(tempfile.mkdtemp(prefix="gle2e-")).resolve()
        self.game = self.root / "game"
        self.bin = self.root / "bin"
        self.snaps = self.root / "snaps"
        self.record = self.root / "record.txt"
        for d in (self.game, self.bin, self.snaps):
            d.mkdir()
        self.record.write_text("")
        self.socket = f"gle2e{os.getpid()}n{next(_ids)}"
        for name in ["blood", "mapedit"] + TRAP_PROGRAMS:
            script = self.bin / name
            script.write_text(STAND_IN.format(
                name=shlex.quote(name), record=shlex.quote(str(self.record)),
                snaps=shlex.quote(str(self.snaps)), socket=self.socket,
                tmuxdir=shlex.quote(str(self.tmux_dir))))
            script.chmod(0o755)
        self.runs = 0
        self.opened = False
        self.last_screen = None
        self.env = {}  # variables a case adds to or changes in the pane's shell

    # tmux ---------------------------------------------------------------

    def tmux(self, *args):
        env = dict(os.environ, TMUX_TMPDIR=str(self.tmux_dir), LANG="C.UTF-8")
        env.pop("TMUX", None)
        out = subprocess.run(["tmux", "-L", self.socket] + [str(a) for a in args],
                             env=env, capture_output=True, timeout=10)
        if out.returncode != 0:
            raise CaseFailure(f"tmux {' '.join(map(str, args))}: {out.stderr.decode().strip()}")
        return out.stdout.decode("utf-8", "replace")

    def open(self, width=COLS, height=ROWS):
        variables = {"PATH": f"{self.bin}:/usr/local/bin:/usr/bin:/bin", "HOME": str(self.root),
                     "TERM": "xterm-256color", "LANG": "C.UTF-8", "PS1": "$ ", "GL": self.binary}
        variables.update(self.env)
        shell = ["env", "-i"] + [f"{k}={v}" for k, v in variables.items()] + ["/bin/sh"]
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", width, "-y", height,
                  "-c", self.game, shlex.join(shell))
        self.opened = True
        size = self.tmux("display", "-p", "#{pane_width}x#{pane_height}").strip()
        if size != f"{width}x{height}":
            raise CaseFailure(f"pane is {size}, wanted {width}x{height}")
        self.wait_for(lambda s: s.text(1).startswith("$ "), "the shell prompt")

    def close(self):
        if self.opened:
            try:
                self.tmux("kill-server")
            except (CaseFailure, subprocess.TimeoutExpired):
                pass
        shutil.rmtree(self.root, ignore_errors=True)

    def screen(self):
        text = self.tmux("capture-pane", "-p", "-N")
        raw = self.tmux("capture-pane", "-e", "-p", "-N")
        self.last_screen = Screen(text, raw)
        return self.last_screen

    def cursor(self):
        flag, x, y = self.tmux("display", "-p", "#{cursor_flag} #{cursor_x} #{cursor_y}").split()
        return int(flag), int(x) + 1, int(y) + 1

    def keys(self, *names):
        for name in names:
            self.tmux("send-keys", name)

    def type(self, text):
        self.tmux("send-keys", "-l", text)

    def shell(self, line):
        self.type(line)
        self.keys("Enter")

    # the program --------------------------------------------------------

    def start(self, redirect=""):
        if not self.opened:
            self.open()
        self.runs += 1
        self.shell(f'"$GL"{redirect}; echo EXIT{self.runs}=$?')

    def wait_exit(self):
        pattern = re.compile(rf"EXIT{self.runs}=(\d+)")
        found = self.wait_for(lambda s: any(pattern.search(line) for line in s.lines),
                              "the program to end")
        return int(next(pattern.search(line) for line in found.lines if pattern.search(line)).group(1))

    def program_pid(self):
        shell = self.tmux("display", "-p", "#{pane_pid}").strip()
        children = Path(f"/proc/{shell}/task/{shell}/children").read_text().split()
        if not children:
            raise CaseFailure("the program is not running")
        return int(children[0])

    # waiting --------------------------------------------------------------

    def eventually(self, check, what, timeout=WAIT_SECONDS):
        """Polls the screen until `check(screen)` raises no Mismatch."""
        deadline = time.monotonic() + timeout
        while True:
            s = self.screen()
            try:
                check(s)
                return s
            except Mismatch as e:
                last = e
            if time.monotonic() > deadline:
                raise CaseFailure(f"{what}: {last}")
            time.sleep(POLL_SECONDS)

    def wait_for(self, predicate, what, timeout=WAIT_SECONDS):
        def check(s):
            if not predicate(s):
                raise Mismatch("not seen")
        return self.eventually(check, f"waiting for {what}", timeout)

    def wait_until(self, predicate, what, timeout=WAIT_SECONDS):
        deadline = time.monotonic() + timeout
        while not predicate():
            if time.monotonic() > deadline:
                raise CaseFailure(f"timed out waiting for {what}")
            time.sleep(POLL_SECONDS)

    def browser(self, page, pages, count, column, row, on_map, size="any"):
        """Waits for the page with the cursor bar on (column, row)."""
        def check(s):
            s.expect_row(1, HEADER)
            if size == "any":
                s.expect_text(18, 1, status_row(page, pages, count, None)[:56])
            else:
                s.expect_row(18, status_row(page, pages, count, size))
            expect_cursor(s, column, row, on_map)
        return self.eventually(check, f"the browser on page {page} with the cursor at {column},{row}")

    # files ----------------------------------------------------------------

    def make_maps(self, sized):
        for name, size in sized:
            with open(self.game / name, "wb") as f:
                if size >= 4096:
                    f.truncate(size)  # sparse: big maps cost nothing
                else:
                    f.write((b"BLM\x1a" + bytes(range(256)) * 16)[:size])
        return [n.upper() for n, _ in sized]

    def write(self, name, data):
        (self.game / name).write_bytes(data)

    def read(self, name):
        path = self.game / name
        return path.read_bytes() if path.exists() else None

    def write_position(self, column, row, page):
        self.write("position.zok", f"{column}\r\n{row}\r\n{page}\r\n".encode())

    def listing(self):
        return {p.name: (p.read_bytes() if p.is_file() else "<dir>") for p in self.game.iterdir()}

    def records(self):
        found = []
        for block in self.record.read_text().split(">> ")[1:]:
            lines = block.split("\n")
            found.append({
                "name": lines[0],
                "cwd": lines[1][4:],
                "tty": lines[2][4:].split(),
                "args": [l[1:-1] for l in lines[3:] if l.startswith("[")],
            })
        return found

    def wait_records(self, count):
        self.wait_until(lambda: self.record.read_text().count("<<\n") >= count,
                        f"{count} start(s) of a stand-in program")
        return self.records()

    def snapshot(self, k):
        text = (self.snaps / f"{k}.p").read_text(errors="replace")
        raw = (self.snaps / f"{k}.e").read_text(errors="replace")
        flag, x, y = (self.snaps / f"{k}.cursor").read_text().split()
        return Screen(text, raw), (int(flag), int(x) + 1, int(y) + 1)


def expect_equal(got, want, what):
    if got != want:
        raise CaseFailure(f"{what}: want {want!r}, got {got!r}")


def expect_true(cond, what):
    if not cond:
        raise CaseFailure(what)


def check_now(s, check, what):
    try:
        check(s)
    except Mismatch as e:
        raise CaseFailure(f"{what}: {e}")


# ----------------------------------------------------------------------------
# Cases


CASES = []


def case(name):
    def register(fn):
        CASES.append((name, fn))
        return fn
    return register


def small_game(t, column=0, row=0, page=0, own_ini=True):
    """ARENA.MAP, castle.map (listed as CASTLE.MAP), NEWBOARD.MAP; ARENA.INI."""
    t.make_maps([("ARENA.MAP", 700), ("castle.map", 9300), ("NEWBOARD.MAP", 2100)])
    if own_ini:
        t.write("ARENA.INI", b"[Episode1]\r\nTitle = Arena\r\nMap1 = ARENA.MAP\r\n")
    if column is not None:
        t.write_position(column, row, page)
    return ["ARENA.MAP", "CASTLE.MAP", "NEWBOARD.MAP"]


SMALL_SIZES = {"ARENA.MAP": 700, "CASTLE.MAP": 9300, "NEWBOARD.MAP": 2100}


def start_small(t, column=0, own_ini=True):
    names = small_game(t, column, 0, 0, own_ini)
    t.start()
    on_map = column < len(names)
    t.browser(1, 1, 3, column, 0, on_map, SMALL_SIZES[names[column]] if on_map else None)
    return names


def many_game(t, count, column=0, row=0, page=0):
    sized = catalogue(count)
    t.make_maps(sized)
    t.write_position(column, row, page)
    return [n for n, _ in sized], dict(sized)


def banner_check(s):
    s.expect_row(1, "")
    s.expect_row(2, "  GRAVELANTERN v1.0 - Let's make things bloodier")
    s.expect_row(3, "_" * 80)
    s.expect_colours(1, 1, 80, 7, 0, "row 1")
    s.expect_colours(2, 1, 19, 9, 0, "program name")
    s.expect_colours(2, 20, 39, 8, 0, "\" - Let's make things\"")
    s.expect_colours(2, 40, 48, 4, 0, "\" bloodier\"")
    s.expect_colours(3, 1, 80, 8, 0, "underscores")


# --- start-up and refusals ----------------------------------------------------


@case("start: no maps ends with the error line, no position file involved")
def _(t):
    t.start()
    expect_equal(t.wait_exit(), 0, "exit status")

    def check(s):
        s.expect_row(1, "")
        s.expect_text(2, 1, NO_MAPS + " " * (COLS - len(NO_MAPS)))
        s.expect_colours(2, 1, len(NO_MAPS), 7, 0, "error line")
        s.expect_text(3, 1, "EXIT1=0")
    check_now(t.screen(), check, "final screen")
    expect_true((t.game / "test.zok").is_file(), "test.zok is left behind")
    expect_true(not (t.game / "!bla.bla").exists(), "!bla.bla is gone")
    expect_true(not (t.game / "position.zok").exists(), "position.zok is not written")


@case("start: no maps among other files and a directory named OLD.MAP; garbage position file untouched")
def _(t):
    garbage = b"garbage, not numbers\r\n\x00\xff"
    t.write("position.zok", garbage)
    t.write("README.TXT", b"not a map\r\n")
    (t.game / "OLD.MAP").mkdir()
    t.start()
    expect_equal(t.wait_exit(), 0, "exit status")
    check_now(t.screen(), lambda s: s.expect_text(2, 1, NO_MAPS), "final screen")
    expect_equal(t.read("position.zok"), garbage, "position.zok")
    expect_true(not (t.game / "!bla.bla").exists(), "!bla.bla is gone")


@case("start: names that are not 8.3 names show as ~ aliases and are left out")
def _(t):
    t.make_maps([("ARENA.MAP", 700), ("arena.map", 10), ("LongFileName.map", 10),
                 ("two words.map", 10), ("a+b.map", 10)])
    t.write_position(0, 0, 0)
    t.start()
    s = t.browser(1, 1, 1, 0, 0, True)
    check_now(s, lambda s: expect_grid(s, ["ARENA.MAP"], 0), "grid")


@case("start: standard input and output not a terminal: one line on stderr, status 1")
def _(t):
    env = {k: v for k, v in os.environ.items() if k != "COMSPEC"}
    t.make_maps([("ARENA.MAP", 100)])
    out = subprocess.run([t.binary], cwd=t.game, stdin=subprocess.DEVNULL,
                         capture_output=True, timeout=10, env=env)
    expect_equal(out.returncode, 1, "exit status")
    expect_equal(out.stdout, b"", "standard output")
    lines = out.stderr.decode(errors="replace").splitlines()
    expect_true(len(lines) == 1 and lines[0].strip(), f"one error line on stderr, got {lines!r}")
    expect_equal(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files in the game directory")


for _redirect in [" < /dev/null", " > out.txt"]:
    @case(f"start: refused with{_redirect} in a terminal: status 1, nothing drawn")
    def _(t, redirect=_redirect):
        t.make_maps([("ARENA.MAP", 100)])
        t.start(redirect)
        expect_equal(t.wait_exit(), 1, "exit status")
        s = t.screen()
        expect_true(s.text(1).startswith('$ "$GL"'), "the screen was left alone")
        expect_true(s.text(2).strip() != "", "an error line under the command")
        expect_equal(s.text(3).strip(), "EXIT1=1", "row 3: one error line only")
        files = sorted(os.listdir(t.game))
        expect_equal([f for f in files if f != "out.txt"], ["ARENA.MAP"], "files in the game directory")
        if "out.txt" in files:
            expect_equal(t.read("out.txt"), b"", "redirected output")


for _size in [(70, 20), (80, 24), (79, 25)]:
    @case(f"start: terminal of {_size[0]}x{_size[1]} is refused with status 1")
    def _(t, size=_size):
        t.make_maps([("ARENA.MAP", 100)])
        t.open(*size)
        t.start()
        expect_equal(t.wait_exit(), 1, "exit status")
        s = t.screen()
        expect_true(s.text(1).startswith('$ "$GL"'), "the screen was left alone")
        expect_true(any(s.text(r).strip() for r in (2, 3)), "an error line under the command")
        expect_equal(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files in the game directory")


@case("start: without a position file the browser comes up and Escape saves a valid one")
def _(t):
    small_game(t, column=None)
    t.start()
    t.wait_for(lambda s: s.text(1) == HEADER and "Maps found: 3 " in s.text(18), "the browser")
    t.keys("Escape")
    expect_equal(t.wait_exit(), 0, "exit status")
    lines = t.read("position.zok").split(b"\r\n")
    numbers = [int(x) for x in lines[:3]]
    expect_true(0 <= numbers[0] <= 4 and 0 <= numbers[1] <= 15 and numbers[2] == 0,
                f"saved position in range, got {numbers}")


# --- the page view ------------------------------------------------------------


@case("browser: 170 maps: header, grid, status line, message line, cursor bar")
def _(t):
    names, _sizes = many_game(t, 170)
    t.start()

    def check(s):
        s.expect_row(1, HEADER)
        s.expect_colours(1, 1, 80, 14, 4, "header")
        expect_grid(s, names, 0)
        for row in range(2, 18):
            first = 17 if row == 2 else 1
            if row == 2:
                s.expect_colours(2, 17, 48, 7, 0, "map cells")
                s.expect_colours(2, 49, 64, 14, 0, "NEWBOARD.MAP")
                s.expect_colours(2, 65, 80, 7, 0, "map cells")
            else:
                s.expect_colours(row, first, 80, 7, 0, "map cells")
        expect_cursor(s, 0, 0, True)
        s.expect_row(18, status_row(1, 3, 170, 1024))
        s.expect_text(18, 1, "  Page:")
        s.expect_text(18, 29, "Maps found:")
        s.expect_text(18, 57, "Size: 2 KB    ")
        s.expect_colours(18, 1, 28, 14, 1, "page part")
        s.expect_colours(18, 29, 56, 11, 1, "count part")
        s.expect_colours(18, 57, 80, 7, 1, "size part")
        s.expect_text(19, 1, HINT.ljust(COLS))
        s.expect_colours(19, 1, len(HINT), 12, 1, "help hint")
        for row in range(20, 26):
            s.expect_row(row, "")
            s.expect_colours(row, 1, 80, 7, 0, "rows 20 to 25")
    t.eventually(check, "first page")
    expect_equal(t.cursor()[0], 0, "terminal cursor hidden while browsing")


@case("browser: size figures 2 KB, 1 KB, 23 KB, 1025 KB; an empty cell after it keeps the B")
def _(t):
    many_game(t, 170)
    t.start()
    t.browser(1, 3, 170, 0, 0, True, 1024)
    t.keys("Right")
    t.browser(1, 3, 170, 1, 0, True, 1023)
    t.keys("Right")
    s = t.browser(1, 3, 170, 2, 0, True, 23456)
    check_now(s, lambda s: s.expect_text(18, 57, "Size: 23 KB    "), "23,456 bytes")
    t.keys("Right")
    t.browser(1, 3, 170, 3, 0, True, 2100)  # on NEWBOARD.MAP
    t.keys("Right")

    def left_newboard(s):
        expect_cursor(s, 4, 0, True)
        s.expect_colours(2, 1, 48, 7, 0, "cells left behind")
        s.expect_colours(2, 49, 64, 14, 0, "NEWBOARD.MAP after the cursor left")
    t.eventually(left_newboard, "cursor leaves NEWBOARD.MAP")
    t.keys("PPage")  # page 3 of 3, cursor stays at column 4, row 0: entry 165
    t.browser(3, 3, 170, 4, 0, True, 0)
    t.keys("Down")   # entry 170, the 1 MiB map
    t.browser(3, 3, 170, 4, 1, True, 1024 * 1024)
    t.keys("Right")  # entry 171: empty
    t.eventually(lambda s: (s.expect_row(18, status_row(3, 3, 170, None)[:68] + "B"),
                            expect_cursor(s, 0, 2, False)),
                 "empty cell after a four-digit size")


# --- navigation ---------------------------------------------------------------


@case("navigate: Left on the first cell goes to the empty last cell of page 3; Right comes back")
def _(t):
    names, _ = many_game(t, 170)
    t.start()
    t.browser(1, 3, 170, 0, 0, True, 1024)
    t.keys("Left")

    def last_page(s):
        expect_browser(s, 3, 3, 170, None)
        expect_grid(s, names, 2)
        expect_cursor(s, 4, 15, False)
        s.expect_colours(2, 1, 80, 7, 0, "entries 161 to 165")
    t.eventually(last_page, "page 3, row 15, column 4")
    t.keys("Right")
    t.eventually(lambda s: (expect_browser(s, 1, 3, 170, 1024), expect_grid(s, names, 0),
                            expect_cursor(s, 0, 0, True)), "back on page 1, first cell")


@case("navigate: column and row wraps inside a page and across pages")
def _(t):
    many_game(t, 170, column=0, row=3, page=0)
    t.start()
    t.browser(1, 3, 170, 0, 3, True)
    t.keys("Left")
    t.browser(1, 3, 170, 4, 2, True)
    t.keys("Right")
    t.browser(1, 3, 170, 0, 3, True)
    t.keys("Up", "Up", "Up")
    t.browser(1, 3, 170, 0, 0, True)
    t.keys("Up")  # previous page from page 1: the last
    t.browser(3, 3, 170, 0, 15, False)
    t.keys("Down")  # next page from the last: the first
    t.eventually(lambda s: (expect_browser(s, 1, 3, 170, 1024), expect_cursor(s, 0, 0, True)),
                 "row 0 of page 1")


@case("navigate: Page Up and Page Down wrap, the cursor keeps its cell, Home; no save")
def _(t):
    names, _ = many_game(t, 170)
    before = t.read("position.zok")
    t.start()
    t.browser(1, 3, 170, 0, 0, True)
    for key, page in [("PPage", 3), ("NPage", 1), ("NPage", 2), ("NPage", 3), ("NPage", 1)]:
        t.keys(key)
        t.eventually(lambda s, page=page: (s.expect_text(18, 1, status_row(page, 3, 170, None)[:28]),
                                           expect_grid(s, names, page - 1),
                                           expect_cursor(s, 0, 0, True)), f"{key} to page {page}")
    t.keys("Down", "Right")
    t.browser(1, 3, 170, 1, 1, True)
    t.keys("NPage")
    t.browser(2, 3, 170, 1, 1, True)
    t.keys("Home")
    t.eventually(lambda s: (expect_browser(s, 1, 3, 170, 1024), expect_cursor(s, 0, 0, True),
                            expect_grid(s, names, 0)), "Home")
    expect_equal(t.read("position.zok"), before, "position.zok after paging and Home")


@case("navigate: exactly 80 maps: page 2 of 2 is empty and reachable")
def _(t):
    names, _ = many_game(t, 80)
    t.start()
    t.browser(1, 2, 80, 0, 0, True, 1024)
    t.keys("NPage")

    def empty_page(s):
        expect_browser(s, 2, 2, 80, None)
        expect_grid(s, names, 1)
        expect_cursor(s, 0, 0, False)
    t.eventually(empty_page, "the empty second page")
    t.keys("NPage")
    t.browser(1, 2, 80, 0, 0, True, 1024)
    t.keys("Up")
    t.eventually(lambda s: (expect_browser(s, 2, 2, 80, None), expect_cursor(s, 0, 15, False)),
                 "Up from row 0 goes to row 15 of the empty last page")


@case("browser: a message stays a while, then the timer writes the 80-column hint")
def _(t):
    start_small(t, column=3)
    t.type("p")
    t.eventually(lambda s: s.expect_row(19, REFUSALS["play"]), "play refusal")
    shown = time.monotonic()

    def hint_back(s):
        s.expect_row(19, HINT)
        s.expect_colours(19, 1, 80, 12, 1, "hint written by the timer")
    t.eventually(hint_back, "the hint after the message time", timeout=WAIT_SECONDS + 5)
    # 800 passes at the idle pace are about three seconds: not gone at once.
    expect_true(time.monotonic() - shown > 1.0, "the message stayed for at least a second")


@case("browser: a resize repaints the page from the cells")
def _(t):
    names = start_small(t, column=1)
    # Someone else's output wipes the pane; only a repaint brings the page back.
    with open(t.tmux("display", "-p", "#{pane_tty}").strip(), "w") as tty:
        tty.write("\x1b[0m\x1b[H\x1b[2Jwiped")
    t.wait_for(lambda s: s.text(1).startswith("wiped"), "the wiped pane")
    t.tmux("resize-window", "-x", 90, "-y", 30)
    s = t.eventually(lambda s: (expect_browser(s, 1, 1, 3, 9300), expect_grid(s, names, 0),
                                expect_cursor(s, 1, 0, True), s.expect_text(19, 1, HINT)),
                     "the repainted page")
    t.keys("Right")
    t.browser(1, 1, 3, 2, 0, True, 2100)


# --- leaving, restarting, failing --------------------------------------------


@case("exit: Escape saves the position, shows the banner; the next start comes back there")
def _(t):
    names, _ = many_game(t, 170)
    t.start()
    t.browser(1, 3, 170, 0, 0, True)
    t.keys("NPage", "Right", "Right", "Down")
    t.browser(2, 3, 170, 2, 1, True)
    t.keys("Escape")
    expect_equal(t.wait_exit(), 0, "exit status")
    expect_equal(t.read("position.zok"), position_bytes(2, 1, 1), "position.zok")
    s = t.screen()
    check_now(s, banner_check, "exit banner")
    expect_equal(s.text(4).rstrip(), "EXIT1=0", "row 4: the shell's output where the cursor was left")
    expect_equal(t.cursor()[0], 1, "terminal cursor visible after the end")
    t.start()
    s = t.browser(2, 3, 170, 2, 1, True)
    check_now(s, lambda s: s.expect_text(3, 33, entry(names[80 + 7])), "cell at column 2, row 1")
    t.keys("Escape")
    expect_equal(t.wait_exit(), 0, "exit status of the second run")
    expect_equal(t.read("position.zok"), position_bytes(2, 1, 1), "position.zok, unchanged cursor")


@case("exit: u rescans and keeps the cell, also on a page past the last after maps were removed")
def _(t):
    names, _ = many_game(t, 170, column=2, row=1, page=1)
    t.start()
    t.browser(2, 3, 170, 2, 1, True)
    t.type("u")
    t.wait_until(lambda: t.read("position.zok") == position_bytes(2, 1, 1), "the save before the rescan")
    t.browser(2, 3, 170, 2, 1, True)
    t.keys("NPage", "Down")  # page 3, column 2, row 2: entry 173, empty
    t.browser(3, 3, 170, 2, 2, False)
    for name in names[70:]:
        os.remove(t.game / name)
    t.type("U")

    def rescanned(s):
        expect_browser(s, 3, 1, 70, None)
        expect_grid(s, names[:70], 2)
        expect_cursor(s, 2, 2, False)
    t.eventually(rescanned, "rescan with 70 maps")
    expect_equal(t.read("position.zok"), position_bytes(2, 2, 2), "position.zok")


@case("exit: a map removed behind the program's back stops it with File not found")
def _(t):
    start_small(t)
    before = t.read("position.zok")
    os.remove(t.game / "ARENA.MAP")
    t.wait_for(lambda s: s.find("File not found") and s.find("Hit any key to return to system"),
               "the stop message")
    # Keys typed before the stop's pause ends are discarded: press until it ends.
    deadline = time.monotonic() + WAIT_SECONDS
    while not any(f"EXIT{t.runs}=" in line for line in t.screen().lines):
        expect_true(time.monotonic() < deadline, "the program did not end after a key")
        t.type("x")
        time.sleep(0.3)
    expect_equal(t.wait_exit(), 0, "exit status")
    expect_equal(t.read("position.zok"), before, "position.zok is not saved")
    expect_true(not t.screen().find("make things"), "no exit banner")


@case("exit: Ctrl+C writes *Break*, ends with 0 and restores the terminal")
def _(t):
    start_small(t)
    before = t.read("position.zok")
    t.keys("C-c")
    expect_equal(t.wait_exit(), 0, "exit status")
    s = t.screen()
    expect_true(s.text(19).startswith("*Break*"), f"row 19 starts with *Break*: {s.text(19)!r}")
    expect_equal(t.read("position.zok"), before, "position.zok is not saved")
    expect_terminal_restored(t)


@case("exit: SIGTERM restores the terminal")
def _(t):
    start_small(t)
    os.kill(t.program_pid(), signal.SIGTERM)
    t.wait_exit()
    expect_terminal_restored(t)


def expect_terminal_restored(t):
    expect_equal(t.cursor()[0], 1, "terminal cursor visible")
    t.shell("stty -a | tr ' ;' '\\n\\n' | grep -xE -- '-?(echo|icanon)' | tr '\\n' ' '; echo :STTY")
    s = t.wait_for(lambda s: any(line.rstrip().endswith(":STTY") and "echo" in line for line in s.lines),
                   "stty output")
    line = next(l for l in s.lines if l.rstrip().endswith(":STTY") and "echo" in l)
    expect_equal(sorted(line.split()[:-1]), ["echo", "icanon"], "terminal modes after the end")


# --- actions ------------------------------------------------------------------


PLAY_CASES = [
    # key, cell, arguments, own INI found, " with "/" without ", ending
    ("P", 0, ["-ini", "ARENA.INI"], True, " with ", "difficulty select..."),
    ("p", 1, ["-ini", "zok!temp.ini"], False, " with ", "difficulty select..."),
    ("m", 1, ["-nodudes", "-ini", "zok!temp.ini"], False, " without ", "monsters!"),
    ("M", 0, ["-nodudes", "-ini", "ARENA.INI"], True, " without ", "monsters!"),
]

for _play in PLAY_CASES:
    @case(f"play: {_play[0]!r} on {'ARENA.MAP with' if _play[3] else 'CASTLE.MAP without'} own INI runs blood {' '.join(_play[2])}")
    def _(t, play=_play):
        key, cell, args, found, middle, ending = play
        names = start_small(t, column=cell)
        ini = t.read("ARENA.INI")
        t.type(key)
        [rec] = t.wait_records(1)
        expect_equal(rec["name"], "blood", "program started")
        expect_equal(rec["args"], args, "blood's arguments")
        expect_equal(rec["cwd"], str(t.game), "blood's working directory")
        expect_equal(sorted(rec["tty"]), ["echo", "icanon"], "terminal modes handed to blood")
        snap, cursor = t.snapshot(0)
        running = "  Running Blood" + middle + ending
        run_row = 3 if found else 2

        def launch_screen(s):
            s.expect_row(1, "")
            if found:
                s.expect_row(2, "  ARENA.INI was found!")
                s.expect_colours(2, 1, 22, 10, 0, "found message")
            s.expect_row(run_row, running)
            s.expect_colours(run_row, 1, 15, 9, 0, "\"  Running Blood\"")
            s.expect_colours(run_row, 16, 15 + len(middle), 14, 0, repr(middle))
            s.expect_colours(run_row, 16 + len(middle), len(running), 9, 0, repr(ending))
            for row in range(run_row + 1, 26):
                s.expect_row(row, "")
        check_now(snap, launch_screen, "screen while blood runs")
        expect_equal(cursor, (1, 1, 5 if found else 4), "terminal cursor while blood runs (shown, column, row)")
        expect_equal(t.read("zok!temp.ini"), episode_bytes(names[cell]), "zok!temp.ini")
        expect_equal(t.read("zok!temp.bat"), BATCH_BYTES, "zok!temp.bat")
        expect_equal(t.read("position.zok"), position_bytes(cell, 0, 0), "position.zok")
        expect_equal(t.read("ARENA.INI"), ini, "ARENA.INI is only read")
        t.browser(1, 1, 3, cell, 0, True, SMALL_SIZES[names[cell]])


QUICK_CASES = [
    # key, cell, program, arguments
    ("\\", 0, "blood", ["-map", "ARENA.MAP"]),
    ("|", 1, "blood", ["-map", "castle.map"]),
    ("e", 0, "mapedit", ["ARENA.MAP"]),
    ("E", 1, "mapedit", ["castle.map"]),
]

for _quick in QUICK_CASES:
    @case(f"play: {_quick[0]!r} runs {_quick[2]} {' '.join(_quick[3])}, writes no file")
    def _(t, quick=_quick):
        key, cell, program, args = quick
        names = start_small(t, column=cell)
        before = t.listing()
        t.type(key)
        [rec] = t.wait_records(1)
        expect_equal(rec["name"], program, "program started")
        expect_equal(rec["args"], args, "arguments (the host file's own name)")
        snap, cursor = t.snapshot(0)

        def launch_screen(s):
            if program == "blood":
                running = "  Running Blood without difficulty select..."
                s.expect_row(1, "")
                s.expect_row(2, running)
                s.expect_colours(2, 1, 15, 9, 0, "\"  Running Blood\"")
                s.expect_colours(2, 16, 24, 14, 0, "\" without \"")
                s.expect_colours(2, 25, len(running), 9, 0, "\"difficulty select...\"")
                for row in range(3, 26):
                    s.expect_row(row, "")
            else:
                for row in range(1, 26):
                    s.expect_row(row, "")
                    s.expect_colours(row, 1, 80, 7, 0, "blank screen")
        check_now(snap, launch_screen, f"screen while {program} runs")
        expect_equal(cursor[0], 1, "terminal cursor shown while the program runs")
        t.browser(1, 1, 3, cell, 0, True, SMALL_SIZES[names[cell]])
        after = t.listing()
        after.pop("test.zok", None)
        before.pop("test.zok", None)
        expect_equal(after, before, "files of the game directory")


@case("play: keys on an empty cell are refused with their messages and start nothing")
def _(t):
    start_small(t, column=3)
    for key in ["e", "E"]:
        t.type(key)
    t.keys("Right")  # keys are taken in order: once the cursor moved, e and E were read
    t.browser(1, 1, 3, 4, 0, False, None)
    check_now(t.screen(), lambda s: s.expect_text(19, 1, HINT), "message line after e and E")
    t.keys("Left")
    t.browser(1, 1, 3, 3, 0, False, None)
    for key, refusal in [("p", "play"), ("P", "play"), ("\\", "quick"), ("|", "quick"),
                         ("m", "monsters"), ("M", "monsters"), ("DC", "delete")]:
        if key == "DC":
            t.keys("DC")
        else:
            t.type(key)

        def refused(s, refusal=refusal):
            s.expect_row(19, REFUSALS[refusal])
            s.expect_colours(19, 1, 80, 14, 4, "refusal")
            expect_cursor(s, 3, 0, False)
            s.expect_row(18, status_row(1, 1, 3, None))
        t.eventually(refused, f"refusal for {key!r}")
        t.keys("Home", "Right", "Right", "Right")  # back to the hint, cursor on the empty cell
        t.eventually(lambda s: (s.expect_text(19, 1, HINT + " "), expect_cursor(s, 3, 0, False)),
                     "redrawn page")
    expect_equal(t.records(), [], "programs started")
    expect_true(not (t.game / "zok!temp.ini").exists(), "no episode file")


@case("map list: z on an empty cell writes !maplist.txt over an !MAPLIST.TXT and reports it")
def _(t):
    names = start_small(t, column=3)
    t.write("!MAPLIST.TXT", b"an older list\r\n")
    for key in ["z", "Z"]:
        day = time.strftime("%m-%d-%Y")
        t.type(key)

        def reported(s):
            s.expect_row(19, "  Map directory written to: !MAPLIST.TXT")
            s.expect_colours(19, 1, 28, 0, 10, "\"  Map directory written to: \"")
            s.expect_colours(19, 29, 80, 1, 10, "\"!MAPLIST.TXT\" and blanks")
            expect_cursor(s, 3, 0, False)
            s.expect_row(18, status_row(1, 1, 3, None))
        t.eventually(reported, f"message after {key!r}")
        lists = [p.name for p in t.game.iterdir() if p.name.lower() == "!maplist.txt"]
        expect_equal(len(lists), 1, f"files named !maplist.txt in any case: {lists}")
        got = (t.game / lists[0]).read_bytes()
        want = [map_list_bytes(d, names) for d in (day, time.strftime("%m-%d-%Y"))]
        expect_true(got in want, f"!maplist.txt: want {want[0]!r}, got {got!r}")


DELETE_CANCELS = [("Y", "type"), ("n", "type"), ("N", "type"), ("Escape", "key"), ("DC", "key")]


def delete_prompt(t, column, name):
    question = "              Are you sure you want to delete " + entry(name) + "? (Y/N)"

    def prompting(s):
        s.expect_row(19, question)
        s.expect_text(19, 63, "? (Y/N)")
        s.expect_colours(19, 1, 80, 14, 4, "delete question")
        first, last = cell_columns(column)
        s.expect_colours(2, first, last, 0 + 16, 2, "selected cell while asking")
    t.keys("DC")
    t.eventually(prompting, "the delete question")


@case("delete: Y, n, N, Escape and a second Delete cancel and keep the file")
def _(t):
    names = start_small(t, column=0)
    before = t.read("position.zok")
    for key, how in DELETE_CANCELS:
        delete_prompt(t, 0, "ARENA.MAP")
        t.type(key) if how == "type" else t.keys(key)
        t.eventually(lambda s: (s.expect_text(19, 1, HINT + " "), expect_cursor(s, 0, 0, True),
                                expect_grid(s, names, 0)), f"page after cancelling with {key!r}")
        expect_true((t.game / "ARENA.MAP").exists(), f"ARENA.MAP kept after {key!r}")
    expect_equal(t.read("position.zok"), before, "position.zok")
    expect_equal(t.records(), [], "programs started")


@case("delete: y removes the file, rescans, the cursor stays on its cell")
def _(t):
    start_small(t, column=1)
    delete_prompt(t, 1, "CASTLE.MAP")

    def blank_bar(s):
        s.expect_row(19, "")
        s.expect_colours(19, 1, 80, 14, 4, "blank red bar between two questions")
        s.expect_colours(2, 17, 32, 0 + 16, 2, "selected cell while asking")
    t.eventually(blank_bar, "the question to blink off")
    t.eventually(lambda s: s.expect_text(19, 15, "Are you sure"), "the question to come back")
    t.type("y")
    t.wait_until(lambda: not (t.game / "castle.map").exists(), "castle.map to be deleted")
    s = t.browser(1, 1, 2, 1, 0, True, 2100)
    check_now(s, lambda s: expect_grid(s, ["ARENA.MAP", "NEWBOARD.MAP"], 0), "grid after the delete")
    expect_equal(t.read("position.zok"), position_bytes(1, 0, 0), "position.zok")
    expect_equal(sorted(os.listdir(t.game)),
                 ["ARENA.INI", "ARENA.MAP", "NEWBOARD.MAP", "position.zok", "test.zok"], "files")
    expect_equal(t.records(), [], "programs started")


@case("delete: deleting the only map ends with the no-maps error")
def _(t):
    t.make_maps([("ARENA.MAP", 700)])
    t.write_position(0, 0, 0)
    t.start()
    t.browser(1, 1, 1, 0, 0, True, 700)
    delete_prompt(t, 0, "ARENA.MAP")
    t.type("y")
    expect_equal(t.wait_exit(), 0, "exit status")
    check_now(t.screen(), lambda s: s.expect_text(2, 1, NO_MAPS), "final screen")
    expect_true(not (t.game / "ARENA.MAP").exists(), "ARENA.MAP deleted")
    expect_equal(t.read("position.zok"), position_bytes(0, 0, 0), "position saved before the delete")


# --- help and about -----------------------------------------------------------


def help_check(rows, credits=False):
    """The box on rows 2 to 17 with `rows`; on the about page rows 14 and 15
    hold the credit lines, whose wording is free: four blanks, then red text."""
    def check(s):
        for row in range(2, 18):
            if credits and row in (14, 15):
                text = s.text(row).rstrip()
                if not text.startswith("    ") or len(text) <= 4:
                    raise Mismatch(f"credit line on row {row}: {text!r}")
                s.expect_colours(row, 1, len(text), 4, 7, "credit line")
                s.expect_colours(row, len(text) + 1, 80, 1, 7, "box")
            else:
                s.expect_row(row, rows.get(row, ""))
                s.expect_colours(row, 1, 80, 1, 7, "box")
        s.expect_row(1, HEADER)
        s.expect_row(18, status_row(1, 1, 3, 9300))
        s.expect_row(19, "")
        s.expect_colours(19, 1, 80, 1, 1, "wiped message line")
    return check


@case("help: F1, F1, F1 shows help, about, then the page; an arrow on about only returns")
def _(t):
    start_small(t, column=1)
    for last_key in ["F1", "Right"]:
        t.keys("F1")
        t.eventually(help_check(HELP_ROWS), "help screen")
        t.keys("F1" if last_key == "F1" else "Down")
        t.eventually(help_check(ABOUT_ROWS, credits=True), "about screen")
        t.keys(last_key)
        t.eventually(lambda s: (expect_browser(s, 1, 1, 3, 9300), expect_cursor(s, 1, 0, True),
                                s.expect_text(19, 1, HINT)), f"page after {last_key} on about")
    expect_equal(t.records(), [], "programs started")


for _where, _keys in [("help", ["F1"]), ("about", ["F1", "F1"])]:
    @case(f"help: Escape on the {_where} screen saves the position and shows the banner")
    def _(t, keys=_keys, where=_where):
        start_small(t, column=1)
        t.keys("F1")
        t.eventually(help_check(HELP_ROWS), "help screen")
        if where == "about":
            t.keys("F1")
            t.wait_for(lambda s: s.text(4).startswith(ABOUT_ROWS[4]), "about screen")
        t.keys("Escape")
        expect_equal(t.wait_exit(), 0, "exit status")
        check_now(t.screen(), banner_check, "exit banner")
        expect_equal(t.read("position.zok"), position_bytes(1, 0, 0), "position.zok")


# --- names that a shell would read as syntax --------------------------------


@case("names: $(X).MAP, A&B.MAP and `Y`.MAP reach blood, mapedit and del as plain names")
def _(t):
    odd = ["$(X).MAP", "A&B.MAP", "`Y`.MAP"]
    names = sorted(t.make_maps([(n, 300) for n in odd] + [("ZED.MAP", 300)]))  # ZED before `Y`
    t.write_position(0, 0, 0)
    before = t.listing()
    t.start()
    want = []
    for name in odd:
        cell = names.index(name)
        t.keys("Home", *["Right"] * cell)
        t.browser(1, 1, 4, cell, 0, True, 300)
        t.type("\\")
        want.append({"name": "blood", "args": ["-map", name]})
        t.wait_records(len(want))
        t.browser(1, 1, 4, cell, 0, True, 300)
        t.type("e")
        want.append({"name": "mapedit", "args": [name]})
        t.wait_records(len(want))
    # Each delete rescans; the cursor stays on its cell, which then shows the next map.
    left = list(names)
    for cell, name in [(0, "$(X).MAP"), (0, "A&B.MAP"), (1, "`Y`.MAP")]:
        t.keys("Home", *["Right"] * cell)
        t.browser(1, 1, len(left), cell, 0, True, 300)
        delete_prompt(t, cell, name)
        t.type("y")
        t.wait_until(lambda name=name: not (t.game / name).exists(), f"{name} to be deleted")
        left.remove(name)
    t.browser(1, 1, 1, 1, 0, False, None)
    got = [{"name": r["name"], "args": r["args"]} for r in t.records()]
    expect_equal(got, want, "programs started")
    after = t.listing()
    expect_equal(after.pop("position.zok"), position_bytes(1, 0, 0), "position.zok")
    expect_true(after.pop("test.zok", None) is not None, "test.zok written")
    for name in odd:
        before.pop(name)
    before.pop("position.zok")
    expect_equal(after, before, "the other files of the game directory")
    expect_equal(sorted(os.listdir(t.bin)), sorted(["blood", "mapedit"] + TRAP_PROGRAMS),
                 "the stand-in directory")


# --- the game's own DOS programs under DOSBox ----------------------------------
#
# BLOOD.COM and MAPEDIT.COM are assembled here from tests/dos/tail.asm; each
# writes the command tail DOS handed it to BLOOD.TXT or MAPEDIT.TXT. DOSBox
# runs with SDL's dummy drivers and the case's private HOME.

DOS_TOOLS_MISSING = [p for p in ("dosbox", "nasm") if shutil.which(p) is None]
TAIL_SOURCE = Path(__file__).resolve().parent.parent / "dos" / "tail.asm"
HEADLESS = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
KEY_WAIT = "Press any key to continue . . ."


def dos_game(t, column):
    names = small_game(t, column)
    for program in ("BLOOD", "MAPEDIT"):
        subprocess.run(["nasm", "-f", "bin", "-o", str(t.game / f"{program}.COM"),
                        f"-DOUTPUT='{program}.TXT'", str(TAIL_SOURCE)],
                       check=True, capture_output=True, timeout=30)
    return names


DOSBOX_CASES = [
    # key, cell, file the program writes, the tail it must get (DOS drops trailing blanks)
    ("P", 0, "BLOOD.TXT", " -ini ARENA.INI"),
    ("p", 1, "BLOOD.TXT", " -ini zok!temp.ini"),
    ("m", 1, "BLOOD.TXT", " -nodudes -ini zok!temp.ini"),
    ("\\", 1, "BLOOD.TXT", " -map CASTLE.MAP"),
    ("e", 2, "MAPEDIT.TXT", " NEWBOARD.MAP"),
]

if DOS_TOOLS_MISSING:
    print(f"skipped: the DOSBox cases ({' and '.join(DOS_TOOLS_MISSING)} not installed)")
else:
    for _dos in DOSBOX_CASES:
        @case(f"dosbox: {_dos[0]!r} runs {_dos[2][:-4]}.COM under DOSBox with the tail {_dos[3]!r}")
        def _(t, dos=_dos):
            key, cell, output, tail = dos
            t.env.update(HEADLESS)
            names = dos_game(t, cell)
            t.start()
            t.browser(1, 1, 3, cell, 0, True, SMALL_SIZES[names[cell]])
            t.type(key)
            t.wait_until(lambda: t.read(output) is not None, f"{output} from the DOS program",
                         timeout=30)
            t.browser(1, 1, 3, cell, 0, True, SMALL_SIZES[names[cell]])
            expect_equal(t.read(output).decode(), tail, "the command tail the DOS program got")
            expect_equal(t.records(), [], "host programs started")
            if key in "pPmM":
                expect_equal(t.read("zok!temp.ini"), episode_bytes(names[cell]), "zok!temp.ini")

    @case("dosbox: what DOSBox writes to its output never reaches the browser's screen")
    def _(t):
        t.env.update(HEADLESS)
        chatty = t.bin / "dosbox"  # found on PATH before the real one
        chatty.write_text("#!/bin/sh\necho DOSBOX-OUT; echo DOSBOX-ERR >&2\n"
                          f"touch {shlex.quote(str(t.root / 'spoke'))}\nsleep 0.5\n"
                          f"exec {shlex.quote(shutil.which('dosbox'))} \"$@\"\n")
        chatty.chmod(0o755)
        names = dos_game(t, 0)
        t.start()
        t.browser(1, 1, 3, 0, 0, True, SMALL_SIZES[names[0]])
        t.type("e")
        t.wait_until(lambda: (t.root / "spoke").exists(), "the wrapped dosbox to start")
        time.sleep(0.2)
        expect_true(t.screen().find("DOSBOX-") is None, "DOSBox's output on the screen")
        t.wait_until(lambda: t.read("MAPEDIT.TXT") is not None, "MAPEDIT.TXT", timeout=30)
        t.browser(1, 1, 3, 0, 0, True, SMALL_SIZES[names[0]])
        expect_equal(t.read("MAPEDIT.TXT"), b" ARENA.MAP", "the command tail the editor got")

    for _missing, _env, _lines in [
        ("DOSBox", {"PATH": "{bin}"},
         ["BLOOD.COM is a DOS program and needs DOSBox to run.",
          "Install DOSBox (on Debian: sudo apt-get install dosbox) and try again."]),
        ("a display", {},
         ["DOSBox needs a graphical display to run BLOOD.COM.",
          "Start the browser from a terminal of your desktop session and try again."]),
    ]:
        @case(f"dosbox: without {_missing}, P says what is missing, waits for a key, the page comes back")
        def _(t, env=_env, lines=_lines):
            t.env.update({k: v.format(bin=t.bin) for k, v in env.items()})
            names = dos_game(t, 1)
            t.start()
            t.browser(1, 1, 3, 1, 0, True, SMALL_SIZES[names[1]])
            before = set(os.listdir(t.game))
            t.type("P")

            def message(s):
                s.expect_row(2, "  Running Blood with difficulty select...")
                s.expect_row(4, lines[0])
                s.expect_row(5, lines[1])
                s.expect_text(6, 1, KEY_WAIT)
            t.eventually(message, "the message and the key wait")
            time.sleep(0.3)
            check_now(t.screen(), message, "still waiting for a key")
            t.type("x")
            t.browser(1, 1, 3, 1, 0, True, SMALL_SIZES[names[1]])
            expect_equal(t.read("zok!temp.ini"), episode_bytes(names[1]), "zok!temp.ini")
            after = set(os.listdir(t.game))
            expect_equal(before - after, set(), "files lost")
            expect_equal(after - before, {"zok!temp.ini", "zok!temp.bat"}, "files added")
            expect_true(t.read("BLOOD.TXT") is None, "the DOS program did not run")
            expect_equal(t.records(), [], "host programs started")


# ----------------------------------------------------------------------------
# Runner


class Skip(Exception):
    """A case that cannot run here, with the reason printed instead of a failure."""


def run_case(harness, binary, tmux_dir, name, fn):
    started = time.monotonic()
    t = None
    try:
        t = harness(binary, tmux_dir)
        fn(t)
        return name, "ok", None, time.monotonic() - started
    except Skip as e:
        return name, "skip", str(e), time.monotonic() - started
    except Exception as e:  # a failure of any kind fails only this case
        detail = str(e) if isinstance(e, CaseFailure) else traceback.format_exc()
        if t is not None and t.last_screen is not None:
            detail += "\n  last screen:\n" + t.last_screen.dump()
        return name, "fail", detail, time.monotonic() - started
    finally:
        if t is not None:
            t.close()


def run_suite(cases, description, harness=None, prefix="gle2e-tmux-"):
    """Runs the selected cases side by side and prints the closing count."""
    harness = harness or Harness
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--binary", required=True, help="path of the built gravelantern")
    parser.add_argument("-k", action="append", default=[], metavar="TEXT",
                        help="run only the cases whose name contains TEXT (repeatable)")
    parser.add_argument("-j", "--jobs", type=int, default=4, help="cases run side by side")
    parser.add_argument("-v", "--verbose", action="store_true", help="list passing cases too")
    args = parser.parse_args()

    binary = str(Path(args.binary).resolve())
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        print("0 passed, 1 failed")
        return 1
    if not os.access(binary, os.X_OK):
        print(f"no program at {args.binary}")
        print("0 passed, 1 failed")
        return 1

    selected = [(n, f) for n, f in cases if not args.k or any(k in n for k in args.k)]
    tmux_dir = tempfile.mkdtemp(prefix=prefix)
    counts = {"ok": 0, "fail": 0, "skip": 0}
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            futures = [pool.submit(run_case, harness, binary, tmux_dir, n, f) for n, f in selected]
            for future in concurrent.futures.as_completed(futures):
                name, outcome, detail, seconds = future.result()
                counts[outcome] += 1
                if outcome == "fail":
                    print(f"FAIL  {name} ({seconds:.1f} s)\n  {detail}\n", flush=True)
                elif outcome == "skip":
                    print(f"skip  {name}: {detail}", flush=True)
                elif args.verbose:
                    print(f"ok    {name} ({seconds:.1f} s)", flush=True)
    finally:
        shutil.rmtree(tmux_dir, ignore_errors=True)
    closing = f"{counts['ok']} passed, {counts['fail']} failed"
    if counts["skip"]:
        closing += f", {counts['skip']} skipped"
    print(closing)
    return 1 if counts["fail"] else 0


def main():
    return run_suite(CASES, __doc__.splitlines()[0])


if __name__ == "__main__":
    sys.exit(main())
