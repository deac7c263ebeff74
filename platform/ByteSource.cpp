/*
 * Reads through a ByteSource: skip discards bytes in 64 KiB steps, and readAll grows a string
 * until a read comes back short.
 */
#include "platform/ByteSource.h"

#include <algorithm>
#include <memory>

namespace ferrowend {

void ByteSource::skip(std::size_t size) {
  constexpr std::size_t Step = std::size_t{1} << 16;
  const auto scratch = std::make_unique_for_overwrite<char[]>(std::min(size, Step));
  while (size > 0) {
    const std::size_t want = std::min(size, Step);
    const std::size_t got = read(scratch.get(), want);
    if (got < want) return;
    size -= got;
  }
}

std::string ByteSource::readAll() {
  std::string data;
  // Files under /proc report no size; they grow the buffer as they go.
  const std::size_t size = sizeHint();
  // Asking for one byte more than the size lets a file whose size has not changed finish in one
  // read, because the short read ends the loop.
  std::size_t step = size > 0 ? size + 1 : std::size_t{1} << 16;
  while (true) {
    const std::size_t old = data.size();
    data.resize(old + step);
    const std::size_t got = read(data.data() + old, step);
    data.resize(old + got);
    if (got < step) return data;
    step = std::size_t{1} << 16;
  }
}

}  // namespace ferrowend
