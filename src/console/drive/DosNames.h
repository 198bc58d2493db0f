// The current directory as a DOS drive shows it: the 8.3 rule, and the DOS
// names of the host files. The channels and the built-in dir both use it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// The 8.3 rule with or without the upper-casing: a new file keeps the
// program's own spelling. False for a name with a forbidden character.
bool ShortenName(std::string_view name, bool upper, std::string& out);

// The 8.3 rule: upper case, 8 + 3 characters kept. Returns false for a name
// with a forbidden character (the caller stops with "Bad file name").
bool ApplyDosNameRule(std::string_view name, std::string& dosName);

// Whether a DOS drive shows the name as it is, in upper case: a valid 8.3
// name of ASCII characters, without blanks and without the characters DOS
// refuses.
bool IsPlainDosName(std::string_view name);

// The 8.3 name by which DOS reaches this very file of the current
// directory, in upper case; "" for a name DOS cannot show, or one whose 8.3
// name leads to a case twin. ListMapFiles() gives the same for every map.
std::string DosNameReaching(const std::string& hostName);

// The host file in the current directory whose name matches the DOS name
// case-insensitively, or the DOS name itself when none does.
std::string HostNameFor(std::string_view dosName);

// A DOS name, at most 8 + 1 + 3 characters, kept in place: a directory of
// tens of thousands of entries holds one for each.
class DosName {
 public:
  DosName& operator=(std::string_view name) {
    size_ = static_cast<std::uint8_t>(std::min(name.size(), text_.size()));
    name.copy(text_.data(), size_);
    return *this;
  }
  operator std::string_view() const { return {text_.data(), size_}; }
  bool empty() const { return size_ == 0; }
  friend bool operator==(const DosName& a, std::string_view b) { return std::string_view(a) == b; }

 private:
  std::array<char, 12> text_{};
  std::uint8_t size_ = 0;
};

// One entry of the current directory as a DOS drive mounted on it shows it:
// a valid 8.3 name upper-cased, any other name as a unique "~" alias.
struct DosEntry {
  std::string_view hostName;  // the name held by CurrentDirectoryNames()
  DosName dosName;
  bool isFile = false;  // a regular file (directories and the like are not)
  std::uintmax_t size = 0;
  std::int64_t written = 0;  // when the file was last written, seconds since 1970
};
// Only entries whose DOS extension matches `extensionFields` (the three
// characters of a pattern's extension, "?" for any or none) are measured:
// the others keep isFile false and size 0. The host names are those of
// CurrentDirectoryNames(), valid until it is called again.
std::vector<DosEntry> DosDirectory(std::string_view extensionFields = "???");

// Whether a name is listed as a map when it is a file: "*.map" with the
// extension in any case, and not a dot file.
bool IsMapFileName(std::string_view name);
// The order of the map listing: the byte order of the names in upper case,
// and of the names themselves where those are alike. For 8.3 names that is
// the order of their DOS names in a wide listing.
bool ListedBefore(std::string_view a, std::string_view b);
// One map file of the listing: its whole host name, and the 8.3 name by
// which DOS reaches this very file ("" when DOS reaches it by none: a long
// name, a blank in it, or a case twin whose 8.3 name leads to the other).
struct ListedMap {
  std::string name;
  std::string dosName;
  // As the listing measured the file, for the grid's orders by size and by
  // date: taken in the same look at the file, at no cost of its own.
  std::uintmax_t size = 0;
  std::int64_t written = 0;
};
// Every map file of the current directory, a link to a file included (a
// directory named "X.MAP" is none), in the listing's order. The browser
// lists these, whatever DOS could show.
std::vector<ListedMap> ListMapFiles();

// Gives entries sorted by host name their DOS names: the valid 8.3 ones
// first, in order, then the aliases, each with the lowest free number.
void AssignDosNames(std::vector<DosEntry>& entries);

}  // namespace gl
