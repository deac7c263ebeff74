#pragma once

#include <cstddef>

namespace ferrowend {

// While one lives on a thread, files opened there are opened relative to a descriptor of their folder,
// kept while consecutive files share the folder and for a short span at most, so the kernel walks only
// the last name of each path. A folder renamed or replaced is seen again once the span has passed or a
// file of another folder came between; nothing is held once the last one on the thread ends.
class FolderReuse {
 public:
  FolderReuse();
  ~FolderReuse();
  FolderReuse(const FolderReuse&) = delete;
  FolderReuse& operator=(const FolderReuse&) = delete;
};

// Opens the path as open(2) would, with the same outcome and errno, through the thread's kept folder
// when a FolderReuse is alive on the thread.
int OpenInFolder(const char* path, std::size_t length, int flags);

}  // namespace ferrowend
