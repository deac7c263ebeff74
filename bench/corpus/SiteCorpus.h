#pragma once

#include <cstdint>
#include <filesystem>

namespace ferrowend::bench {

// Writes a documentation site of `pages` UTF-8 pages under `out`, then prints its size figures (pages,
// folders, median, the shares of small and large pages, the largest) and the counts of its terms.
void WriteSite(const std::filesystem::path& out, std::uint64_t pages, std::uint64_t seed);

}  // namespace ferrowend::bench
