// --info and --preview: the blocks of facts, the plan on standard output,
// the exit statuses and the box's size, on maps written by the tests.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "GameDirectoryTest.h"
#include "MapWriter.h"
#include "flow/CommandLine.h"
#include "maps/MapInfoCommand.h"

namespace gl {

namespace {

class MapInfoCommandTest : public GameDirectoryTest {};

// The last byte belongs to the checksum, as the Check line below shows, so every fact before it
// still reads. Flipping one bit makes the byte differ whatever its value was.
std::string Damaged() {
  std::string bytes = WriteMap(TwoRooms());
  bytes.back() = static_cast<char>(bytes.back() ^ 1);
  return bytes;
}

// The output is compared whole, so the order of the lines, the blank line between blocks and the
// lack of one after the last block all count. Reusing one.out at the end shows that a good map's
// block stays the same after bad ones.
TEST_F(MapInfoCommandTest, InfoPrintsABlockPerFileAndTheWorstStatus) {
  WriteFile("ARENA.MAP", WriteMap(TwoRooms()));
  // Only ARENA.MAP has a title, an author and an episode. For the other maps those lines are left
  // out, while a fact that could not be read keeps its line and says "unknown".
  WriteFile("ARENA.INI", "[Episode1]\nMap1=ARENA\n[ARENA]\nTitle=The Arena\nAuthor=Jo\n");
  WriteFile("OLD.MAP", Damaged());
  // 200 bytes hold the header with its three counts but end inside the sectors. So Sectors, Walls
  // and Sprites are still printed, and what needs the sprites themselves is not. The size shows as
  // 1 KB, not 0.
  WriteFile("CUT.MAP", WriteMap(TwoRooms()).substr(0, 200));
  const MapCommandAnswer one = AnswerMapCommand({"--info", "ARENA.MAP"}, {});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.err, "");
  EXPECT_EQ(one.out,
            "File: ARENA.MAP\n"
            "Title: The Arena\n"
            "Author: Jo\n"
            "Size: 1 KB\n"
            "Format: 7.0\n"
            "Sectors: 2\n"
            "Walls: 8\n"
            "Sprites: 2\n"
            "Starts: 1 co-op, 0 BloodBath\n"
            "Limits: DOS Blood's\n"
            "Kills: 1 1 1 1 1\n"
            "Episode: 1, map 1 of 1, in ARENA.INI\n"
            "Check: ok\n");

