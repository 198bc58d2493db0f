"""The world of an end-to-end test: the real binary in an 80x25 tmux pane.

Each test gets a fresh game directory with maps made here, stand-in blood and
mapedit programs that note how they were started (and what the screen showed
at that moment), and a tmux server of its own, so tests run side by side.

The screen is read as the terminal emulator shows it: its text, and the
colours, blink and bold of every cell. The words and the layout of the
program's screens are pinned by the unit tests; the tests here read values
(page, count, size), names from their own fixtures, and colours, and they
check what only a real terminal shows.

`main()` runs the unittest test cases of the calling module in parallel.
"""

import argparse
import concurrent.futures
import contextlib
import itertools
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

ROWS, COLS = 25, 80
WAIT_SECONDS = 10.0
POLL_SECONDS = 0.03

# DOS colour n is the terminal's 16-colour entry ANSI_OF_DOS[n % 8] (+8 when bright).
ANSI_OF_DOS = [0, 4, 2, 6, 1, 5, 3, 7]
DOS_NAMES = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
             "dark grey", "light blue", "light green", "light cyan", "light red",
             "light magenta", "yellow", "white"]

# DOS colours of the parts of the page, as (foreground, background); a
# foreground of 16 or more blinks.
HEADER_COLOURS = (14, 4)
MAP_COLOURS = (7, 0)
NEWBOARD_COLOURS = (14, 0)
BAR_ON_MAP = (0, 2)
BAR_ON_EMPTY = (7 + 16, 5)
HINT_COLOURS = (12, 1)
MESSAGE_COLOURS = (14, 4)  # refusals and the delete question
BOX_COLOURS = (1, 7)       # help and about

CRLF = b"\r\n"

# Where the program's state is read: row 18, as page, pages, count and the
# size figure in KB ("------" for an empty cell).
STATUS = re.compile(r"  Page: (\S+) / (\S+) +Maps found: (\S+) +Size: (-+|\d+)")


class Mismatch(AssertionError):
    """What the screen shows differs from what is expected (for now)."""


# ----------------------------------------------------------------------------
# Expected values from the tests' own fixtures


def entry(name):
    """A map name as the table and the grid hold it."""
    return name.ljust(16)


def grid_rows(names, page):
    """Rows 2 to 17 of `page` for the map names in listing order."""
    rows = {}
    for y in range(16):
        first = page * 80 + 5 * y
        rows[y + 2] = "".join(entry(n) for n in names[first:first + 5]).ljust(COLS)
    return rows


def position_numbers(data):
    """The cursor column, row and page a position file starts with."""
    return [line.decode() for line in data.split(CRLF)[:3]] if data is not None else None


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


def parse_cells(raw, cols=COLS):
    """A 25xCOLS grid of cells from `capture-pane -e -p -N` output (`cols`
    wide for a wider pane)."""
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
        grid.append((cells + [Cell() for _ in range(cols)])[:cols])
    while len(grid) < ROWS:
        grid.append([Cell() for _ in range(cols)])
    return grid


