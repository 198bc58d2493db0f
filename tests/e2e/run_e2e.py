#!/usr/bin/env python3
"""End-to-end tests of gravelantern: the real binary in an 80x25 tmux pane.

What only a real run shows: the refusal of a non-terminal or a small one,
the colours as the emulator reads them, the repaint after a resize, the
terminal handed to blood and mapedit and taken back, the terminal restored
on every way out, and files, arguments and working directory as the real
programs see them.

    run_e2e.py --binary build/gravelantern [-k TEXT ...] [-j JOBS] [-v]
"""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import (BAR_ON_MAP, BOX_COLOURS, HINT_COLOURS, MAP_COLOURS,  # noqa: E402
                     NEWBOARD_COLOURS, SMALL_KB, TRAP_PROGRAMS, WAIT_SECONDS, Mismatch, TmuxCase,
                     cell_columns, check_now, entry, expect_banner, expect_command_line,
                     expect_cursor, expect_default_colours, expect_grid,
                     expect_header, expect_hint, expect_message, expect_no_banner, expect_status,
                     main, many_game, slow, small_game, start_small)

NO_MAPS = "No maps in folder"  # the marker of the no-maps end

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "maps"))
import mapwriter  # noqa: E402
from harness import HEADER_COLOURS, ansi_colours, parse_cells  # noqa: E402

# The map page's colours: solid walls white, walls between rooms dark grey,
# the player start yellow, all on black.
# The plan's walls and start on the rooms' colours: blue behind the lowest
# floor, red behind the highest.
LOW, HIGH = 1, 4
SOLID_COLOURS, START_COLOURS = (15, LOW), (14, LOW)
BETWEEN_COLOURS = [(7, LOW), (7, HIGH)]


def map_game(t):
    """Three maps of rooms in a row (1, 2 and 3 rooms, each with a start,
    each room's floor higher than the one before), the second listed by an
    episode file of the directory, and a damaged one; returns the names in
    listing order."""
    for count, name in [(1, "A1.MAP"), (2, "B2.MAP"), (3, "C3.MAP")]:
        rooms, links = mapwriter.rooms_in_a_row(count)
        monsters = [(100 + 200 * i, 300, 0) for i in range(count)]
        floors = [-2048 * i for i in range(count)]
        t.write(name, mapwriter.write_map(rooms, monsters, start=(200, 200), links=links,
                                          floors=floors))
    broken = bytearray(mapwriter.write_map(*mapwriter.rooms_in_a_row(1)[:1]))
    broken[-1] ^= 0xFF
    t.write("D4.MAP", bytes(broken))
    t.write("CRYPTIC.INI", b"[Episode1]\r\nMap1 = A1.MAP\r\n"
            b"[Episode2]\r\nMap1 = A1.MAP\r\nMap2 = B2.MAP\r\n"
            b"[A1.MAP]\r\n[B2.MAP]\r\n")
    return ["A1.MAP", "B2.MAP", "C3.MAP", "D4.MAP"]


def cell_colours(cells, row, column):
    c = cells[row - 1][column - 1]
    return c.fg, c.bg, c.blink


def colours_in(cells, rows, columns):
    """Every (fg, bg, blink) of the cells in the box that hold a glyph."""
    return {cell_colours(cells, r, c) for r in rows for c in columns
            if cells[r - 1][c - 1].ch != " "}


class MapPageTest(TmuxCase):
    def test_the_page_shows_the_plan_and_facts_and_steps_through_the_maps(self):
        with self.world() as t:
            map_game(t)
            t.write_position(1, 0, 0)  # B2.MAP
            t.start()
            t.browser(1, 1, 4, 1, 0, True)
            t.type("i")
            s = t.wait_for(lambda s: s.text(1).startswith("  B2.MAP"), "the page of B2.MAP")
            check_now(s, lambda s: (s.expect_text(3, 52, "File     B2.MAP"),
                                    s.expect_colours(1, 1, 80, HEADER_COLOURS, "header")),
                      "the page")
            for name in ["Still Kicking", "Pink On The Inside", "Lightly Broiled", "Well Done",
                         "Extra Crispy", "Episode  2, map 2 of 2", "in CRYPTIC.INI",
                         "Check    ok"]:
                self.assertIsNotNone(s.find(name), name)
            # The plan in braille, the walls and the start in their colours
            # on the rooms' ones, the step between the rooms drawn.
            plan = [s.text(r)[1:49] for r in range(3, 24)]
            self.assertTrue(any("\u2800" < ch <= "\u28ff" for line in plan for ch in line),
                            "braille in the plan")
            seen = colours_in(s.cells, range(3, 24), range(2, 50))
            for colours in (SOLID_COLOURS, START_COLOURS):
                self.assertIn(ansi_colours(colours), seen, colours)
            self.assertTrue(seen & {ansi_colours(c) for c in BETWEEN_COLOURS}, "the step")
            backs = {s.cells[r - 1][c - 1].bg for r in range(3, 24) for c in range(2, 50)}
            self.assertLessEqual({ansi_colours((7, LOW))[1], ansi_colours((7, HIGH))[1]}, backs,
                                 "the two floors' colours")

            t.keys("Right")
            s = t.wait_for(lambda s: s.text(1).startswith("  C3.MAP"), "the next map")
            t.keys("Right")
            s = t.wait_for(lambda s: s.text(1).startswith("  D4.MAP"), "the damaged map")
            self.assertIsNotNone(s.find("damaged: CRC does"), "the damage named")
            t.keys("Escape")
            t.browser(1, 1, 4, 3, 0, True)
            self.assertEqual(t.records(), [], "programs started")

    def test_the_demos_first_map_page_shows_a_plan_and_its_facts(self):
        """What a newcomer sees first in the demo: the grid of its maps, the
        long name cut, and I on the first map its page, plan and facts."""
        demo = Path(__file__).resolve().parents[2] / "demo"
        with self.world() as t:
            for f in demo.iterdir():
                shutil.copy(f, t.game / f.name)
            t.start()
            t.browser(1, 1, 10, 0, 0, True)
            check_now(t.screen(), lambda s: (
                s.expect_row(2, "ARENA.MAP       BROKEN.MAP      CASTLE.MAP      CHAPEL.MAP      "
                                "CRYPT.MAP       "),
                s.expect_row(3, "DOCKS.MAP       NEWBOARD.MAP    SEWER.MAP       The Haunted Li\u2026 "
                                "TOWER.MAP       ")), "the demo's grid")
            t.type("i")
            s = t.wait_for(lambda s: s.text(1).startswith("  ARENA.MAP"), "the page of ARENA.MAP")
            for fact in ["Title    The Arena", "Sectors  4", "Still Kicking", "Extra Crispy",
                         "Check    ok"]:
                self.assertIsNotNone(s.find(fact), fact)
            plan = [s.text(r)[1:49] for r in range(3, 24)]
            self.assertTrue(any("\u2800" < ch <= "\u28ff" for line in plan for ch in line),
                            "braille in the plan")
            t.keys("Right")
            s = t.wait_for(lambda s: s.text(1).startswith("  BROKEN.MAP"), "the damaged map")
            self.assertIsNotNone(s.find("damaged: CRC does"), "the damage named")
            t.keys("Right")
            s = t.wait_for(lambda s: s.text(1).startswith("  CASTLE.MAP"), "a map of the episode")
            self.assertIsNotNone(s.find("in NIGHT.INI"), "the episode file that lists it")

    def test_enter_plays_the_map_in_its_episode_and_p_the_damaged_map(self):
        with self.world() as t:
            map_game(t)
            t.write_position(1, 0, 0)
            t.start()
            t.browser(1, 1, 4, 1, 0, True)
            t.type("i")
            t.wait_for(lambda s: s.text(1).startswith("  B2.MAP"), "the page of B2.MAP")
            t.keys("Enter")
            records = t.wait_records(1)
            # B2.MAP inside CRYPTIC.INI's second episode: an episode file of
            # the program's own from B2.MAP on.
            self.assertEqual(records[0]["args"], ["-ini", "zok!temp.ini"])
            episode = t.read("zok!temp.ini").decode()
            self.assertIn("\r\nMap1 = B2.MAP\r\n[B2.MAP]\r\n", episode)
            self.assertNotIn("A1.MAP", episode)
            # The game's end brings back the page of the map it was started on.
            t.wait_for(lambda s: s.text(1).startswith("  B2.MAP"), "the page of B2.MAP again")
            self.assertEqual(t.position(), ["1", "0", "0"], "the position saved first")
            t.keys("Right", "Right")
            t.wait_for(lambda s: s.text(1).startswith("  D4.MAP"), "the page of D4.MAP")
            t.type("p")
            records = t.wait_records(2)
            self.assertEqual(records[1]["args"], ["-ini", "zok!temp.ini"])
            t.wait_for(lambda s: s.text(1).startswith("  D4.MAP"), "the page of D4.MAP again")
            t.keys("Escape")
            t.browser(1, 1, 4, 3, 0, True)

    def test_a_large_pane_gives_the_page_every_cell_and_no_panel(self):
        with self.world() as t:
            map_game(t)
            t.write_position(1, 0, 0)  # B2.MAP
            t.open(width=200, height=60)
            t.start()

            def raw():
                return t.tmux("capture-pane", "-p", "-N").split("\n")

            t.wait_until(lambda: raw()[0][80:].strip() == "B2.MAP", "the panel beside the grid")
            t.type("i")
            t.wait_until(lambda: raw()[0].startswith("  B2.MAP"), "the page of B2.MAP")
            lines = raw()
            # The facts keep their column, at the right edge; the keys on the last row.
            self.assertEqual(lines[2][171:].rstrip(), "File     B2.MAP")
            self.assertIn("Check    ok", "\n".join(line[171:] for line in lines))
            self.assertIn("P play", lines[59])
            # The plan grows into the room left of them, far past the 80x25.
            braille = [(r, c) for r, line in enumerate(lines[2:58], 3)
                       for c, ch in enumerate(line[:170], 1) if "\u2800" < ch <= "\u28ff"]
            self.assertGreater(max(c for _, c in braille), 120, "the plan's width")
            self.assertFalse(any(word in line[80:171] for line in lines
                                 for word in ("Format", "Kills", "Check")), "no panel beside it")
            # The same map at 80x25, the page drawn again at the new size by
            # itself: more than twice its cells at 200x60.
            t.tmux("resize-window", "-x", "80", "-y", "25")
            t.wait_until(lambda: "P play" in raw()[24] and raw()[0].startswith("  B2.MAP"),
                         "the page of B2.MAP at 80x25")
            small = [ch for line in raw()[2:23] for ch in line[1:49] if "\u2800" < ch <= "\u28ff"]
            self.assertGreater(len(braille), 2 * len(small), "the plan's cells")
            t.tmux("resize-window", "-x", "200", "-y", "60")
            t.keys("Escape")
            t.wait_until(lambda: raw()[0][80:].strip() == "B2.MAP", "the grid and its panel again")
            self.assertTrue(raw()[0].startswith("  GRAVELANTERN"), "the grid's header")

    def test_a_wide_pane_shows_the_panel_beside_the_grid_after_every_move(self):
        with self.world() as t:
            names = map_game(t)
            t.write_position(0, 0, 0)
            t.open(width=120)
            t.start()

            def panel(name):
                def check(s):
                    raw = t.tmux("capture-pane", "-p", "-N").split("\n")
                    return raw[0][80:].strip() == name
                return check

            t.wait_until(lambda: panel("A1.MAP")(None), "the panel of A1.MAP")
            s = t.screen()
            expect_grid(s, names, 0)  # the 80 columns of the grid as they are
            raw_text = t.tmux("capture-pane", "-p", "-N").split("\n")
            self.assertTrue(any("Extra Crispy" in line[80:] for line in raw_text), "the kills")
            self.assertTrue(any("Check    ok" in line[80:] for line in raw_text), "the check")
            cells = parse_cells(t.tmux("capture-pane", "-e", "-p", "-N"), 120)
            self.assertIn(ansi_colours(SOLID_COLOURS),
                          colours_in(cells, range(3, 15), range(83, 119)), "the solid walls")
            for moves, name in [(["Right"], "B2.MAP"), (["Right", "Right"], "D4.MAP"),
                                (["Left"], "C3.MAP")]:
                t.keys(*moves)
                t.wait_until(lambda: panel(name)(None), f"the panel of {name}")
            t.keys("Right", "Right")
            t.wait_until(lambda: panel("(no map)")(None), "the panel of an empty cell")
            t.keys("Escape")
            t.wait_exit()
            # The print-back keeps to the grid's 80 columns.
            for row, line in enumerate(t.tmux("capture-pane", "-p", "-N").split("\n"), 1):
                self.assertFalse(line[80:].strip(), f"row {row} past column 80")