  const MapCommandAnswer three =
      AnswerMapCommand({"--info", "OLD.MAP", "NONE.MAP", "CUT.MAP", "ARENA.MAP"}, {});
  // One good map does not bring the status back to 0. The missing file has its line on standard
  // error only, with no block and no extra blank line in the output.
  EXPECT_EQ(three.status, 1);
  EXPECT_EQ(three.err, "gravelantern: NONE.MAP: no such file\n");
  // A map cut short in its sectors: no kills or starts of sprites never read.
  EXPECT_EQ(three.out,
            "File: OLD.MAP\n"
            "Size: 1 KB\n"
            "Format: 7.0\n"
            "Sectors: 2\n"
            "Walls: 8\n"
            "Sprites: 2\n"
            "Starts: 1 co-op, 0 BloodBath\n"
            "Limits: DOS Blood's\n"
            "Kills: 1 1 1 1 1\n"
            "Check: damaged: CRC does not match\n"
            "\n"
            "File: CUT.MAP\n"
            "Size: 1 KB\n"
            "Format: 7.0\n"
            "Sectors: 2\n"
            "Walls: 8\n"
            "Sprites: 2\n"
            "Starts: unknown\n"
            "Limits: unknown\n"
            "Kills: unknown\n"
            "Check: damaged: cut short in the sectors\n"
            "\n" +
                one.out);
}

// The same facts, one object a line, for scripts: numbers as numbers, what
// was not read as null, the episodes as a list.
TEST_F(MapInfoCommandTest, InfoAsJsonIsOneObjectPerFile) {
  WriteFile("ARENA.MAP", WriteMap(TwoRooms()));
  WriteFile("ARENA.INI", "[Episode1]\nMap1=ARENA\n[ARENA]\nTitle=The \"Arena\"\n");
  // ARENA stands second of two in Episode2, hence "map":2,"maps":2, and Episode1 lists only X and
  // adds nothing. This file's entry comes before the one from the map's own ARENA.INI, which has
  // no episode title and so no "title" key.
  WriteFile("BEP.INI",
            "[Episode1]\nMap1=X\n[Episode2]\nTitle=Crypts\nMap1=X\nMap2=ARENA\n[X]\n[ARENA]\n");
  WriteFile("X.MAP", "");
  WriteFile("CUT.MAP", WriteMap(TwoRooms()).substr(0, 200));
  const MapCommandAnswer answer =
      AnswerMapCommand({"--info", "--json", "ARENA.MAP", "NONE.MAP", "CUT.MAP"}, {});
  EXPECT_EQ(answer.status, 1);
  EXPECT_EQ(answer.err, "gravelantern: NONE.MAP: no such file\n");
  // JSON gives the size in bytes, not rounded to KB, so the expected number comes from the writer
  // and follows any change to the rooms.
  const std::string size = std::to_string(WriteMap(TwoRooms()).size());
  EXPECT_EQ(answer.out,
            "{\"file\":\"ARENA.MAP\",\"title\":\"The \\\"Arena\\\"\",\"size\":" + size +
                ",\"format\":\"7.0\",\"sectors\":2,\"walls\":8,\"sprites\":2,"
                "\"starts\":{\"coop\":1,\"bloodBath\":0},\"dosLimits\":true,"
                "\"kills\":[1,1,1,1,1],\"episodes\":["
                "{\"file\":\"BEP.INI\",\"episode\":2,\"title\":\"Crypts\",\"map\":2,\"maps\":2},"
                "{\"file\":\"ARENA.INI\",\"episode\":1,\"map\":1,\"maps\":1}],"
                "\"check\":\"ok\"}\n"
                "{\"file\":\"CUT.MAP\",\"size\":200,\"format\":\"7.0\",\"sectors\":2,"
                "\"walls\":8,\"sprites\":2,\"starts\":null,\"dosLimits\":null,\"kills\":null,"
                "\"check\":\"damaged: cut short in the sectors\"}\n");
  // Without a FILE, --json does not rescue --info: that is a wrong use, status 2, not a map that
  // failed, status 1.
  EXPECT_EQ(AnswerMapCommand({"--info", "--json"}, {}).status, 2);
}

TEST_F(MapInfoCommandTest, TextsFromTheFilesCannotReachTheTerminalAsCommands) {
  WriteFile("ARENA.MAP", WriteMap(TwoRooms()));
  // ESC and BEL are one byte each, and C2 9B is the UTF-8 form of the single control character
  // U+009B, so each becomes one "?". The literal is split before "2J" because the 2 would
  // otherwise be read as part of the hex escape.
  WriteFile("ARENA.DEF",
            "Title=\x1b]0;owned\x07 Pit\nAuthor=A\xc2\x9b"
            "2J\n");
  const std::string out = AnswerMapCommand({"--info", "ARENA.MAP"}, {}).out;
  EXPECT_NE(out.find("Title: ?]0;owned? Pit\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Author: A?2J\n"), std::string::npos) << out;

  // Raw C1 bytes (CSI, OSC, ST) are code page 437 letters; UTF-8 stays.
  WriteFile("ARENA.DEF",
            "Title=\x9b"
            "2J\x9d"
            "0;x\x9c\nAuthor=J\xc3\xb6rg\n");
  const std::string raw = AnswerMapCommand({"--info", "ARENA.MAP"}, {}).out;
  // Alone, 9B, 9D and 9C are not valid UTF-8 and turn into the cent, yen and pound signs. The pair
  // C3 B6 in the author is valid and stays one letter.
  EXPECT_NE(raw.find("Title: \u00a22J\u00a50;x\u00a3\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("Author: J\u00f6rg\n"), std::string::npos) << raw;
}

TEST_F(MapInfoCommandTest, PreviewDrawsTheBoxInTheLocalesStyle) {
  WrittenMap square = SquareRoom();
  // Without sprites only the walls are left to draw, so the expected plan is a bare outline.
  square.sprites.clear();
  WriteFile("SQUARE.MAP", WriteMap(square));
  const MapCommandAnswer plain =
      AnswerMapCommand({"--preview", "SQUARE.MAP", "--size", "10x5"}, {});
  EXPECT_EQ(plain.status, 0);
  // The plan keeps its proportions instead of filling the box: a cell counts as twice as high as
  // wide, so the 4 steps between 5 rows match 8 steps between columns, and 9 of the 10 columns are
  // used.
  EXPECT_EQ(plain.out, "+-------+\n|       |\n|       |\n|       |\n+-------+\n");

  OutputSide utf8;
  utf8.utf8 = true;
  utf8.columns = 2, utf8.rows = 1;
  // Two braille cells make a grid of 4 by 4 dots. 28CF has its whole left column and the top and
  // bottom dots of the right one, 28F9 is its mirror image, and together they close the square.
  EXPECT_EQ(AnswerMapCommand({"--preview", "SQUARE.MAP"}, utf8).out, "\u28cf\u28f9\n");
  // --size may also stand before the FILE.
  EXPECT_EQ(AnswerMapCommand({"--preview", "--size", "2x1", "SQUARE.MAP"}, utf8).out,
            "\u28cf\u28f9\n");

  OutputSide terminal = utf8;
  terminal.terminal = terminal.colours = true;
  // Both cells share one colour sequence, bright white on blue, and the reset comes before the
  // line break so that the colour does not run on.
  EXPECT_EQ(AnswerMapCommand({"--preview", "SQUARE.MAP"}, terminal).out,
            "\x1b[97;44m\u28cf\u28f9\x1b[0m\n");  // on the room's blue
}

TEST_F(MapInfoCommandTest, PreviewOfADamagedOrMissingMapSaysWhyWithStatus1) {
  WriteFile("OLD.MAP", Damaged());
  const MapCommandAnswer damaged = AnswerMapCommand({"--preview", "OLD.MAP"}, {});
  // A damaged map fills both streams: the plan goes to standard output and the reason to standard
  // error, so a previewer still has something to show.
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out, "");  // the plan as far as it reads
  EXPECT_EQ(damaged.err, "gravelantern: OLD.MAP: damaged: CRC does not match\n");
  const MapCommandAnswer missing = AnswerMapCommand({"--preview", "NONE.MAP"}, {});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "gravelantern: NONE.MAP: no such file\n");
}

TEST_F(MapInfoCommandTest, AFifoNamedAsTheMapIsUnreadableAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "no FIFOs in a Windows directory";
#else
  // Opening a FIFO to read normally waits for a writer, and none comes here. A command that opened
  // it before looking at its kind would hang the test instead of failing it.
  ASSERT_EQ(mkfifo("FIFO.MAP", 0600), 0);
  // The first list spells out its type so that the loop can deduce the element type; the second is
  // converted to it.
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"--info", "FIFO.MAP"}, {"--preview", "FIFO.MAP"}}) {
    const CommandLineAnswer answer = AnswerCommandLine(arguments);
    EXPECT_EQ(answer.status, 1);
    EXPECT_EQ(answer.err, "gravelantern: FIFO.MAP: not a regular file\n");
  }
