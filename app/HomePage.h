#pragma once

#include "platform/Launcher.h"
#include "platform/RandomSource.h"

namespace ferrowend {

// About one start in a hundred opens the maker's home page: when Int(r * 100) + 1 is 7.
void MaybeOpenHomePage(RandomSource& random, Launcher& launcher);

}  // namespace ferrowend
