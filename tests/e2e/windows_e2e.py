#!/usr/bin/env python3
"""End-to-end tests of the Windows build: gravelantern.exe under Wine in an
80x25 tmux pane, in the harness of the Linux suite.

Wine's console keeps the cells the program writes and draws them in the
pane, and turns the pane's keys into console key events, so the screens are
checked as on Linux. (It shows VT sequences as text, so the program writes
its cells through the console's cell API there.) The stand-in blood.exe,
mapedit.exe and dosbox.exe (tests/windows/StandIn.cpp, built beside the
program under standins/) log the command line they got and wait for Enter.

    windows_e2e.py --binary build-windows/gravelantern.exe [-k TEXT ...] [-j JOBS] [-v]

WINEPREFIX names the prefix to use (the build makes one); GRAVELANTERN_WINE
the Wine program, else wine64 or wine on PATH or in /usr/lib/wine.
"""

import os
import shutil
import sys
import time
from pathlib import Path, PureWindowsPath

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402
from harness import (MAP_COLOURS, NEWBOARD_COLOURS, SMALL_KB, TmuxCase,  # noqa: E402
                     check_now, expect_cursor, expect_grid, expect_header,
                     expect_hint, expect_status, main, many_game, small_game,
                     start_small)
from run_e2e import NO_MAPS, delete_prompt, help_check  # noqa: E402

# Keys as Wine's console reads them from the pane: it knows Home only as
# ESC [ H, while tmux sends ESC [ 1 ~ for it.
WINE_KEYS = {"Home": "1b 5b 48"}
KEY_WAIT = "Press any key to continue . . ."
CLOSE_WAIT = "Press any key to close this window . . ."


