// The glyphs in the character set of the user's locale, for a terminal that
// is not UTF-8: converted once at the start, through iconv.
#pragma once

namespace gl {

// Where the locale's character set is not UTF-8, the renderer sends the
// glyphs outside ASCII in that set, and "?" for those it lacks.
void UseLocaleCharacterSet();

}  // namespace gl
