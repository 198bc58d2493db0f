// Map files through the drive's host files, which take UTF-8 names on every
// host; none of it writes a file.
#include "maps/MapFiles.h"

#include <algorithm>
#include <cerrno>

#include "console/drive/DirectoryNames.h"
#include "console/drive/HostFiles.h"

namespace gl {

namespace {

// Why a file could not be opened, from the open's errno and a look at the
// name (a directory opens on some hosts and is refused on others).
std::string WhyNotOpened(const std::string& path, int error) {
  if (IsHostDirectory(path)) return "a directory, not a file";
  if (error == ENOENT || error == ENOTDIR) return "no such file";
  return "cannot be read";
}

}  // namespace

SmallFileRead ReadSmallFile(const std::string& path, std::string& bytes,
                            std::string_view signature) {
  SmallFileRead result;
  bytes.clear();
  const HostFile file = OpenHostFile(path, HostAccess::Read);
  if (file == NoHostFile) {
    result.why = WhyNotOpened(path, errno);
    return result;
  }
  std::uintmax_t length = 0;
  if (!IsRegularHostFile(file, length)) {
    CloseHostFile(file);
    result.why = IsHostDirectory(path) ? "a directory, not a file" : "not a regular file";
    return result;
  }
  result.sized = true;
  result.size = length;
  if (length > MapFileLimit) {
    CloseHostFile(file);
    result.why = "larger than 16 MiB";
    return result;
  }
  std::size_t got = 0;
  if (!signature.empty()) {
    bytes.resize(signature.size());
    const std::ptrdiff_t n = ReadHostFileAt(file, bytes.data(), bytes.size(), 0);
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (n >= 0 && std::string_view(bytes.data(), got) != signature) {
      CloseHostFile(file);
      bytes.resize(got);
      result.read = true;
      return result;
    }
  }
  // One byte more than measured tells a file that grew since; it is still
  // read no further than the limit.
  bytes.resize(static_cast<std::size_t>(length) + 1);
  while (got < bytes.size()) {
    const std::ptrdiff_t n = ReadHostFileAt(file, bytes.data() + got, bytes.size() - got, got);
    if (n <= 0) {
      if (n < 0) got = bytes.size() + 1;  // a failed read
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  CloseHostFile(file);
  if (got > bytes.size() || got > MapFileLimit) {
    result.why = got > bytes.size() ? "cannot be read" : "larger than 16 MiB";
    bytes.clear();
    return result;
  }
  bytes.resize(got);
  result.read = true;
  return result;
}

MapSource CurrentFolderSource() { return {"", &CurrentDirectoryNames()}; }

MapSource FolderListings::SourceOf(std::string_view path, std::string& name) {
  auto& listed = listed_;
  const std::size_t cut = path.find_last_of(PathSeparators());
  const std::string folder(cut == std::string_view::npos ? "" : path.substr(0, cut + 1));
  name = std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
  auto it = listed.find(folder);
  if (it == listed.end()) {
    std::string listing = folder.empty() ? std::string(".") : folder;
    if (listing.size() > 1 && (listing.back() == '/' || listing.back() == '\\')) listing.pop_back();
    std::vector<std::string> names = HostDirectoryEntries(listing);
    std::sort(names.begin(), names.end());
    it = listed.emplace(folder, std::move(names)).first;
  }
  return {folder, &it->second};
}

}  // namespace gl
