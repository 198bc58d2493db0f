// A host without directory notices that see every change: the names are read
// anew on every look, and an idle wait has nothing to wake it early.
#include "console/drive/DirectoryNotices.h"

namespace gl {

bool OpenDirectoryNotices() { return false; }
void CloseDirectoryNotices() {}
bool NoticeDirectoryWrites() { return false; }
bool TakeDirectoryNotices(std::vector<DirectoryNotice>&) { return false; }
int DirectoryNoticeWake() { return -1; }

}  // namespace gl
