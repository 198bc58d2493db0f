// Any text as a file name: a name with a forbidden character is refused; a
// name accepted gives a short upper-case DOS name that the rule leaves as it is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/drive/DosNames.h"

using namespace gl;

namespace {

constexpr std::string_view Forbidden = "\"+,:;<=>[]|";

bool HasForbidden(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32 || Forbidden.find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

[[noreturn]] void Fail(const char* what, std::string_view name, const std::string& dos) {
  std::fprintf(stderr, "8.3 rule: %s: \"%.*s\" gave \"%s\"\n", what, static_cast<int>(name.size()),
               name.data(), dos.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  std::string dos;
  const bool accepted = ApplyDosNameRule(name, dos);
  if (accepted && HasForbidden(name)) Fail("a forbidden character was let through", name, dos);
  if (!accepted) return 0;
  if (dos.size() > 12) Fail("longer than 8.3", name, dos);
  for (const char c : dos) {
    if (c >= 'a' && c <= 'z') Fail("not upper case", name, dos);
  }
  std::string again;
  if (!ApplyDosNameRule(dos, again) || again != dos) Fail("not idempotent", name, again);
  return 0;
}
