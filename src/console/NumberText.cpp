// The number forms keep seven significant digits, rounded as a single
// precision real prints; the fields read back are the forms written, so a
// field that is anything else reads as no number.
#include "console/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace gl {

namespace {

constexpr int SignificantDigits = 7;

// The size of a value as digits x 10^exponent, at most seven digits with no
// trailing zero. A dropped first digit of 5 or more rounds up.
struct DecimalForm {
  std::string digits;
  int exponent = 0;
};

DecimalForm SignificantDigitsOf(double size) {
  // Whole values of up to seven digits, all that the program shows, are
  // their own digits: nothing to round.
  if (size < 1e7 && size == std::floor(size)) {
    std::string d = std::to_string(static_cast<long>(size));
    int e = 0;
    while (d.size() > 1 && d.back() == '0') {
      d.pop_back();
      ++e;
    }
    return {d, e};
  }
  // 40 digits after the point show the exact decimal expansion far enough
  // that printf's own rounding never reaches the eighth digit.
  char text[64];
  std::snprintf(text, sizeof text, "%.40e", size);
  const std::string s = text;
  const std::size_t ePos = s.find('e');
  std::string all = s.substr(0, 1) + s.substr(2, ePos - 2);
  int exponent = std::stoi(s.substr(ePos + 1));

  std::string d = all.substr(0, SignificantDigits);
  if (all[SignificantDigits] >= '5') {
    int i = SignificantDigits - 1;
    while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') d[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      d = "1" + d.substr(0, SignificantDigits - 1);
      ++exponent;
    } else {
      ++d[static_cast<std::size_t>(i)];
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int m = static_cast<int>(d.size());
  return {d, exponent - (m - 1)};
}

std::string DigitText(float value) {
  double size = std::fabs(static_cast<double>(value));
  if (size == 0.0) return "0";
  if (!std::isfinite(size)) size = std::numeric_limits<float>::max();
  const DecimalForm form = SignificantDigitsOf(size);
  const std::string& d = form.digits;
  const int m = static_cast<int>(d.size());
  const int e = form.exponent;

  if (e >= -7 && e <= 7 && m + e <= SignificantDigits) {
    if (e >= 0) return d + std::string(static_cast<std::size_t>(e), '0');
    const int whole = m + e;  // digits before the point
    if (whole > 0) {
      return d.substr(0, static_cast<std::size_t>(whole)) + "." +
             d.substr(static_cast<std::size_t>(whole));
    }
    return "." + std::string(static_cast<std::size_t>(-whole), '0') + d;
  }

  std::string text = d.substr(0, 1);
  if (m > 1) text += "." + d.substr(1);
  const int power = e + m - 1;
  const std::string magnitude = std::to_string(power < 0 ? -power : power);
  text += power < 0 ? "E-" : "E+";
  if (magnitude.size() < 2) text += '0';
  return text + magnitude;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::string PrintFormat(float value) { return (value < 0 ? "-" : " ") + DigitText(value) + " "; }

std::string DataForm(float value) { return (value < 0 ? "-" : "") + DigitText(value); }

std::optional<std::string_view> NextNumberField(std::string_view text, std::size_t& next,
                                                bool complete) {
  std::size_t& i = next;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i >= text.size()) return std::nullopt;

  const std::size_t start = i;
  // A lone LF ends a line as CR LF does: an editor may have saved the file so.
  auto isLineEnd = [&](std::size_t at) { return text[at] == '\r' || text[at] == '\n'; };
  while (i < text.size() && text[i] != ' ' && text[i] != ',' && !isLineEnd(i)) ++i;
  // A field that runs on past the text is no number the program wrote.
  if (i == text.size() && !complete) return std::nullopt;
  const std::string_view field = text.substr(start, i - start);

  auto consumeLineEnd = [&] {
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  };
  if (i < text.size()) {
    if (text[i] == ',') {
      ++i;
    } else if (isLineEnd(i)) {
      consumeLineEnd();
    } else {
      while (i < text.size() && text[i] == ' ') ++i;
      if (i < text.size() && text[i] == ',') {
        ++i;
      } else {
        consumeLineEnd();
      }
    }
  }
  return field;
}

std::optional<float> ReadNumberField(std::string_view field) {
  std::size_t p = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (!field.empty() && (field[0] == '+' || field[0] == '-')) ++p;
  auto digitAt = [&](std::size_t i) { return i < field.size() && IsDigit(field[i]); };

  // The digits and the point, for the conversion, and where the first
  // significant digit stands.
  std::string text;
  int digits = 0;
  bool seenNonZero = false;
  int zerosAfterPoint = 0;
  int integerDigits = 0;
  for (; digitAt(p); ++p, ++digits) {
    text += field[p];
    if (field[p] != '0') seenNonZero = true;
    if (seenNonZero) ++integerDigits;
  }
  if (p < field.size() && field[p] == '.') {
    text += field[p++];
    for (; digitAt(p); ++p, ++digits) {
      text += field[p];
      if (field[p] != '0') seenNonZero = true;
      if (!seenNonZero) ++zerosAfterPoint;
    }
  }
  long exponent = 0;
  if (p < field.size() && (field[p] == 'e' || field[p] == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < field.size() && (field[p] == '+' || field[p] == '-'))
      negativeExponent = field[p++] == '-';
    if (!digitAt(p)) return std::nullopt;
    for (; digitAt(p); ++p) exponent = std::min(exponent * 10 + (field[p] - '0'), 1000000L);
    if (negativeExponent) exponent = -exponent;
    text += 'e' + std::to_string(exponent);
  }
  if (p != field.size()) return std::nullopt;
  if (field.empty()) return 0.0f;
  if (digits == 0) return std::nullopt;
  // A value too large for a real is no number here, not the largest one.
  if (!std::isfinite(std::strtof(std::string(field).c_str(), nullptr))) return std::nullopt;
  if (!seenNonZero) return 0.0f;

  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the power of ten of the first
    // significant digit tells which.
    const long magnitude = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    value = exponent + magnitude > 0 ? DBL_MAX : 0;
  }
  if (value > FLT_MAX) value = FLT_MAX;
  const float size = static_cast<float>(value);
  return negative ? -size : size;
}

}  // namespace gl
