/*
 * Creates a benchmark folder tree breadth first from a queue of (path, depth) pairs. Each folder
 * taken from the front gets up to branching new subfolders, until shape.folders exist in all. It
 * then gets its slice of one numbering of empty files running through the whole tree, while the
 * counts are tallied.
 */
#include "ScanTree.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace ferrowend::bench {
namespace {

// The name of the k-th file of a folder: a fixed mix, so the html share is the same in every run.
std::string fileName(std::size_t k) {
  // k % 10 picks one of these ten patterns; seven of them end in .html in some case, so about
  // seven files in ten count as html.
  static const char* const kinds[] = {"page%zu.html", "Page%zu.HTML",   "old%zu.htm",    "notes%zu.txt",
                                      "page%zu.html", "~draft%zu.html", "index%zu.html", ".hidden%zu.html",
                                      "data%zu.csv",  "page%zu.html"};
  char name[64];
  std::snprintf(name, sizeof name, kinds[k % std::size(kinds)], k);
  return name;
}

bool isHtml(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  std::string extension = name.substr(dot + 1);
  // OR-ing 0x20 lowercases ASCII letters, so "HTML" matches while "htm", "txt" and "csv" do not.
  for (char& c : extension) c = static_cast<char>(c | 0x20);
  return extension == "html";
}

}  // namespace

ScanTreeCounts MakeScanTree(const std::filesystem::path& top, const ScanTreeShape& shape) {
  if (std::filesystem::exists(top)) throw std::runtime_error("the tree folder exists already");
  ScanTreeCounts counts;
  std::filesystem::create_directories(top);
  std::deque<std::pair<std::filesystem::path, std::size_t>> pending{{top, 0}};
  // Counts the folders created so far, the top included, so the loop below never makes more than
  // shape.folders in all.
  std::size_t made = 1;
  while (!pending.empty()) {
    auto [folder, depth] = std::move(pending.front());
    pending.pop_front();
    ++counts.folders;
    counts.maxDepth = std::max(counts.maxDepth, depth);
    for (std::size_t i = 0; i < shape.branching && made < shape.folders; ++i, ++made) {
      char name[32];
      std::snprintf(name, sizeof name, "folder%02zu", i);
      std::filesystem::create_directory(folder / name);
      pending.emplace_back(folder / name, depth + 1);
    }
    // Spread the files evenly: folder n holds the files numbered from n*files/folders on.
    const std::size_t first = (counts.folders - 1) * shape.files / shape.folders;
    // With 3 folders and 10 files, the three folders get files 0-2, 3-5 and 6-9; the numbering
    // goes on across folders, so the name patterns cycle through the whole tree.
    const std::size_t last = counts.folders * shape.files / shape.folders;
    for (std::size_t k = first; k < last; ++k) {
      const std::string name = fileName(k);
      // Opening the stream creates the file, and closing it at once leaves it empty.
      std::ofstream(folder / name).close();
      ++counts.files;
      if (isHtml(name)) ++counts.htmlFiles;
    }
  }
  return counts;
}

}  // namespace ferrowend::bench
