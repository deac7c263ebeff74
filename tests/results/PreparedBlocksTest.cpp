#include "results/PreparedBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ferrowend {
namespace {

struct Free {
  void operator()(void* block) const { std::free(block); }
};

#ifdef __linux__
// How many of the block's pages are in memory.
std::size_t residentPages(void* block) {
  const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident(HugePageBytes / pageSize);
  EXPECT_EQ(mincore(block, HugePageBytes, resident.data()), 0);
  std::size_t count = 0;
  for (const unsigned char page : resident) count += page & 1;
  return count;
}
#endif

// Every block handed out is in memory before the table writes into it, the first one (made at once) as
// well as those made on another thread while the one before was filled; each is a whole huge page of its
// own.
TEST(PreparedBlocks, BlocksComeInMemoryWholeAndApart) {
  std::vector<std::unique_ptr<void, Free>> taken;
  {
    PreparedBlocks blocks;
    for (int i = 0; i < 4; ++i) {
      taken.emplace_back(blocks.take());
      void* const block = taken.back().get();
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HugePageBytes, 0u) << i;
#ifdef __linux__
      EXPECT_EQ(residentPages(block), HugePageBytes / static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) << i;
#endif
      std::memset(block, i, HugePageBytes);
    }
    // The block prepared after the last one taken is freed with them.
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(taken[i].get());
    EXPECT_EQ(bytes[0], i);
    EXPECT_EQ(bytes[HugePageBytes - 1], i);
  }
}

}  // namespace
}  // namespace ferrowend