def expect_no_maps_end(t):
    """The no-maps end, its line printed back on row 2 in grey under the
    command line, without the blank row above it or the blanks after it,
    and the folder searched on row 3; returns the exit status and the
    screen."""
    status = t.wait_exit()
    s = t.screen()
    check_now(s, lambda s: (expect_command_line(s),
                            s.expect_colours(2, 1, s.extent(2), MAP_COLOURS, "error line"),
                            expect_default_colours(s, 2, 2, s.extent(2) + 1)),
              "final screen")
    if NO_MAPS not in s.text(2):
        raise AssertionError(f"row 2 is not the no-maps line: {s.text(2).rstrip()!r}")
    check_now(s, lambda s: s.expect_row(3, f"  Searched in {t.game}"), "the folder searched")
    return status, s


class StartTest(TmuxCase):
    def test_no_maps_ends_with_the_error_line_and_no_position_file(self):
        with self.world() as t:
            t.start()
            status, s = expect_no_maps_end(t)
            self.assertEqual(status, 1, "exit status: a failure")
            check_now(s, lambda s: s.expect_text(4, 1, "EXIT1=1"), "the shell under the lines")
            self.assertTrue((t.game / "test.zok").is_file(), "test.zok is left behind")
            self.assertFalse((t.game / "!bla.bla").exists(), "!bla.bla is gone")
            self.assertFalse((t.game / "position.zok").exists(), "position.zok is not written")

    def test_no_maps_among_other_files_and_a_directory_named_old_map(self):
        """A garbage position file is left untouched."""
        with self.world() as t:
            garbage = b"garbage, not numbers\r\n\x00\xff"
            t.write("position.zok", garbage)
            t.write("README.TXT", b"not a map\r\n")
            (t.game / "OLD.MAP").mkdir()
            t.start()
            status, _ = expect_no_maps_end(t)
            self.assertEqual(status, 1, "exit status")
            self.assertEqual(t.read("position.zok"), garbage, "position.zok")
            self.assertFalse((t.game / "!bla.bla").exists(), "!bla.bla is gone")

    def test_every_map_file_is_listed_whatever_its_name(self):
        """Long names, blanks, case twins, a "~", a link: each a cell, in the
        order of the names in upper case; a dot file, a directory named like a
        map and other files are none. test.zok still lists as DOS does."""
        with self.world() as t:
            t.make_maps([("ARENA.MAP", 700), ("arena.map", 10), ("LongFileName.map", 10),
                         ("two words.map", 10), ("a+b.map", 10), ("A~1.MAP", 10),
                         (".hidden.map", 10), ("notes.txt", 10), ("castle.Map", 10)])
            (t.game / "X.MAP").mkdir()
            os.symlink("castle.Map", t.game / "LINK.MAP")
            t.write_position(0, 0, 0)
            t.start()
            s = t.browser(1, 1, 8, 0, 0, True)
            check_now(s, lambda s: (
                s.expect_row(2, "a+b.map         ARENA.MAP       arena.map       A~1.MAP         "
                                "CASTLE.MAP      "),
                s.expect_row(3, "LINK.MAP        LongFileName.m\u2026 two words.map".ljust(80))),
                "grid")
            listing = t.read("test.zok")
            for dos in [b"ARENA.MAP       ", b"A~1.MAP         ", b"CASTLE.MAP      ",
                        b"LINK.MAP        "]:
                self.assertIn(dos, listing, "the DOS listing")
            self.assertNotIn(b"arena.map", listing, "the DOS listing")

    def test_input_and_output_not_a_terminal_one_line_on_stderr_status_1(self):
        with self.world() as t:
            env = {k: v for k, v in os.environ.items() if k != "COMSPEC"}
            t.make_maps([("ARENA.MAP", 100)])
            out = subprocess.run([t.binary], cwd=t.game, stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=10, env=env)
            self.assertEqual(out.returncode, 1, "exit status")
            self.assertEqual(out.stdout, b"", "standard output")
            lines = out.stderr.decode(errors="replace").splitlines()
            self.assertTrue(len(lines) == 1 and lines[0].strip(), f"one error line on stderr: {lines!r}")
            self.assertEqual(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files in the game directory")

    def test_redirected_in_a_terminal_is_refused_with_status_1_nothing_drawn(self):
        for redirect in [" < /dev/null", " > out.txt"]:
            with self.subTest(redirect=redirect), self.world() as t:
                t.make_maps([("ARENA.MAP", 100)])
                t.start(redirect)
                self.assertEqual(t.wait_exit(), 1, "exit status")
                s = t.screen()
                self.assertTrue(s.text(1).startswith('$ "$GL"'), "the screen was left alone")
                self.assertNotEqual(s.text(2).strip(), "", "an error line under the command")
                self.assertEqual(s.text(3).strip(), "EXIT1=1", "row 3: one error line only")
                files = sorted(os.listdir(t.game))
                self.assertEqual([f for f in files if f != "out.txt"], ["ARENA.MAP"],
                                 "files in the game directory")
                if "out.txt" in files:
                    self.assertEqual(t.read("out.txt"), b"", "redirected output")

    def test_a_terminal_smaller_than_80x25_is_refused_with_status_1(self):
        for size in [(70, 20), (80, 24), (79, 25)]:
            with self.subTest(size=size), self.world() as t:
                t.make_maps([("ARENA.MAP", 100)])
                t.open(*size)
                t.start()
                self.assertEqual(t.wait_exit(), 1, "exit status")
                s = t.screen()
                self.assertTrue(s.text(1).startswith('$ "$GL"'), "the screen was left alone")
                self.assertTrue(any(s.text(r).strip() for r in (2, 3)),
                                "an error line under the command")
                self.assertEqual(sorted(os.listdir(t.game)), ["ARENA.MAP"],
                                 "files in the game directory")

    def test_without_a_position_file_escape_saves_the_first_cell(self):
        with self.world() as t:
            small_game(t, column=None)
            t.start()
            t.eventually(lambda s: (expect_header(s), expect_status(s, 1, 1, 3)), "the browser")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            self.assertEqual(t.saved_position(), ["0", "0", "0"], "position.zok")


class PageTest(TmuxCase):
    def test_170_maps_in_their_colours_as_the_terminal_shows_them(self):
        with self.world() as t:
            names, _ = many_game(t, 170)
            t.start()

            def check(s):
                expect_header(s)
                expect_grid(s, names, 0)
                expect_cursor(s, 0, 0, True)
                s.expect_colours(2, 17, 48, MAP_COLOURS, "map cells")
                s.expect_colours(2, 49, 64, NEWBOARD_COLOURS, "NEWBOARD.MAP")
                s.expect_colours(2, 65, 80, MAP_COLOURS, "map cells")
                for row in range(3, 18):
                    s.expect_colours(row, 1, 80, MAP_COLOURS, "map cells")
                expect_status(s, 1, 3, 170, 2)
                s.expect_runs(18, [(14, 1), (11, 1), (7, 1)], "page, count and size parts")
                s.expect_colours(18, s.extent(18) + 1, 80, (7, 1), "the rest of the status line")
                expect_hint(s)
                for row in range(20, 26):
                    s.expect_blank(row)
                    s.expect_colours(row, 1, 80, (7, 0), "rows 20 to 25")
            t.eventually(check, "first page")
            self.assertEqual(t.cursor()[0], 0, "terminal cursor hidden while browsing")

    def test_size_figures_and_an_empty_cell_after_a_four_digit_one(self):
        """2 KB, 1 KB, 23 KB and 1025 KB; the empty cell after it keeps the B."""
        with self.world() as t:
            _, kb = many_game(t, 170)
            t.start()
            t.browser(1, 3, 170, 0, 0, True, kb["A000.MAP"])
            t.keys("Right")
            t.browser(1, 3, 170, 1, 0, True, kb["A001.MAP"])
            t.keys("Right")
            t.browser(1, 3, 170, 2, 0, True, kb["A002.MAP"])
            t.keys("Right")
            t.browser(1, 3, 170, 3, 0, True, kb["NEWBOARD.MAP"])
            t.keys("Right")

            def left_newboard(s):
                expect_cursor(s, 4, 0, True)
                s.expect_colours(2, 1, 48, MAP_COLOURS, "cells left behind")
                s.expect_colours(2, 49, 64, NEWBOARD_COLOURS, "NEWBOARD.MAP after the cursor left")
            t.eventually(left_newboard, "cursor leaves NEWBOARD.MAP")
            t.keys("PPage")  # page 3 of 3, cursor stays at column 4, row 0: entry 165
            t.browser(3, 3, 170, 4, 0, True, 1)
            t.keys("Down")   # entry 170, the 1 MiB map
            t.browser(3, 3, 170, 4, 1, True, 1025)
            t.keys("Right")  # entry 171: empty
            s = t.browser(3, 3, 170, 0, 2, False, None)
            # Only the cells that changed are sent: the figure's last letter stays.
            check_now(s, lambda s: s.expect_text(18, 69, "B"), "the B of 1025 KB")

    @slow
    def test_a_message_stays_a_while_then_the_timer_writes_the_hint(self):
        with self.world() as t:
            start_small(t, column=3)
            t.type("p")
            t.eventually(expect_message, "play refusal")
            shown = time.monotonic()

            def hint_back(s):
                expect_hint(s, rest=HINT_COLOURS)
            t.eventually(hint_back, "the hint after the message time", timeout=WAIT_SECONDS + 5)
            # 800 passes at the idle pace are about three seconds: not gone at once.
            self.assertGreater(time.monotonic() - shown, 1.0, "the message stayed for a second")

    def test_a_resize_repaints_the_page_from_the_cells(self):
        with self.world() as t:
            names = start_small(t, column=1)
            # Someone else's output wipes the pane; only a repaint brings the page back.
            with open(t.tmux("display", "-p", "#{pane_tty}").strip(), "w") as tty:
                tty.write("\x1b[0m\x1b[H\x1b[2Jwiped")
            t.wait_for(lambda s: s.text(1).startswith("wiped"), "the wiped pane")
            t.tmux("resize-window", "-x", 90, "-y", 30)
            t.eventually(lambda s: (expect_header(s), expect_status(s, 1, 1, 3, 10),
                                    expect_grid(s, names, 0), expect_cursor(s, 1, 0, True),
                                    expect_hint(s)),
                         "the repainted page")
            t.keys("Right")
            t.browser(1, 1, 3, 2, 0, True, SMALL_KB["NEWBOARD.MAP"])


def wake_ups(pid, seconds):
    """How often a second the program's threads went to sleep and woke up."""
    def switches():
        total = 0
        for status in Path(f"/proc/{pid}/task").glob("*/status"):
            for line in status.read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
        return total
    before = switches()
    time.sleep(seconds)
    return (switches() - before) / seconds


QUESTION = "Are you sure you want to delete"


class IdleTest(TmuxCase):
    @slow
    def test_the_browser_sleeps_with_a_message_after_it_and_in_the_delete_prompt(self):
        """At most 5 wake-ups a second in each, and the timings on screen hold."""
        with self.world() as t:
            start_small(t, column=3)
            pid = t.program_pid()
            t.type("p")
            t.eventually(expect_message, "play refusal")
            shown = time.monotonic()
            rate = wake_ups(pid, 2.0)
            self.assertLessEqual(rate, 5, "wake-ups a second with the message up")
            t.eventually(expect_hint, "the hint after the message time")
            stayed = time.monotonic() - shown
            # 800 polls of 4 ms: about 3.2 s, the screen read every few dozen ms.
            self.assertGreater(stayed, 2.9, "the message stayed about 3.2 s")
            self.assertLess(stayed, 4.0, "the message stayed about 3.2 s")
            rate = wake_ups(pid, 2.0)
            self.assertLessEqual(rate, 5, "wake-ups a second after the message")

            t.keys("Home")
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
            t.keys("DC")
            t.wait_for(lambda s: QUESTION in s.text(19), "the delete question")
            asked = time.monotonic()
            t.wait_for(lambda s: not s.text(19).strip(), "the blank bar of the blink", timeout=3)
            gone = time.monotonic() - asked
            t.wait_for(lambda s: QUESTION in s.text(19), "the question again", timeout=3)
            back = time.monotonic() - asked - gone
            # 300 polls with the question, then 101 blank: 1.2 s and 0.4 s.
            self.assertTrue(0.9 < gone < 1.6, f"the question stayed about 1.2 s, not {gone:.2f}")
            self.assertTrue(0.25 < back < 0.7, f"the bar stayed blank about 0.4 s, not {back:.2f}")
            rate = wake_ups(pid, 2.0)
            self.assertLessEqual(rate, 5, "wake-ups a second in the delete prompt")
            t.type("n")
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])

    @slow
    def test_a_map_that_changes_size_while_the_browser_sleeps_shows_it_within_a_second(self):
        with self.world() as t:
            start_small(t, column=1)
            time.sleep(4)  # past the message time: nothing is due any more
            for size in (50000, 3000):
                with open(t.game / "castle.map", "r+b") as f:
                    f.truncate(size)
                changed = time.monotonic()
                t.browser(1, 1, 3, 1, 0, True, size // 1024 + 1)
                took = time.monotonic() - changed
                self.assertLess(took, 1.0, f"the size of {size} bytes showed after {took:.2f} s")


class NavigationTest(TmuxCase):
    def test_left_on_the_first_cell_goes_to_the_empty_last_cell_and_right_comes_back(self):
        with self.world() as t:
            names, _ = many_game(t, 170)
            t.start()
            t.browser(1, 3, 170, 0, 0, True, 2)
            t.keys("Left")

            def last_page(s):
                expect_status(s, 3, 3, 170, None)
                expect_grid(s, names, 2)
                expect_cursor(s, 4, 15, False)
                s.expect_colours(2, 1, 80, MAP_COLOURS, "entries 161 to 165")
            t.eventually(last_page, "page 3, row 15, column 4")
            t.keys("Right")
            t.eventually(lambda s: (expect_status(s, 1, 3, 170, 2), expect_grid(s, names, 0),
                                    expect_cursor(s, 0, 0, True)), "back on page 1, first cell")

    def test_column_and_row_wraps_inside_a_page_and_across_pages(self):
        with self.world() as t:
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
            t.browser(1, 3, 170, 0, 0, True, 2)

    def test_page_keys_wrap_the_cursor_keeps_its_cell_home_no_save(self):
        with self.world() as t:
            names, _ = many_game(t, 170)
            before = t.read("position.zok")
            t.start()
            t.browser(1, 3, 170, 0, 0, True)
            for key, page in [("PPage", 3), ("NPage", 1), ("NPage", 2), ("NPage", 3), ("NPage", 1)]:
                t.keys(key)
                t.eventually(lambda s, page=page: (expect_status(s, page, 3, 170),
                                                   expect_grid(s, names, page - 1),
                                                   expect_cursor(s, 0, 0, True)),
                             f"{key} to page {page}")
            t.keys("Down", "Right")
            t.browser(1, 3, 170, 1, 1, True)
            t.keys("NPage")
            t.browser(2, 3, 170, 1, 1, True)
            t.keys("Home")
            s = t.browser(1, 3, 170, 0, 0, True, 2)
            check_now(s, lambda s: expect_grid(s, names, 0), "Home")
            self.assertEqual(t.read("position.zok"), before, "position.zok after paging and Home")

    def test_exactly_80_maps_have_an_empty_second_page(self):
        with self.world() as t:
            names, _ = many_game(t, 80)
            t.start()
            t.browser(1, 2, 80, 0, 0, True, 2)
            t.keys("NPage")
            s = t.browser(2, 2, 80, 0, 0, False, None)
            check_now(s, lambda s: expect_grid(s, names, 1), "the empty second page")
            t.keys("NPage")
            t.browser(1, 2, 80, 0, 0, True, 2)
            t.keys("Up")  # from row 0 to row 15 of the empty last page
            t.browser(2, 2, 80, 0, 15, False, None)


# The find line's game: three pages, names of their own on the last one.
FIND_NAMES = (["ARENA.MAP", "CASTLE.MAP"] + [f"M{i:03}.MAP" for i in range(1, 161)]
              + ["PTEMPLE.MAP", "TOWER.MAP", "XTOWER.MAP", "ZEPPELIN.MAP"])
FIND_COUNT = len(FIND_NAMES)  # 166: pages 1 and 2 full, six maps on page 3
FIND_PROMPT = "  Find map: "
CURSOR_COLOURS = (0, 7)  # the find line's cursor cell


def find_game(t):
    t.make_maps([(n, 3000) for n in FIND_NAMES])
    t.write_position(2, 3, 0)


def expect_find_line(s, text, note=False):
    """Row 19 holds the open find line with `text`, its cursor after it and
    the "no match" note after that when `note`."""
    s.expect_text(19, 1, FIND_PROMPT + text + " ")
    cursor = len(FIND_PROMPT) + len(text) + 1
    s.expect_colours(19, cursor, cursor, CURSOR_COLOURS, "the find line's cursor")
    s.expect_colours(19, len(FIND_PROMPT) + 1, cursor - 1, (15, 1), "the typed text")
    rest = s.text(19)[cursor:]
    if ("No map" in rest) != note:
        raise Mismatch(f"row 19 after the cursor: {rest.rstrip()!r}")


class FindTest(TmuxCase):
    def test_typed_names_move_the_bar_over_pages_escape_goes_back_p_is_text(self):
        with self.world() as t:
            find_game(t)
            before = t.read("position.zok")
            t.start()
            t.browser(1, 3, FIND_COUNT, 2, 3, True, 3)
            t.type("/")
            t.eventually(lambda s: (expect_find_line(s, ""), expect_cursor(s, 2, 3, True)),
                         "the open find line")
            t.type("ze")  # ZEPPELIN.MAP, entry 166: page 3, column 0, row 1
            t.eventually(lambda s: (expect_find_line(s, "ze"), expect_status(s, 3, 3, FIND_COUNT),
                                    expect_grid(s, FIND_NAMES, 2), expect_cursor(s, 0, 1, True)),
                         "the match on page 3")
            t.type("p")  # text in the line: no play launch
            t.eventually(lambda s: (expect_find_line(s, "zep"), expect_cursor(s, 0, 1, True)),
                         "p typed into the line")
            t.keys("Escape")
            t.eventually(lambda s: (expect_hint(s), expect_status(s, 1, 3, FIND_COUNT),
                                    expect_grid(s, FIND_NAMES, 0), expect_cursor(s, 2, 3, True)),
                         "Escape: the bar back where it stood, the hint back")

            t.type("/p")  # PTEMPLE.MAP starts with it: page 3, column 2, row 0
            t.eventually(lambda s: (expect_find_line(s, "p"), expect_status(s, 3, 3, FIND_COUNT),
                                    expect_cursor(s, 2, 0, True)), "p as the first letter")
            t.keys("BSpace")
            t.eventually(lambda s: (expect_find_line(s, ""), expect_status(s, 1, 3, FIND_COUNT),
                                    expect_cursor(s, 2, 3, True)), "Backspace to no text")
            t.type("OWE")  # none starts with it: TOWER.MAP holds it first
            t.eventually(lambda s: (expect_find_line(s, "OWE"), expect_status(s, 3, 3, FIND_COUNT),
                                    expect_cursor(s, 3, 0, True)), "a name that holds the text")
            t.keys("Down")
            t.eventually(lambda s: expect_cursor(s, 4, 0, True), "Down: XTOWER.MAP")
            t.keys("Down")
            t.eventually(lambda s: expect_cursor(s, 3, 0, True), "Down again wraps to TOWER.MAP")
            t.type("q")
            t.eventually(lambda s: (expect_find_line(s, "OWEq", note=True),
                                    expect_cursor(s, 3, 0, True)), "no match: the bar stays")
            t.keys("Enter")
            t.eventually(lambda s: (expect_hint(s), expect_cursor(s, 3, 0, True)),
                         "Enter: the line closed on the match")
            self.assertEqual(t.records(), [], "programs started")
            self.assertFalse((t.game / "zok!temp.ini").exists(), "no episode file")
            self.assertEqual(t.read("position.zok"), before, "position.zok after the finds")

            t.keys("Right")  # the browser's keys act again
            t.browser(3, 3, FIND_COUNT, 4, 0, True, 3)
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0)
            check_now(t.screen(), expect_banner, "the exit banner")
            self.assertEqual(t.saved_position(), ["4", "0", "2"], "position.zok at the end")

    def test_the_last_of_2500_maps_a_long_name_is_found_and_shown_whole(self):
        """Past the old table of 2000: every map listed, the last one reached
        by its name's end, which the cell cuts, and shown whole under the bar."""
        last = "zz The Very Last Map of the Collection.map"
        with self.world() as t:
            t.make_maps([(f"M{i:04}.MAP", 10) for i in range(2499)] + [(last, 2000)])
            t.write_position(0, 0, 0)
            t.start()
            t.browser(1, 32, 2500, 0, 0, True, 1)
            t.type("/collection")  # no name starts with it; only the last holds it
            t.eventually(lambda s: (expect_find_line(s, "collection"), expect_status(s, 32, 32, 2500, 2),
                                    expect_cursor(s, 4, 3, True),
                                    s.expect_text(5, 65, "zz The Very La\u2026")),
                         "the last map, cut in its cell")
            t.keys("Enter")
            t.eventually(lambda s: (s.expect_text(19, 1, "  Press [F1] for help   " + last),
                                    expect_cursor(s, 4, 3, True)),
                         "the whole name on the message line")
            t.keys("Left")
            t.eventually(lambda s: (expect_cursor(s, 3, 3, True), s.expect_row(19, "  Press [F1] for help".ljust(80))),
                         "the hint alone off the long name")

    @slow
    def test_the_open_line_outlasts_the_message_time(self):
        with self.world() as t:
            find_game(t)
            t.start()
            t.browser(1, 3, FIND_COUNT, 2, 3, True, 3)
            t.type("/q")  # while the first message time of the start still runs
            t.eventually(lambda s: expect_find_line(s, "q", note=True), "the open find line")
            time.sleep(4.5)  # past the 3.2 s after which the timer writes the hint
            check_now(t.screen(), lambda s: expect_find_line(s, "q", note=True),
                      "the find line after the message time")
            t.keys("Escape")
            t.eventually(lambda s: expect_hint(s, rest=HINT_COLOURS), "the hint after the line")


