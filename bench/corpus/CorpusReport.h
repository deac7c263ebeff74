#pragma once

#include "TermCounter.h"

namespace ferrowend::bench {

// Prints the counted terms, exact and ignoring case, with their rates per MiB, then the line ends and
// the share of bytes above 0x7F: the part of the generator's report every corpus has.
void PrintTermCounts(const TermCounter& counter);

}  // namespace ferrowend::bench
