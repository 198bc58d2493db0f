// The play history: its file's text both ways, a map known again by its CRC
// after a rename, and the file kept in a state folder of the test's own.
#include "maps/PlayHistory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace gl {
namespace {

namespace fs = std::filesystem;

// 2027-01-03T12:00:00Z and a day later.
constexpr std::int64_t Jan3 = 1798977600;
constexpr std::int64_t Jan4 = Jan3 + 86400;

// Records go in through AddPlayRecord in the order given; the text expected from FormatHistory
// counts on that order.
PlayHistory MakeHistory(const std::vector<PlayRecord>& records) {
  PlayHistory h;
  h.folder = "/games/blood";
  for (const PlayRecord& r : records) AddPlayRecord(h, r);
  return h;
}

// Stands in for a look into the map folder. The returned function owns the set, so it outlives the
// argument, and it compares names exactly, case included. The set holds strings and cannot be
// searched by a string_view, hence the copy.
MapPresent Present(std::set<std::string> names) {
  return [names = std::move(names)](std::string_view n) { return names.contains(std::string(n)); };
}

// The three lines that open a file as FormatHistory writes it. The tests compare whole texts, so a
// change of the header's wording has to be made here too.
const char* const FileHeader =
    "GRAVELANTERN play history 1\n"
    "folder\t/games/blood\n"
    "# finished\tplays\tlast played (UTC)\thow\tCRC\tmap file\n";

TEST(PlayHistoryTest, WritesOneLineAMapAndReadsItBack) {
  const PlayHistory h = MakeHistory({
      {"ARENA.MAP", 0x1a2b3c4d, Jan3, PlayWay::Play, 3, true, {}},
      {"Haunted Castle.map", std::nullopt, Jan4 + 3661, PlayWay::NoMonsters, 1, false, {}},
      {"q.map", 0xffffffff, Jan3, PlayWay::Quick, 2, false, {}},
      {"ep.map", 0, Jan3, PlayWay::Episode, 1, false, {}},
      // Marked finished without a play here.
      {"done.map", 7, 0, PlayWay::None, 0, true, {}},
      // A tab, a line feed, a "%" and a byte past ASCII in a name.
      {"a\tb\nc%d\xc3\xa9.map", 1, Jan3, PlayWay::Play, 1, false, {}},
  });
  // Jan4 + 3661 is one hour, one minute and one second past noon, hence 13:01:01. A CRC of 0 is
  // written as eight zeros, which keeps it apart from "-", no CRC known. The tab, line feed and
  // "%" are escaped because they would otherwise break the fields, the lines or the escapes; the
  // byte past ASCII goes out as it is.
  const std::string text = FormatHistory(h);
  EXPECT_EQ(text, std::string(FileHeader) +
                      "finished\t3\t2027-01-03T12:00:00Z\tplay\t1a2b3c4d\tARENA.MAP\n"
                      "-\t1\t2027-01-04T13:01:01Z\tno-monsters\t-\tHaunted Castle.map\n"
                      "-\t2\t2027-01-03T12:00:00Z\tquick\tffffffff\tq.map\n"
                      "-\t1\t2027-01-03T12:00:00Z\tepisode\t00000000\tep.map\n"
                      "finished\t0\t-\t-\t00000007\tdone.map\n"
                      "-\t1\t2027-01-03T12:00:00Z\tplay\t00000001\ta%09b%0ac%25d\xc3\xa9.map\n");

  PlayHistory back;
  std::string fault;
  ASSERT_TRUE(ParseHistory(text, back, fault)) << fault;
  EXPECT_EQ(back.folder, "/games/blood");
  // An assertion that ends the test, since the loop below indexes both lists by the same i.
  ASSERT_EQ(back.records.size(), h.records.size());
  for (std::size_t i = 0; i < h.records.size(); ++i) {
    const PlayRecord& a = h.records[i];
    const PlayRecord& b = back.records[i];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.crc, a.crc) << a.name;
    EXPECT_EQ(b.lastPlayed, a.lastPlayed) << a.name;
    EXPECT_EQ(b.way, a.way) << a.name;
    EXPECT_EQ(b.plays, a.plays) << a.name;
    EXPECT_EQ(b.finished, a.finished) << a.name;
    // Compares addresses: the lookup gives the record inside the history, not a copy, so a pointer
    // from it should not be kept across a change of the records.
    EXPECT_EQ(FindPlayRecord(back, a.name), &b);
  }
  // Carriage returns, blank lines and comments are read past.
  ASSERT_TRUE(ParseHistory(
      "GRAVELANTERN play history 1\r\nfolder\t/x\r\n\r\n# note\r\n-\t1\t2027-01-03T12:00:00Z\t"
      "play\t-\tA.MAP\r\n",
      back, fault))
      << fault;
  // The same history was parsed into twice: its six earlier records are replaced, not added to.
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].name, "A.MAP");
}

