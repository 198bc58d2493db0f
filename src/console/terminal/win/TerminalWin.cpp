// The Windows console: the VT screen's bytes, or, where the console does not
// process them, the cells written through its own cell API; key events read
// as key texts; one restore of its modes on every way out, which the
// console's control thread may run too.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Stop.h"
#include "console/terminal/Keys.h"
#include "console/terminal/PrintBack.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"
#include "console/terminal/VtScreen.h"
#include "console/terminal/WideArea.h"
#include "console/terminal/win/ConsoleCells.h"
#include "console/terminal/win/ConsoleFont.h"
#include "console/terminal/win/ConsoleKeyEvents.h"
#include "console/win/WideText.h"

namespace gl {

namespace {

constexpr std::string_view Device = "console";  // as the size texts call it

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE output = INVALID_HANDLE_VALUE;
DWORD originalInput = 0;
DWORD originalOutput = 0;
UINT originalCodePage = 0;
CONSOLE_CURSOR_INFO originalCursor{};
// The console's modes and output, taken in turns by the main thread and by
// the control thread's restore: after the restore nothing else is written.
std::recursive_mutex consoleLock;
using ConsoleGuard = std::lock_guard<std::recursive_mutex>;
std::atomic<bool> consoleTaken{false};
std::atomic<bool> handedOver{false};  // a started program has the console
bool sequences = true;                // the console processes VT sequences

// A writing position, for the console cursor at the end.
struct Place {
  int row = 1;
  int column = 1;
};
// The writing position as of the last present, under consoleLock: the
// control thread reads it, as Screen may be changing on the main thread.
Place shownPlace;
PresentState present;
bool resized = false;
std::atomic<bool> breakPending{false};  // Ctrl+C or Ctrl+Break, from the control thread
HANDLE breakWake = nullptr;             // set with it, so that a key wait ends
std::string finalLine;                  // printed back in place of the final screen
bool finalLineSet = false;

// Text goes out as UTF-16, whatever the console's code page. Returns whether
// there was anything to write.
bool WriteAll(std::string_view text) {
  if (text.empty()) return false;
  const std::wstring wide = WideName(text);
  const wchar_t* at = wide.data();
  DWORD left = static_cast<DWORD>(wide.size());
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(output, at, left, &written, nullptr) || written == 0) break;
    at += written;
    left -= written;
  }
  return true;
}

// Some consoles accept the VT mode but show the sequences as text (Wine's
// does): a cursor move tells them apart, and they get the cells instead.
bool ProcessesSequences() {
  WriteAll("\x1b[2;3H");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  return GetConsoleScreenBufferInfo(output, &info) && info.dwCursorPosition.X == 2 &&
         info.dwCursorPosition.Y == info.srWindow.Top + 1;
}

void SetCursorVisible(bool visible) {
  CONSOLE_CURSOR_INFO cursor = originalCursor;
  cursor.bVisible = visible ? TRUE : FALSE;
  SetConsoleCursorInfo(output, &cursor);
}

// The console cursor where the next text would go. From the pending column
// that is the start of the next row, so a prompt lands under the text.
void PlaceCursorAtWritingPosition(Place at) {
  const int row = at.row >= 1 && at.row <= ScreenRows ? at.row : ScreenRows;
  const bool pending = at.column >= PendingColumn;
  const int column = pending ? ScreenColumns : std::max(at.column, 1);
  PlaceConsoleCursor(output, row, column);
  if (pending) WriteAll("\r\n");
}

// Keys go to the program, not to the console: no line editing, no echo, no
// Ctrl+C handling of its own, no selection with the mouse.
void TakeConsoleModes() {
  SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleMode(output, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                             DISABLE_NEWLINE_AUTO_RETURN);
  SetConsoleOutputCP(CP_UTF8);
}

void GiveBackConsoleModes() {
  SetConsoleMode(input, originalInput);
  SetConsoleMode(output, originalOutput);
  if (originalCodePage != 0) SetConsoleOutputCP(originalCodePage);
}

// Idempotent; the caller holds consoleLock. With VT sequences the page was
// on the alternate screen, and the final screen's rows (or the one final
// line) are printed back on the main one. A console of cells has one screen
// only: the final screen stays, the cursor under its text.
void RestoreConsoleLocked(bool printBack, Place cursor) {
  if (!consoleTaken.exchange(false)) return;
  if (sequences) {
    WriteAll(GiveBackModes);
    WriteAll(LeaveAlternateScreen);
    if (printBack) WriteAll(finalLineSet ? finalLine : PrintBackText(Screen.cells));
  } else {
    PlaceCursorAtWritingPosition(cursor);
    SetConsoleCursorInfo(output, &originalCursor);
  }
  GiveBackConsoleModes();
}

