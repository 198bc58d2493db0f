// The usage text stands here once: --help prints it, and its first lines,
// the program's forms, are what a wrong argument gets on standard error.
#include "flow/CommandLine.h"

#include <string>

#include "Version.h"
#include "maps/MapInfoCommand.h"

namespace gl {

namespace {

// Every option, in the form it is used; one form a line.
constexpr std::string_view Usage =
    "usage: gravelantern\n"
    "       gravelantern --info [--json] FILE...\n"
    "       gravelantern --preview FILE [--size COLUMNSxROWS]\n"
    "       gravelantern --help | --version\n";

constexpr std::string_view Help =
    "Map browser and launcher for Blood: lists the *.MAP files of the current\n"
    "directory on an 80x25 colour screen and starts the game or the editor on them.\n"
    "Start it in the game directory, in a terminal of at least 80x25.\n"
    "\n"
    "Keys:\n"
    "  arrows, Page Up/Down, Home   move; Home goes to the first map\n"
    "  /                            find a map by typing its name: Down/Up the next\n"
    "                               or previous match, Enter stays, Esc goes back\n"
    "  P / M / \\                    play the map / without monsters / quick\n"
    "  E                            edit the map in mapedit\n"
    "  I / F3                       the map page: plan, facts, kills, check; on it\n"
    "                               Left/Right (Page Up/Down) step through the maps,\n"
    "                               P, M, \\, E act on the shown map, Enter plays\n"
    "                               the episode file listing it, other keys go back\n"
    "A terminal of 120 columns or more also shows the map under the cursor.\n"
    "  Del                          delete the map (y confirms)\n"
    "  U                            scan the directory again\n"
    "  Z                            write the list of maps to !maplist.txt\n"
    "  F                            mark the map finished, or not; the cell of a map\n"
    "                               played ends in a bullet (+ in plain text), of one\n"
    "                               finished in a tick (*)\n"
    "  O                            the next order: the listing's, by name, by date\n"
    "                               (newest first), by size (largest first), by last\n"
    "                               played\n"
    "  N                            only the maps not yet played, or all again\n"
    "  F1                           help and about\n"
    "  Esc                          quit; Ctrl+Z suspends, Ctrl+C stops at once\n"
    "\n"
    "Files written in the game directory: test.zok (the listing), position.zok\n"
    "(the cursor), zok!temp.ini and zok!temp.bat (for P and M), !maplist.txt (Z).\n"
    "The history of plays: gravelantern/ in $XDG_STATE_HOME (else ~/.local/state),\n"
    "on Windows GRAVELANTERN\\ in %LOCALAPPDATA%.\n"
    "\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "  --info [--json] FILE...\n"
    "              the facts of each map: title, size, format, counts, starts, DOS\n"
    "              Blood's limits, kills at the five difficulties, episodes, check;\n"
    "              --json: one JSON object a line; status 1 if any is damaged or\n"
    "              unreadable. Title and author come from the map's section in its\n"
    "              own episode file, else in an episode file that lists it, else\n"
    "              from its .DEF; episodes count as the game counts them,\n"
    "              [Episode1] and Map1 on, up to the first one missing\n"
    "  --preview FILE [--size COLUMNSxROWS]\n"
    "              the map's plan seen from above, in braille in a UTF-8 locale;\n"
    "              the box is the terminal, else FZF_PREVIEW_COLUMNS and\n"
    "              FZF_PREVIEW_LINES, else 80x24\n";

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return {};
  if (arguments.size() == 1 && arguments[0] == "--help") {
    return {false, 0, std::string(Usage) + "\n" + std::string(Help), ""};
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return {false, 0, "GRAVELANTERN " + std::string(VersionText) + "\n", ""};
  }
  if (IsMapCommand(arguments)) {
    const MapCommandAnswer map = AnswerMapCommand(arguments, QueryOutputSide());
    // A wrong use says what was wrong, then how it is used.
    if (map.status == 2) return {false, 2, "", map.err + std::string(Usage)};
    return {false, map.status, map.out, map.err};
  }
  return {false, 2, "", std::string(Usage)};
}

}  // namespace gl
