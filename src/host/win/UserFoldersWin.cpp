// The Windows places: the roaming application data for the settings the
// player writes, the local one for the state the program keeps.
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "console/win/WideText.h"
#include "host/UserFolders.h"

namespace gl {

namespace {

std::string Folder(const wchar_t* variable) {
  const wchar_t* value = _wgetenv(variable);
  if (value == nullptr || value[0] == L'\0') return {};
  std::string path = Utf8Text(value);
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  return path + "GRAVELANTERN";
}

}  // namespace

std::string SettingsFilePath() {
  const std::string folder = Folder(L"APPDATA");
  return folder.empty() ? folder : folder + "\\gravelantern.ini";
}

std::string StateFolderPath() { return Folder(L"LOCALAPPDATA"); }

std::string MakeStateFolder() {
  std::string path = StateFolderPath();
  if (path.empty()) {
    errno = ENOENT;
    return {};
  }
  // Its parent, the local application data, is the system's and exists.
  if (!CreateDirectoryW(WideName(path).c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    errno = EACCES;
    return {};
  }
  const DWORD attributes = GetFileAttributesW(WideName(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = ENOTDIR;
    return {};
  }
  return path;
}

}  // namespace gl