TEST(PlayHistoryTest, RefusesATextThatIsNotWhollyAHistory) {
  const std::string head = "GRAVELANTERN play history 1\nfolder\t/x\n";
  const std::string good = "-\t1\t2027-01-03T12:00:00Z\tplay\t-\tA.MAP\n";
  struct Case {
    std::string text;
    std::string fault;
  };
  // Each text breaks one rule, and the fault must name that rule and its line. Some have the right
  // shape and still fail: February 30 is no day, 1000000000 is one digit too long for a count, no
  // plays cannot have a time, and two plays cannot lack one.
  const std::vector<Case> cases = {
      {"", "line 0: empty"},
      {"GRAVELANTERN play history 2\nfolder\t/x\n", "line 1: not a play history of this version"},
      {"GRAVELANTERN play history 1\n", "line 1: no folder line"},
      {"GRAVELANTERN play history 1\nfolders /x\n", "line 2: no folder line"},
      {head + "-\t1\t2027-01-03T12:00:00Z\tplay\tA.MAP\n", "line 3: fewer than six fields"},
      {head + "-\t1\t2027-01-03T12:00:00Z\tplay\t-\tA.MAP\tx\n", "line 3: more than six fields"},
      {head + "yes\t1\t2027-01-03T12:00:00Z\tplay\t-\tA.MAP\n",
       "line 3: neither \"finished\" nor \"-\""},
      {head + "-\t-1\t2027-01-03T12:00:00Z\tplay\t-\tA.MAP\n",
       "line 3: a count of plays that is no number"},
      {head + "-\t1000000000\t2027-01-03T12:00:00Z\tplay\t-\tA.MAP\n",
       "line 3: a count of plays that is no number"},
      {head + "-\t1\t2027-02-30T12:00:00Z\tplay\t-\tA.MAP\n",
       "line 3: a time that is not YYYY-MM-DDTHH:MM:SSZ"},
      {head + "-\t1\t2027-01-03 12:00:00\tplay\t-\tA.MAP\n",
       "line 3: a time that is not YYYY-MM-DDTHH:MM:SSZ"},
      {head + "-\t1\t2027-01-03T12:00:00Z\tdance\t-\tA.MAP\n",
       "line 3: a way of play that is none of play, no-monsters, quick, episode"},
      {head + "-\t0\t2027-01-03T12:00:00Z\tplay\t-\tA.MAP\n",
       "line 3: a count, time and way of play that disagree"},
      {head + "-\t2\t-\t-\t-\tA.MAP\n", "line 3: a count, time and way of play that disagree"},
      {head + "-\t1\t2027-01-03T12:00:00Z\tplay\t1234567\tA.MAP\n",
       "line 3: a CRC that is not eight hex digits"},
      {head + "-\t1\t2027-01-03T12:00:00Z\tplay\t-\t\n",
       "line 3: a map name that is empty or badly escaped"},
      {head + "-\t1\t2027-01-03T12:00:00Z\tplay\t-\tA%4\n",
       "line 3: a map name that is empty or badly escaped"},
      {head + good + "\n" + good, "line 5: a second record of one map"},
  };
  for (const Case& c : cases) {
    PlayHistory h;
    // Filled beforehand to show that a refused text leaves an empty history, even where its folder
    // line had already been read well.
    h.folder = "left over";
    std::string fault;
    EXPECT_FALSE(ParseHistory(c.text, h, fault)) << c.text;
    EXPECT_EQ(fault, c.fault) << c.text;
    EXPECT_TRUE(h.records.empty());
    EXPECT_EQ(h.folder, "");
  }
}

