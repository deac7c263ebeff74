/*
 * Prints one row per counted term, giving its exact and case-ignoring counts, each followed by
 * that count divided by the MiB the counter saw, then the line-end totals and the high-byte rate.
 */
#include "CorpusReport.h"

#include "PlantedTerms.h"

#include <cstdio>

namespace ferrowend::bench {

void PrintTermCounts(const TermCounter& counter) {
  const double mib = static_cast<double>(counter.bytes()) / BytesPerMiB;
  // The header widths match the row format below, so the columns line up under term names of up to
  // 14 characters.
  std::printf("%-14s %12s %10s %12s %10s\n", "term", "exact", "per MiB", "ignore-case", "per MiB");
  for (std::size_t i = 0; i < counter.terms().size(); ++i) {
    const auto exact = counter.exact(i);
    const auto folded = counter.ignoringCase(i);
    std::printf("%-14s %12llu %10.2f %12llu %10.2f\n", counter.terms()[i].c_str(),
                static_cast<unsigned long long>(exact), static_cast<double>(exact) / mib,
                static_cast<unsigned long long>(folded), static_cast<double>(folded) / mib);
  }
  std::printf("line ends: %llu CR LF, %llu LF; bytes above 0x7F: %.0f per MiB\n",
              static_cast<unsigned long long>(counter.crlfLines()),
              static_cast<unsigned long long>(counter.lfLines()),
              static_cast<double>(counter.highBytes()) / mib);
}

}  // namespace ferrowend::bench
