// The usage text stands here once: --help prints it, and its first lines,
// the program's forms, are what a wrong argument gets on standard error.
#include "flow/CommandLine.h"

#include <algorithm>
#include <string>

#include "Version.h"
#include "host/GameLookup.h"
#include "host/UserFolders.h"
#include "maps/MapInfoCommand.h"

namespace gl {

namespace {

// Every option, in the form it is used; one form a line.
constexpr std::string_view Usage =
    "usage: gravelantern [--game NAME[=PATH]]\n"
    "       gravelantern --info [--json] FILE...\n"
    "       gravelantern --preview FILE [--size COLUMNSxROWS]\n"
    "       gravelantern --help | --version\n";

// AnswerCommandLine puts Usage before this text and the lines of GameChoiceLines after it. Nothing
// wraps it, so its line breaks are the ones written here. The game names are spelled out by hand,
// while the error lines take theirs from GameKeys(), so a change to the games must be made here as
// well.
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
    "                               P, M, \\, E act on the shown map, Enter plays it\n"
    "                               inside the episode listing it, the later maps\n"
    "                               after it; other keys go back; from 120 columns\n"
    "                               on, the map under the cursor also shows beside\n"
    "                               the grid\n"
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
    "(the cursor), zok!temp.ini and zok!temp.bat (for P and M), !maplist.txt (Z);\n"
    "none in one that may only be read. The history of plays, and the position in\n"
    "such a directory: gravelantern/ in $XDG_STATE_HOME (else ~/.local/state), on\n"
    "Windows GRAVELANTERN\\ in %LOCALAPPDATA%.\n"
    "\n"
    "  --game NAME[=PATH]\n"
    "              the game for this run: dos, nblood, notblood, raze or blood, and\n"
    "              its program where PATH does not have it\n"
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

// Takes --game out of the arguments into `settings`; "" or the error line.
std::string TakeGameOption(std::vector<std::string_view>& arguments, Settings& settings) {
  // Only the first --game is parsed, wherever it stands, and every path from it returns. Arguments
  // before it are skipped untouched and keep their order for the caller.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view value;
    std::size_t taken = 1;
    if (arguments[i] == "--game") {
      // The two-word form needs a following argument, and without this check the read of i + 1
      // would run past the end. Whatever follows is taken as the game, so "--game --help" is
      // answered as an unknown game "--help".
      if (i + 1 == arguments.size())
        return "gravelantern: --game needs a game: " + GameKeys() + "\n";
      value = arguments[i + 1];
      taken = 2;
    } else if (arguments[i].starts_with("--game=")) {
      value = arguments[i].substr(7);
    } else {
      continue;
    }
    // Only the first '=' splits, so a path may hold more of them: "nblood=/a=b/nb" gives the key
    // "nblood" and the path "/a=b/nb". Without one, find gives npos and substr(0, npos) is the
    // whole value.
    const std::size_t equals = value.find('=');
    const std::string_view key = value.substr(0, equals);
    const std::optional<Game> game = GameByKey(key);
    if (!game) {
      return "gravelantern: --game: unknown game \"" + std::string(key) +
             "\" (games: " + GameKeys() + ")\n";
    }
    // From here on the settings may be half filled when an error line is returned; the caller
    // drops them in that case.
    settings.game = game;
    settings.program =
        equals == std::string_view::npos ? "" : std::string(value.substr(equals + 1));
    // "dos" and "dos=" both leave the program empty, so the '=' itself is looked at: no '=' means
    // no path was given, an '=' with nothing after it is an error.
    if (equals != std::string_view::npos && settings.program.empty()) {
      return "gravelantern: --game " + std::string(key) + "=: the program's path is missing\n";
    }
    settings.source = "--game";
    // Erasing inside the loop does no harm, as the loop is left before i is used again. The
    // two-word form removes two elements, the "--game=" form one.
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                    arguments.begin() + static_cast<std::ptrdiff_t>(i + taken));
    // A second --game is refused even when it names the same game. The check comes after the
    // erase, or it would find the option just taken.
    for (std::string_view rest : arguments) {
      if (rest == "--game" || rest.starts_with("--game=")) {
        return "gravelantern: --game is given twice\n";
      }
    }
    return {};
  }
  return {};
}

}  // namespace

