// Starts a Windows program found by the interpreter with the console handed
// over and waits for it. The argument vector is quoted into the one command
// line Windows passes on, and never goes through cmd.exe.
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "console/AsciiText.h"
#include "console/Stop.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Terminal.h"
#include "console/win/WideText.h"
#include "host/CommandLineQuoting.h"
#include "host/ProgramStart.h"

namespace gl {

namespace {

// Why Windows would not start the file, as the errno the interpreter names.
int StartError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH: return ENOEXEC;
    default: return EACCES;
  }
}

}  // namespace

ProgramStartResult StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput output) {
  // CreateProcessW would hand a batch file to cmd.exe, which reads &, | and
  // % in its arguments as commands.
  if (HasExtension(path, ".BAT") || HasExtension(path, ".CMD")) {
    ProgramStartResult refused;
    refused.error = EACCES;
    return refused;
  }
  const std::wstring application = WideName(path);
  std::wstring line = WideName(QuoteCommandLine(arguments));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE keptRead = INVALID_HANDLE_VALUE;
  HANDLE keptWrite = INVALID_HANDLE_VALUE;
  if (output == ProgramOutput::Kept) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    if (CreatePipe(&keptRead, &keptWrite, &inherited, 0)) {
      SetHandleInformation(keptRead, HANDLE_FLAG_INHERIT, 0);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
      startup.hStdOutput = keptWrite;
      startup.hStdError = keptWrite;
    } else {
      keptRead = keptWrite = INVALID_HANDLE_VALUE;
    }
  }

  ProgramStartResult result;
  PROCESS_INFORMATION process{};
  SuspendTerminal();
  const long long startedAt = TerminalClockMs();
  const BOOL started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr,
                                      keptWrite != INVALID_HANDLE_VALUE ? TRUE : FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  const DWORD error = GetLastError();
  if (keptWrite != INVALID_HANDLE_VALUE) CloseHandle(keptWrite);
  if (started) {
    // The kept output is read as it comes, so that a full pipe never holds
    // the program up; a program it left running with the pipe open does not
    // hold the wait up either, nor one that keeps writing there.
    bool ended = false;
    long long drainEnd = 0;
    for (;;) {
      if (!ended) {
        ended = WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0;
        if (ended) drainEnd = TerminalClockMs() + KeptDrainMs;
      } else if (TerminalClockMs() >= drainEnd) {
        break;
      }
      DWORD waiting = 0;
      if (keptRead == INVALID_HANDLE_VALUE ||
          !PeekNamedPipe(keptRead, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0) {
        if (ended) break;
        continue;
      }
      char buffer[4096];
      DWORD got = 0;
      if (!ReadFile(keptRead, buffer, std::min<DWORD>(waiting, sizeof buffer), &got, nullptr)) {
        if (ended) break;
        continue;
      }
      result.output.append(buffer, got);
      if (result.output.size() > 2 * KeptOutputBytes) {
        result.output.erase(0, result.output.size() - KeptOutputBytes);
      }
    }
    result.milliseconds = TerminalClockMs() - startedAt;
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) result.status = code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (keptRead != INVALID_HANDLE_VALUE) CloseHandle(keptRead);
  if (result.output.size() > KeptOutputBytes) {
    result.output.erase(0, result.output.size() - KeptOutputBytes);
  }
  if (started && result.status != 0 && output == ProgramOutput::Terminal) {
    ResumeTerminalUnderOutput();
  } else {
    ResumeTerminal();
  }

  if (!started && (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY)) {
    StopWithError("Out of memory");
  }
  if (!started) {
    result.error = StartError(error);
    return result;
  }
  result.started = true;
  return result;
}

}  // namespace gl
