// Backslashes are plain characters unless a run of them ends at a double
// quote: then each pair stands for one backslash and an odd one for the quote.
#include "host/CommandLineQuoting.h"

namespace gl {

namespace {

std::string QuoteArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote the run is doubled and one more escapes the quote.
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Before the closing quote the run is doubled, so that it stays backslashes.
  out.append(2 * backslashes, '\\');
  out += '"';
  return out;
}

}  // namespace

std::string QuoteCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i == 0) {
      // The program name is read up to the closing quote, so it keeps no
      // quote of its own (no file name holds one).
      line += '"';
      for (char c : arguments[0]) {
        if (c != '"') line += c;
      }
      line += '"';
    } else {
      line += ' ';
      line += QuoteArgument(arguments[i]);
    }
  }
  return line;
}

}  // namespace gl