TEST(PlayHistoryTest, AMapRenamedInTheFolderKeepsItsHistoryByItsCrc) {
  // The steps below build on each other: each one changes h for the next, so their order matters.
  // Two records share the CRC 0xabcd and differ in when they were last played.
  PlayHistory h = MakeHistory({
      {"OLD.MAP", 0xabcd, Jan3, PlayWay::Play, 4, true, {}},
      {"OLDER.MAP", 0xabcd, Jan3 - 100, PlayWay::Play, 1, false, {}},
      {"COPY.MAP", 0x1111, Jan3, PlayWay::Play, 2, false, {}},
  });
  // OLD.MAP and OLDER.MAP are gone, COPY.MAP is still there.
  const MapPresent present = Present({"NEW.MAP", "COPY.MAP", "TWIN.MAP"});

  // A copy of a map that is still there starts a history of its own.
  EXPECT_FALSE(RecogniseMap(h, "TWIN.MAP", 0x1111, present));
  // A refusal adds no empty record for the new name either.
  EXPECT_EQ(FindPlayRecord(h, "TWIN.MAP"), nullptr);
  // Without its CRC a map is not known again.
  EXPECT_FALSE(RecogniseMap(h, "NEW.MAP", std::nullopt, present));

  // Of two gone maps of the CRC, the one played last.
  EXPECT_TRUE(RecogniseMap(h, "NEW.MAP", 0xabcd, present));
  // The record moved to the new name instead of being copied, so the plays are not counted under
  // both.
  EXPECT_EQ(FindPlayRecord(h, "OLD.MAP"), nullptr);
  const PlayRecord* r = FindPlayRecord(h, "NEW.MAP");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->plays, 4u);
  EXPECT_TRUE(r->finished);
  ASSERT_NE(FindPlayRecord(h, "OLDER.MAP"), nullptr);  // a gone map's history stays
  // NEW.MAP, OLDER.MAP and COPY.MAP: the rename neither added nor dropped a record.
  EXPECT_EQ(h.records.size(), 3u);
  // Known now: read again, nothing changes.
  EXPECT_FALSE(RecogniseMap(h, "NEW.MAP", 0xabcd, present));
  // Edited in place: the history stays with the name, the CRC follows.
  EXPECT_TRUE(RecogniseMap(h, "NEW.MAP", 0x9999, present));
  // From here on OLDER.MAP alone holds 0xabcd, which the last step below relies on.
  EXPECT_EQ(FindPlayRecord(h, "NEW.MAP")->crc, 0x9999u);
  EXPECT_EQ(FindPlayRecord(h, "NEW.MAP")->plays, 4u);

  // A play of a renamed map that was never read goes on its old record too.
  RecordPlay(h, "THIRD.MAP", 0xabcd, PlayWay::Quick, Jan4,
             Present({"NEW.MAP", "COPY.MAP", "THIRD.MAP"}));
  // OLDER.MAP is not among the present names, so its record passes to THIRD.MAP, and its one play
  // and the new one make two.
  EXPECT_EQ(FindPlayRecord(h, "OLDER.MAP"), nullptr);
  ASSERT_NE(FindPlayRecord(h, "THIRD.MAP"), nullptr);
  EXPECT_EQ(FindPlayRecord(h, "THIRD.MAP")->plays, 2u);
}

