#pragma once

#include "platform/ByteSource.h"
#include "platform/Failure.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace ferrowend::testing {

// Bytes whose reading fails at the read that would pass `failAfter` bytes.
class FailingSource : public ByteSource {
 public:
  FailingSource(QByteArray bytes, std::size_t failAfter) : bytes_(std::move(bytes)), failAfter_(failAfter) {}
  std::size_t read(char* into, std::size_t size) override {
    if (at_ + size > failAfter_) throw Failure(QStringLiteral("Input/output error"));
    const std::size_t got = std::min(size, std::size_t(bytes_.size()) - at_);
    std::memcpy(into, bytes_.constData() + at_, got);
    at_ += got;
    return got;
  }
  std::size_t sizeHint() const override { return std::size_t(bytes_.size()); }

 private:
  QByteArray bytes_;
  std::size_t failAfter_;
  std::size_t at_ = 0;
};

}  // namespace ferrowend::testing
