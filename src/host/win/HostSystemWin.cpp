// The host's programs and PATH through the wide Windows API: names go to
// UTF-16 and back, so a program in a folder of any script is found.
#include <windows.h>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "console/win/WideText.h"
#include "host/HostSystem.h"

namespace gl {

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

// A batch file is no program of its own: only cmd.exe runs one, and it would
// read the characters of a map name in its arguments as commands.
bool IsHostProgram(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideName(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  return HasExtension(path, ".EXE") || HasExtension(path, ".COM");
}

bool IsHostScript(const std::string&) { return false; }

// A Windows program starts with a DOS stub whose header points at "PE\0\0".
bool IsHostProgramImage(const std::string& path) {
  char header[64];
  if (ReadHostFileStart(path, header, sizeof header) < sizeof header) return false;
  if (header[0] != 'M' || header[1] != 'Z') return false;
  DWORD offset = 0;
  for (int i = 3; i >= 0; --i) offset = offset << 8 | static_cast<unsigned char>(header[0x3C + i]);
  HANDLE h = CreateFileW(WideName(path).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char signature[4] = {};
  DWORD got = 0;
  LARGE_INTEGER at{};
  at.QuadPart = offset;
  const bool read = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) &&
                    ReadFile(h, signature, sizeof signature, &got, nullptr) && got == 4;
  CloseHandle(h);
  return read && signature[0] == 'P' && signature[1] == 'E' && signature[2] == 0 &&
         signature[3] == 0;
}

const std::vector<std::string_view>& TriedProgramSuffixes() {
  static const std::vector<std::string_view> suffixes{".COM", ".EXE"};
  return suffixes;
}

// A name the player wrote with its suffix ("nblood.exe") is the file's name already.
std::string HostProgramFileName(std::string_view name) {
  if (HasExtension(name, ".EXE") || HasExtension(name, ".COM")) return std::string(name);
  return std::string(name) + ".exe";
}

std::vector<std::string> HostPathDirectories() {
  std::vector<std::string> dirs;
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return dirs;
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
  std::wstring_view rest = path;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(L';');
    std::wstring_view dir = rest.substr(0, semicolon);
    if (dir.size() >= 2 && dir.front() == L'"' && dir.back() == L'"') {
      dir = dir.substr(1, dir.size() - 2);
    }
    if (!dir.empty()) dirs.push_back(Utf8Text(dir));
    if (semicolon == std::wstring_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return dirs;
}

std::string_view DosBoxInstallHint() {
  return "Install DOSBox, put the directory of dosbox.exe on PATH and try again.";
}

// A console program's windows always have the desktop.
bool HasHostDisplay() { return true; }

// COMSPEC always names cmd.exe here, whose dir is not the DOS one that the
// listing is cut from: the built-in interpreter runs every line.
std::string HostInterpreter() { return {}; }

std::string HostDirectoryOf(const std::string& path) {
  wchar_t buffer[32768];
  wchar_t* name = nullptr;
  const DWORD length = GetFullPathNameW(WideName(path).c_str(), 32768, buffer, &name);
  if (length == 0 || length >= 32768 || name == nullptr) return HostCurrentDirectory();
  std::wstring dir(buffer, static_cast<std::size_t>(name - buffer));
  if (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  return Utf8Text(dir);
}

std::vector<std::string> PortFolders() {
  std::vector<std::string> folders;
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
  if (length > 0 && length < 32768) folders.push_back(HostDirectoryOf(Utf8Text({path, length})));
  folders.emplace_back(".");
  for (std::string& dir : HostPathDirectories()) folders.push_back(std::move(dir));
  return folders;
}

}  // namespace gl