def ansi_colours(colours):
    """The emulator's (foreground, background, blink) for DOS colours."""
    fg, bg = colours
    return ANSI_OF_DOS[fg % 8] + (8 if fg % 16 >= 8 else 0), ANSI_OF_DOS[bg % 8], fg >= 16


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

    def extent(self, row):
        """The last column of `row` that holds text, 0 for a blank row."""
        return len(self.text(row).rstrip())

    def find(self, needle):
        for r, line in enumerate(self.lines, 1):
            c = line.find(needle)
            if c >= 0:
                return r, c + 1
        return None

    def dump(self):
        return "\n".join(f"{r:2}|{line.rstrip()}" for r, line in enumerate(self.lines, 1))

    def status(self):
        """Row 18 as (page, pages, count, size in KB)."""
        m = STATUS.match(self.text(18))
        if not m:
            raise Mismatch(f"row 18 is no status line: {self.text(18).rstrip()!r}")
        return m.groups()

    def expect_text(self, row, column, text):
        got = self.text(row)[column - 1:column - 1 + len(text)]
        if got != text:
            raise Mismatch(f"row {row} column {column}: want {text!r}, got {got!r}")

    def expect_row(self, row, text):
        self.expect_text(row, 1, text.ljust(COLS))

    def expect_blank(self, row):
        self.expect_row(row, "")

    def expect_written(self, row, what):
        if not self.extent(row):
            raise Mismatch(f"{what}: row {row} is blank")

    def expect_colours(self, row, first, last, colours, what=""):
        """Cells `first`..`last` of `row` in DOS colours (foreground, background)."""
        want = ansi_colours(colours)
        for col in range(first, last + 1):
            c = self.cells[row - 1][col - 1]
            got = (c.fg, c.bg, c.blink)
            if got != want or c.bold:
                raise Mismatch(
                    f"{what + ': ' if what else ''}row {row} column {col} ({c.ch!r}) is "
                    f"{describe(*got)}{' bold' if c.bold else ''}, want {describe(*want)}")

    def expect_runs(self, row, runs, what):
        """The text of `row` in runs of the DOS colours `runs`, left to right."""
        got = []
        for col in range(1, self.extent(row) + 1):
            c = self.cells[row - 1][col - 1]
            colours = (c.fg, c.bg, c.blink, c.bold)
            if not got or got[-1] != colours:
                got.append(colours)
        want = [ansi_colours(r) + (False,) for r in runs]
        if got != want:
            def names(cells):
                return [describe(*c[:3]) + (" bold" if c[3] else "") for c in cells]
            raise Mismatch(f"{what}: row {row} in {names(got)}, want {names(want)}")


def expect_grid(s, names, page):
    """Rows 2 to 17 show `page`; cell colours are left to the caller."""
    for row, text in grid_rows(names, page).items():
        s.expect_row(row, text)


def cell_columns(column):
    return 16 * column + 1, 16 * column + 16


def expect_cursor(s, column, row, on_map):
    first, last = cell_columns(column)
    if on_map:
        s.expect_colours(row + 2, first, last, BAR_ON_MAP, "cursor bar on a map")
    else:
        s.expect_colours(row + 2, first, last, BAR_ON_EMPTY, "cursor bar on an empty cell")


def expect_status(s, page, pages, count, kb="any"):
    """Row 18 with these values; `kb` None for an empty cell, "any" for any size."""
    got = s.status()
    want = (str(page), str(pages), str(count), "------" if kb is None else str(kb))
    if got[:3] != want[:3] or (kb != "any" and got[3] != want[3]):
        raise Mismatch(f"status line: want {want}, got {got}")


def expect_header(s):
    s.expect_written(1, "header")
    s.expect_colours(1, 1, COLS, HEADER_COLOURS, "header")


def expect_hint(s, rest=None):
    """Row 19 holds the help hint: its text light red on the blue row, the
    rest of the row in `rest` (None: any colour on blue)."""
    s.expect_written(19, "help hint")
    s.expect_runs(19, [HINT_COLOURS], "help hint")
    if rest is not None:
        s.expect_colours(19, s.extent(19) + 1, COLS, rest, "the row after the hint")
        return
    for col in range(s.extent(19) + 1, COLS + 1):
        c = s.cells[18][col - 1]
        if c.bg != ANSI_OF_DOS[1]:
            raise Mismatch(f"row 19 column {col} after the hint is not on blue: "
                           f"{describe(c.fg, c.bg, c.blink)}")


def expect_message(s):
    """Row 19 holds a message: text across the yellow on red row."""
    s.expect_written(19, "message")
    s.expect_colours(19, 1, COLS, MESSAGE_COLOURS, "message")


def expect_default_colours(s, first_row, last_row=ROWS, first_col=1):
    """Nothing painted from (first_row, first_col) to the end of `last_row`:
    every cell in the terminal's own colours."""
    for row in range(first_row, last_row + 1):
        for col in range(first_col if row == first_row else 1, COLS + 1):
            c = s.cells[row - 1][col - 1]
            if (c.fg, c.bg, c.blink, c.bold) != (None, None, False, False):
                raise Mismatch(f"row {row} column {col} ({c.ch!r}) is "
                               f"{describe(c.fg, c.bg, c.blink)}, want the terminal's own colours")


