#pragma once

#include "platform/RandomSource.h"

#include <QRandomGenerator>

namespace ferrowend {

// Seeded from the clock (milliseconds since midnight), as each start-up draws anew.
class SystemRandomSource : public RandomSource {
 public:
  SystemRandomSource();
  double next() override { return generator_.generateDouble(); }

 private:
  QRandomGenerator generator_;
};

}  // namespace ferrowend