// On the main thread, which owns Screen and the final line.
void RestoreConsole(bool printBack) {
  const ConsoleGuard guard(consoleLock);
  RestoreConsoleLocked(printBack, {Screen.row, Screen.column});
}

void RestoreAtExit() { RestoreConsole(true); }

// Ctrl+C and Ctrl+Break reach the program as the break key, read with the
// other keys by the next key read; closing the window or ending the session
// ends it. (With the console's own Ctrl+C handling off, Ctrl+C comes as a
// key event of its own; Ctrl+Break always comes here.)
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    // While a started program runs, the break is that program's business.
    if (handedOver) return TRUE;
    breakPending = true;
    SetEvent(breakWake);
    return TRUE;
  }
  // As an end by a signal elsewhere: the files being written go, so that
  // none is left half written beside its target. The restore reads nothing
  // that the main thread writes unguarded (no print-back, the cursor where
  // the last present left it), and the lock stays held until the end.
  RunSignalEndHooks();
  const ConsoleGuard guard(consoleLock);
  RestoreConsoleLocked(false, shownPlace);
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

// Started by a double click, the program owns its console, which closes with
// it: a failure's last words would be gone before they are read. Then the
// end waits for a key pressed after the prompt appeared.
void WaitIfTheWindowClosesWithUs() {
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return;
  HANDLE keys = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE text = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  const char prompt[] = "Press any key to close this window . . .";
  WriteConsoleA(text, prompt, sizeof prompt - 1, &written, nullptr);
  // Key by key, as the browser reads them, whatever mode the end left.
  DWORD mode = 0;
  const bool moded = GetConsoleMode(keys, &mode) != 0;
  SetConsoleMode(keys, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  FlushConsoleInputBuffer(keys);
  for (;;) {
    INPUT_RECORD event{};
    DWORD got = 0;
    if (!ReadConsoleInputW(keys, &event, 1, &got) || got == 0) break;
    if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown) break;
  }
  if (moded) SetConsoleMode(keys, mode);
  WriteConsoleA(text, "\r\n", 2, &written, nullptr);
}

[[noreturn]] void Refuse(const char* why) {
  std::fprintf(stderr, "gravelantern: %s\n", why);
  std::exit(1);
}

// The break from the control thread, as the key it stands for.
void TakeBreak(std::vector<std::string>& keys) {
  if (breakPending.exchange(false)) keys.emplace_back(BreakKey);
}

// Reads the waiting console events onto `keys` as key texts; false when none
// waited.
bool ReadEvents(std::vector<std::string>& keys) {
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(input, &waiting) || waiting == 0) return false;
  INPUT_RECORD records[64];
  DWORD got = 0;
  if (!ReadConsoleInputW(input, records, 64, &got)) {
    // The console has gone away: nobody can press a key any more.
    RestoreConsole(false);
    ExitProcess(0);
  }
  for (DWORD i = 0; i < got; ++i) {
    const INPUT_RECORD& r = records[i];
    if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
    if (r.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
    const ConsoleKeyEvent event{k.bKeyDown != 0, k.wRepeatCount, k.wVirtualKeyCode,
                                static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState};
    const std::string key = KeyTextOfEvent(event);
    if (key.empty()) continue;
    for (WORD n = 0; n < std::max<WORD>(k.wRepeatCount, 1); ++n) keys.push_back(key);
  }
  return true;
}

}  // namespace

void OpenTerminal() {
  const ConsoleGuard guard(consoleLock);  // a close of the window waits for the modes taken
  input = GetStdHandle(STD_INPUT_HANDLE);
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleMode(input, &originalInput) || !GetConsoleMode(output, &originalOutput)) {
    Refuse("needs a console (standard input and output must both be one)");
  }
  if (const std::optional<TerminalSize> size = ConsoleWindowSize(output)) {
    const std::string small = SizeRefusal(Device, *size);
    if (!small.empty()) Refuse(small.c_str());
  }
  if (!SetConsoleMode(output, originalOutput | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    SetConsoleMode(output, originalOutput);
    Refuse("needs a console that understands VT sequences (Windows 10 or later)");
  }
  originalCodePage = GetConsoleOutputCP();
  breakWake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  GetConsoleCursorInfo(output, &originalCursor);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  std::atexit(RestoreAtExit);
  TakeConsoleModes();
  consoleTaken = true;
  sequences = ProcessesSequences();
  // Braille only through VT sequences on the UTF-8 code page set above (the
  // cell path is that of the old console, whose raster fonts lack it), and
  // where the font has it.
  ShowBeyondCodePage(sequences && GetConsoleOutputCP() == CP_UTF8 && ConsoleShowsBraille(output));
  TakeCellOrigin(output);
  if (sequences) {
    WriteAll(TakeScreenBytes());
  } else {
    SetCursorVisible(false);
    WipeConsoleCells(output);
  }
  StartPresents(present, Device);
  if (const std::optional<TerminalSize> size = ConsoleWindowSize(output)) present.size = *size;
}