#endif
}

// A wrong use: a line that says what was wrong, then the usage, status 2.
TEST(MapInfoCommandLineTest, WrongUseSaysWhatWasWrongThenTheUsage) {
  // Shared by the message for a missing value and the one for a value that does not parse.
  const std::string size = "COLUMNSxROWS, two numbers from 1 to 1000 such as 80x24";
  // The sizes try both ends of the range (0 and 1001), a missing half, a capital X, a sign and a
  // third number. In the last case the ESC must come back as "?", since the message repeats what
  // was typed.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> wrong = {
      {{"--info"}, "--info needs a FILE"},
      {{"--preview"}, "--preview needs a FILE"},
      {{"--preview", "--size", "8x2"}, "--preview needs a FILE"},
      {{"--preview", "A.MAP", "B.MAP"}, "--preview takes one FILE, and B.MAP is a second"},
      {{"--preview", "A.MAP", "--size"}, "--size needs " + size},
      {{"--preview", "A.MAP", "--size", "80"}, "--size 80: not " + size},
      {{"--preview", "A.MAP", "--size", "0x24"}, "--size 0x24: not " + size},
      {{"--preview", "A.MAP", "--size", "80x"}, "--size 80x: not " + size},
      {{"--preview", "A.MAP", "--size", "1001x24"}, "--size 1001x24: not " + size},
      {{"--preview", "A.MAP", "--size", "80X24"}, "--size 80X24: not " + size},
      {{"--preview", "A.MAP", "--size", "-8x24"}, "--size -8x24: not " + size},
      {{"--preview", "A.MAP", "--size", "80x24x2"}, "--size 80x24x2: not " + size},
      {{"--preview", "A.MAP", "--size", "8\x1b[2Jx2"}, "--size 8?[2Jx2: not " + size},
  };
  // Taken from the program itself, so a new wording of the usage needs no change here.
  const std::string usage = AnswerCommandLine({"-h"}).err;
  for (const auto& [arguments, what] : wrong) {
    SCOPED_TRACE(what);
    const CommandLineAnswer answer = AnswerCommandLine(arguments);
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, "gravelantern: " + what + "\n" + usage);
  }
}