def find_wine():
    for candidate in (os.environ.get("GRAVELANTERN_WINE"), shutil.which("wine64"),
                      shutil.which("wine"), "/usr/lib/wine/wine64"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def windows_path(path):
    """The Wine name of a host path: drive Z: is the host's root."""
    return str(PureWindowsPath("Z:\\", *Path(path).parts[1:]))


class Either:
    """A colour that reads back as any of `values`."""

    def __init__(self, *values):
        self.values = values

    def __eq__(self, other):
        return other is self or any(other == v for v in self.values)

    def __ne__(self, other):
        return not self == other

    def __hash__(self):
        return 0

    def __repr__(self):
        return "/".join(map(str, self.values)) if self.values else "any"


class Anything(Either):
    def __eq__(self, other):
        return True


def read_console_colours(cell):
    """Wine draws the console's cells itself: the plain attribute (light grey
    on black) in the terminal's default colours, and the blink bit as what it
    means in a console, a bright background. No DOS background is bright, so
    a bright one is the blink bit. Wine 8 sends a full colour reset for a
    light grey foreground and then leaves out a background that did not
    change, so such a cell shows no background of its own: any will do."""
    if cell.fg is None and cell.bg is None:
        cell.fg, cell.bg, cell.blink = Either(None, 7), Anything(), Anything()
        return
    if cell.fg is None:
        cell.fg = Either(None, 7)
    if cell.bg is None:
        cell.bg = Either(None, 0)
    elif isinstance(cell.bg, int) and 8 <= cell.bg < 16:
        cell.bg -= 8
        cell.blink = True


def expect_banner_in_place(s):
    """The exit banner where the program drew it: a console of cells has one
    screen, so the final screen stays (no print-back of it): a blank row 1,
    the program's name in light blue, dark grey and red words on row 2, a
    dark grey rule on row 3."""
    s.expect_blank(1)
    s.expect_runs(2, [(9, 0), (8, 0), (4, 0)], "the banner's words")
    s.expect_colours(3, 1, harness.COLS, (8, 0), "the rule")
    s.expect_text(3, 1, s.text(3)[0] * harness.COLS)


class WineHarness(harness.Harness):
    def __init__(self, binary, tmux_dir):
        super().__init__(binary, tmux_dir)
        for script in self.bin.iterdir():  # the Linux stand-ins are no programs here
            script.unlink()
        self.standins = Path(binary).parent / "standins"
        for name in ("blood.exe", "mapedit.exe"):
            shutil.copy(self.standins / name, self.bin / name)
        self.env.update({
            "WINE": find_wine(), "WINEPREFIX": os.environ["WINEPREFIX"], "WINEDEBUG": "-all",
            "WINEPATH": windows_path(self.bin),
            "GRAVELANTERN_STANDIN_LOG": windows_path(self.record),
        })

    def screen(self):
        s = super().screen()
        for row in s.cells:
            for c in row:
                read_console_colours(c)
        return s

    def command_line(self, redirect=""):
        return f'"$WINE" "$GL"{redirect}; echo EXIT{self.runs}=$?'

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

    def leave_standin(self):
        """The stand-in shows what it got and waits for Enter."""
        self.wait_for(lambda s: s.find("Press Enter to return to the browser"), "the stand-in")
        self.keys("Enter")


class WineCase(TmuxCase):
    World = WineHarness

    def wait_to_close(self, t):
        """Wine's console is the program's own, as a window opened by a double
        click is: a failure's end waits for a key before the window would
        close, and ends at the key."""
        t.wait_for(lambda s: s.find(CLOSE_WAIT), "the wait before the window closes")
        time.sleep(0.3)
        self.assertFalse(any(f"EXIT{t.runs}=" in line for line in t.screen().lines),
                         "the program ended before the key")
        t.type("x")


class StartTest(WineCase):
    def test_170_maps_in_their_colours_as_the_console_shows_them(self):
        with self.world() as t:
            names, _ = many_game(t, 170)
            t.start()

            def check(s):
                expect_header(s)
                expect_grid(s, names, 0)
                expect_cursor(s, 0, 0, True)
                s.expect_colours(2, 17, 48, MAP_COLOURS, "map cells")
                s.expect_colours(2, 49, 64, NEWBOARD_COLOURS, "NEWBOARD.MAP")
                for row in range(3, 18):
                    s.expect_colours(row, 1, 80, MAP_COLOURS, "map cells")
                expect_status(s, 1, 3, 170, 2)
                s.expect_colours(18, 1, 28, (14, 1), "page part")
                s.expect_colours(18, 29, 56, (11, 1), "count part")
                s.expect_colours(18, 57, 80, (7, 1), "size part")
                expect_hint(s)
                for row in range(20, 26):
                    s.expect_blank(row)
                    s.expect_colours(row, 1, 80, (7, 0), "rows 20 to 25")
            t.eventually(check, "first page", timeout=20)
            self.assertEqual(t.cursor()[0], 0, "console cursor hidden while browsing")

    def test_no_maps_ends_with_the_error_line_and_status_1(self):
        with self.world() as t:
            t.start()
            self.wait_to_close(t)
            status = t.wait_exit()
            s = t.screen()
            self.assertIn(NO_MAPS, s.text(2), "row 2")
            self.assertEqual(s.text(3).rstrip(), f"  Searched in {windows_path(t.game)}",
                             "row 3: the folder searched")
            self.assertEqual(status, 1, "exit status")

    def test_a_console_smaller_than_80x25_is_refused_with_status_1(self):
        for size in [(70, 20), (80, 24), (79, 25)]:
            with self.subTest(size=size), self.world() as t:
                t.make_maps([("ARENA.MAP", 100)])
                t.open(*size)
                t.start()
                self.assertEqual(t.wait_exit(), 1, "exit status")
                s = t.screen()
                self.assertTrue(s.text(1).startswith('$ "$WINE" "$GL"'), "the screen was left alone")
                self.assertTrue(any(s.text(r).strip() for r in (2, 3)), "an error line")
                self.assertEqual(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files")

    def test_standard_input_not_a_console_one_error_line_status_1(self):
        with self.world() as t:
            t.make_maps([("ARENA.MAP", 100)])
            t.start(" < /dev/null")
            self.assertEqual(t.wait_exit(), 1, "exit status")
            self.assertTrue(t.screen().text(2).strip(), "an error line under the command")
            self.assertEqual(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files")


class NavigationTest(WineCase):
    def test_arrows_wrap_across_rows_and_pages_page_keys_and_home(self):
        with self.world() as t:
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
            t.browser(1, 3, 170, 0, 0, True, 2)
            for key, page in [("PPage", 3), ("NPage", 1), ("NPage", 2)]:
                t.keys(key)
                t.eventually(lambda s, page=page: (expect_status(s, page, 3, 170),
                                                   expect_grid(s, names, page - 1),
                                                   expect_cursor(s, 0, 0, True)),
                             f"{key} to page {page}")
            t.keys("Down", "Right")
            t.browser(2, 3, 170, 1, 1, True)
            t.keys("Home")
            t.eventually(lambda s: (expect_status(s, 1, 3, 170, 2), expect_cursor(s, 0, 0, True),
                                    expect_grid(s, names, 0)), "Home")


class ActionTest(WineCase):
    def test_play_starts_blood_exe_with_a_command_line_it_reads_back(self):
        for key, cell, args in [("P", 0, ["-ini", "ARENA.INI"]), ("p", 1, ["-ini", "zok!temp.ini"]),
                                ("\\", 1, ["-map", "castle.map"])]:
            with self.subTest(key=key), self.world() as t:
                names = start_small(t, column=cell)
                t.type(key)
                [rec] = t.wait_records(1)
                self.assertEqual(rec["name"], "blood", "program started")
                self.assertEqual(rec["args"], args, "blood's arguments as it reads them")
                program, _, rest = rec["line"].partition(" ")
                self.assertEqual((program.lower(), rest), ('"blood"', " ".join(args)),
                                 "the command line as received")
                self.assertEqual(rec["cwd"], windows_path(t.game), "blood's working directory")
                self.assertEqual(rec["console"], ["line", "echo", "processed"],
                                 "console modes handed to blood")
                check_now(t.screen(), lambda s: s.expect_blank(1), "screen while blood runs")
                t.leave_standin()
                t.browser(1, 1, 3, cell, 0, True, SMALL_KB[names[cell]])
                if key in "pP":
                    self.assertEqual(t.saved_position(), [str(cell), "0", "0"], "position.zok")

    def test_map_names_with_cmd_syntax_reach_blood_as_plain_arguments(self):
        with self.world() as t:
            names = sorted(t.make_maps([("A&B.MAP", 300), ("%X%.MAP", 300)]))
            t.write_position(0, 0, 0)
            t.start()
            for cell, name in enumerate(names):
                t.keys("Home", *["Right"] * cell)
                t.browser(1, 1, 2, cell, 0, True, 1)
                t.type("\\")
                records = t.wait_records(cell + 1)
                self.assertEqual(records[-1]["args"], ["-map", name], f"blood's arguments for {name}")
                self.assertEqual(records[-1]["line"].partition(" ")[2], f"-map {name}",
                                 "the command line")
                t.leave_standin()
                # Keys typed before the browser is back were the game's.
                t.browser(1, 1, 2, cell, 0, True, 1)
            self.assertEqual(sorted(os.listdir(t.bin)), ["blood.exe", "mapedit.exe"],
                             "the stand-in directory")

    def test_delete_then_y_removes_the_map_and_rescans(self):
        with self.world() as t:
            start_small(t, column=1)
            delete_prompt(t, 1, "CASTLE.MAP")
            t.type("y")
            t.wait_until(lambda: not (t.game / "castle.map").exists(), "castle.map to be deleted")
            s = t.browser(1, 1, 2, 1, 0, True, SMALL_KB["NEWBOARD.MAP"])
            check_now(s, lambda s: expect_grid(s, ["ARENA.MAP", "NEWBOARD.MAP"], 0), "grid")
            self.assertEqual(sorted(os.listdir(t.game)),
                             ["ARENA.INI", "ARENA.MAP", "NEWBOARD.MAP", "position.zok", "test.zok"],
                             "files")

    def test_z_writes_the_map_list_and_reports_it(self):
        with self.world() as t:
            names = start_small(t, column=3)
            t.type("z")
            t.eventually(lambda s: (s.expect_runs(19, [(0, 10), (1, 10)], "the report"),
                                    expect_status(s, 1, 1, 3, None)), "the report")
            text = t.read("!maplist.txt").decode()
            for name in names:
                self.assertIn(name.ljust(16) + "\r\n", text, "the map list")

    def test_a_blood_bat_on_path_is_never_run(self):
        """Only cmd.exe runs a batch file: the interpreter says it cannot run
        it, waits for a key, and the page comes back."""
        with self.world() as t:
            for name in ("blood.exe", "mapedit.exe"):
                (t.bin / name).unlink()
            ran = t.root / "ran.txt"
            (t.bin / "blood.bat").write_bytes(f"echo ran > {windows_path(ran)}\r\n".encode())
            start_small(t, column=1)
            t.type("\\")
            t.wait_for(lambda s: s.find("Cannot run ") and s.find("blood.bat") and s.find(KEY_WAIT),
                       "the interpreter's answer")
            t.type("x")
            t.browser(1, 1, 3, 1, 0, True, SMALL_KB["CASTLE.MAP"])
            time.sleep(0.5)
            self.assertFalse(ran.exists(), "blood.bat was run")

    def test_dos_programs_of_the_game_directory_run_under_dosbox_exe(self):
        """A BLOOD.EXE with a DOS header and no Windows program after it, and a
        BLOOD.BAT, which DOS runs, not cmd.exe."""
        for program, data, command in [
                ("BLOOD.EXE", b"MZ" + bytes(62), "blood -ini zok!temp.ini"),
                ("BLOOD.BAT", b"blood.exe %1 %2\r\n", "call blood -ini zok!temp.ini")]:
            with self.subTest(program=program), self.world() as t:
                shutil.copy(t.standins / "dosbox.exe", t.bin / "dosbox.exe")
                (t.bin / "blood.exe").unlink()
                small_game(t, column=1)
                t.write(program, data)
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB["CASTLE.MAP"])
                t.type("p")
                [rec] = t.wait_records(1)
                self.assertEqual(rec["name"], "dosbox", "program started")
                self.assertEqual(rec["args"], ["-c", "mount -u c", "-c",
                                               f'mount c "{windows_path(t.game)}"', "-c", "c:",
                                               "-c", command, "-c", "exit"], "DOSBox's arguments")
                t.keys("Enter")
                # Ended within two seconds, DOSBox shows its last lines first.
                s = t.wait_for(lambda s: s.find(KEY_WAIT) or s.find("Maps found"),
                               "DOSBox's last lines or the page")
                if s.find(KEY_WAIT):
                    self.assertIsNotNone(s.find("DOSBox ended at once."), "the quick end")
                    t.type("x")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB["CASTLE.MAP"])


    def test_a_port_beside_the_program_gets_its_own_command_line(self):
        """Only nblood.exe, beside a copy of the program: no blood.exe, no
        setting. Its names go in the -switch=value form."""
        for key, cell, args in [("p", 1, ["-ini=zok!temp.ini"]),
                                ("M", 0, ["-ini=ARENA.INI", "-nodudes"]),
                                ("\\", 1, ["-map=castle.map", "-s", "2"])]:
            with self.subTest(key=key), self.world() as t:
                for name in ("blood.exe", "mapedit.exe"):
                    (t.bin / name).unlink()
                home = t.root / "program"
                home.mkdir()
                shutil.copy(t.binary, home / "gravelantern.exe")
                shutil.copy(t.standins / "nblood.exe", home / "nblood.exe")
                t.env["GL"] = str(home / "gravelantern.exe")
                names = start_small(t, column=cell)
                t.type(key)
                [rec] = t.wait_records(1)
                self.assertEqual(rec["name"], "nblood", "program started")
                self.assertEqual(rec["args"], args, "nblood's arguments as it reads them")
                self.assertEqual(rec["cwd"], windows_path(t.game), "nblood's working directory")
                # A port's output is kept off the screen: its wait for Enter
                # shows only among its last words, when it ended at once.
                time.sleep(0.3)
                t.keys("Enter")
                s = t.wait_for(lambda s: s.find(KEY_WAIT) or s.find("Maps found"),
                               "the port's quick end or the page")
                if s.find(KEY_WAIT):
                    self.assertIsNotNone(s.find("NBlood ended at once."), "the quick end")
                    time.sleep(0.3)
                    t.type("x")
                t.browser(1, 1, 3, cell, 0, True, SMALL_KB[names[cell]])


class HelpAndEndTest(WineCase):
    def test_f1_shows_help_then_about_then_a_key_the_page(self):
        with self.world() as t:
            start_small(t, column=1)
            t.keys("F1")
            t.eventually(help_check(about=False), "help screen")
            t.keys("F1")
            t.eventually(help_check(about=True), "about screen")
            t.keys("Down")
            t.eventually(lambda s: (expect_status(s, 1, 1, 3, SMALL_KB["CASTLE.MAP"]),
                                    expect_cursor(s, 1, 0, True), expect_hint(s)), "the page")

    def test_escape_saves_the_position_and_leaves_the_banner(self):
        with self.world() as t:
            many_game(t, 170)
            t.start()
            t.browser(1, 3, 170, 0, 0, True)
            t.keys("NPage", "Right", "Right", "Down")
            t.browser(2, 3, 170, 2, 1, True)
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            self.assertEqual(t.saved_position(), ["2", "1", "1"], "position.zok")
            check_now(t.screen(), expect_banner_in_place, "exit banner")
            self.assertEqual(t.screen().text(4).rstrip(), "EXIT1=0", "row 4: the shell")
            self.assertEqual(t.cursor()[0], 1, "console cursor visible after the end")

    def test_ctrl_c_ends_with_0_leaves_the_break_and_saves_nothing(self):
        with self.world() as t:
            start_small(t)
            before = t.read("position.zok")
            t.keys("C-c")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            self.assertIsNotNone(t.screen().find("*Break*"), "*Break* in the console")
            self.assertEqual(t.read("position.zok"), before, "position.zok is not saved")

    def test_a_map_removed_behind_the_programs_back_stops_it(self):
        with self.world() as t:
            start_small(t)
            before = t.read("position.zok")
            os.remove(t.game / "ARENA.MAP")
            t.wait_for(lambda s: s.find("File not found"), "the stop")
            # Keys typed before the stop's pause ends are discarded.
            deadline = time.monotonic() + harness.WAIT_SECONDS
            while not t.screen().find(CLOSE_WAIT):
                self.assertLess(time.monotonic(), deadline, "the stop's key wait did not end")
                t.type("x")
                time.sleep(0.3)
            self.assertIsNotNone(t.screen().find("File not found"), "the stop's text stays")
            self.wait_to_close(t)
            self.assertEqual(t.wait_exit(), 1, "exit status")
            self.assertEqual(t.read("position.zok"), before, "position.zok is not saved")


if __name__ == "__main__":
    if find_wine() is None or "WINEPREFIX" not in os.environ:
        print("Wine or WINEPREFIX missing")
        sys.exit(1)
    sys.exit(main(__doc__.splitlines()[0]))
