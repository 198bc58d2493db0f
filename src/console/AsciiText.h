// Small text helpers on ASCII bytes, as a DOS drive compares names: only a
// to z change case, every other byte stays. A leaf: it includes nothing of the program.
#pragma once

#include <string>
#include <string_view>

namespace gl {

constexpr char UpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view text);

constexpr char LowerCase(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view text);

// A slash or a backslash: the name reaches into another directory, so it
// never names a file of the current one.
bool HasPath(std::string_view name);

// Whether the name ends in `extension` in any case; the extension is given
// in upper case with its dot, as ".EXE".
bool HasExtension(std::string_view name, std::string_view extension);

// Whether a locale's character set name is UTF-8, however the C library
// spells it ("UTF-8", "utf8").
bool IsUtf8Codeset(std::string_view codeset);

}  // namespace gl