class EndTest(TmuxCase):
    def test_escape_saves_the_position_and_leaves_the_banner_the_next_start_comes_back(self):
        with self.world() as t:
            names, _ = many_game(t, 170)
            t.start()
            t.browser(1, 3, 170, 0, 0, True)
            t.keys("NPage", "Right", "Right", "Down")
            t.browser(2, 3, 170, 2, 1, True)
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            self.assertEqual(t.saved_position(), ["2", "1", "1"], "position.zok")
            s = t.screen()
            check_now(s, expect_banner, "exit banner")
            self.assertEqual(s.text(4).rstrip(), "EXIT1=0", "row 4: the shell where the cursor was left")
            self.assertEqual(t.cursor()[0], 1, "terminal cursor visible after the end")
            t.start()
            s = t.browser(2, 3, 170, 2, 1, True)
            check_now(s, lambda s: s.expect_text(3, 33, entry(names[80 + 7])), "cell at column 2, row 1")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status of the second run")
            self.assertEqual(t.saved_position(), ["2", "1", "1"], "position.zok, unchanged cursor")

    def test_u_rescans_and_keeps_the_cell_also_past_the_last_page_after_removals(self):
        with self.world() as t:
            names, _ = many_game(t, 170, column=2, row=1, page=1)
            t.start()
            t.browser(2, 3, 170, 2, 1, True)
            t.type("u")
            t.wait_until(lambda: t.saved_position() == ["2", "1", "1"], "the save before the rescan")
            t.browser(2, 3, 170, 2, 1, True)
            t.keys("NPage", "Down")  # page 3, column 2, row 2: entry 173, empty
            t.browser(3, 3, 170, 2, 2, False)
            for name in names[70:]:
                os.remove(t.game / name)
            t.type("U")

            def rescanned(s):
                expect_status(s, 3, 1, 70, None)
                expect_grid(s, names[:70], 2)
                expect_cursor(s, 2, 2, False)
            t.eventually(rescanned, "rescan with 70 maps")
            self.assertEqual(t.saved_position(), ["2", "2", "2"], "position.zok")

    def test_a_map_removed_behind_the_programs_back_stops_it(self):
        with self.world() as t:
            start_small(t)
            before = t.read("position.zok")
            os.remove(t.game / "ARENA.MAP")
            t.wait_for(lambda s: s.find("File not found"), "the stop")
            self.assertEqual(t.press_until_exit(), 1, "exit status: a failure")
            self.assertEqual(t.read("position.zok"), before, "position.zok is not saved")
            check_now(t.screen(), expect_no_banner, "the screen after the stop")

    def test_ctrl_c_ends_with_0_leaves_the_break_and_restores_the_terminal(self):
        with self.world() as t:
            start_small(t)
            before = t.read("position.zok")
            t.keys("C-c")
            self.assertEqual(t.wait_exit(), 0, "exit status")
            s = t.screen()
            # Only the break's line is printed back, the shell going on under it.
            self.assertEqual(s.text(2).rstrip(), "*Break*", "row 2")
            self.assertEqual(s.text(3).rstrip(), "EXIT1=0", "row 3")
            check_now(s, lambda s: expect_default_colours(s, 2), "after the end")
            self.assertEqual(t.read("position.zok"), before, "position.zok is not saved")
            t.expect_restored()

    def test_sigterm_restores_the_terminal(self):
        with self.world() as t:
            start_small(t)
            os.kill(t.program_pid(), signal.SIGTERM)
            t.wait_exit()
            t.expect_restored()


