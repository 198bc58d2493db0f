// The number forms written to the screen and to files, and the number fields
// read back: the values as texts, and the texts as values or as no number.
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/NumberText.h"

namespace gl {

namespace {

// PrintFormat puts a blank where a minus would stand and adds one at the end; DataForm is the bare
// figure. Both keep seven significant digits: 9999999 stays whole, while 12345678 becomes
// 1.234568E+07 and 10000000 takes an exponent for its eighth digit. Small values change over by
// the decimals they need: 0.0000001 fits in seven, 0.00000015 would need eight and becomes
// 1.5E-07.
TEST(NumberText, PrintFormatAndDataForm) {
  struct Case {
    float value;
    const char* print;
    const char* data;
  };
  const std::vector<Case> cases = {
      {1, " 1 ", "1"},
      {57, " 57 ", "57"},
      {0, " 0 ", "0"},
      {-3, "-3 ", "-3"},
      {0.5f, " .5 ", ".5"},
      {0.001f, " .001 ", ".001"},
      {0.1f, " .1 ", ".1"},
      {1200, " 1200 ", "1200"},
      {1.5f, " 1.5 ", "1.5"},
      {-0.25f, "-.25 ", "-.25"},
      {1234567, " 1234567 ", "1234567"},
      {9999999, " 9999999 ", "9999999"},
      {12345678, " 1.234568E+07 ", "1.234568E+07"},
      {10000000, " 1E+07 ", "1E+07"},
      {-12345678, "-1.234568E+07 ", "-1.234568E+07"},
      {123456789.0f, " 1.234568E+08 ", "1.234568E+08"},
      {1.0f / 3.0f, " .3333333 ", ".3333333"},
      {2.0f / 3.0f, " .6666667 ", ".6666667"},  // a dropped 6 rounds up
      {123.4567f, " 123.4567 ", "123.4567"},
      {0.0000001f, " .0000001 ", ".0000001"},
      {0.00000001f, " 1E-08 ", "1E-08"},
      {0.00000015f, " 1.5E-07 ", "1.5E-07"},
      {1e20f, " 1E+20 ", "1E+20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.print);
    EXPECT_EQ(PrintFormat(c.value), c.print);
    EXPECT_EQ(DataForm(c.value), c.data);
  }
}

// An empty field still counts as a field, so the end is told by an empty optional, not by an empty
// view. When complete is false, a field that touches the end of the text is held back, because
// more of its digits may follow: "1,23" gives 1 alone, "1,23 " gives both.
TEST(NumberText, FieldsAreFoundBetweenCommasBlanksAndLineEnds) {
  struct Case {
    const char* label;
    std::string text;
    bool complete;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"commas", "1,2,3", true, {"1", "2", "3"}},
      {"blanks around a comma", " 1 , 2", true, {"1", "2"}},
      {"blanks alone", "1  2", true, {"1", "2"}},
      {"line ends", "1\r\n2\r\n", true, {"1", "2"}},
      {"an empty line", "\r\n5", true, {"", "5"}},
      {"an empty field between commas", "1,,2", true, {"1", "", "2"}},
      {"a field cut at the end of a text the file goes on past", "1,23", false, {"1"}},
      {"a field ended before the end of such a text", "1,23 ", false, {"1", "23"}},
      {"nothing but blanks", "   ", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> found;
    std::size_t next = 0;
    while (const std::optional<std::string_view> field =
               NextNumberField(c.text, next, c.complete)) {
      found.emplace_back(*field);
      // One field too many already fails the comparison, and stopping there keeps a splitter that
      // never reports its end from looping for ever.
      if (found.size() > c.fields.size()) break;
    }
    EXPECT_EQ(found, c.fields);
  }
}

TEST(NumberText, PlainDecimalFieldsAreNumbersAndNothingElseIs) {
  struct Case {
    std::string field;
    std::optional<float> value;
  };
  const std::vector<Case> cases = {
      {"", 0.0f},  // the field of an empty line
      {"0", 0.0f},
      {"-0", 0.0f},
      {"0.000", 0.0f},
      {"7", 7.0f},
      {"+7", 7.0f},
      {"-7", -7.0f},
      {"1.", 1.0f},
      {".5", 0.5f},
      {"-.25", -0.25f},
      {"2.5E-1", 0.25f},
      {"-1.5e+2", -150.0f},
      {"1e-50", 0.0f},
      {"3.4028234e38", FLT_MAX},
      {"1e39", std::nullopt},
      {".", std::nullopt},
      {"+", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1D2", std::nullopt},
      {"1e5x", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x10", std::nullopt},
      {"infinity", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The values are compared exactly, but -0 equals 0.0, so its sign goes unchecked. 1e39 lies
    // above FLT_MAX and is no number, while 1e-50 is too small for a float and reads as 0.
    EXPECT_EQ(ReadNumberField(c.field), c.value);
  }
}

}  // namespace

}  // namespace gl