def expect_command_line(s, row=1):
    """The shell's command line that started the program, left as it was."""
    if not s.text(row).startswith("$ "):
        raise Mismatch(f"row {row}: want the command line, got {s.text(row).rstrip()!r}")


def expect_banner(s):
    """The exit banner as printed back under the command line of row 1: its
    blank first row left out, the program's name in light blue, dark grey
    and red words on row 2, a dark grey rule on row 3, and nothing painted
    after them."""
    expect_command_line(s)
    s.expect_runs(2, [(9, 0), (8, 0), (4, 0)], "the banner's words")
    s.expect_colours(3, 1, COLS, (8, 0), "the rule")
    s.expect_text(3, 1, s.text(3)[0] * COLS)
    expect_default_colours(s, 2, 2, s.extent(2) + 1)
    expect_default_colours(s, 4)


def expect_no_banner(s):
    try:
        expect_banner(s)
    except Mismatch:
        return
    raise Mismatch("the exit banner is shown")


def check_now(s, check, what):
    try:
        check(s)
    except Mismatch as e:
        raise AssertionError(f"{what}: {e}") from None


# ----------------------------------------------------------------------------
# One test's world: game directory, stand-ins, tmux server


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
        self.env = {}  # variables a test adds to or changes in the pane's shell
        self.user = None  # a user id and group id the pane's shell runs as, else this one's

    def use_port(self, name, then=""):
        """Only a stand-in source port `name` on PATH in place of blood: it
        notes its start as the others do, then runs the shell lines `then`."""
        (self.bin / "blood").unlink()
        script = self.bin / name
        script.write_text(STAND_IN.format(
            name=shlex.quote(name), record=shlex.quote(str(self.record)),
            snaps=shlex.quote(str(self.snaps)), socket=self.socket,
            tmuxdir=shlex.quote(str(self.tmux_dir))) + then)
        script.chmod(0o755)

    # tmux ---------------------------------------------------------------

    def tmux(self, *args):
        env = dict(os.environ, TMUX_TMPDIR=str(self.tmux_dir), LANG="C.UTF-8")
        env.pop("TMUX", None)
        out = subprocess.run(["tmux", "-L", self.socket] + [str(a) for a in args],
                             env=env, capture_output=True, timeout=10)
        if out.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(map(str, args))}: {out.stderr.decode().strip()}")
        return out.stdout.decode("utf-8", "replace")

    def open(self, width=COLS, height=ROWS):
        variables = {"PATH": f"{self.bin}:/usr/local/bin:/usr/bin:/bin", "HOME": str(self.root),
                     "TERM": "xterm-256color", "LANG": "C.UTF-8", "PS1": "$ ", "GL": self.binary}
        variables.update(self.env)
        shell = ["env", "-i"] + [f"{k}={v}" for k, v in variables.items()] + ["/bin/sh"]
        if self.user is not None:
            uid, gid = self.user
            shell = ["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups"] + shell
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", width, "-y", height,
                  "-c", self.game, shlex.join(shell))
        self.opened = True
        size = self.tmux("display", "-p", "#{pane_width}x#{pane_height}").strip()
        if size != f"{width}x{height}":
            raise RuntimeError(f"pane is {size}, wanted {width}x{height}")
        self.wait_for(lambda s: s.text(1).startswith("$ "), "the shell prompt")

    def close(self):
        if self.opened:
            try:
                self.tmux("kill-server")
            except (RuntimeError, subprocess.TimeoutExpired):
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

    def command_line(self, redirect=""):
        return f'"$GL"{redirect}; echo EXIT{self.runs}=$?'

    def start(self, redirect=""):
        if not self.opened:
            self.open()
        self.runs += 1
        self.shell(self.command_line(redirect))

    def wait_exit(self):
        pattern = re.compile(rf"EXIT{self.runs}=(\d+)")
        found = self.wait_for(lambda s: any(pattern.search(line) for line in s.lines),
                              "the program to end")
        return int(next(pattern.search(line) for line in found.lines if pattern.search(line)).group(1))

    def program_pid(self):
        shell = self.tmux("display", "-p", "#{pane_pid}").strip()
        children = Path(f"/proc/{shell}/task/{shell}/children").read_text().split()
        if not children:
            raise RuntimeError("the program is not running")
        return int(children[0])

    def press_until_exit(self):
        """Keys typed before a stop's pause ends are discarded: presses a key
        until the program has ended, then returns its exit status."""
        deadline = time.monotonic() + WAIT_SECONDS
        while not any(f"EXIT{self.runs}=" in line for line in self.screen().lines):
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end after a key")
            self.type("x")
            time.sleep(0.3)
        return self.wait_exit()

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
                raise AssertionError(f"{what}: {last}") from None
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
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(POLL_SECONDS)

    def browser(self, page, pages, count, column, row, on_map, kb="any"):
        """Waits for the page with the cursor bar on (column, row); `kb` is the
        size figure of the status line, None for an empty cell."""
        def check(s):
            expect_header(s)
            expect_status(s, page, pages, count, kb)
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

    def position(self):
        """The numbers of position.zok, None when there is none."""
        return position_numbers(self.read("position.zok"))

    def saved_position(self):
        """The numbers of position.zok once the program has saved it: the
        tests write the numbers alone, the program adds lines after them."""
        data = self.read("position.zok")
        return position_numbers(data) if data is not None and data.count(CRLF) > 3 else None

    def write_position(self, column, row, page):
        self.write("position.zok", f"{column}\r\n{row}\r\n{page}\r\n".encode())

    def on_disk(self, name):
        """The game directory's file that the DOS name `name` stands for."""
        return next(p.name for p in self.game.iterdir() if p.name.upper() == name.upper())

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

    # the terminal after the program -----------------------------------------

    def alternate_screen(self):
        """Whether the pane shows the alternate screen."""
        return self.tmux("display", "-p", "#{alternate_on}").strip() == "1"

    def expect_restored(self):
        """Cursor shown, echo and line mode on, and the shell's text after the
        program in the terminal's default colours."""
        flag = self.cursor()[0]
        if flag != 1:
            raise AssertionError("terminal cursor hidden after the end")
        self.shell("stty -a | tr ' ;' '\\n\\n' | grep -xE -- '-?(echo|icanon)' | tr '\\n' ' '; echo :STTY")

        def stty_row(s):
            return next((r for r, line in enumerate(s.lines, 1)
                         if line.rstrip().endswith(":STTY") and "echo" in line), None)
        s = self.wait_for(stty_row, "stty output")
        row = stty_row(s)
        modes = sorted(s.text(row).split()[:-1])
        if modes != ["echo", "icanon"]:
            raise AssertionError(f"terminal modes after the end: {modes}")
        for c in s.cells[row - 1][:s.extent(row)]:
            if (c.fg, c.bg, c.blink, c.bold) != (None, None, False, False):
                raise AssertionError(f"colours not reset after the end: {c.ch!r} is "
                                     f"{describe(c.fg, c.bg, c.blink)}{' bold' if c.bold else ''}")


