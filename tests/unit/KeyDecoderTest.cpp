// Terminal byte sequences to key texts: every usual encoding of the keys the
// program tests, and the handling of what is not understood or not yet whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/KeyDecoder.h"

namespace gl {

namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Decodes everything, as the keyboard does once no more bytes are coming.
std::vector<std::string> DecodeAll(std::string bytes) {
  std::vector<std::string> keys;
  while (!bytes.empty()) {
    DecodedKey d = DecodeKey(bytes, false);
    if (d.used == 0) d = DecodeKey(bytes, true);
    EXPECT_GT(d.used, 0u);
    if (d.used == 0) break;
    bytes.erase(0, d.used);
    if (!d.key.empty()) keys.push_back(d.key);
  }
  return keys;
}

TEST(KeyDecoderTest, EncodingsOfTheExtendedKeys) {
  struct Case {
    const char* bytes;
    int scan;
  };
  const std::vector<Case> cases = {
      {"\x1b[A", 72},    {"\x1bOA", 72},    {"\x1b[1;5A", 72}, {"\x1b[B", 80},    {"\x1bOB", 80},
      {"\x1b[1;2B", 80}, {"\x1b[C", 77},    {"\x1bOC", 77},    {"\x1b[D", 75},    {"\x1bOD", 75},
      {"\x1b[1;3D", 75}, {"\x1b[H", 71},    {"\x1bOH", 71},    {"\x1b[1~", 71},   {"\x1b[7~", 71},
      {"\x1b[1;5H", 71}, {"\x1b[F", 79},    {"\x1bOF", 79},    {"\x1b[4~", 79},   {"\x1b[8~", 79},
      {"\x1b[5~", 73},   {"\x1b[5;5~", 73}, {"\x1b[6~", 81},   {"\x1b[6;2~", 81}, {"\x1b[3~", 83},
      {"\x1b[3;5~", 83}, {"\x1b[2~", 82},   {"\x1bOP", 59},    {"\x1b[11~", 59},  {"\x1b[[A", 59},
      {"\x1b[1;2P", 59}, {"\x1bOQ", 60},    {"\x1b[12~", 60},  {"\x1b[[B", 60},   {"\x1b[21~", 68},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    SCOPED_TRACE(bytes.substr(1));
    const DecodedKey d = DecodeKey(bytes, false);
    EXPECT_EQ(d.key, Ext(c.scan));
    EXPECT_EQ(d.used, bytes.size());
  }
}

TEST(KeyDecoderTest, CharacterKeysAreThemselves) {
  for (char ch : std::string("pP\\|eEuUzZmMyn 1~\r\t")) {
    SCOPED_TRACE(static_cast<int>(ch));
    const DecodedKey d = DecodeKey(std::string(1, ch) + "rest", false);
    EXPECT_EQ(d.key, std::string(1, ch));
    EXPECT_EQ(d.used, 1u);
  }
  EXPECT_EQ(DecodeKey("\x7f", false).key, "\b");  // Backspace as DEL
  EXPECT_EQ(DecodeKey("\x08", false).key, "\b");
}

TEST(KeyDecoderTest, EscapeAloneOnlyOnceNoMoreBytesCome) {
  EXPECT_EQ(DecodeKey("\x1b", false).used, 0u);
  const DecodedKey d = DecodeKey("\x1b", true);
  EXPECT_EQ(d.key, "\x1b");
  EXPECT_EQ(d.used, 1u);
  // Two Escapes typed ahead are two keys.
  EXPECT_EQ(DecodeAll("\x1b\x1b"), (std::vector<std::string>{"\x1b", "\x1b"}));
}

// Alt sends ESC and what the key sends: the chord goes whole, nothing of it
// is Escape (which quits), and the key after it is read.
TEST(KeyDecoderTest, AltChordsAreDroppedWholeNeverEscape) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"Alt+a",
       "\x1b"
       "a"},
      {"Alt+Backspace", "\x1b\x7f"},
      {"Alt+Backspace as BS", "\x1b\x08"},
      {"Alt+Enter", "\x1b\r"},
      {"Alt+Tab", "\x1b\t"},
      {"Alt+e acute", "\x1b\xc3\xa9"},
      {"Alt+euro sign", "\x1b\xe2\x82\xac"},
      {"rxvt's Alt+Up", "\x1b\x1b[A"},
      {"rxvt's Alt+Delete", "\x1b\x1b[3~"},
      {"Alt+Up in SS3", "\x1b\x1bOA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeAll(c.bytes + "x"), std::vector<std::string>{"x"});
    const DecodedKey whole = DecodeKey(c.bytes, false);
    EXPECT_EQ(whole.key, "");
    EXPECT_EQ(whole.used, c.bytes.size());
  }
  // The rest of a chord may still be on its way.
  for (std::string part : {"\x1b\xc3", "\x1b\xe2\x82", "\x1b\x1b[", "\x1b\x1b[3"}) {
    EXPECT_EQ(DecodeKey(part, false).used, 0u);
  }
}

