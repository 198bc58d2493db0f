// The keyboard poll on the fake terminal: keys in order, one per poll, the
// idle present and wait, the lone Escape, the break and the suspend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeTerminal.h"
#include "Fixtures.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

const std::string F1{'\0', 59};
const std::string Up{'\0', 72};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    ResetTextScreen();
    DiscardKeys();  // nothing left over from an earlier test
  }
};

TEST_F(KeyboardTest, EmptyPollReturnsNothingAfterOnePresentAndOneShortWait) {
  Write("shown");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(fake::presents, 1);
  EXPECT_EQ(fake::emptyReads, 1);
  EXPECT_EQ(fake::shown, Screen.cells);
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(fake::presents, 2);
}

// A screen still being built (the redraw, then the first pass's cursor bar
// and status line) goes out without an idle wait between its parts.
TEST_F(KeyboardTest, APresentThatSentBytesSkipsTheWaitAndTheNextPollWaits) {
  fake::presentsSend = true;
  Write("redrawn");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(fake::presents, 1);
  EXPECT_EQ(fake::emptyReads, 0);
  EXPECT_EQ(PollKey(), "");  // nothing changed since: the idle wait
  EXPECT_EQ(fake::presents, 2);
  EXPECT_EQ(fake::emptyReads, 1);

  InvalidateTerminal();  // a repaint after another program sends bytes too
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(fake::emptyReads, 1);

  Write("changed");
  fake::QueueBytes("P");  // a key already waiting comes first, without a present
  EXPECT_EQ(PollKey(), "P");
  EXPECT_EQ(fake::presents, 3);
}

// The counters of the busy loops add what a poll reports, so it must be the
// number of 4 ms polls that the old one-poll waits would have made.
TEST_F(KeyboardTest, AWaitStandsForThePollsItLasted) {
  struct Case {
    const char* name;
    int idle;       // polls' time without input, then a key "k" (none when keyless)
    bool keyless;   // the wait wakes without a key after the idle time instead
    long maxPolls;  // the caller's bound
    std::string key;
    long polls;  // what the wait stood for
  };
  const std::vector<Case> cases = {
      {"key in the second poll", 1, false, 250, "k", 2},
      {"key in the eleventh poll", 10, false, 250, "k", 11},
      {"key in the last poll allowed", 249, false, 250, "k", 250},
      {"bound reached first", 250, false, 250, "", 250},
      {"bound of one poll", 7, false, 1, "", 1},
      {"no bound, key after an hour's polls", 900000, false, NothingDue, "k", 900001},
      {"woken by the directory at once", 0, true, 250, "", 1},
      {"woken by a resize after 40 polls", 40, true, 250, "", 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fake::QueueIdle(c.idle);
    if (c.keyless) {
      fake::QueueWake();
    } else {
      fake::QueueBytes("k");
    }
    long polls = 0;
    EXPECT_EQ(PollKey(c.maxPolls, polls), c.key);
    EXPECT_EQ(polls, c.polls);
    EXPECT_EQ(fake::presents, 1);
    EXPECT_EQ(fake::waits, 1);  // one wait, however long
    EXPECT_EQ(fake::clockMs, 4LL * std::min<long>(c.idle, c.polls));
  }
}

// A key that waits while the bound lapses still comes with the next poll.
TEST_F(KeyboardTest, AKeyAfterTheBoundComesWithTheNextPoll) {
  fake::QueueIdle(300);
  fake::QueueBytes("k");
  long polls = 0;
  EXPECT_EQ(PollKey(250, polls), "");
  EXPECT_EQ(polls, 250);
  EXPECT_EQ(PollKey(250, polls), "k");
  EXPECT_EQ(polls, 51);
}

TEST_F(KeyboardTest, APresentThatSentBytesStandsForOnePollWithoutWaiting) {
  fake::presentsSend = true;
  fake::QueueIdle(100);
  Write("moved");
  long polls = 0;
  EXPECT_EQ(PollKey(NothingDue, polls), "");
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(fake::waits, 0);
  EXPECT_EQ(fake::clockMs, 0);
}

TEST_F(KeyboardTest, WaitingKeyComesBackAtOnceWithoutAPresent) {
  fake::QueueBytes("\x1bOP");
  EXPECT_EQ(PollKey(), F1);
  EXPECT_EQ(fake::presents, 0);
  EXPECT_EQ(fake::emptyReads, 0);
}

TEST_F(KeyboardTest, KeysArrivingDuringTheIdleWaitAreReturned) {
  fake::QueueIdle(1);
  fake::QueueBytes("P");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "P");
}

