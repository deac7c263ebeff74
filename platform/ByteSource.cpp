#include "platform/ByteSource.h"

namespace ferrowend {

std::string ByteSource::readAll() {
  std::string data;
  // Files under /proc report no size; they grow the buffer as they go.
  const std::size_t size = sizeHint();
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