TEST(KeyDecoderTest, IncompleteSequencesAskForMore) {
  for (std::string bytes : {"\x1b[", "\x1bO", "\x1b[1", "\x1b[1;", "\x1b[1;5", "\x1b[1", "\x1b[[",
                            "\x1b[11", "\xc3", "\xe2\x82"}) {
    SCOPED_TRACE(bytes.substr(1));
    EXPECT_EQ(DecodeKey(bytes, false).used, 0u);
    // With no more to come they are dropped whole, never leaking as keys.
    const DecodedKey d = DecodeKey(bytes, true);
    EXPECT_EQ(d.key, "");
    EXPECT_EQ(d.used, bytes.size());
  }
}

TEST(KeyDecoderTest, UnknownSequencesAreDroppedWhole) {
  for (std::string bytes : {"\x1b[99~", "\x1b[E", "\x1b[?1;2c", "\x1b[200~", "\x1b[>0;95;0c",
                            "\x1bOX", "\x1b[[Z", "\x1bx", "\x1b[Mabc", "\x1b[0~"}) {
    SCOPED_TRACE(bytes.substr(1));
    const DecodedKey d = DecodeKey(bytes + "q", false);
    EXPECT_EQ(d.key, "");
    EXPECT_EQ(d.used, bytes.size());
  }
  // What follows an unknown sequence comes out as it is.
  EXPECT_EQ(DecodeAll("\x1b[99~p\x1b[1;9Yn"), (std::vector<std::string>{"p", "n"}));
}

TEST(KeyDecoderTest, KeysOneAfterAnotherComeOutInOrder) {
  const std::string bytes = std::string("P\x1bOP\x1b[6~") + "y\x1b[A\x1b[3~E";
  EXPECT_EQ(DecodeAll(bytes),
            (std::vector<std::string>{"P", Ext(59), Ext(81), "y", Ext(72), Ext(83), "E"}));
}

TEST(KeyDecoderTest, ABrokenSequenceGivesBackTheBytesAfterIt) {
  // An Escape and "[" typed, then a real sequence: only the broken part goes.
  const DecodedKey d = DecodeKey("\x1b[\x1b[A", false);
  EXPECT_EQ(d.key, "");
  EXPECT_EQ(d.used, 2u);
  EXPECT_EQ(DecodeAll("\x1b[\x1b[A"), (std::vector<std::string>{Ext(72)}));
}