TEST(PlayHistoryTest, PlaysAndTheFinishedMarkAddUp) {
  PlayHistory h = MakeHistory({});
  const MapPresent present = Present({"A.MAP", "B.MAP"});
  RecordPlay(h, "A.MAP", 0x42, PlayWay::Play, Jan3, present);
  // The second play adds to the count, while its time and way take the place of the first one's.
  RecordPlay(h, "A.MAP", 0x42, PlayWay::NoMonsters, Jan4, present);
  const PlayRecord* a = FindPlayRecord(h, "A.MAP");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->plays, 2u);
  EXPECT_EQ(a->lastPlayed, Jan4);
  EXPECT_EQ(a->way, PlayWay::NoMonsters);
  EXPECT_EQ(a->crc, 0x42u);
  EXPECT_FALSE(a->finished);

  // Returns the state after the change: true when the mark was set, false when it was cleared. A
  // map without a record gets one, with no plays.
  EXPECT_TRUE(ToggleFinished(h, "B.MAP", 0x43, present));
  const PlayRecord* b = FindPlayRecord(h, "B.MAP");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(IsPlayed(*b));  // finished counts as played for the filter
  EXPECT_EQ(b->plays, 0u);
  EXPECT_FALSE(ToggleFinished(h, "B.MAP", 0x43, present));
  // Looked up again after the change. Clearing the mark leaves the record in place with nothing to
  // show, so the history still has two records though B.MAP no longer counts as played.
  EXPECT_FALSE(IsPlayed(*FindPlayRecord(h, "B.MAP")));
  EXPECT_EQ(h.records.size(), 2u);
}

