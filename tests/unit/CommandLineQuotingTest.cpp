// The quoted command line, as literal strings, and on Windows read back by
// CommandLineToArgvW itself.
#include "host/CommandLineQuoting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

namespace gl {

namespace {

struct QuotingCase {
  std::string argument;
  std::string quoted;  // as it follows `"blood" `
};

// clang-format off
const std::vector<QuotingCase> QuotingCases = {
    {"-ini", "-ini"},
    {"zok!temp.ini", "zok!temp.ini"},
    {"", "\"\""},
    {"A B.MAP", "\"A B.MAP\""},
    {"tab\there", "\"tab\there\""},
    {"say\"what", "\"say\\\"what\""},
    {"\"", "\"\\\"\""},
    {"C:\\GAMES\\BLOOD", "C:\\GAMES\\BLOOD"},         // no quote, no blank: as it stands
    {"C:\\MY GAMES\\", "\"C:\\MY GAMES\\\\\""},      // doubled before the closing quote
    {"back\\\\", "back\\\\"},
    {"a\\\"b", "\"a\\\\\\\"b\""},                    // one backslash, then a quote
    {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},              // two backslashes, then a quote
    {"A&B.MAP", "A&B.MAP"},                          // no shell reads the line
    {"%PATH%.MAP", "%PATH%.MAP"},
    {"^|<>.MAP", "^|<>.MAP"},
};
// clang-format on

TEST(CommandLineQuotingTest, EachArgumentIsQuotedOnlyWhereItsReadBackNeedsIt) {
  for (const QuotingCase& c : QuotingCases) {
    EXPECT_EQ(QuoteCommandLine({"blood", c.argument}), "\"blood\" " + c.quoted) << c.argument;
  }
}

TEST(CommandLineQuotingTest, ProgramNameIsQuotedWholeWithBackslashesAsTheyStand) {
  EXPECT_EQ(QuoteCommandLine({"C:\\Program Files\\Port\\blood.exe", "-map", "E1M1.MAP"}),
            "\"C:\\Program Files\\Port\\blood.exe\" -map E1M1.MAP");
  EXPECT_EQ(QuoteCommandLine({"mapedit"}), "\"mapedit\"");
}

#ifdef _WIN32
std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();
  return out;
}

std::wstring Wide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
  out.pop_back();
  return out;
}

TEST(CommandLineQuotingTest, CommandLineToArgvWReadsEveryVectorBack) {
  std::vector<std::string> arguments{"C:\\Games\\blood.exe"};
  for (const QuotingCase& c : QuotingCases) arguments.push_back(c.argument);
  int count = 0;
  wchar_t** read = CommandLineToArgvW(Wide(QuoteCommandLine(arguments)).c_str(), &count);
  ASSERT_NE(read, nullptr);
  std::vector<std::string> back;
  for (int i = 0; i < count; ++i) back.push_back(Utf8(read[i]));
  LocalFree(read);
  EXPECT_EQ(back, arguments);
}
#endif

}  // namespace

}  // namespace gl