# Plays as (key, cell, arguments, own INI found).
PLAYS = [
    ("P", 0, ["-ini", "ARENA.INI"], True),
    ("p", 1, ["-ini", "zok!temp.ini"], False),
    ("m", 1, ["-nodudes", "-ini", "zok!temp.ini"], False),
    ("M", 0, ["-nodudes", "-ini", "ARENA.INI"], True),
]
# Quick plays and the editor as (key, cell, program, arguments).
QUICK = [
    ("\\", 0, "blood", ["-map", "ARENA.MAP"]),
    ("|", 1, "blood", ["-map", "castle.map"]),
    ("e", 0, "mapedit", ["ARENA.MAP"]),
    ("E", 1, "mapedit", ["castle.map"]),
]
# The launch report: "Running Blood", the with or without, the rest.
REPORT_RUNS = [(9, 0), (14, 0), (9, 0)]


def delete_prompt(t, column, name):
    def prompting(s):
        expect_message(s)
        if entry(name) not in s.text(19):
            raise Mismatch(f"the question does not name {entry(name)!r}: {s.text(19).rstrip()!r}")
        first, last = cell_columns(column)
        s.expect_colours(2, first, last, (BAR_ON_MAP[0] + 16, BAR_ON_MAP[1]),
                         "selected cell blinking while asking")
    t.keys("DC")
    t.eventually(prompting, "the delete question")


