// Stand-in for the game, the editor and DOSBox on Windows (built as blood.exe,
// mapedit.exe and dosbox.exe): shows what it was handed, then waits for Enter.
// Arguments are only ever printed or used as file names, never run.
//
// With GRAVELANTERN_STANDIN_LOG set it also appends a record to that file
// (UTF-8): its name, the working directory, the console input modes it was
// given, the command line exactly as received and the arguments as
// CommandLineToArgvW reads them back.
#include <windows.h>

#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

void Show(const std::wstring& text) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } else {
    std::string bytes = Utf8(text);
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
}

std::wstring ProgramName() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0) {
    name.resize(name.size() - 4);
  }
  return name;
}

std::wstring ConsoleModes() {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) return L"none";
  std::wstring text;
  if (mode & ENABLE_LINE_INPUT) text += L"line ";
  if (mode & ENABLE_ECHO_INPUT) text += L"echo ";
  if (mode & ENABLE_PROCESSED_INPUT) text += L"processed ";
  return text.empty() ? L"raw" : text.substr(0, text.size() - 1);
}

void Log(const std::wstring& name, const std::wstring& line,
         const std::vector<std::wstring>& args) {
  wchar_t logPath[MAX_PATH];
  if (GetEnvironmentVariableW(L"GRAVELANTERN_STANDIN_LOG", logPath, MAX_PATH) == 0) return;
  wchar_t cwd[MAX_PATH];
  DWORD cwdLength = GetCurrentDirectoryW(MAX_PATH, cwd);
  std::wstring record = L">> " + name + L"\ncwd " + std::wstring(cwd, cwdLength) + L"\nconsole " +
                        ConsoleModes() + L"\nline " + line + L"\n";
  for (std::size_t i = 1; i < args.size(); ++i) record += L"[" + args[i] + L"]\n";
  record += L"<<\n";
  std::ofstream(logPath, std::ios::binary | std::ios::app) << Utf8(record);
}

void ShowFile(const std::wstring& option, const std::wstring& name) {
  std::ifstream file(name.c_str(), std::ios::binary);
  if (!file) {
    Show(L"\r\n" + option + L" file [" + name + L"] does not exist.\r\n");
    return;
  }
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (option == L"Map") {
    Show(L"\r\nMap file [" + name + L"]: " + std::to_wstring(bytes.size()) + L" bytes\r\n");
    return;
  }
  Show(L"\r\nEpisode file [" + name + L"]:\r\n");
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    Show(L"  |" + std::wstring(text.begin(), text.end()) + L"|\r\n");
    start = end + 1;
  }
}

void WaitForEnter() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  char byte = 0;
  DWORD got = 0;
  // The whole line, its CR LF included: what is left would end the next
  // program's wait at once.
  while (ReadFile(in, &byte, 1, &got, nullptr) && got == 1 && byte != '\n') {
  }
}

}  // namespace

int main() {
  std::wstring line = GetCommandLineW();
  int count = 0;
  wchar_t** parsed = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> args(parsed, parsed + count);
  LocalFree(parsed);
  std::wstring name = ProgramName();
  Log(name, line, args);

  Show(name + L" was started with " + std::to_wstring(args.size() - 1) + L" argument(s):\r\n");
  for (std::size_t i = 1; i < args.size(); ++i) Show(L"  [" + args[i] + L"]\r\n");
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i - 1] == L"-ini") ShowFile(L"Episode", args[i]);
    if (args[i - 1] == L"-map") ShowFile(L"Map", args[i]);
  }
  Show(L"\r\nPress Enter to return to the browser");
  WaitForEnter();
  return 0;
}
