// Every screen call lands in the cell buffer only; a key wait (the stop's
// "Hit any key") is answered at once, so a stop runs through to its end.
#include "FuzzStandIns.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/StopTestSeam.h"
#include "console/terminal/EndScreen.h"
#include "console/terminal/KeyDecoder.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"
#include "host/ProgramStart.h"

namespace gl {

namespace fuzz {

bool stopsExpected = false;

namespace {
std::string scratch;
void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}
}  // namespace

void EnterScratchDirectory() {
  static bool entered = false;
  if (entered) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "gl-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("fuzz scratch directory");
    std::abort();
  }
  entered = true;
  scratch = pattern;
  std::atexit(RemoveScratch);
}

void WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror(name);
    std::abort();
  }
}

}  // namespace fuzz

// The stop shows its screen on this terminal from the first test on.
const bool endScreenInstalled = (InstallEndScreen(), true);

void OpenTerminal() {}
bool PresentScreen() { return false; }
void InvalidateTerminal() {}
bool SideAreaShows() { return false; }
void ShownTerminalSize(int& columns, int& rows) {
  columns = 80;
  rows = 25;
}

namespace {

KeyBytes keyBytes;

std::size_t ReadAnswer(char* buffer, std::size_t size, int timeoutMs) {
  // Only a waiting read gets a key: the busy loops' quick looks find nothing.
  if (timeoutMs == 0 || size == 0) return 0;
  buffer[0] = 'x';
  return 1;
}

}  // namespace

bool ReadTerminalKeys(std::vector<std::string>& keys, int timeoutMs, bool) {
  return ReadKeysFromBytes(keyBytes, keys, timeoutMs, ReadAnswer);
}

bool DiscardTerminalKeys(std::vector<std::string>& keys) {
  return DiscardBytes(keyBytes, keys, ReadAnswer);
}

void SetTerminalWake(int (*)()) {}

long long TerminalClockMs() { return 0; }

bool PauseTerminal(int) { return false; }
void SuspendTerminal() {}
void ResumeTerminal() {}
void NoteChildProgram(int) {}
void SuspendProgram() {}
void PrintBackOnly(std::string_view) {}

void CloseTerminalAndExit(int status) {
  if (fuzz::stopsExpected) {
    ResetStop();  // the next input may stop the program again
    throw FuzzStop{status};
  }
  std::fprintf(stderr, "the program ended (status %d); screen:\n", status);
  for (int row = 1; row <= ScreenRows; ++row) std::fprintf(stderr, "|%s|\n", RowText(row).c_str());
  std::abort();
}

ProgramStartResult StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput) {
  std::fprintf(stderr, "no program may start while fuzzing: %s", path.c_str());
  for (std::size_t i = 1; i < arguments.size(); ++i)
    std::fprintf(stderr, " %s", arguments[i].c_str());
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace gl