class ActionTest(TmuxCase):
    def test_play_hands_blood_the_terminal_the_arguments_and_the_episode_file(self):
        for key, cell, args, found in PLAYS:
            with self.subTest(key=key), self.world() as t:
                names = start_small(t, column=cell)
                ini = t.read("ARENA.INI")
                t.type(key)
                [rec] = t.wait_records(1)
                self.assertEqual(rec["name"], "blood", "program started")
                self.assertEqual(rec["args"], args, "blood's arguments")
                self.assertEqual(rec["cwd"], str(t.game), "blood's working directory")
                self.assertEqual(sorted(rec["tty"]), ["echo", "icanon"], "terminal modes handed to blood")
                snap, cursor = t.snapshot(0)
                run_row = 3 if found else 2

                def launch_screen(s):
                    s.expect_blank(1)
                    if found:
                        s.expect_runs(2, [(10, 0)], "the found line")
                    s.expect_runs(run_row, REPORT_RUNS, "the report line")
                    for row in range(run_row + 1, 26):
                        s.expect_blank(row)
                check_now(snap, launch_screen, "screen while blood runs")
                self.assertEqual(cursor, (1, 1, run_row + 2),
                                 "terminal cursor while blood runs (shown, column, row)")
                episode = t.read("zok!temp.ini")
                # The map as spelled on disk, for a port on a case-sensitive file system.
                self.assertIn(f"Map1 = {entry(t.on_disk(names[cell]))}".encode(), episode,
                              "zok!temp.ini")
                self.assertIsNotNone(t.read("zok!temp.bat"), "zok!temp.bat")
                self.assertEqual(t.saved_position(), [str(cell), "0", "0"], "position.zok")
                self.assertEqual(t.read("ARENA.INI"), ini, "ARENA.INI is only read")
                t.browser(1, 1, 3, cell, 0, True, SMALL_KB[names[cell]])

    def test_quick_play_and_the_editor_get_the_host_name_and_write_no_file(self):
        for key, cell, program, args in QUICK:
            with self.subTest(key=key), self.world() as t:
                names = start_small(t, column=cell)
                before = t.listing()
                t.type(key)
                [rec] = t.wait_records(1)
                self.assertEqual(rec["name"], program, "program started")
                self.assertEqual(rec["args"], args, "arguments (the host file's own name)")
                snap, cursor = t.snapshot(0)

                def launch_screen(s):
                    if program == "blood":
                        s.expect_blank(1)
                        s.expect_runs(2, REPORT_RUNS, "the report line")
                        for row in range(3, 26):
                            s.expect_blank(row)
                    else:
                        for row in range(1, 26):
                            s.expect_blank(row)
                            s.expect_colours(row, 1, 80, (7, 0), "blank screen")
                check_now(snap, launch_screen, f"screen while {program} runs")
                self.assertEqual(cursor[0], 1, "terminal cursor shown while the program runs")
                t.browser(1, 1, 3, cell, 0, True, SMALL_KB[names[cell]])
                after = t.listing()
                after.pop("test.zok", None)
                before.pop("test.zok", None)
                self.assertEqual(after, before, "files of the game directory")

    def test_keys_on_an_empty_cell_are_refused_and_start_nothing(self):
        with self.world() as t:
            start_small(t, column=3)
            for key in ["e", "E"]:
                t.type(key)
            t.keys("Right")  # keys are taken in order: once the cursor moved, e and E were read
            t.browser(1, 1, 3, 4, 0, False, None)
            check_now(t.screen(), expect_hint, "message line after e and E")
            t.keys("Left")
            t.browser(1, 1, 3, 3, 0, False, None)
            for key in ["p", "P", "\\", "|", "m", "M", "DC"]:
                if key == "DC":
                    t.keys("DC")
                else:
                    t.type(key)
                t.eventually(lambda s: (expect_message(s), expect_cursor(s, 3, 0, False),
                                        expect_status(s, 1, 1, 3, None)), f"refusal for {key!r}")
                t.keys("Home", "Right", "Right", "Right")  # back to the hint, cursor on the empty cell
                t.eventually(lambda s: (expect_hint(s), expect_cursor(s, 3, 0, False)), "redrawn page")
            self.assertEqual(t.records(), [], "programs started")
            self.assertFalse((t.game / "zok!temp.ini").exists(), "no episode file")

    def test_z_writes_the_map_list_over_one_spelt_otherwise_and_reports_it(self):
        with self.world() as t:
            names = start_small(t, column=3)
            t.write("!MAPLIST.TXT", b"an older list\r\n")
            for key in ["z", "Z"]:
                day = time.strftime("%m-%d-%Y")
                t.type(key)

                def reported(s):
                    s.expect_runs(19, [(0, 10), (1, 10)], "the report and the file name")
                    s.expect_colours(19, s.extent(19) + 1, 80, (1, 10), "the report's row")
                    expect_cursor(s, 3, 0, False)
                    expect_status(s, 1, 1, 3, None)
                t.eventually(reported, f"message after {key!r}")
                lists = [p.name for p in t.game.iterdir() if p.name.lower() == "!maplist.txt"]
                self.assertEqual(len(lists), 1, f"files named !maplist.txt in any case: {lists}")
                got = (t.game / lists[0]).read_bytes()
                self.assertTrue(day.encode() in got or time.strftime("%m-%d-%Y").encode() in got,
                                f"today's date in {got!r}")
                self.assertTrue(got.endswith(b"".join(entry(n).encode() + b"\r\n" for n in names)),
                                f"the maps at the end of {got!r}")

    @slow
    def test_y_n_escape_and_a_second_delete_cancel_and_keep_the_file(self):
        with self.world() as t:
            names = start_small(t, column=0)
            before = t.read("position.zok")
            for key, how in [("Y", "type"), ("n", "type"), ("N", "type"), ("Escape", "key"),
                             ("DC", "key")]:
                delete_prompt(t, 0, "ARENA.MAP")
                t.type(key) if how == "type" else t.keys(key)
                t.eventually(lambda s: (expect_hint(s), expect_cursor(s, 0, 0, True),
                                        expect_grid(s, names, 0)), f"page after cancelling with {key!r}")
                self.assertTrue((t.game / "ARENA.MAP").exists(), f"ARENA.MAP kept after {key!r}")
            self.assertEqual(t.read("position.zok"), before, "position.zok")
            self.assertEqual(t.records(), [], "programs started")

    @slow
    def test_y_removes_the_file_rescans_and_the_cursor_stays_on_its_cell(self):
        with self.world() as t:
            start_small(t, column=1)
            delete_prompt(t, 1, "CASTLE.MAP")

            def blank_bar(s):
                s.expect_blank(19)
                s.expect_colours(19, 1, 80, (14, 4), "blank red bar between two questions")
                s.expect_colours(2, 17, 32, (0 + 16, 2), "selected cell while asking")
            t.eventually(blank_bar, "the question to blink off")
            t.eventually(lambda s: s.expect_written(19, "the question"), "the question to come back")
            t.type("y")
            t.wait_until(lambda: not (t.game / "castle.map").exists(), "castle.map to be deleted")
            s = t.browser(1, 1, 2, 1, 0, True, SMALL_KB["NEWBOARD.MAP"])
            check_now(s, lambda s: expect_grid(s, ["ARENA.MAP", "NEWBOARD.MAP"], 0), "grid after the delete")
            self.assertEqual(t.saved_position(), ["1", "0", "0"], "position.zok")
            self.assertEqual(sorted(os.listdir(t.game)),
                             ["ARENA.INI", "ARENA.MAP", "NEWBOARD.MAP", "position.zok", "test.zok"],
                             "files")
            self.assertEqual(t.records(), [], "programs started")

    def test_deleting_the_only_map_ends_with_the_no_maps_error(self):
        with self.world() as t:
            t.make_maps([("ARENA.MAP", 700)])
            t.write_position(0, 0, 0)
            t.start()
            t.browser(1, 1, 1, 0, 0, True, 1)
            delete_prompt(t, 0, "ARENA.MAP")
            t.type("y")
            status, _ = expect_no_maps_end(t)
            self.assertEqual(status, 1, "exit status")
            self.assertFalse((t.game / "ARENA.MAP").exists(), "ARENA.MAP deleted")
            self.assertEqual(t.saved_position(), ["0", "0", "0"], "position saved before the delete")


