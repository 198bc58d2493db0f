/*
 * Strings are folded byte by byte through the header's one-character overloads, which the
 * extension and codeset tests share, so no result depends on the locale.
 */
#include "console/AsciiText.h"

namespace gl {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperCase(c);
  return out;
}

bool HasPath(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

bool HasExtension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  name.remove_prefix(name.size() - extension.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Only the name is folded, so an extension holding a lower-case letter never matches.
    if (UpperCase(name[i]) != extension[i]) return false;
  }
  return true;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerCase(c);
  return lower;
}

bool IsUtf8Codeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    // Hyphens are dropped wherever they stand: "UTF-8" becomes "utf8", while "UTF_8" keeps its
    // underscore and fails.
    if (c == '-') continue;
    name += LowerCase(c);
  }
  return name == "utf8";
}

}  // namespace gl