namespace {

// The text in lines of at most `width` columns, broken at blanks; a word
// longer than a line (a long path) stands on a line of its own.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width,
                                 std::string_view indent) {
  // Starts with one empty line, so lines.back() is valid from the first word on, and an empty text
  // comes back as a single empty line.
  std::vector<std::string> lines{""};
  std::size_t start = 0;
  while (start < text.size()) {
    // The last word has no blank after it: find gives npos, which min turns into the text's end.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // The 1 is the blank that would join the word. At width 80, a line of 75 takes a word of 4 (75
    // + 1 + 4 = 80), but a word of 5 starts a new line. Lengths are in bytes, and the indent
    // counts too.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) {
      lines.emplace_back(indent);
    } else if (!lines.back().empty() && lines.back() != indent) {
      // No blank goes in front of a line's first word, nor after a bare indent, which would push
      // the text one column further in.
      lines.back() += ' ';
    }
    lines.back() += word;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<std::string> GameChoiceLines(const Settings& settings) {
  const FoundGame found = FindGame(settings);
  const std::string file = SettingsFilePath();
  std::vector<std::string> lines = Wrapped("P, M and \\ start " + found.why + ".", 80, "  ");
  // Each of the two texts starts flush left, and only its continuation lines are indented. The
  // wrapped lines are a temporary that lives until the loop ends, so their strings can be moved
  // out.
  for (std::string& line :
       Wrapped("To choose: write game = dos, nblood, notblood, raze or blood into " +
                   (file.empty() ? std::string("the settings file") : file) +
                   " (also program = its path, editor = the editor's path, arguments = more "
                   "words for the game), or start with --game NAME or --game NAME=PATH.",
               80, "  ")) {
    lines.push_back(std::move(line));
  }
  return lines;
}

CommandLineAnswer AnswerCommandLine(const std::vector<std::string_view>& given,
                                    SettingsLoader load) {
  // A copy, because TakeGameOption removes --game from it. The size checks below then see "--game
  // dos --help" as the single argument --help.
  std::vector<std::string_view> arguments = given;
  Settings chosen;
  const std::string wrongGame = TakeGameOption(arguments, chosen);
  // A wrong use says what was wrong, then how it is used.
  if (!wrongGame.empty()) return {false, 2, "", wrongGame + std::string(Usage), {}};
  const bool help = arguments.size() == 1 && arguments[0] == "--help";
  Settings settings;
  // The settings file is read only for the browser and for --help, whose last lines name the game
  // in use. An unusable file ends both with status 2, but does not stop --version or the map
  // commands.
  if (arguments.empty() || help) {
    std::string error;
    settings = load(error);
    if (!error.empty()) return {false, 2, "", "gravelantern: " + error + "\n", {}};
    // The three fields change together, so a program path from the settings file is never paired
    // with a game from --game: "--game raze" without a path empties the program. The other
    // settings stay as loaded.
    if (chosen.game) {
      settings.game = chosen.game;
      settings.program = chosen.program;
      settings.source = chosen.source;
    }
  }
  // The one answer with run set; every other return has to pass false, as the field defaults to
  // true.
  if (arguments.empty()) return {true, 0, "", "", settings};
  if (help) {
    std::string text = std::string(Usage) + "\n" + std::string(Help) + "\n";
    for (const std::string& line : GameChoiceLines(settings)) text += line + "\n";
    return {false, 0, text, "", {}};
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return {false, 0, "GRAVELANTERN " + std::string(VersionText) + "\n", "", {}};
  }
  // Status 2 is the map command's wrong use and gets the usage lines added, its output being
  // dropped. Any other status passes through with both texts unchanged.
  if (IsMapCommand(arguments)) {
    const MapCommandAnswer map = AnswerMapCommand(arguments, QueryOutputSide());
    // A wrong use says what was wrong, then how it is used.
    if (map.status == 2) return {false, 2, "", map.err + std::string(Usage), {}};
    return {false, map.status, map.out, map.err, {}};
  }
  // Reached by unknown options and also by --help or --version with further arguments, since those
  // two are matched only when alone.
  return {false, 2, "", std::string(Usage), {}};
}

}  // namespace gl
