// The host's notices of changes to the current directory, so that its names
// need not be read again after each one. Where the host gives none that see
// every change, there are none, and the names are read anew every time.
#pragma once

#include <string>
#include <vector>

namespace gl {

enum class NoticeKind {
  Added,    // an entry made or renamed to the name
  Removed,  // an entry removed or renamed away
  Changed,  // a write to the file of that name (once writes are noticed)
  Lost,     // notices were lost: the names must be read anew
};

struct DirectoryNotice {
  NoticeKind kind = NoticeKind::Lost;
  std::string name;  // "" for Lost
};

// Starts the notices of the current directory, ending any before; false
// where there are none that see every change.
bool OpenDirectoryNotices();
void CloseDirectoryNotices();
// Notices writes to the directory's files too; whether they are noticed.
bool NoticeDirectoryWrites();
// Appends the waiting notices in the order of the changes; false when the
// notices have ended (the directory gone, a failed read), which closes them.
bool TakeDirectoryNotices(std::vector<DirectoryNotice>& taken);
// A descriptor that becomes readable while notices wait, -1 when none are open.
int DirectoryNoticeWake();

}  // namespace gl
