#!/usr/bin/env python3
"""End-to-end tests of gravelantern: the real binary in an 80x25 tmux pane.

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
from harness import (ABOUT_ROWS, BATCH_BYTES, COLS, HEADER, HELP_ROWS, HINT, NO_MAPS,  # noqa: E402
                     REFUSALS, SMALL_SIZES, TRAP_PROGRAMS, WAIT_SECONDS, Mismatch, TmuxCase,
                     banner_check, cell_columns, check_now, entry, episode_bytes, expect_browser,
                     expect_cursor, expect_equal, expect_grid, expect_terminal_restored,
                     expect_true, main, many_game, map_list_bytes, position_bytes, slow,
                     small_game, start_small, status_row)



class StartTest(TmuxCase):
    def test_no_maps_ends_with_the_error_line_and_no_position_file(self):
        with self.world() as t:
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

    def test_no_maps_among_other_files_and_a_directory_named_old_map(self):
        with self.world() as t:
            garbage = b"garbage, not numbers\r\n\x00\xff"
            t.write("position.zok", garbage)
            t.write("README.TXT", b"not a map\r\n")
            (t.game / "OLD.MAP").mkdir()
            t.start()
            expect_equal(t.wait_exit(), 0, "exit status")
            check_now(t.screen(), lambda s: s.expect_text(2, 1, NO_MAPS), "final screen")
            expect_equal(t.read("position.zok"), garbage, "position.zok")
            expect_true(not (t.game / "!bla.bla").exists(), "!bla.bla is gone")

    def test_names_that_are_not_8_3_names_are_left_out(self):
        with self.world() as t:
            t.make_maps([("ARENA.MAP", 700), ("arena.map", 10), ("LongFileName.map", 10),
                         ("two words.map", 10), ("a+b.map", 10)])
            t.write_position(0, 0, 0)
            t.start()
            s = t.browser(1, 1, 1, 0, 0, True)
            check_now(s, lambda s: expect_grid(s, ["ARENA.MAP"], 0), "grid")

    def test_input_and_output_not_a_terminal_one_line_on_stderr_status_1(self):
        with self.world() as t:
            env = {k: v for k, v in os.environ.items() if k != "COMSPEC"}
            t.make_maps([("ARENA.MAP", 100)])
            out = subprocess.run([t.binary], cwd=t.game, stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=10, env=env)
            expect_equal(out.returncode, 1, "exit status")
            expect_equal(out.stdout, b"", "standard output")
            lines = out.stderr.decode(errors="replace").splitlines()
            expect_true(len(lines) == 1 and lines[0].strip(), f"one error line on stderr, got {lines!r}")
            expect_equal(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files in the game directory")

    def test_without_a_position_file_escape_saves_a_valid_one(self):
        with self.world() as t:
            small_game(t, column=None)
            t.start()
            t.wait_for(lambda s: s.text(1) == HEADER and "Maps found: 3 " in s.text(18), "the browser")
            t.keys("Escape")
            expect_equal(t.wait_exit(), 0, "exit status")
            lines = t.read("position.zok").split(b"\r\n")
            numbers = [int(x) for x in lines[:3]]
            expect_true(0 <= numbers[0] <= 4 and 0 <= numbers[1] <= 15 and numbers[2] == 0,
                        f"saved position in range, got {numbers}")

    def test_redirected_in_a_terminal_is_refused_with_status_1_nothing_drawn(self):
        for redirect in [" < /dev/null", " > out.txt"]:
            with self.subTest(redirect=redirect), self.world() as t:
                t.make_maps([("ARENA.MAP", 100)])
                t.start(redirect)
                expect_equal(t.wait_exit(), 1, "exit status")
                s = t.screen()
                expect_true(s.text(1).startswith('$ "$GL"'), "the screen was left alone")
                expect_true(s.text(2).strip() != "", "an error line under the command")
                expect_equal(s.text(3).strip(), "EXIT1=1", "row 3: one error line only")
                files = sorted(os.listdir(t.game))
                expect_equal([f for f in files if f != "out.txt"], ["ARENA.MAP"],
                             "files in the game directory")
                if "out.txt" in files:
                    expect_equal(t.read("out.txt"), b"", "redirected output")

    def test_a_terminal_smaller_than_80x25_is_refused_with_status_1(self):
        for size in [(70, 20), (80, 24), (79, 25)]:
            with self.subTest(size=size), self.world() as t:
                t.make_maps([("ARENA.MAP", 100)])
                t.open(*size)
                t.start()
                expect_equal(t.wait_exit(), 1, "exit status")
                s = t.screen()
                expect_true(s.text(1).startswith('$ "$GL"'), "the screen was left alone")
                expect_true(any(s.text(r).strip() for r in (2, 3)), "an error line under the command")
                expect_equal(sorted(os.listdir(t.game)), ["ARENA.MAP"], "files in the game directory")


class PageTest(TmuxCase):
    def test_170_maps_in_their_colours_as_the_terminal_shows_them(self):
        with self.world() as t:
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

    def test_size_figures_and_an_empty_cell_after_a_four_digit_one(self):
        with self.world() as t:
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

    @slow
    def test_a_message_stays_a_while_then_the_timer_writes_the_hint(self):
        with self.world() as t:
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

    def test_a_resize_repaints_the_page_from_the_cells(self):
        with self.world() as t:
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


class NavigationTest(TmuxCase):
    def test_left_on_the_first_cell_goes_to_the_empty_last_cell_and_right_comes_back(self):
        with self.world() as t:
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
            t.eventually(lambda s: (expect_browser(s, 1, 3, 170, 1024), expect_cursor(s, 0, 0, True)),
                         "row 0 of page 1")

    def test_page_keys_wrap_the_cursor_keeps_its_cell_home_no_save(self):
        with self.world() as t:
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

    def test_exactly_80_maps_have_an_empty_second_page(self):
        with self.world() as t:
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


class EndTest(TmuxCase):
    def test_escape_saves_the_position_and_leaves_the_banner_the_next_start_comes_back(self):
        with self.world() as t:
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

    def test_u_rescans_and_keeps_the_cell_also_past_the_last_page_after_removals(self):
        with self.world() as t:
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

    def test_a_map_removed_behind_the_programs_back_stops_it(self):
        with self.world() as t:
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

    def test_ctrl_c_ends_with_0_leaves_the_break_and_restores_the_terminal(self):
        with self.world() as t:
            start_small(t)
            before = t.read("position.zok")
            t.keys("C-c")
            expect_equal(t.wait_exit(), 0, "exit status")
            s = t.screen()
            expect_true(s.text(19).startswith("*Break*"), f"row 19 starts with *Break*: {s.text(19)!r}")
            expect_equal(t.read("position.zok"), before, "position.zok is not saved")
            expect_terminal_restored(t)

    def test_sigterm_restores_the_terminal(self):
        with self.world() as t:
            start_small(t)
            os.kill(t.program_pid(), signal.SIGTERM)
            t.wait_exit()
            expect_terminal_restored(t)


PLAY_CASES = [
    # key, cell, arguments, own INI found, " with "/" without ", ending
    ("P", 0, ["-ini", "ARENA.INI"], True, " with ", "difficulty select..."),
    ("p", 1, ["-ini", "zok!temp.ini"], False, " with ", "difficulty select..."),
    ("m", 1, ["-nodudes", "-ini", "zok!temp.ini"], False, " without ", "monsters!"),
    ("M", 0, ["-nodudes", "-ini", "ARENA.INI"], True, " without ", "monsters!"),
]

QUICK_CASES = [
    # key, cell, program, arguments
    ("\\", 0, "blood", ["-map", "ARENA.MAP"]),
    ("|", 1, "blood", ["-map", "castle.map"]),
    ("e", 0, "mapedit", ["ARENA.MAP"]),
    ("E", 1, "mapedit", ["castle.map"]),
]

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




class ActionTest(TmuxCase):
    def test_keys_on_an_empty_cell_are_refused_and_start_nothing(self):
        with self.world() as t:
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

    def test_z_writes_the_map_list_over_one_spelt_otherwise_and_reports_it(self):
        with self.world() as t:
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

    @slow
    def test_y_n_escape_and_a_second_delete_cancel_and_keep_the_file(self):
        with self.world() as t:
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

    @slow
    def test_y_removes_the_file_rescans_and_the_cursor_stays_on_its_cell(self):
        with self.world() as t:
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

    def test_deleting_the_only_map_ends_with_the_no_maps_error(self):
        with self.world() as t:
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

    def test_play_hands_blood_the_terminal_the_arguments_and_the_episode_file(self):
        for play in PLAY_CASES:
            with self.subTest(key=play[0]), self.world() as t:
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
                expect_equal(cursor, (1, 1, 5 if found else 4),
                             "terminal cursor while blood runs (shown, column, row)")
                expect_equal(t.read("zok!temp.ini"), episode_bytes(names[cell]), "zok!temp.ini")
                expect_equal(t.read("zok!temp.bat"), BATCH_BYTES, "zok!temp.bat")
                expect_equal(t.read("position.zok"), position_bytes(cell, 0, 0), "position.zok")
                expect_equal(t.read("ARENA.INI"), ini, "ARENA.INI is only read")
                t.browser(1, 1, 3, cell, 0, True, SMALL_SIZES[names[cell]])

    def test_quick_play_and_the_editor_get_the_host_name_and_write_no_file(self):
        for quick in QUICK_CASES:
            with self.subTest(key=quick[0]), self.world() as t:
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




class HelpTest(TmuxCase):
    def test_f1_shows_help_then_about_then_the_page_an_arrow_on_about_only_returns(self):
        with self.world() as t:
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

    def test_escape_on_help_or_about_saves_the_position_and_leaves_the_banner(self):
        for where in ["help", "about"]:
            with self.subTest(where), self.world() as t:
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


class NamesTest(TmuxCase):
    @slow
    def test_shell_syntax_in_map_names_reaches_blood_mapedit_and_del_as_plain_names(self):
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

@unittest.skipIf(DOS_TOOLS_MISSING, f"{' and '.join(DOS_TOOLS_MISSING)} not installed")
class DosBoxTest(TmuxCase):
    @slow
    def test_each_key_runs_the_dos_program_under_dosbox_with_its_tail(self):
        for dos in DOSBOX_CASES:
            with self.subTest(key=dos[0]), self.world() as t:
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
            t.browser(1, 1, 3, 0, 0, True, SMALL_SIZES[names[0]])
            t.type("e")
            t.wait_until(lambda: (t.root / "spoke").exists(), "the wrapped dosbox to start")
            time.sleep(0.2)
            expect_true(t.screen().find("DOSBOX-") is None, "DOSBox's output on the screen")
            t.wait_until(lambda: t.read("MAPEDIT.TXT") is not None, "MAPEDIT.TXT", timeout=30)
            t.browser(1, 1, 3, 0, 0, True, SMALL_SIZES[names[0]])
            expect_equal(t.read("MAPEDIT.TXT"), b" ARENA.MAP", "the command tail the editor got")

    def test_without_dosbox_or_a_display_p_says_so_waits_for_a_key_and_comes_back(self):
        for missing, env, lines in [
            ("DOSBox", {"PATH": "{bin}"},
             ["BLOOD.COM is a DOS program and needs DOSBox to run.",
              "Install DOSBox (on Debian: sudo apt-get install dosbox) and try again."]),
            ("a display", {},
             ["DOSBox needs a graphical display to run BLOOD.COM.",
              "Start the browser from a terminal of your desktop session and try again."]),
        ]:
            with self.subTest(missing=missing), self.world() as t:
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


if __name__ == "__main__":
    sys.exit(main(__doc__.splitlines()[0]))