TEST(MapInfoCommandLineTest, HelpNamesTheMapOptions) {
  const std::string help = AnswerCommandLine({"--help"}).out;
  for (const char* word : {"--info [--json] FILE...", "--json", "--preview FILE",
                           "--size COLUMNSxROWS", "FZF_PREVIEW_COLUMNS", "braille", "status 1"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

// The fzf values are texts, as environment variables are, with nullptr for one that is not set.
// The last two fields are the box expected.
struct BoxCase {
  const char* name;
  bool terminal;
  int terminalColumns, terminalRows;
  const char *fzfColumns, *fzfLines;
  int columns, rows;
};

// Each source counts only as a whole pair: fzf's 50 columns without lines give 80x24, not 50x24. A
// terminal's size is ignored when the output is not a terminal, and a size of 0 passes the choice
// on.
TEST(MapInfoCommandLineTest, TheBoxIsTheTerminalElseFzfsPreviewElse80x24) {
  const std::vector<BoxCase> cases = {
      {"terminal", true, 132, 43, "50", "20", 132, 43},
      {"terminal of unknown size", true, 0, 0, "50", "20", 50, 20},
      {"fzf", false, 132, 43, "50", "20", 50, 20},
      {"nothing", false, 0, 0, nullptr, nullptr, 80, 24},
      {"fzf's columns alone", false, 0, 0, "50", nullptr, 80, 24},
      {"fzf's lines not a number", false, 0, 0, "50", "x", 80, 24},
      {"fzf's zero", false, 0, 0, "0", "20", 80, 24},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    int columns = 0, rows = 0;
    DefaultBox(c.terminal, c.terminalColumns, c.terminalRows, c.fzfColumns, c.fzfLines, columns,
               rows);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
  }
  int columns = 0, rows = 0;
  // The largest and the smallest number allowed, next to the 1001 and the 0 refused above.
  EXPECT_TRUE(ParseBoxSize("1000x1", columns, rows));
  EXPECT_EQ(columns, 1000);
  EXPECT_EQ(rows, 1);
}

}  // namespace

}  // namespace gl
