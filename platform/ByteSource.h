#pragma once

#include <cstddef>
#include <string>

namespace ferrowend {

// The bytes of one open file, read front to back.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Fills the buffer; fewer bytes only at the end. Throws Failure on a read error.
  virtual std::size_t read(char* into, std::size_t size) = 0;
  // The size the file had when it was opened; 0 also when it reports none (/proc).
  virtual std::size_t sizeHint() const = 0;
  // Passes over the next bytes, or the rest when fewer are left. Reads them by default; a source that
  // can seek may do so instead.
  virtual void skip(std::size_t size);
  // The rest of the bytes.
  std::string readAll();
};

}  // namespace ferrowend