# ----------------------------------------------------------------------------
# Game directories


def small_game(t, column=0, row=0, page=0, own_ini=True):
    """ARENA.MAP, castle.map (listed as CASTLE.MAP), NEWBOARD.MAP; ARENA.INI."""
    t.make_maps([("ARENA.MAP", 700), ("castle.map", 9300), ("NEWBOARD.MAP", 2100)])
    if own_ini:
        t.write("ARENA.INI", b"[Episode1]\r\nTitle = Arena\r\nMap1 = ARENA.MAP\r\n[ARENA.MAP]\r\n")
    if column is not None:
        t.write_position(column, row, page)
    return ["ARENA.MAP", "CASTLE.MAP", "NEWBOARD.MAP"]


# The size figures the status line shows for the small game's maps.
SMALL_KB = {"ARENA.MAP": 1, "CASTLE.MAP": 10, "NEWBOARD.MAP": 3}


def start_small(t, column=0, own_ini=True):
    names = small_game(t, column, 0, 0, own_ini)
    t.start()
    on_map = column < len(names)
    t.browser(1, 1, 3, column, 0, on_map, SMALL_KB[names[column]] if on_map else None)
    return names


def catalogue(count):
    """Names in listing order with sizes and the status line's size figures:
    three small maps, NEWBOARD.MAP as entry 4, then empty maps, the last one
    1 MiB (a four-digit figure)."""
    sized = [("A000.MAP", 1024, 2), ("A001.MAP", 1023, 1), ("A002.MAP", 23456, 23),
             ("NEWBOARD.MAP", 2100, 3)]
    sized += [(f"Z{i:03}.MAP", 0, 1) for i in range(4, count)]
    sized = sized[:count]
    name, _, _ = sized[-1]
    sized[-1] = (name, 1024 * 1024, 1025)
    return sized