def help_check(about):
    """The box on rows 2 to 17 in its colours; on the about page rows 14 and
    15 hold the credit lines: four blanks, then red text."""
    def check(s):
        for row in range(2, 18):
            if about and row in (14, 15):
                text = s.text(row).rstrip()
                if not text.startswith("    ") or len(text) <= 4:
                    raise Mismatch(f"credit line on row {row}: {text!r}")
                s.expect_colours(row, 1, len(text), (4, 7), "credit line")
                s.expect_colours(row, len(text) + 1, 80, BOX_COLOURS, "box")
            else:
                s.expect_colours(row, 1, 80, BOX_COLOURS, "box")
        if not any(s.extent(row) for row in range(2, 14)):
            raise Mismatch("an empty box")
        expect_header(s)
        expect_status(s, 1, 1, 3, SMALL_KB["CASTLE.MAP"])
        s.expect_blank(19)
        s.expect_colours(19, 1, 80, (1, 1), "wiped message line")
    return check


# P on each port alone on PATH, as (port, key, cell, arguments): the port's own
# words, the names in its form; the state folder is under the test's HOME.
PORT_PLAYS = [
    ("nblood", "P", 0, ["-ini=ARENA.INI"]),
    ("notblood", "m", 1, ["-ini=zok!temp.ini", "-nodudes"]),
    ("raze", "p", 1, ["-iwad", "BLOOD.RFF", "-file", "GAME", "-ini", "zok!temp.ini",
                      "+logfile", "STATE/raze.log"]),
    ("nblood", "\\", 1, ["-map=castle.map", "-s", "2"]),
]


class PortTest(TmuxCase):
    def test_p_on_each_port_alone_on_path_gets_its_own_command_line(self):
        for port, key, cell, args in PORT_PLAYS:
            with self.subTest(port=port, key=key), self.world() as t:
                t.use_port(port)
                names = start_small(t, column=cell)
                t.type(key)
                [rec] = t.wait_records(1)
                state = t.root / ".local" / "state" / "gravelantern"
                wanted = [a.replace("GAME", str(t.game)).replace("STATE", str(state))
                          for a in args]
                self.assertEqual(rec["name"], port, "program started")
                self.assertEqual(rec["args"], wanted, f"{port}'s arguments")
                self.assertEqual(rec["cwd"], str(t.game), f"{port}'s working directory")
                # A stand-in ends at once, as a port that could not start does.
                t.wait_for(lambda s: s.find("ended at once.") is not None, "the quick end said")
                t.keys("x")
                t.browser(1, 1, 3, cell, 0, True, SMALL_KB[names[cell]])

    def test_a_fatal_error_in_the_ports_log_shows_though_it_ended_with_status_0(self):
        with self.world() as t:
            t.use_port("nblood", "sleep 3.5\nprintf 'NBlood 1.01\\nMap file is wrong version\\n'"
                                 " > nblood.log\nexit 0\n")
            start_small(t, column=0)
            t.type("P")
            t.wait_records(1)

            def shows_the_log(s):
                for text in ["NBlood stopped on an error.", "Its log, nblood.log:",
                             "Map file is wrong version", "Press any key to continue"]:
                    if s.find(text) is None:
                        raise Mismatch(f"no {text!r} on the screen")
            t.eventually(shows_the_log, "the log's error line", timeout=WAIT_SECONDS + 4)
            t.keys("x")
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])

    @slow
    def test_a_port_that_played_returns_to_the_page_at_once(self):
        with self.world() as t:
            t.use_port("raze", "sleep 3.5\n")
            start_small(t, column=0)
            t.type("p")
            t.wait_records(1)
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB["ARENA.MAP"])
            self.assertIsNone(t.screen().find("Press any key"), "no key wait after a game")


