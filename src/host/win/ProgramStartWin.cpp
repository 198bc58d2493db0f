// Starts a Windows program found by the interpreter with the console handed
// over and waits for it. The argument vector is quoted into the one command
// line Windows passes on, and never goes through cmd.exe.
#include <windows.h>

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
  if (HasExtension(path, ".BAT") || HasExtension(path, ".CMD")) return {false, EACCES};
  const std::wstring application = WideName(path);
  std::wstring line = WideName(QuoteCommandLine(arguments));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE sink = INVALID_HANDLE_VALUE;
  if (output == ProgramOutput::Discarded) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    sink = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (sink != INVALID_HANDLE_VALUE) {
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
      startup.hStdOutput = sink;
      startup.hStdError = sink;
    }
  }

  PROCESS_INFORMATION process{};
  SuspendTerminal();
  const BOOL started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr,
                                      sink != INVALID_HANDLE_VALUE ? TRUE : FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  const DWORD error = GetLastError();
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (sink != INVALID_HANDLE_VALUE) CloseHandle(sink);
  ResumeTerminal();

  if (!started && (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY)) {
    StopWithError("Out of memory");
  }
  if (!started) return {false, StartError(error)};
  return {true, 0};
}

}  // namespace gl
