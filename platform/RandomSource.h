#pragma once

namespace ferrowend {

// Numbers r with 0 <= r < 1; replaced in tests.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double next() = 0;
};

}  // namespace ferrowend