TEST_F(KeyboardTest, EscapeAloneIsTheKey27) {
  fake::QueueBytes("\x1b");
  EXPECT_EQ(PollKey(), "\x1b");
  EXPECT_EQ(PollKey(), "");
}

// A slow link: the bytes of an arrow key up to about 100 ms apart are still
// the arrow; an Escape with nothing after it for longer is the key.
TEST_F(KeyboardTest, ASequenceWithGapsOfUpTo100MsIsOneKey) {
  for (int gap : {1, 10, 20, 24}) {  // polls of 4 ms
    SCOPED_TRACE(std::to_string(gap * 4) + " ms");
    fake::Reset();
    fake::QueueBytes("\x1b");
    fake::QueueIdle(gap);
    fake::QueueBytes("[");
    fake::QueueIdle(gap);
    fake::QueueBytes("A");
    EXPECT_EQ(PollKey(), Up);
    EXPECT_EQ(PollKey(), "");
  }
  fake::Reset();
  fake::QueueBytes("\x1b");
  fake::QueueIdle(30);
  fake::QueueBytes("x");
  EXPECT_EQ(PollKey(), "\x1b");
  std::string next;
  for (int poll = 0; poll < 10 && next.empty(); ++poll) next = PollKey();
  EXPECT_EQ(next, "x");
}

TEST_F(KeyboardTest, ASequenceSplitAcrossReadsIsOneKey) {
  fake::QueueBytes("\x1b");
  fake::QueueBytes("[");
  fake::QueueBytes("A");
  EXPECT_EQ(PollKey(), Up);
  EXPECT_EQ(PollKey(), "");
}

TEST_F(KeyboardTest, KeysOfOneReadComeOutOnePerPollInOrder) {
  fake::QueueBytes("pP\x1b[6~\x1b[99~n");
  EXPECT_EQ(PollKey(), "p");
  EXPECT_EQ(PollKey(), "P");
  EXPECT_EQ(PollKey(), (std::string{'\0', 81}));
  EXPECT_EQ(PollKey(), "n");  // the unknown sequence left nothing behind
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(fake::presents, 1);
}

TEST_F(KeyboardTest, CtrlCIsTheBreak) {
  Locate(10, 5);
  fake::QueueBytes(
      "a\x03"
      "b");
  EXPECT_EQ(EndStatus([] { PollKey(); }), 0);
  EXPECT_EQ(RowText(10).substr(4, 7), "*Break*");
  // Only its line stays on the terminal afterwards, not the screen around it.
  EXPECT_EQ(fake::printBackLine, "*Break*");
  // The keys around it were thrown away with it.
  EXPECT_EQ(PollKey(), "");
}

TEST_F(KeyboardTest, CtrlZSuspendsAndTheKeysAroundItStay) {
  fake::QueueBytes("a\x1a\x1b[B");
  EXPECT_EQ(PollKey(), "a");
  EXPECT_EQ(fake::programStops, 1);
  EXPECT_EQ(PollKey(), (std::string{'\0', 80}));
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(fake::printBackLine, "");
}

TEST_F(KeyboardTest, BreakWinsOverKeysStillWaiting) {
  fake::QueueBytes("pq");
  EXPECT_EQ(PollKey(), "p");
  fake::QueueBytes("\x03");
  Locate(3, 1);
  EXPECT_EQ(EndStatus([] { PollKey(); }), 0);
  EXPECT_EQ(RowText(3).substr(0, 7), "*Break*");
}

TEST_F(KeyboardTest, WaitKeyPresentsAndBlocksUntilAKey) {
  Write("question");
  fake::QueueIdle(3);
  fake::QueueBytes("\x1b[3~");
  EXPECT_EQ(WaitKey(), (std::string{'\0', 83}));
  EXPECT_GE(fake::presents, 1);
  EXPECT_EQ(fake::shown, Screen.cells);
}

TEST_F(KeyboardTest, BreakDuringWaitKey) {
  fake::QueueIdle(2);
  fake::QueueBytes("\x03");
  EXPECT_EQ(EndStatus([] { WaitKey(); }), 0);
  EXPECT_EQ(RowText(1).substr(0, 7), "*Break*");
}

TEST_F(KeyboardTest, DiscardKeysDropsWhatWasTypedSoFar) {
  fake::QueueBytes("ab");
  fake::QueueBytes("cd");
  fake::QueueIdle(1);
  fake::QueueBytes("e");
  EXPECT_EQ(PollKey(), "a");
  DiscardKeys();
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(PollKey(), "e");
}

}  // namespace

}  // namespace gl