bool PresentScreen() {
  const ConsoleGuard guard(consoleLock);
  if (!consoleTaken) return false;
  shownPlace = {Screen.row, Screen.column};
  if (resized) {
    resized = false;
    ResizePresents(present, ConsoleWindowSize(output));
    TakeCellOrigin(output);
  }
  if (LinesUnderOutput(present)) return WriteAll(PresentLines(present, Screen));
  if (!sequences) {
    if (present.linesRow < 0) {
      present.linesRow = 0;
      SetCursorVisible(false);
    }
    return PresentConsoleCells(output, present, Screen.cells, Screen.glyphs);
  }
  return WriteAll(PresentVtScreen(present, Screen.cells, Screen.glyphs, &Side, &Wide));
}

// The old console's cell path keeps to the 80x25.
bool SideAreaShows() { return sequences && SideAreaFits(present); }

void ShownTerminalSize(int& columns, int& rows) {
  const TerminalSize size = sequences ? ShownSize(present) : TerminalSize{80, 25};
  columns = size.columns;
  rows = size.rows;
}

void InvalidateTerminal() { InvalidatePresents(present); }

// A wait is a wait on the console's input handle, which key, resize, focus
// and mouse events all signal, and on the break's event.
bool ReadTerminalKeys(std::vector<std::string>& keys, int timeoutMs, bool) {
  const std::size_t before = keys.size();
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(timeoutMs, 0));
  for (;;) {
    TakeBreak(keys);
    while (keys.size() == before && ReadEvents(keys)) {
      if (resized) PresentScreen();  // a resize repaints even during a key wait
    }
    if (keys.size() > before) return true;
    DWORD wait = INFINITE;
    if (timeoutMs >= 0) {
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline) return false;
      wait = static_cast<DWORD>(deadline - now);
    }
    const HANDLE waited[] = {input, breakWake};
    WaitForMultipleObjects(2, waited, FALSE, wait);
  }
}

bool DiscardTerminalKeys(std::vector<std::string>& keys) {
  std::vector<std::string> read;
  TakeBreak(read);
  while (ReadEvents(read)) {
    if (resized) PresentScreen();
  }
  for (const std::string& key : read) {
    if (key == BreakKey || key == SuspendKey) keys.push_back(key);
  }
  return !read.empty();
}

// The host gives no descriptor to wait on beside the console's input: the
// idle waits end on keys, resizes and their timeouts.
void SetTerminalWake(int (*)()) {}

long long TerminalClockMs() { return static_cast<long long>(GetTickCount64()); }

// The break's event counts as input: the break itself waits in breakPending.
bool PauseTerminal(int milliseconds) {
  const HANDLE waited[] = {input, breakWake};
  return WaitForMultipleObjects(2, waited, FALSE, static_cast<DWORD>(std::max(milliseconds, 0))) !=
         WAIT_TIMEOUT;
}

void SuspendTerminal() {
  PresentScreen();
  const ConsoleGuard guard(consoleLock);
  if (!consoleTaken) return;
  handedOver = true;
  if (sequences) {
    WriteAll(HandOverBytes(Screen.row, Screen.column));
  } else {
    PlaceConsoleCursor(output, std::clamp(Screen.row, 1, ScreenRows),
                       std::clamp(Screen.column, 1, ScreenColumns));
    SetCursorVisible(true);
  }
  GiveBackConsoleModes();
}

void ResumeTerminal() {
  const ConsoleGuard guard(consoleLock);
  if (!consoleTaken) return;
  TakeConsoleModes();
  handedOver = false;
  if (sequences) {
    WriteAll(TakeBackBytes());
  } else {
    SetCursorVisible(false);
  }
  TakeCellOrigin(output);
  InvalidateTerminal();
}

void ResumeTerminalUnderOutput() {
  TakeConsoleModes();
  handedOver = false;
  const std::string start = StartLinesUnderOutput(present, Screen.row, Screen.column);
  // A console of cells shows no sequences: the line end alone.
  WriteAll(sequences ? start : std::string("\r\n"));
}

// Only the POSIX program start passes end signals on to the program.
void NoteChildProgram(int) {}

// A Windows console has no job control to stop the process with: Ctrl+Z
// leaves the browser as it is.
void SuspendProgram() {}

void PrintBackOnly(std::string_view line) {
  finalLine = std::string(line) + "\r\n";
  finalLineSet = true;
}

void CloseTerminalAndExit(int status) {
  PresentScreen();
  RestoreConsole(true);
  // The stop and the no-maps end, whose text is printed back just now.
  if (status != 0) WaitIfTheWindowClosesWithUs();
  std::exit(status);
}

}  // namespace gl
