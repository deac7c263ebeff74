#pragma once

#include <cstddef>
#include <filesystem>

namespace ferrowend::bench {

struct ScanTreeShape {
  std::size_t folders = 10'000;  // the top folder included
  std::size_t files = 100'000;
  std::size_t branching = 10;  // subfolders per folder until the count is reached, so about four levels
};

struct ScanTreeCounts {
  std::size_t folders = 0;
  std::size_t files = 0;
  std::size_t htmlFiles = 0;  // names ending in .html in any case, as the folder scan matches them
  std::size_t maxDepth = 0;
};

// Writes the tree under top, which must not exist yet: folders breadth first, and every folder holds
// about files/folders empty files of mixed names (.html, .HTML, .htm, .txt, "~" and dot-files).
ScanTreeCounts MakeScanTree(const std::filesystem::path& top, const ScanTreeShape& shape);

}  // namespace ferrowend::bench