TEST(PlayHistoryTest, DescribesThePlaysInOneLineAndAsJson) {
  REQUIRE_POSIX_HOST("the time zone set for the test");
  const char* zone = std::getenv("TZ");
  // Copied into a string of its own, because setenv may invalidate what getenv pointed to. No
  // value at all is kept apart from an empty one, so that the end of the test can restore either.
  const std::optional<std::string> oldZone = zone ? std::optional<std::string>(zone) : std::nullopt;
  // With the zone set to UTC the expected days hold wherever the test runs. Jan4 + 43199 is
  // 23:59:59, the last second of its day, and a zone east of UTC would show the next one.
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    PlayRecord record;
    std::string text;
    std::string json;
  };
  const std::vector<Case> cases = {
      {{"A", 1, Jan3, PlayWay::Play, 3, true, {}},
       "2027-01-03, 3 times, finished",
       R"({"last":"2027-01-03T12:00:00Z","how":"play","plays":3,"finished":true})"},
      {{"A", 1, Jan4 + 43199, PlayWay::Quick, 1, false, {}},
       "2027-01-04, once",
       R"({"last":"2027-01-04T23:59:59Z","how":"quick","plays":1,"finished":false})"},
      {{"A", 1, 0, PlayWay::None, 0, true, {}},
       "finished",
       R"({"last":null,"how":null,"plays":0,"finished":true})"},
      {{"A", 1, 0, PlayWay::None, 0, false, {}}, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaysText(c.record), c.text);
    // An empty json in a case means that PlaysJson is not asked; the text alone is checked for a
    // record with neither plays nor mark.
    if (!c.json.empty()) {
      EXPECT_EQ(PlaysJson(c.record), c.json);
    }
  }
  // Later tests in the same process would otherwise run in UTC. The checks above are EXPECTs,
  // which do not leave the test, so a failed one still gets here.
  if (oldZone) {
    setenv("TZ", oldZone->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// Gives each test a fresh state folder, so the checks on which files exist see only what that test
// made.
class PlayHistoryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "gl-history-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so it needs the string's own buffer, and
    // pattern holds the folder's name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    state = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The folder gets its owner's rights back first, since files cannot be removed from one that
    // is closed to writing. Errors are ignored: a failed cleanup should not fail the test.
    fs::permissions(state, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(state, ignored);
  }
  std::string PathOf(const std::string& name) const { return (fs::path(state) / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary, so that carriage returns reach the file as given. The stream is a temporary, closed
    // at the end of this statement, and the next line can already read the bytes.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // A set, because a directory is listed in no fixed order.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(state)) names.insert(e.path().filename().string());
    return names;
  }

  std::string state;
  const std::string folder = "/games/blood";
  // Made from the same path as folder; the two must change together, or the tests would write a
  // file that LoadHistory does not look for.
  const std::string file = HistoryFileName("/games/blood");
};

TEST_F(PlayHistoryFileTest, SavesThroughANewFileAndLoadsItBack) {
  // Checks the name's shape only: the eight characters of "history-", sixteen more, then ".txt".
  // The next line shows that another folder gets another name.
  EXPECT_EQ(file, "history-" + file.substr(8, 16) + ".txt");
  EXPECT_NE(HistoryFileName("/games/blood2"), file);

  // Filled beforehand, to show that a load without trouble clears an old message.
  std::string message = "stale";
  PlayHistory h = LoadHistory(state, folder, message);
  EXPECT_EQ(message, "");  // none yet: no message, an empty history
  EXPECT_TRUE(h.records.empty());
  EXPECT_EQ(h.folder, folder);
  EXPECT_TRUE(Names().empty());  // loading writes nothing

  RecordPlay(h, "A.MAP", 0x42, PlayWay::Play, Jan3, Present({"A.MAP"}));
  ASSERT_TRUE(SaveHistory(state, h));
  EXPECT_EQ(Names(), std::set<std::string>{file});  // no file left beside it
  EXPECT_EQ(Read(file), FormatHistory(h));

  PlayHistory back = LoadHistory(state, folder, message);
  EXPECT_EQ(message, "");
  ASSERT_NE(FindPlayRecord(back, "A.MAP"), nullptr);
  EXPECT_EQ(FindPlayRecord(back, "A.MAP")->plays, 1u);

  // Lines are written back as they were read, but those of the records
  // that changed, which are made anew.
  Write(file, std::string(FileHeader) +
                  "-\t1\t2027-01-03T12:00:00Z\tplay\t1A2B3C4D\tKEPT.MAP\r\n"
                  "-\t1\t2027-01-03T12:00:00Z\tplay\t-\tPLAYED.MAP\r\n"
                  "-\t1\t2027-01-03T12:00:00Z\tplay\t-\tFINISHED.MAP\r\n"
                  "-\t1\t2027-01-03T12:00:00Z\tplay\t00000005\tRENAMED.MAP\r\n");
  // The lines just written have carriage returns, and KEPT.MAP's CRC is in capitals, which
  // FormatHistory does not write for a new record. The capitals therefore tell a line kept as read
  // from one made anew.
  back = LoadHistory(state, folder, message);
  ASSERT_EQ(message, "");
  // RENAMED.MAP is left out and NEW.MAP is in, which lets the CRC 5 carry the record over to the
  // new name.
  const MapPresent present = Present({"KEPT.MAP", "PLAYED.MAP", "FINISHED.MAP", "NEW.MAP"});
  RecordPlay(back, "PLAYED.MAP", 0x42, PlayWay::Quick, Jan4, present);
  ToggleFinished(back, "FINISHED.MAP", std::nullopt, present);
  RecogniseMap(back, "NEW.MAP", 5, present);
  ASSERT_TRUE(SaveHistory(state, back));
  const std::string text = Read(file);
  // Skips the header by starting at the first line that begins with "-", so the first record here
  // must be an unfinished one.
  EXPECT_EQ(text.substr(text.find("\n-") + 1),
            "-\t1\t2027-01-03T12:00:00Z\tplay\t1A2B3C4D\tKEPT.MAP\n"
            "-\t2\t2027-01-04T12:00:00Z\tquick\t00000042\tPLAYED.MAP\n"
            "finished\t1\t2027-01-03T12:00:00Z\tplay\t-\tFINISHED.MAP\n"
            "-\t1\t2027-01-03T12:00:00Z\tplay\t00000005\tNEW.MAP\n");
}

TEST_F(PlayHistoryFileTest, ReplacesALinkItselfAndNeverWritesThroughIt) {
  REQUIRE_POSIX_HOST("a symbolic link");
  Write("elsewhere.txt", "keep me");
  // The link stands where the history belongs. Opening that name for writing would follow it and
  // overwrite elsewhere.txt, so the save has to put a new file in the link's place.
  fs::create_symlink(PathOf("elsewhere.txt"), PathOf(file));
  PlayHistory h;
  h.folder = folder;
  ASSERT_TRUE(SaveHistory(state, h));
  EXPECT_EQ(Read("elsewhere.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(PathOf(file)));
  EXPECT_EQ(Read(file), FormatHistory(h));
}

TEST_F(PlayHistoryFileTest, SetsADamagedFileAsideAndStartsEmpty) {
  // The name without its four characters of ".txt", which the names of the files set aside build
  // on.
  const std::string base = file.substr(0, file.size() - 4);
  Write(file, "not a history\n");
  std::string message;
  PlayHistory h = LoadHistory(state, folder, message);
  EXPECT_TRUE(h.records.empty());
  EXPECT_EQ(message, "  Play history damaged; set aside as " + base + "-damaged-1.txt");
  // The message has to fit one row of 80 columns. Here it takes 75: 37 of words, 24 of base and 14
  // of ending.
  EXPECT_LE(message.size(), 80u);
  EXPECT_EQ(Names(), std::set<std::string>{base + "-damaged-1.txt"});
  EXPECT_EQ(Read(base + "-damaged-1.txt"), "not a history\n");

  // The history goes on in a new file; a second damage keeps the first aside.
  RecordPlay(h, "A.MAP", 1, PlayWay::Play, Jan3, Present({"A.MAP"}));
  // Once the damaged file is out of the way, saving works again, unlike after the refused loads in
  // the next test.
  ASSERT_TRUE(SaveHistory(state, h));
  // One short line after a good history is enough for the whole file to count as damaged.
  Write(file, FormatHistory(h) + "-\t1\n");
  LoadHistory(state, folder, message);
  EXPECT_EQ(message, "  Play history damaged; set aside as " + base + "-damaged-2.txt");
  EXPECT_EQ(Read(base + "-damaged-1.txt"), "not a history\n");
  EXPECT_EQ(Read(base + "-damaged-2.txt"), FormatHistory(h) + "-\t1\n");
}

TEST_F(PlayHistoryFileTest, LeavesAFileItMayNotReadOrThatIsAnotherFolders) {
  // Another folder's history under this folder's name.
  PlayHistory other;
  // The text is a valid history, so only its folder line is at odds with the folder asked for.
  other.folder = "/other";
  RecordPlay(other, "A.MAP", 1, PlayWay::Play, Jan3, Present({}));
  const std::string otherText = FormatHistory(other);
  Write(file, otherText);
  std::string message;
  PlayHistory h = LoadHistory(state, folder, message);
  EXPECT_TRUE(h.records.empty());
  EXPECT_EQ(message, "  The play history file names another folder; this run starts without it.");
  // A history that started without its file must not replace it, or the plays recorded there would
  // be lost.
  EXPECT_FALSE(SaveHistory(state, h));
  EXPECT_EQ(Read(file), otherText);

  // Stands in the middle so that the half above, which needs no file permissions, has already run.
  REQUIRE_POSIX_HOST("a file without read permission");
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  PlayHistory mine;
  mine.folder = folder;
  // A valid history of the right folder, so the missing read permission is the only obstacle. Mode
  // 0200 still lets the owner write, and the save has to refuse all the same.
  Write(file, FormatHistory(mine));
  ::chmod(PathOf(file).c_str(), 0200);
  h = LoadHistory(state, folder, message);
  EXPECT_EQ(message, "  The play history cannot be read; this run starts without it.");
  EXPECT_FALSE(SaveHistory(state, h));
  EXPECT_EQ(Names(), std::set<std::string>{file});  // neither set aside nor replaced
}

TEST_F(PlayHistoryFileTest, ReadsAMapsCrcFromItsLastFourBytes) {
  // The last four bytes are the CRC, low byte first: 4d 3c 2b 1a reads as 0x1a2b3c4d. What comes
  // before is no real map, which shows that the stored value is returned without being checked
  // against the contents.
  Write("A.MAP", std::string("BLM\x1a some map ") + "\x4d\x3c\x2b\x1a");
  // Three bytes, one too few for a CRC. Like the missing file below, it gives no value instead of
  // a CRC of 0, which a map could really have.
  Write("SHORT.MAP", "abc");
  EXPECT_EQ(ReadMapCrc(PathOf("A.MAP")), 0x1a2b3c4du);
  EXPECT_EQ(ReadMapCrc(PathOf("SHORT.MAP")), std::nullopt);
  EXPECT_EQ(ReadMapCrc(PathOf("NONE.MAP")), std::nullopt);
}

}  // namespace
}  // namespace gl
