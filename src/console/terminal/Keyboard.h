// The keyboard: the busy loops' poll, and the key waits outside them (the
// stop's "Hit any key" and the interpreter's "Press any key to continue").
#pragma once

#include <string>

namespace gl {

// A poll stands for 4 ms of the program's time. The busy loops count polls,
// so one that finds no key may wait for many: at most maxPolls, which the
// caller sets to end the wait with the poll at which its screen would change
// (NothingDue: no bound). Any key, a resize or a change of the directory's
// files ends the wait sooner.
constexpr long PollMs = 4;
constexpr long NothingDue = -1;

// Returns the next waiting key ("" when none, one character, or NUL + scan
// code for an extended key) and in `polls` how many polls it stood for: 1
// when a key was waiting or the present sent bytes (a screen still being
// built goes out whole before any wait), else the wait's length in polls,
// from 1 up to maxPolls.
std::string PollKey(long maxPolls, long& polls);
std::string PollKey();  // one poll: a wait of at most 4 ms

// What else ends the idle wait, handed in by flow/ from the drive: `notices`
// gives at each idle wait a descriptor that becomes readable when the
// directory's files change (-1: none), and `takeChanges` takes those changes
// in after a wait that ended without a key.
// What the changes taken in were about: none came; only things that do not
// show (a log of the directory being written), after which the wait goes on;
// or something that may show (a map's file), which ends it.
enum class IdleChange { None, Unshown, Shown };
void SetIdleWake(int (*notices)(), IdleChange (*takeChanges)());

// The type-ahead goes, and with it what the terminal holds already: a key
// typed before the stop's message came must not answer it.
void DiscardKeys();
// At the return of a program: the keys typed while it had the keyboard were
// its keys, and a stray Del then y must not delete a map. Keys typed before
// the browser first read keys (an interpreter's start-up listing) stay.
void DiscardKeysAfterProgram();
// Shows the screen as it stands and discards the keys typed so far: a
// question is answered only by a key pressed after it appeared.
void DiscardKeysBeforeScreen();
// Polls until a key comes, waiting as an idle poll does; for the pages that
// wait on any key and show nothing that changes meanwhile.
std::string PollUntilKey();
std::string WaitKey();  // presents the screen, then blocks until a key arrives
// The stop's key wait: discards the keys typed so far and during the first
// pauseMs, then waits. Ctrl+C is a key there as any other, so that the stop
// ends as always after it, with its status and its screen printed back; but
// unlike the others it is never discarded: typed during the pause, or just
// before the wait began, it ends the wait at once.
std::string WaitNewKey(int pauseMs = 0);

}  // namespace gl
