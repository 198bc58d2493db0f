// Files as DOS channels: small numbers naming open files of the current
// directory, 8.3 names matched to host files case-insensitively.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace gl {

enum class FileMode { Input, Output, Binary };

constexpr int ChannelCount = 16;

int FreeChannel();
void OpenFile(int channel, std::string_view name, FileMode mode,
              std::source_location at = std::source_location::current());
// Opens a map of the listing for reading by its whole host name, which
// need not be an 8.3 name; stops as OpenFile does.
void OpenMapFile(int channel, std::string_view hostName,
                 std::source_location at = std::source_location::current());
// The one guarded open: reports failure instead of stopping, state unchanged.
bool TryOpenFile(int channel, std::string_view name, FileMode mode);
void CloseFile(int channel, std::source_location at = std::source_location::current());
void CloseAllFiles();
// Closes every channel as CloseAllFiles does, writing out what it can, but
// reports no failure: the stop uses it, which is under way already.
void CloseAllFilesAnyway();
// Removes the files being written beside their targets, so that an end by a
// signal leaves none of them behind; async-signal-safe (unlink only).
void RemovePartialFiles();
long FileLength(int channel, std::source_location at = std::source_location::current());
int ReadByteAt(int channel, long position,
               std::source_location at = std::source_location::current());
// The next number field: false, and nothing shown, when the file ends
// before a field or the field is not a plain, finite decimal number.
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

std::string CurrentDate();  // "mm-dd-yyyy"

}  // namespace gl