class HelpTest(TmuxCase):
    def test_f1_shows_help_then_about_then_the_page_an_arrow_on_about_only_returns(self):
        with self.world() as t:
            start_small(t, column=1)
            for last_key in ["F1", "Right"]:
                t.keys("F1")
                t.eventually(help_check(about=False), "help screen")
                t.keys("F1" if last_key == "F1" else "Down")
                t.eventually(help_check(about=True), "about screen")
                t.keys(last_key)
                t.eventually(lambda s: (expect_status(s, 1, 1, 3, SMALL_KB["CASTLE.MAP"]),
                                        expect_cursor(s, 1, 0, True), expect_hint(s)),
                             f"page after {last_key} on about")
            self.assertEqual(t.records(), [], "programs started")

    def test_escape_on_help_or_about_saves_the_position_and_leaves_the_banner(self):
        for about in [False, True]:
            with self.subTest(about=about), self.world() as t:
                start_small(t, column=1)
                t.keys("F1")
                t.eventually(help_check(about=False), "help screen")
                if about:
                    t.keys("F1")
                    t.eventually(help_check(about=True), "about screen")
                t.keys("Escape")
                self.assertEqual(t.wait_exit(), 0, "exit status")
                check_now(t.screen(), expect_banner, "exit banner")
                self.assertEqual(t.saved_position(), ["1", "0", "0"], "position.zok")


class NamesTest(TmuxCase):
    @slow
    def test_shell_syntax_in_map_names_reaches_blood_mapedit_and_del_as_plain_names(self):
        """$(X).MAP, A&B.MAP and `Y`.MAP start no other program."""
        with self.world() as t:
            odd = ["$(X).MAP", "A&B.MAP", "`Y`.MAP"]
            names = sorted(t.make_maps([(n, 300) for n in odd] + [("ZED.MAP", 300)]))  # ZED before `Y`
            t.write_position(0, 0, 0)
            before = t.listing()
            t.start()
            want = []
            for name in odd:
                cell = names.index(name)
                t.keys("Home", *["Right"] * cell)
                t.browser(1, 1, 4, cell, 0, True, 1)
                t.type("\\")
                want.append({"name": "blood", "args": ["-map", name]})
                t.wait_records(len(want))
                t.browser(1, 1, 4, cell, 0, True, 1)
                t.type("e")
                want.append({"name": "mapedit", "args": [name]})
                t.wait_records(len(want))
            # Each delete rescans; the cursor stays on its cell, which then shows the next map.
            left = list(names)
            for cell, name in [(0, "$(X).MAP"), (0, "A&B.MAP"), (1, "`Y`.MAP")]:
                t.keys("Home", *["Right"] * cell)
                t.browser(1, 1, len(left), cell, 0, True, 1)
                delete_prompt(t, cell, name)
                t.type("y")
                t.wait_until(lambda name=name: not (t.game / name).exists(), f"{name} to be deleted")
                left.remove(name)
            t.browser(1, 1, 1, 1, 0, False, None)
            got = [{"name": r["name"], "args": r["args"]} for r in t.records()]
            self.assertEqual(got, want, "programs started")
            after = t.listing()
            self.assertEqual(t.saved_position(), ["1", "0", "0"], "position.zok")
            after.pop("position.zok")
            self.assertIsNotNone(after.pop("test.zok", None), "test.zok written")
            for name in odd:
                before.pop(name)
            before.pop("position.zok")
            self.assertEqual(after, before, "the other files of the game directory")
            self.assertEqual(sorted(os.listdir(t.bin)), sorted(["blood", "mapedit"] + TRAP_PROGRAMS),
                             "the stand-in directory")


# --- the game's own DOS programs under DOSBox ----------------------------------
#
# BLOOD.COM and MAPEDIT.COM are assembled here from tests/dos/tail.asm; each
# writes the command tail DOS handed it to BLOOD.TXT or MAPEDIT.TXT. DOSBox
# runs with SDL's dummy drivers and the test's private HOME.

DOS_TOOLS_MISSING = [p for p in ("dosbox", "nasm") if shutil.which(p) is None]
TAIL_SOURCE = Path(__file__).resolve().parent.parent / "dos" / "tail.asm"
HEADLESS = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}


def dos_game(t, column):
    names = small_game(t, column)
    for program in ("BLOOD", "MAPEDIT"):
        subprocess.run(["nasm", "-f", "bin", "-o", str(t.game / f"{program}.COM"),
                        f"-DOUTPUT='{program}.TXT'", str(TAIL_SOURCE)],
                       check=True, capture_output=True, timeout=30)
    return names


# Keys as (key, cell, file the program writes, the tail it must get); DOS
# drops trailing blanks.
DOS_TAILS = [
    ("P", 0, "BLOOD.TXT", " -ini ARENA.INI"),
    ("p", 1, "BLOOD.TXT", " -ini zok!temp.ini"),
    ("m", 1, "BLOOD.TXT", " -nodudes -ini zok!temp.ini"),
    ("\\", 1, "BLOOD.TXT", " -map CASTLE.MAP"),
    ("e", 2, "MAPEDIT.TXT", " NEWBOARD.MAP"),
]


def back_from_dosbox(t, cell, names):
    """The browser again after DOSBox ran the program. DOSBox that ends within
    two seconds (the tests' tiny program does, on a quick machine) shows its
    last lines and waits for a key first."""
    def back_or_waiting(s):
        if s.find("Press any key to continue") is None:
            expect_header(s)
            expect_cursor(s, cell, 0, True)
    s = t.eventually(back_or_waiting, "the browser or DOSBox's last lines", timeout=30)
    if s.find("Press any key to continue") is not None:
        if s.find("DOSBox ended at once. Its last lines:") is None:
            raise AssertionError("a key wait that is not DOSBox's quick end:\n" + s.dump())
        t.type("x")
    t.browser(1, 1, 3, cell, 0, True, SMALL_KB[names[cell]])


@unittest.skipIf(DOS_TOOLS_MISSING, f"{' and '.join(DOS_TOOLS_MISSING)} not installed")
class DosBoxTest(TmuxCase):
    @slow
    def test_each_key_runs_the_dos_program_under_dosbox_with_its_tail(self):
        for key, cell, output, tail in DOS_TAILS:
            with self.subTest(key=key), self.world() as t:
                t.env.update(HEADLESS)
                names = dos_game(t, cell)
                t.start()
                t.browser(1, 1, 3, cell, 0, True, SMALL_KB[names[cell]])
                t.type(key)
                t.wait_until(lambda: t.read(output) is not None, f"{output} from the DOS program",
                             timeout=30)
                back_from_dosbox(t, cell, names)
                self.assertEqual(t.read(output).decode(), tail, "the command tail the DOS program got")
                self.assertEqual(t.records(), [], "host programs started")
                if key in "pPmM":
                    self.assertIn(f"Map1 = {entry(t.on_disk(names[cell]))}".encode(),
                                  t.read("zok!temp.ini"),
                                  "zok!temp.ini")

    def test_what_dosbox_writes_to_its_output_never_reaches_the_screen(self):
        with self.world() as t:
            t.env.update(HEADLESS)
            chatty = t.bin / "dosbox"  # found on PATH before the real one
            chatty.write_text("#!/bin/sh\necho DOSBOX-OUT; echo DOSBOX-ERR >&2\n"
                              f"touch {shlex.quote(str(t.root / 'spoke'))}\nsleep 0.5\n"
                              f"exec {shlex.quote(shutil.which('dosbox'))} \"$@\"\n")
            chatty.chmod(0o755)
            names = dos_game(t, 0)
            t.start()
            t.browser(1, 1, 3, 0, 0, True, SMALL_KB[names[0]])
            t.type("e")
            t.wait_until(lambda: (t.root / "spoke").exists(), "the wrapped dosbox to start")
            time.sleep(0.2)
            self.assertIsNone(t.screen().find("DOSBOX-"), "DOSBox's output on the screen")
            t.wait_until(lambda: t.read("MAPEDIT.TXT") is not None, "MAPEDIT.TXT", timeout=30)
            back_from_dosbox(t, 0, names)
            self.assertEqual(t.read("MAPEDIT.TXT"), b" ARENA.MAP", "the command tail the editor got")

    def test_without_dosbox_or_a_display_p_says_so_waits_for_a_key_and_comes_back(self):
        # What is missing, the pane's variables, and a word of the message.
        for missing, env, marker in [("DOSBox", {"PATH": "{bin}"}, "needs DOSBox"),
                                     ("a display", {}, "display")]:
            with self.subTest(missing=missing), self.world() as t:
                t.env.update({k: v.format(bin=t.bin) for k, v in env.items()})
                names = dos_game(t, 1)
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                before = set(os.listdir(t.game))
                t.type("P")

                def message(s):
                    s.expect_runs(2, REPORT_RUNS, "the report line")
                    s.expect_blank(3)
                    if "BLOOD.COM" not in s.text(4) or marker not in s.text(4):
                        raise Mismatch(f"row 4 does not say what BLOOD.COM lacks: {s.text(4)!r}")
                    s.expect_written(5, "what to do")
                    s.expect_written(6, "the key wait")
                t.eventually(message, "the message and the key wait")
                time.sleep(0.3)
                check_now(t.screen(), message, "still waiting for a key")
                t.type("x")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                self.assertIn(f"Map1 = {entry(t.on_disk(names[1]))}".encode(), t.read("zok!temp.ini"),
                              "zok!temp.ini")
                after = set(os.listdir(t.game))
                self.assertEqual(before - after, set(), "files lost")
                self.assertEqual(after - before, {"zok!temp.ini", "zok!temp.bat"}, "files added")
                self.assertIsNone(t.read("BLOOD.TXT"), "the DOS program did not run")
                self.assertEqual(t.records(), [], "host programs started")


