#pragma once

#include "platform/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ferrowend::testing {

// Bytes in memory, served as a file serves them: full reads until the end.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* into, std::size_t size) override {
    const std::size_t got = std::min(size, bytes_.size() - offset_);
    std::memcpy(into, bytes_.data() + offset_, got);
    offset_ += got;
    return got;
  }
  std::size_t sizeHint() const override { return bytes_.size(); }
  // The bytes read so far.
  std::size_t offset() const { return offset_; }

 private:
  std::string bytes_;
  std::size_t offset_ = 0;
};

}  // namespace ferrowend::testing
