// Numbers as the program writes and reads them: the print form on the screen
// and in files, the data form of a written field, and the number fields read
// back from a file. A leaf: it includes nothing of the program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gl {

std::string PrintFormat(float value);  // " 1 ", "-3 ", " 1.234568E+07 "
std::string DataForm(float value);     // "1", "-3"

// The next field of the text from `next` on: blanks skipped, the field ended
// by a comma, a blank or a carriage return, and `next` moved past it and the
// comma or line end after it. Nothing when the text ends before a field, or
// when `complete` is false (the file goes on past the text) and the field
// runs to the text's end.
std::optional<std::string_view> NextNumberField(std::string_view text, std::size_t& next,
                                                bool complete);
// The value of a field that is a plain, finite decimal number: sign, digits
// with an optional point, optional exponent; the empty field of an empty line
// is 0. Nothing for any other field.
std::optional<float> ReadNumberField(std::string_view field);

}  // namespace gl
