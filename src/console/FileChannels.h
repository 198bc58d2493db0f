// Files as DOS channels: small numbers naming open files of the current
// directory, 8.3 names matched to host files case-insensitively.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

enum class FileMode { Input, Output, Binary };

constexpr int ChannelCount = 16;

int FreeChannel();
void OpenFile(int channel, std::string_view name, FileMode mode,
              std::source_location at = std::source_location::current());
// The one guarded open: reports failure instead of stopping, state unchanged.
bool TryOpenFile(int channel, std::string_view name, FileMode mode);
void CloseFile(int channel, std::source_location at = std::source_location::current());
void CloseAllFiles();
long FileLength(int channel, std::source_location at = std::source_location::current());
int ReadByteAt(int channel, long position,
               std::source_location at = std::source_location::current());
float ReadNumber(int channel, std::source_location at = std::source_location::current());
// The guarded form of ReadNumber: false, and nothing shown, when the file
// ends before a field or the field is not a plain, finite decimal number.
bool TryReadNumber(int channel, float& value,
                   std::source_location at = std::source_location::current());
void Write(int channel, std::string_view text,
           std::source_location at = std::source_location::current());
void WriteLine(int channel, std::string_view text = {},
               std::source_location at = std::source_location::current());
void WriteNumber(int channel, float value,
                 std::source_location at = std::source_location::current());
void WriteDataLine(int channel, float value,
                   std::source_location at = std::source_location::current());

// The 8.3 rule: upper case, 8 + 3 characters kept. Returns false for a name
// with a forbidden character (the caller stops with "Bad file name").
bool ApplyDosNameRule(std::string_view name, std::string& dosName);

// The host file in the current directory whose name matches the DOS name
// case-insensitively, or the DOS name itself when none does.
std::string HostNameFor(std::string_view dosName);

// One entry of the current directory as a DOS drive mounted on it shows it:
// a valid 8.3 name upper-cased, any other name as a unique "~" alias.
struct DosEntry {
  std::string dosName;
  std::string hostName;
  bool isFile = false;  // a regular file (directories and the like are not)
  std::uintmax_t size = 0;
};
std::vector<DosEntry> DosDirectory();

std::string CurrentDate();  // "mm-dd-yyyy"

[[noreturn]] void EndProgram();
[[noreturn]] void StopWithError(std::string_view text,
                                std::source_location at = std::source_location::current());
