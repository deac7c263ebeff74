#include "platform/HeapReuse.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace ferrowend {
namespace {

// A block of a few MiB, as rows made ahead are, comes from the heap and not from a mapping of its own,
// which glibc would hand back on free only to map again for the next file.
TEST(HeapReuse, BlocksOfAFewMegabytesComeFromTheHeapOnceSet) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#elif defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
  KeepFreedHeapForReuse();
  const int mappedBefore = static_cast<int>(mallinfo2().hblks);
  void* block = std::malloc(std::size_t{4} << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(static_cast<int>(mallinfo2().hblks), mappedBefore);
  std::free(block);
#else
  GTEST_SKIP() << "not glibc";
#endif
}

}  // namespace
}  // namespace ferrowend
