// The locale's character set as the C library names it, and each glyph of
// code page 437 converted into it from its UTF-8 bytes.
#include "console/terminal/posix/LocaleGlyphs.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <string>

#include "console/AsciiText.h"
#include "console/terminal/Renderer.h"

namespace gl {

namespace {

// The locale's character set, and whether it has one byte a character.
struct LocaleCharacters {
  std::string codeset;
  bool singleByte = false;
};

LocaleCharacters LocaleCodeset() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return {};
  LocaleCharacters found{nl_langinfo_l(CODESET, locale), false};
  const locale_t before = uselocale(locale);
  found.singleByte = MB_CUR_MAX == 1;
  uselocale(before);
  freelocale(locale);
  return found;
}

}  // namespace

// A locale that the C library does not know (its name unknown here) leaves
// the glyphs in UTF-8: nothing says the terminal differs.
void UseLocaleCharacterSet() {
  const LocaleCharacters locale = LocaleCodeset();
  if (locale.codeset.empty() || IsUtf8Codeset(locale.codeset)) return;
  iconv_t convert = iconv_open(locale.codeset.c_str(), "UTF-8");
  // The interface's own failure value.
  if (convert == reinterpret_cast<iconv_t>(-1)) return;  // NOLINT(performance-no-int-to-ptr)
  const bool singleByte = locale.singleByte;
  UseCharacterSet([convert, singleByte](char32_t code) {
    char utf8[MaxGlyphBytes];
    char bytes[8];
    char* in = utf8;
    char* out = bytes;
    std::size_t inLeft = EncodeUtf8(code, utf8);
    std::size_t outLeft = sizeof bytes;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    if (iconv(convert, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0) {
      return std::string();
    }
    // In a character set of single bytes, 0x80 to 0x9F reach the terminal
    // as C1 controls (KOI8-R puts its box glyphs there): one could erase the
    // screen or open a string that swallows the output.
    if (singleByte && std::any_of(bytes, out, [](char b) {
          const auto u = static_cast<unsigned char>(b);
          return u >= 0x80 && u <= 0x9F;
        })) {
      return std::string();
    }
    return std::string(bytes, static_cast<std::size_t>(out - bytes));
  });
  iconv_close(convert);
}

}  // namespace gl
