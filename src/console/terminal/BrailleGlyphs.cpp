// The names compared as they are: TERM is lower case by custom, and the
// console reports its font's face as the font names it.
#include "console/terminal/BrailleGlyphs.h"

#include <array>

namespace gl {

bool TerminalShowsBraille(const char* term) {
  if (term == nullptr) return true;
  const std::string_view name(term);
  return name != "linux" && !name.starts_with("linux-");
}

bool ConsoleFontShowsBraille(std::wstring_view faceName) {
  // Prefixes, so "Cascadia Mono PL" and "DejaVu Sans Mono Bold" count.
  constexpr std::array<std::wstring_view, 3> Known = {L"Cascadia Code", L"Cascadia Mono",
                                                      L"DejaVu Sans Mono"};
  for (std::wstring_view known : Known) {
    if (faceName.starts_with(known)) return true;
  }
  return false;
}

}  // namespace gl
