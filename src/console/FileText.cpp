#include "console/FileText.h"

#include <cstddef>

#include "console/CodePage437.h"

namespace gl {

namespace {

constexpr char32_t Shown(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) ? U'?' : c; }

unsigned Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// The length of the UTF-8 character at `at` and in `code` the character; 0
// when no valid one starts there (overlong forms and surrogates are none).
std::size_t DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& code) {
  const unsigned lead = Byte(bytes, at);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned next = Byte(bytes, at + k);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  return length;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Letters and signs of the European scripts that take one column on every
// terminal; combining marks (U+0300 to U+036F, U+0483 to U+0489) take none,
// and the scripts further on may take two.
constexpr bool OneColumn(char32_t c) {
  return (c >= 0xA0 && c <= 0x2FF) || (c >= 0x370 && c <= 0x482) || (c >= 0x48A && c <= 0x52F) ||
         (c >= 0x1E00 && c <= 0x1EFF);
}

// The length of the character at `at`: a whole UTF-8 one, else one byte.
std::size_t CharacterLength(std::string_view bytes, std::size_t at) {
  char32_t code = 0;
  const std::size_t length = Byte(bytes, at) < 0x80 ? 1 : DecodeUtf8(bytes, at, code);
  return length == 0 ? 1 : length;
}

}  // namespace

std::u32string FileTextCharacters(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const unsigned byte = Byte(bytes, at);
    char32_t code = 0;
    const std::size_t length = byte < 0x80 ? 0 : DecodeUtf8(bytes, at, code);
    if (length == 0) code = byte < 0x80 ? byte : CodePage437[byte];
    out.push_back(Shown(code));
    at += length == 0 ? 1 : length;
  }
  return out;
}

std::string FileTextUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char32_t c : FileTextCharacters(bytes)) AppendUtf8(out, c);
  return out;
}

std::size_t FileTextBytes(std::string_view bytes, std::size_t characters) {
  std::size_t at = 0;
  for (; at < bytes.size() && characters > 0; --characters) at += CharacterLength(bytes, at);
  return at;
}

CellCharacter CellFor(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return {static_cast<char>(character), 0};
  for (std::size_t code = 0x80; code < CodePage437.size(); ++code) {
    if (CodePage437[code] == character) return {static_cast<char>(code), 0};
  }
  return {'?', OneColumn(character) ? character : 0};
}

}  // namespace gl
