// Titles, authors and episodes of a map from the texts of its episode
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <vector>

#include "maps/MapEpisodes.h"

namespace gl {

namespace {

// The text of one episode file and what it should give for ARENA.MAP. An empty title or author
// means that none is to be found.
struct TitleCase {
  const char* name;
  std::string text;
  std::string title, author;
};

TEST(MapEpisodesTest, TitleAndAuthorFromTheSectionNamedAfterTheMap) {
  // The section may be named with or without .MAP, in any case and padded with blanks, and the
  // first of two equal keys counts. In the last case "Title" without "=" is no key and "[ARENA"
  // without its bracket opens no section, so "Title=T" still belongs to [ARENA] and is the first
  // title there.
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

TEST(MapEpisodesTest, ADefGivesTitleAndAuthorBeforeAnySection) {
  // A DEF's own keys stand before the first section header. "Title=No" comes after [Other] and
  // must not replace the title already read.
  const MapTitle t = TitleFromDef("title = Crypt of Ash\r\nAuthor= Someone\n[Other]\nTitle=No\n");
  EXPECT_EQ(t.title, "Crypt of Ash");
  EXPECT_EQ(t.author, "Someone");
  // With a header on the first line nothing stands before a section, so the title stays empty.
  EXPECT_EQ(TitleFromDef("[X]\nTitle=Y\n").title, "");
}

TEST(MapEpisodesTest, EveryEpisodeThatListsTheMapWithItsPlaceAndCount) {
  const std::string text =
      "[Episode1]\nTitle=The Way of All Flesh\nMap1=E1M1\nMap2=arena.map\nMap3=E1M3\n"
      "[Episode2]\nMap1 = ARENA\nMap2=E2M2\n"
      "[Episode3]\nMap1=E3M1\n"
      "[Arena]\nMap1=ARENA\n"                                  // not an episode
      "[EpisodeX]\nMap1=ARENA\n"                               // no number
      "[Episode4]\nMapX=ARENA\nMap1=E4M1\nMap02=ARENA.MAP\n";  // the game asks for Map2
  // Only episodes 1 and 2 count. In [Episode4] the list ends after Map1, because MapX has no
  // number and Map02 is not the key Map2, so the ARENA entries there are not reached.
  const std::vector<EpisodeEntry> found = EpisodesListing(text, "BLOOD.INI", "ARENA.MAP");
  // An ASSERT, since the lines below index both entries and must not run on a shorter list.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(EpisodeText(found[0]), "The Way of All Flesh, map 2 of 3, in BLOOD.INI");
  // [Episode2] has no title, so its number takes the title's place in the text.
  EXPECT_EQ(EpisodeText(found[1]), "episode 2, map 1 of 2, in BLOOD.INI");
  EXPECT_TRUE(EpisodesListing(text, "BLOOD.INI", "CASTLE.MAP").empty());
}

// "16 maps" and "6 episodes" as the game counts them, each Map1 = M1 ...
std::string Maps(int count, const std::string& last) {
  // The loop stops one short of the count and the last line takes the given name: Maps(3, "ARENA")
  // gives Map1=M1, Map2=M2, Map3=ARENA. The numbers have no gap, so only the limit on maps can
  // keep the last one out.
  std::string text;
  for (int k = 1; k < count; ++k)
    text += "Map" + std::to_string(k) + "=M" + std::to_string(k) + "\n";
  return text + "Map" + std::to_string(count) + "=" + last + "\n";
}

std::string Episodes(int count, const std::string& last) {
  // The episodes before the last get one filler map each and are numbered without a gap.
  // Episodes(7, ...) thus tests the limit on episodes and nothing else; `last` is the body of the
  // final section.
  std::string text;
  for (int e = 1; e < count; ++e) text += "[Episode" + std::to_string(e) + "]\nMap1=X\n";
  return text + "[Episode" + std::to_string(count) + "]\n" + last;
}

// A place such as "1.16/16" is episode 1, map 16 of 16. An empty list means that the game never
// gets to the map by this file.
struct PlaceCase {
  const char* name;
  std::string text;
  std::string mapPath;
  std::vector<std::string> places;  // "episode.map/maps"
};

// The game reads episodes and maps up to the first one missing, so a map
// beyond a gap is never reached, and no page may place it there.
TEST(MapEpisodesTest, OnlyThePlacesTheGameReaches) {
  // Three rules decide the cases. Numbers are followed from 1 to the first gap, so Map1, Map2 and
  // Map4 make a count of 2; at most 6 episodes of 16 maps are reached; and of two equal keys or
  // sections the first counts, even when only the second names the map. Names match without regard
  // to case, .MAP or the kind of slash, but the sub-folder has to agree.
  const std::vector<PlaceCase> cases = {
      {"Map4 after a missing Map3", "[Episode1]\nMap1=A\nMap2=B\nMap4=ARENA\n", "ARENA.MAP", {}},
      {"Map02 is not Map2", "[Episode1]\nMap1=A\nMap02=ARENA\n", "ARENA.MAP", {}},
      {"Episode3 after a missing Episode2",
       "[Episode1]\nMap1=A\n[Episode3]\nMap1=ARENA\n",
       "ARENA.MAP",
       {}},
      {"the count stops at the gap",
       "[Episode1]\nMap1=ARENA\nMap2=B\nMap4=C\n",
       "ARENA.MAP",
       {"1.1/2"}},
      {"the 17th map", "[Episode1]\n" + Maps(17, "ARENA"), "ARENA.MAP", {}},
      {"the 16th map", "[Episode1]\n" + Maps(16, "ARENA"), "ARENA.MAP", {"1.16/16"}},
      {"the 7th episode", Episodes(7, "Map1=ARENA\n"), "ARENA.MAP", {}},
      {"the 6th episode", Episodes(6, "Map1=ARENA\n"), "ARENA.MAP", {"6.1/1"}},
      {"Episode01 is not Episode1", "[Episode01]\nMap1=ARENA\n", "ARENA.MAP", {}},
      {"with .MAP, any case, blanks", "[EPISODE1]\n  map1 =  arena.Map \n", "ARENA.MAP", {"1.1/1"}},
      {"a name with .MAP for a map without", "[Episode1]\nMap1=ARENA\n", "arena.map", {"1.1/1"}},
      {"CRLF lines", "[Episode1]\r\nMap1=ARENA\r\nMap2=B\r\n", "ARENA.MAP", {"1.1/2"}},
      {"a sub-folder", "[Episode1]\nMap1=A\nMap2=Pack\\Arena\n", "PACK/ARENA.MAP", {"1.2/2"}},
      {"a sub-folder's map is not the folder's", "[Episode1]\nMap1=PACK\\ARENA\n", "ARENA.MAP", {}},
      {"a MODELS.INI", "[Models]\nMap1=ARENA\n[ARENA]\nTitle=X\n", "ARENA.MAP", {}},
      {"the first Map1 of two", "[Episode1]\nMap1=ARENA\nMap1=B\n", "ARENA.MAP", {"1.1/1"}},
      {"the second Map1 of two", "[Episode1]\nMap1=B\nMap1=ARENA\n", "ARENA.MAP", {}},
      {"the first [Episode1] of two",
       "[Episode1]\nMap1=B\n[Episode1]\nMap1=ARENA\nMap2=C\n",
       "ARENA.MAP",
       {}},
      {"twice in one episode, in two",
       "[Episode1]\nMap1=ARENA\nMap2=B\nMap3=ARENA\n"
       "[Episode2]\nMap1=ARENA\n",
       "ARENA.MAP",
       {"1.1/3", "1.3/3", "2.1/1"}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> places;
    // Turning the entries into short texts lets one comparison check their number, order and
    // figures, and a failure shows them readably.
    for (const EpisodeEntry& e : EpisodesListing(c.text, "X.INI", c.mapPath)) {
      places.push_back(std::to_string(e.episode) + "." + std::to_string(e.map) + "/" +
                       std::to_string(e.maps));
    }
    EXPECT_EQ(places, c.places);
  }
}

// What the page shows of a pack: the episode's title, the map's title and
// author from the section named as the episode names the map.
TEST(MapEpisodesTest, APacksTitlesComeWithThePlace) {
  // Two sections could belong to Map2=E1M1ZDF. The one with .MAP comes first in the file but is
  // spelled otherwise than the list, so [e1m1zdf] has to win: case is ignored here, a differing
  // .MAP is not.
  const std::string text =
      "[Episode1]\r\nTitle=Zombie Days\r\nMap1=E1M1ZD1\r\nMap2=E1M1ZDF\r\nMap3=Pack\\E1M1ZD3\r\n"
      "[E1M1ZDF.MAP]\r\nTitle=Wrong Spelling\r\n"
      "[e1m1zdf]\r\nTitle = Field of Bones\r\nAuthor = Ann Smith\r\n"
      "[PACK\\E1M1ZD3]\r\nTitle=Third\r\n";
  const std::vector<EpisodeEntry> second = EpisodesListing(text, "ZDAYS.INI", "E1M1ZDF.MAP");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(EpisodeText(second[0]), "Zombie Days, map 2 of 3, in ZDAYS.INI");
  EXPECT_EQ(second[0].title.title, "Field of Bones");
  EXPECT_EQ(second[0].title.author, "Ann Smith");
  const std::vector<EpisodeEntry> third = EpisodesListing(text, "ZDAYS.INI", "pack/e1m1zd3.map");
  ASSERT_EQ(third.size(), 1u);
  // The path asked for has small letters, a slash and .map, yet listedName keeps the spelling of
  // the Map3 line.
  EXPECT_EQ(third[0].listedName, "Pack\\E1M1ZD3");  // as Raze's -map is to get it
  EXPECT_EQ(third[0].title.title, "Third");
  // E1M1ZD1 is listed but has no section: the place is still found, only without a title.
  EXPECT_EQ(EpisodesListing(text, "ZDAYS.INI", "E1M1ZD1.MAP")[0].title.title, "");
}

TEST(MapEpisodesTest, EachFieldFromTheOwnFileThenTheListsThenTheDef) {
  EpisodeEntry a, b;
  a.title = {"", "From A"};
  b.title = {"From B", "Not B"};
  const MapTitle def{"From DEF", "Not DEF"};
  // Title and author are chosen separately. Entry a has no title, so b's is taken, while the
  // author already comes from a; the DEF is not needed for either.
  const MapTitle both = ChooseTitle({}, {a, b}, def);
  EXPECT_EQ(both.title, "From B");
  EXPECT_EQ(both.author, "From A");
  // The map's own file gives only a title. Its empty author does not count as an answer, and the
  // search goes on to a.
  const MapTitle own = ChooseTitle({"Own", ""}, {a, b}, def);
  EXPECT_EQ(own.title, "Own");
  EXPECT_EQ(own.author, "From A");
  EXPECT_EQ(ChooseTitle({}, {}, def).author, "Not DEF");
}

// The texts must match exactly and in order; an empty list means that the file has no fault.
struct FaultCase {
  const char* name;
  std::string text;
  std::vector<std::string> faults;
};

// The faults that stop the games at start, as they name them, and a map
// that is not there; the maps "there" are A.MAP and PACK/B.MAP.
TEST(MapEpisodesTest, TheCheckNamesWhatStopsTheGame) {
  // Messages repeat the name as the Map line spells it. C stands at Map1 and Map3 but is reported
  // once, and for D the missing section is named before the missing map. A fault beyond a gap in
  // the numbers is not reported, as the list ends there.
  const std::vector<FaultCase> cases = {
      {"sound, with and without .MAP, a sub-folder",
       "[Episode1]\nMap1=a\nMap2=Pack\\B.map\n[A]\n[PACK\\B.MAP]\nTitle=B\n",
       {}},
      {"a missing section",
       "[Episode1]\nMap1=A\nMap2=PACK\\B\n[A]\n",
       {"Section [PACK\\B] expected in Z.INI"}},
      {"a section spelled otherwise is missing",
       "[Episode1]\nMap1=A.MAP\n[A]\n",
       {"Section [A.MAP] expected in Z.INI"}},
      {"a missing map, once for two places",
       "[Episode1]\nMap1=C\nMap2=A\nMap3=C\n[A]\n[C]\n",
       {"C, named in Z.INI, is not there"}},
      {"a map in the folder but not in the sub-folder",
       "[Episode1]\nMap1=PACK\\A\n[PACK\\A]\n",
       {"PACK\\A, named in Z.INI, is not there"}},
      {"beyond a gap nothing is looked at", "[Episode1]\nMap1=A\nMap3=C\n[A]\n", {}},
      {"both in a later episode",
       "[Episode1]\nMap1=A\n[A]\n[Episode2]\nMap1=D\n",
       {"Section [D] expected in Z.INI", "D, named in Z.INI, is not there"}},
      {"no [Episode1]", "[Episode2]\nMap1=A\n[A]\n", {"no [Episode1] in Z.INI"}},
  };
  // Stands in for the look into the folder. It knows paths only with a forward slash and .map, so
  // a listed "Pack\B" must arrive here as a path like "pack/b.map"; letter case is levelled out.
  auto there = [](std::string path) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char& ch : path) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return path == "a.map" || path == "pack/b.map";
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EpisodeFileFaults(ReadEpisodeFile(c.text), "Z.INI", there), c.faults);
  }
}

// The episode from a map on: its later maps with their sections, the keys
// that count maps counted from the new first one.
TEST(MapEpisodesTest, TheEpisodeFromAMapOnKeepsTheLaterMapsAndTheirSections) {
  const std::string text =
      "[Episode1]\r\nTitle = Zombie Days\r\nBloodBathOnly=1\r\nCutSceneA=ZD.SMK\r\n"
      "CutSceneALevel=3\r\nMap1=E1M1ZD1\r\nMap2=e1m1zdf\r\nMap3=PACK\\ZD3\r\nMap4=E1M1ZDF\r\n"
      "Map5=ZD5\r\n"
      "[E1M1ZD1]\r\nTitle=First\r\n"
      "[E1M1ZDF]\r\n; a comment\r\nTitle = Field of Bones\r\nAuthor=Ann\r\nEndingA=3\r\n"
      "EndingB=1\r\nSong=zd\r\n"
      "[PACK\\ZD3]\r\nEndingA=0\r\nEndingB=x\r\n";
  // What is left from map 2 on: maps 2 to 5 become 1 to 4. CutSceneALevel and EndingA go from 3 to
  // 2, while EndingB=1 pointed to the map left out and is dropped. EndingA=0 and EndingB=x are no
  // map numbers to shift and stay as they are. E1M1ZDF is listed twice, but its section is written
  // once, under the first spelling; ZD5 has no section to copy.
  const std::vector<std::string> expected = {"[EPISODE1]",         "Title = Zombie Days",
                                             "Map1 = e1m1zdf",     "Map2 = PACK\\ZD3",
                                             "Map3 = E1M1ZDF",     "Map4 = ZD5",
                                             "CutSceneA = ZD.SMK", "CutSceneALevel = 2",
                                             "[e1m1zdf]",          "Title = Field of Bones",
                                             "Author = Ann",       "EndingA = 2",
                                             "Song = zd",          "[PACK\\ZD3]",
                                             "EndingA = 0",        "EndingB = x"};
  const EpisodeFile file = ReadEpisodeFile(text);
  EXPECT_EQ(EpisodeFromMap(file, 1, 2, "ZDAYS.INI"), expected);
  // From map 5 on, a CutSceneALevel of 3 lies before the new first map and disappears, while
  // CutSceneA itself stays.
  const std::vector<std::string> last = EpisodeFromMap(file, 1, 5, "ZDAYS.INI");
  EXPECT_EQ(last, (std::vector<std::string>{"[EPISODE1]", "Title = Zombie Days", "Map1 = ZD5",
                                            "CutSceneA = ZD.SMK"}));
  // Without a title in the episode the file's name is used.
  EXPECT_EQ(EpisodeFromMap(ReadEpisodeFile("[Episode1]\nMap1=A\n[A]\n"), 1, 1, "A.INI"),
            (std::vector<std::string>{"[EPISODE1]", "Title = A.INI", "Map1 = A", "[A]"}));
  // Nothing is written for a place that is not there: a sixth map of five, an episode the file
  // lacks, or map 0, as maps count from 1.
  EXPECT_TRUE(EpisodeFromMap(file, 1, 6, "ZDAYS.INI").empty());
  EXPECT_TRUE(EpisodeFromMap(file, 2, 1, "ZDAYS.INI").empty());
  EXPECT_TRUE(EpisodeFromMap(file, 1, 0, "ZDAYS.INI").empty());
}

// Processor seconds of one read, the fastest of `tries`: other programs
// running beside the test take none of them.
double SecondsToRead(const std::string& text, int tries) {
  // Larger than any real measurement, so the first try always replaces it. With no tries at all it
  // would be returned unchanged.
  double best = 1e9;
  for (int i = 0; i < tries; ++i) {
    const std::clock_t start = std::clock();
    const EpisodeFile file = ReadEpisodeFile(text);
    const std::vector<EpisodeEntry> found = EpisodesListing(file, "X.INI", "ARENA.MAP");
    // Takes the raw text, not the file already read, so its own pass over the text is part of the
    // time.
    const MapTitle title = TitleFromEpisodeFile(text, "ARENA.MAP");
    const std::vector<std::string> lines = EpisodeFromMap(file, 1, 1, "X.INI");
    const std::vector<std::string> faults =
        EpisodeFileFaults(file, "X.INI", [](const std::string&) { return true; });
    // The clock is read before the check below, which therefore adds nothing to the measured time.
    best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    // Draws on all four results. It fails only if the first three are empty and there are more
    // than nine faults at once, so it says little about their content; the other tests do that.
    EXPECT_FALSE(found.empty() && title.title.empty() && lines.empty() && faults.size() > 9);
  }
  return best;
}

// Adds whole lines only, so the text may end a little short of `bytes`, and a longer head comes
// back uncut. `line` must not be empty, or the text would never grow and the loop never end.
std::string Repeated(const std::string& head, const std::string& line, std::size_t bytes) {
  std::string text = head;
  while (text.size() + line.size() <= bytes) text += line;
  return text;
}

// Every shape of a large episode file takes time in proportion to its size:
// 16 MiB within ten times 16 times what 1 MiB takes.
TEST(MapEpisodesTest, ALargeEpisodeFileIsReadInLinearTime) {
  constexpr std::size_t MiB = 1024 * 1024;
  // ARENA at every place within both limits. All these entries share one section, so a reader that
  // went through that section again for each of them would show up in the time.
  std::string everyMap;
  for (int e = 1; e <= EpisodesLimit; ++e) {
    everyMap += "[Episode" + std::to_string(e) + "]\n";
    for (int k = 1; k <= EpisodeMapsLimit; ++k) everyMap += "Map" + std::to_string(k) + "=ARENA\n";
  }
  struct Shape {
    const char* name;
    std::string head, line;
  };
  // Each shape makes one thing large: equal keys in a section, equal episode headers, one section
  // used by many places, and equal map sections. Comparing every new item with all earlier ones
  // would make the time grow with the square of the size.
  const std::vector<Shape> shapes = {
      {"one key again and again", "[Episode1]\n", "Map1=ARENA\n"},
      {"one episode again and again", "", "[Episode1]\nMap1=ARENA\n"},
      {"every map ARENA, its section large", everyMap + "[ARENA]\n", "Title=T\n"},
      {"the map's section again and again", "[Episode1]\nMap1=ARENA\n", "[ARENA]\nTitle=T\n"},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const double small = SecondsToRead(Repeated(shape.head, shape.line, MiB), 3);
    const double large = SecondsToRead(Repeated(shape.head, shape.line, 16 * MiB), 2);
    // If 1 MiB takes 0.01 s, the bound is 10 * 16 * 0.01 + 0.02 = 1.62 s. Linear work needs about
    // 0.16 s and passes with room for noise; quadratic work would need 256 times as long, 2.56 s,
    // and fails. The 0.02 s keep the bound above zero when the small read is too short for the
    // clock to measure.
    EXPECT_LT(large, 10 * 16 * small + 0.02) << large << " s against " << small << " s";
  }
}

}  // namespace

}  // namespace gl