def many_game(t, count, column=0, row=0, page=0):
    """`count` maps of the catalogue; returns their names and size figures."""
    sized = catalogue(count)
    t.make_maps([(n, size) for n, size, _ in sized])
    t.write_position(column, row, page)
    return [n for n, _, _ in sized], {n: kb for n, _, kb in sized}


# ----------------------------------------------------------------------------
# Test cases and the runner


class config:
    """Set by main() before any test runs."""
    binary = None
    tmux_dir = None


class TmuxCase(unittest.TestCase):
    World = Harness

    @contextlib.contextmanager
    def world(self):
        """A fresh world for one test or subtest; a failure notes the last
        screen it read."""
        t = self.World(config.binary, config.tmux_dir)
        try:
            yield t
        except BaseException as e:
            if t.last_screen is not None:
                note = "last screen:\n" + t.last_screen.dump()
                if hasattr(e, "add_note"):
                    e.add_note(note)
                elif e.args:
                    e.args = (f"{e.args[0]}\n{note}",) + e.args[1:]
            raise
        finally:
            t.close()


def slow(method):
    """Marks a test of several seconds, which starts before the others so that
    the run ends sooner."""
    method.slow = True
    return method


def is_slow(test):
    return getattr(getattr(test, test._testMethodName, None), "slow", False)


def iter_tests(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from iter_tests(test)
        else:
            yield test


def name_of(test):
    return test.id().split(".", 1)[-1]


def main(description, module="__main__"):
    """Runs the test cases of `module`, several at a time; exit status 1 on
    any failure."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--binary", required=True, help="path of the built gravelantern")
    parser.add_argument("-k", action="append", default=[], metavar="TEXT",
                        help="run only the tests whose name contains TEXT (repeatable)")
    parser.add_argument("-j", "--jobs", type=int, default=4, help="tests run side by side")
    parser.add_argument("-v", "--verbose", action="store_true", help="list passing tests too")
    args = parser.parse_args()

    config.binary = str(Path(args.binary).resolve())
    if shutil.which("tmux") is None:
        print("tmux is not installed")
        return 1
    if not os.access(config.binary, os.X_OK):
        print(f"no program at {args.binary}")
        return 1

    loader = unittest.TestLoader()
    if args.k:
        loader.testNamePatterns = [f"*{k}*" for k in args.k]
    tests = sorted(iter_tests(loader.loadTestsFromModule(sys.modules[module])),
                   key=lambda test: not is_slow(test))

    def run(test):
        result = unittest.TestResult()
        started = time.monotonic()
        test.run(result)
        return test, result, time.monotonic() - started

    config.tmux_dir = tempfile.mkdtemp(prefix="gle2e-tmux-")
    failed = skipped = 0
    started = time.monotonic()
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for future in concurrent.futures.as_completed([pool.submit(run, t) for t in tests]):
                test, result, seconds = future.result()
                for case, text in result.failures + result.errors:
                    failed += 1
                    print(f"FAIL  {case.id().split('.', 1)[-1]} ({seconds:.1f} s)\n{text}", flush=True)
                for case, reason in result.skipped:
                    skipped += 1
                    print(f"skip  {case.id().split('.', 1)[-1]}: {reason}", flush=True)
                if result.wasSuccessful() and not result.skipped and args.verbose:
                    print(f"ok    {name_of(test)} ({seconds:.1f} s)", flush=True)
    finally:
        shutil.rmtree(config.tmux_dir, ignore_errors=True)
    closing = f"{len(tests)} tests in {time.monotonic() - started:.1f} s: {failed} failed"
    if skipped:
        closing += f", {skipped} skipped"
    print(closing)
    return 1 if failed or not tests else 0

