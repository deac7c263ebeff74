#pragma once

#include "fakes/MemorySource.h"
#include "platform/Failure.h"

#include <QByteArray>

namespace ferrowend::testing {

// Bytes whose reading fails at the read that would pass `failAfter` bytes.
class FailingSource : public MemorySource {
 public:
  FailingSource(const QByteArray& bytes, std::size_t failAfter)
      : MemorySource(bytes.toStdString()), failAfter_(failAfter) {}
  std::size_t read(char* into, std::size_t size) override {
    if (offset() + size > failAfter_) throw Failure(QStringLiteral("Input/output error"));
    return MemorySource::read(into, size);
  }

 private:
  std::size_t failAfter_;
};

}  // namespace ferrowend::testing