# --- a stand-in dosbox ---------------------------------------------------------
#
# A BLOOD.EXE that is only "MZ" and a dosbox script early on PATH: what the
# browser shows of DOSBox's log, and whether it starts DOSBox at all.

STAND_IN_DOSBOX = """#!/bin/sh
: > {marker}
echo 'DOSBox version 0.74-3'
echo 'CONFIG:Loading primary settings from config file'
{rest}
"""

# How DOSBox ends, the pane's variables, and the first line shown under the
# report line ("" for none: the page comes back at once).
DOSBOX_ENDS = [
    ("without a window", "echo \"Exit to error: Can't init SDL Couldn't open X11 display\" >&2",
     {"SDL_VIDEODRIVER": "x11"}, "DOSBox stopped on an error. Its last lines:"),
    ("with a status", "sleep 2.5; echo 'MIXER: gone'; exit 4", {"SDL_VIDEODRIVER": "x11"},
     "dosbox ended with status 4. Its last lines:"),
    ("after a while", "sleep 2.5", {"SDL_VIDEODRIVER": "x11"}, ""),
]


class DosBoxLogTest(TmuxCase):
    @slow
    def test_dosboxs_last_lines_show_when_it_did_not_run_the_game(self):
        for how, rest, env, first in DOSBOX_ENDS:
            with self.subTest(how), self.world() as t:
                t.env.update(env)
                marker = t.root / "dosbox-started"
                dosbox = t.bin / "dosbox"
                dosbox.write_text(STAND_IN_DOSBOX.format(marker=shlex.quote(str(marker)), rest=rest))
                dosbox.chmod(0o755)
                names = small_game(t, 1)
                t.write("BLOOD.EXE", b"MZ" + bytes(62))
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.type("p")
                t.wait_until(marker.exists, "the stand-in dosbox to start")
                if not first:
                    t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                    continue

                def log(s):
                    s.expect_runs(2, REPORT_RUNS, "the report line")
                    s.expect_row(4, first)
                    s.expect_row(5, "DOSBox version 0.74-3")
                    s.expect_row(6, "CONFIG:Loading primary settings from config file")
                    if s.find("Press any key to continue . . .") is None:
                        raise Mismatch("no key wait")
                t.eventually(log, "DOSBox's last lines and the key wait")
                time.sleep(0.3)
                check_now(t.screen(), log, "still waiting for a key")
                t.type("x")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])

    def test_a_stale_display_is_found_before_dosbox_starts(self):
        # DISPLAY values of a session that outlived its desktop: no server there.
        for display in [":7391", ":7391.0", "127.0.0.1:7391"]:
            with self.subTest(display), self.world() as t:
                t.env["DISPLAY"] = display
                marker = t.root / "dosbox-started"
                dosbox = t.bin / "dosbox"
                dosbox.write_text(STAND_IN_DOSBOX.format(marker=shlex.quote(str(marker)), rest=""))
                dosbox.chmod(0o755)
                names = small_game(t, 1)
                t.write("BLOOD.EXE", b"MZ" + bytes(62))
                t.start()
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])
                t.type("p")

                def message(s):
                    s.expect_runs(2, REPORT_RUNS, "the report line")
                    if "BLOOD.EXE" not in s.text(4) or "display" not in s.text(4):
                        raise Mismatch(f"row 4 does not say BLOOD.EXE lacks a display: {s.text(4)!r}")
                    s.expect_written(6, "the key wait")
                t.eventually(message, "the message and the key wait")
                time.sleep(0.3)
                check_now(t.screen(), message, "still waiting for a key")
                self.assertFalse(marker.exists(), "dosbox was started")
                t.type("x")
                t.browser(1, 1, 3, 1, 0, True, SMALL_KB[names[1]])


class HistoryTest(TmuxCase):
    @slow
    def test_three_plays_and_a_finish_show_after_a_restart_and_touch_no_map(self):
        """A stand-in game that runs a few seconds: P, M and \\ each count as
        a play, F marks one finished; the next run shows the marks, N hides
        the three, the order by last played puts them first, and the game
        folder's maps are as they were."""
        with self.world() as t:
            names = ["A.MAP", "B.MAP", "C.MAP", "D.MAP"]
            t.make_maps([(n, 700 + i) for i, n in enumerate(names)])
            blood = t.bin / "blood"
            blood.write_text("#!/bin/sh\nsleep 6\n")
            before = t.listing()
            t.start()
            t.browser(1, 1, 4, 0, 0, True)

            def back_on(column):
                t.eventually(lambda s: (expect_header(s), expect_cursor(s, column, 0, True)),
                             f"the browser back on cell {column}", timeout=20)

            t.type("p")
            t.wait_until(lambda: not t.screen().text(1).strip().startswith("GRAVELANTERN") and
                         "Running Blood" in t.screen().text(2) + t.screen().text(3),
                         "the game running")
            back_on(0)
            for key, column in [("m", 1), ("\\", 2)]:
                t.keys("Right")
                t.eventually(lambda s: expect_cursor(s, column, 0, True), "the cursor moved")
                t.type(key)
                time.sleep(1)
                back_on(column)
            t.keys("Left")
            t.type("f")
            t.eventually(lambda s: s.expect_text(19, 1, "  B.MAP marked finished"), "the message")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")

            t.start()
            t.browser(1, 1, 4, 1, 0, True)

            def marks(s):
                s.expect_text(2, 1, "A.MAP          \u2219B.MAP          \u221a"
                              "C.MAP          \u2219D.MAP           ")
            t.eventually(marks, "the marks in the grid")
            t.type("n")
            t.eventually(lambda s: (s.expect_text(2, 1, "D.MAP" + " " * 75),
                                    s.expect_text(18, 29, "Unplayed: 1 ")), "the maps not yet played")
            t.type("n")
            t.type("oooo")
            t.eventually(lambda s: (s.expect_text(2, 1, "C.MAP          \u2219B.MAP          \u221a"
                                                  "A.MAP          \u2219D.MAP"),
                                    s.expect_text(18, 29, "Maps: 4 last played")),
                         "the order by last played")
            t.keys("Escape")
            self.assertEqual(t.wait_exit(), 0, "exit status")

            after = t.listing()
            for name, data in before.items():
                self.assertEqual(after.get(name), data, f"{name} is as it was")
            self.assertEqual(set(after) - set(before),
                             {"test.zok", "position.zok", "zok!temp.ini", "zok!temp.bat"},
                             "the files written into the game folder")
            [history] = list((t.root / ".local" / "state" / "gravelantern").glob("history-*.txt"))
            lines = history.read_text().splitlines()
            self.assertEqual(lines[0], "GRAVELANTERN play history 1")
            records = {line.split("\t")[-1]: line.split("\t") for line in lines[3:]}
            self.assertEqual(sorted(records), ["A.MAP", "B.MAP", "C.MAP"])
            self.assertEqual([records[n][3] for n in ["A.MAP", "B.MAP", "C.MAP"]],
                             ["play", "no-monsters", "quick"])
            self.assertEqual(records["B.MAP"][0], "finished")


if __name__ == "__main__":
    sys.exit(main(__doc__.splitlines()[0]))
