#include "results/PreparedBlocks.h"

#include <cstdlib>
#include <new>
#include <system_error>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace ferrowend {
namespace {

constexpr std::size_t SmallPage = 4096;

void* prepare() {
  auto* const block = static_cast<char*>(AllocateHugePageBlock(HugePageBytes));
  // One write a small page: without a huge page behind the block, each of them faults on its own.
  for (std::size_t at = 0; at < HugePageBytes; at += SmallPage) static_cast<volatile char*>(block)[at] = 0;
  return block;
}

}  // namespace

void* AllocateHugePageBlock(std::size_t bytes) {
  const std::size_t rounded = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
  void* const block = std::aligned_alloc(HugePageBytes, rounded);
  if (!block) throw std::bad_alloc();
#ifdef __linux__
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

PreparedBlocks::~PreparedBlocks() {
  if (!next_.valid()) return;
  try {
    std::free(next_.get());
  } catch (const std::bad_alloc&) {
  }
}

void* PreparedBlocks::take() {
  void* const block = next_.valid() ? next_.get() : prepare();
  try {
    next_ = std::async(std::launch::async, prepare);
  } catch (const std::system_error&) {
    // No thread to be had: the next block is made when it is taken.
  }
  return block;
}

}  // namespace ferrowend
