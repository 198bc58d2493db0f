// Titles, authors and episodes of a map from the texts of its episode
// files, and the files found beside a map in a game directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "GameDirectoryTest.h"
#include "maps/MapEpisodes.h"
#include "maps/MapFiles.h"

namespace gl {

namespace {

// Each text is parsed for the map ARENA.MAP; title and author are what must come back, an empty
// string standing for one not found.
struct TitleCase {
  const char* name;
  std::string text;
  std::string title, author;
};

// A section belongs to the map when its name matches regardless of case, padding blanks or a
// missing .MAP, so [arena] and [ARENA.MAP       ] both match while [CASTLE] and [Episode1] do not.
// Within it the first Title wins, lines starting with ; and keys without = are skipped, and a
// header lacking its ] still leaves the Title=T after it to be found.
TEST(MapEpisodesTest, TitleAndAuthorFromTheSectionNamedAfterTheMap) {
  const std::vector<TitleCase> cases = {
      {"the demo's own file",
       "; Episode file for the demo arena\r\n[Episode1]\r\nTitle = Demo Arena\r\n"
       "Map1 = ARENA.MAP\r\n\r\n[ARENA.MAP]\r\nTitle = The Arena\r\nSong = \r\n",
       "The Arena", ""},
      {"as the play keys write it, the name padded",
       "[EPISODE1]\nTitle = ARENA.MAP       \nMap1 = ARENA.MAP       \n[ARENA.MAP       ]\n"
       "Title = ARENA.MAP       \n",
       "ARENA.MAP", ""},
      {"without .MAP, any case, blanks and tabs",
       "[arena]\n\tauthor\t=  Jo Doe \nTITLE=Blood Pit\n", "Blood Pit", "Jo Doe"},
      {"another map's section and the episode's title are not it",
       "[Episode1]\nTitle=Whole Episode\nAuthor=Nobody\n[CASTLE]\nTitle=Castle\n", "", ""},
      {"the first of two", "[ARENA]\nTitle=First\nTitle=Second\n", "First", ""},
      {"a key without =, a comment, an unclosed section",
       "[ARENA]\nTitle\n;Title=Commented\nAuthor=A\n[ARENA\nTitle=T\n", "T", "A"},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MapTitle t = TitleFromEpisodeFile(c.text, "ARENA.MAP");
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.author, c.author);
  }
}

// A DEF needs no map name, since its keys count only ahead of the first section header: the Title
// under [Other] replaces nothing, and a text that opens with [X] yields an empty title.
TEST(MapEpisodesTest, ADefGivesTitleAndAuthorBeforeAnySection) {
  const MapTitle t = TitleFromDef("title = Crypt of Ash\r\nAuthor= Someone\n[Other]\nTitle=No\n");
  EXPECT_EQ(t.title, "Crypt of Ash");
  EXPECT_EQ(t.author, "Someone");
  EXPECT_EQ(TitleFromDef("[X]\nTitle=Y\n").title, "");
}

// Only sections named Episode plus a number count, and in them only Map keys plus a number. In
// [Episode4] MapX is therefore left out of the total and Map02 reads as 2, giving map 2 of 2.
// Listed names compare without regard to case or .MAP, so arena.map and ARENA both hit.
TEST(MapEpisodesTest, EveryEpisodeThatListsTheMapWithItsPlaceAndCount) {
  const std::string text =
      "[Episode1]\nTitle=The Way of All Flesh\nMap1=E1M1\nMap2=arena.map\nMap3=E1M3\n"
      "[Episode2]\nMap1 = ARENA\nMap2=E2M2\n"
      "[Episode3]\nMap1=E3M1\n"
      "[Arena]\nMap1=ARENA\n"     // not an episode
      "[EpisodeX]\nMap1=ARENA\n"  // no number
      "[Episode4]\nMapX=ARENA\nMap1=E4M1\nMap02=ARENA.MAP\n";
  const std::vector<EpisodeEntry> found = EpisodesListing(text, "BLOOD.INI", "ARENA.MAP");
  // Stops here on a wrong count, because the indexing below would run past the end of a shorter
  // vector.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(EpisodeText(found[0]), "BLOOD.INI episode 1, map 2 of 3");
  EXPECT_EQ(EpisodeText(found[1]), "BLOOD.INI episode 2, map 1 of 2");
  EXPECT_EQ(EpisodeText(found[2]), "BLOOD.INI episode 4, map 2 of 2");
  EXPECT_TRUE(EpisodesListing(text, "BLOOD.INI", "CASTLE.MAP").empty());
}

class MapFilesTest : public GameDirectoryTest {};

// Title and author are settled separately: arena.ini supplies the title and, having no author,
// leaves that to Arena.Def, whose own title loses. Names sort by byte value, so capitals precede
// small letters: B (66), Z (90), a (97). The scratch file and the .TXT also list the map but must
// not appear.
TEST_F(MapFilesTest, TheOwnEpisodeFileInAnyCaseThenTheDefAndTheEpisodesInNameOrder) {
  WriteFile("ARENA.MAP", "x");
  WriteFile("arena.ini", "[Episode1]\nMap1=ARENA\n[ARENA]\nTitle=The Arena\n");
  WriteFile("Arena.Def", "Title=From the DEF\nAuthor=Jo\n");
  WriteFile("ZEP.INI", "[Episode2]\nMap1=X\nMap2=ARENA.MAP\n");
  WriteFile("BEP.ini", "[Episode1]\nMap1=arena\n");
  WriteFile("zok!temp.ini", "[EPISODE1]\nMap1 = ARENA.MAP\n");  // the play keys' scratch
  WriteFile("OTHER.TXT", "[Episode1]\nMap1=ARENA\n");
  const MapSurroundings around = ReadMapSurroundings("ARENA.MAP");
  EXPECT_EQ(around.title.title, "The Arena");
  EXPECT_EQ(around.title.author, "Jo");
  std::vector<std::string> episodes;
  for (const EpisodeEntry& e : around.episodes) episodes.push_back(EpisodeText(e));
  EXPECT_EQ(episodes, (std::vector<std::string>{"BEP.ini episode 1, map 1 of 1",
                                                "ZEP.INI episode 2, map 2 of 2",
                                                "arena.ini episode 1, map 1 of 1"}));
}

// Each refusal gives its own reason in why, so a missing name and a directory can be told apart.
TEST_F(MapFilesTest, OnlySmallRegularFilesAreRead) {
  std::string bytes, why;
  WriteFile("SMALL.MAP", "abc");
  EXPECT_TRUE(ReadSmallFile("SMALL.MAP", bytes, why));
  EXPECT_EQ(bytes, "abc");
  EXPECT_FALSE(ReadSmallFile("NONE.MAP", bytes, why));
  EXPECT_EQ(why, "no such file");
  std::filesystem::create_directory("DIR.MAP");
  EXPECT_FALSE(ReadSmallFile("DIR.MAP", bytes, why));
  EXPECT_EQ(why, "a directory, not a file");
}

// Up to the limit and not a byte more, on files made that large by a resize.
TEST_F(MapFilesTest, AFileOfMoreThan16MiBIsRefused) {
  REQUIRE_POSIX_HOST("a file made larger than 16 MiB by a resize, which Wine refuses");
  std::string bytes, why;
  // The file has to exist before resize_file can change its length.
  WriteFile("BIG.MAP", "");
  std::filesystem::resize_file("BIG.MAP", MapFileLimit + 1);
  EXPECT_FALSE(ReadSmallFile("BIG.MAP", bytes, why));
  EXPECT_EQ(why, "larger than 16 MiB");
  std::filesystem::resize_file("BIG.MAP", MapFileLimit);
  EXPECT_TRUE(ReadSmallFile("BIG.MAP", bytes, why));
  EXPECT_EQ(bytes.size(), MapFileLimit);
}

// A FIFO would block an open until a writer comes: it is refused by its
// type, as an episode file too, and nothing waits.
TEST_F(MapFilesTest, AFifoIsRefusedWithoutWaiting) {
#ifdef _WIN32
  GTEST_SKIP() << "no FIFOs in a Windows directory";
#else
  ASSERT_EQ(mkfifo("FIFO.MAP", 0600), 0);
  ASSERT_EQ(mkfifo("FIFO.INI", 0600), 0);
  // The link shows that the type tested is the target's: a link to a FIFO is refused with the same
  // words.
  std::filesystem::create_symlink("FIFO.MAP", "LINK.MAP");
  std::string bytes, why;
  EXPECT_FALSE(ReadSmallFile("FIFO.MAP", bytes, why));
  EXPECT_EQ(why, "not a regular file");
  EXPECT_FALSE(ReadSmallFile("LINK.MAP", bytes, why));
  EXPECT_EQ(why, "not a regular file");
  EXPECT_TRUE(ReadMapSurroundings("FIFO.MAP").episodes.empty());
#endif
}

}  // namespace

}  // namespace gl