TEST(KeyDecoderTest, TextBeyondAsciiIsHarmless) {
  // UTF-8 letters, stray continuation bytes and invalid leads give no key.
  EXPECT_EQ(DecodeAll("\xc3\xa9"
                      "a\xe2\x82\xac"
                      "b\xf0\x9f\x98\x80"
                      "c\x80\xff"
                      "d\xc3"
                      "e"),
            (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  const DecodedKey d = DecodeKey("\xe2\x82\xac", false);
  EXPECT_EQ(d.key, "");
  EXPECT_EQ(d.used, 3u);
}

TEST(KeyDecoderTest, NothingPendingIsNoKey) {
  const DecodedKey d = DecodeKey("", true);
  EXPECT_EQ(d.key, "");
  EXPECT_EQ(d.used, 0u);
  EXPECT_EQ(DecodeAll(std::string(1, '\0')), std::vector<std::string>{});
}

TEST(KeyDecoderTest, OverlongSequenceIsDroppedWithoutWaitingForever) {
  const std::string bytes = "\x1b[" + std::string(40, ';');
  const DecodedKey d = DecodeKey(bytes, false);
  EXPECT_GT(d.used, 0u);
  EXPECT_EQ(d.key, "");
}

// Reads as a terminal gives them: each read takes the next chunk (an empty
// one: nothing came in time) and notes its timeout.
struct ScriptedReads {
  std::vector<std::string> chunks;
  std::vector<int> timeouts;
  ReadBytes Reader() {
    return [this](char* buffer, std::size_t size, int timeoutMs) {
      timeouts.push_back(timeoutMs);
      if (chunks.empty()) return std::size_t{0};
      std::string chunk = chunks.front();
      chunks.erase(chunks.begin());
      chunk.copy(buffer, size);
      return chunk.size();
    };
  }
};

TEST(KeyDecoderTest, ReadsBecomeKeysAndAnOpenSequenceWaitsOnlyWithNothingBeforeIt) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> keys;  // after the first call
    std::vector<int> timeouts;      // of the first call's reads
    std::string pending;            // left for the next call
  };
  const std::vector<Case> cases = {
      {"one read, two keys", {"p\x1b[6~"}, {"p", Ext(81)}, {0}, ""},
      {"a sequence split over three reads", {"\x1b", "[", "A"}, {Ext(72)}, {0, 100, 100}, ""},
      {"a lone Escape after the wait", {"\x1b", ""}, {"\x1b"}, {0, 100}, ""},
      {"an open sequence behind a key waits for the next call", {"a\x1b["}, {"a"}, {0}, "\x1b["},
      {"Ctrl+C anywhere in a read is the break alone", {"ab\x03z"}, {"\x03"}, {0}, ""},
      {"Ctrl+C during the wait drops the sequence", {"\x1b[", "\x03"}, {"\x03"}, {0, 100}, ""},
      {"Ctrl+Z comes out after the keys", {"a\x1a\x1b[B"}, {"a", Ext(80), "\x1a"}, {0}, ""},
      {"nothing came", {""}, {}, {0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedReads reads{c.chunks, {}};
    KeyBytes bytes;
    std::vector<std::string> keys;
    EXPECT_EQ(ReadKeysFromBytes(bytes, keys, 0, reads.Reader()), !c.chunks.front().empty());
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(reads.timeouts, c.timeouts);
    EXPECT_EQ(bytes.pending, c.pending);
  }
}

TEST(KeyDecoderTest, TheHeldSequenceEndsOnceTheKeysBeforeItAreTaken) {
  ScriptedReads reads{{"a\x1b[", "", "A"}, {}};
  KeyBytes bytes;
  std::vector<std::string> keys;
  ReadKeysFromBytes(bytes, keys, 0, reads.Reader());
  EXPECT_EQ(keys, std::vector<std::string>{"a"});
  keys.clear();  // taken
  EXPECT_FALSE(ReadKeysFromBytes(bytes, keys, 0, reads.Reader()));
  EXPECT_EQ(keys, std::vector<std::string>{Ext(72)});
  EXPECT_EQ(reads.timeouts, (std::vector<int>{0, 0, 100}));
}

TEST(KeyDecoderTest, DiscardDropsTheHeldBytesAndTheReadButNotTheBreakOrSuspend) {
  ScriptedReads reads{{"a\x1b[", "xy\x1a", "\x1b[", "q\x03", ""}, {}};
  KeyBytes bytes;
  std::vector<std::string> keys;
  ReadKeysFromBytes(bytes, keys, 0, reads.Reader());
  keys.clear();
  EXPECT_TRUE(DiscardBytes(bytes, keys, reads.Reader()));
  EXPECT_EQ(keys, std::vector<std::string>{"\x1a"});
  EXPECT_EQ(bytes.pending, "");
  keys.clear();
  EXPECT_TRUE(DiscardBytes(bytes, keys, reads.Reader()));
  EXPECT_EQ(bytes.pending, "") << "an open sequence goes too";
  EXPECT_TRUE(DiscardBytes(bytes, keys, reads.Reader()));
  EXPECT_EQ(keys, std::vector<std::string>{"\x03"});
  EXPECT_FALSE(DiscardBytes(bytes, keys, reads.Reader()));
  EXPECT_EQ(reads.timeouts, (std::vector<int>{0, 0, 0, 0, 0}));
}

}  // namespace

}  // namespace gl
