#pragma once

#include <cstddef>
#include <future>

namespace ferrowend {

// The results table keeps its rows in blocks of one huge page.
inline constexpr std::size_t HugePageBytes = std::size_t(2) << 20;

// Memory aligned to a huge page and, on Linux, marked for them, so that a block takes one page fault
// instead of 512; `bytes` is rounded up to whole huge pages. Goes back through std::free(). Throws
// std::bad_alloc.
void* AllocateHugePageBlock(std::size_t bytes);

// Blocks of one huge page, each allocated and first touched on another thread while the one before is
// filled. The kernel clears a page at its first touch: when a search added a million and more rows, that
// clearing was a third of the time of the thread that inserts rows and draws the window.
class PreparedBlocks {
 public:
  PreparedBlocks() = default;
  ~PreparedBlocks();
  PreparedBlocks(const PreparedBlocks&) = delete;
  PreparedBlocks& operator=(const PreparedBlocks&) = delete;

  // A block of HugePageBytes, its pages in memory when it was prepared in time; std::free() it. Throws
  // std::bad_alloc.
  void* take();

 private:
  std::future<void*> next_;
};

}  // namespace ferrowend
