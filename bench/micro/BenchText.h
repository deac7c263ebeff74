#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowend::bench {

// Generated HTML-like text cut into the 65,536-character chunks the file reader serves, both as the
// single-byte view the search run uses for Windows-1252 files and decoded to UTF-16.
class BenchText {
 public:
  static constexpr std::size_t ChunkSize = 65536;

  // 2 MiB, which stays in the caches: the rare term is due within its first 1.5 MiB, so it occurs.
  static const BenchText& instance();
  // 64 MiB, single-byte only: every pass reads memory rather than cache, as a run over files does.
  static const BenchText& large();

  const std::vector<std::string_view>& byteChunks() const { return byteChunks_; }
  const std::vector<QString>& unicodeChunks() const { return unicodeChunks_; }
  std::int64_t characters() const { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  BenchText(std::size_t chunkCount, bool decode);

  std::string bytes_;
  std::vector<std::string_view> byteChunks_;
  std::vector<QString> unicodeChunks_;
};

}  // namespace ferrowend::bench
