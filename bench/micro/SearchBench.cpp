// Finding a term chunk by chunk: the UTF-16 FindOccurrences and the single-byte fast path of Searcher,
// each for a rare term, a common word and a dense tag fragment. bytes_per_second counts characters,
// which are two bytes each in the UTF-16 benchmarks.

#include "BenchText.h"
#include "search/ChunkView.h"
#include "search/FindOccurrences.h"
#include "search/Searcher.h"

#include <benchmark/benchmark.h>

namespace {

using ferrowend::bench::BenchText;

// Each term runs with and without ignoreCase below, and the matches counter shows how many each
// mode finds.
constexpr QStringView Rare = u"zephyrquartz";
constexpr QStringView Common = u"lorem";
constexpr QStringView Tag = u"<td";

void FindOccurrencesBench(benchmark::State& state, QStringView term, bool ignoreCase) {
  const BenchText& text = BenchText::instance();
  qsizetype matches = 0;
  for (auto _ : state) {
    // Reset on every iteration, so the counter reports the matches of one pass over the text
    // rather than a sum over iterations.
    matches = 0;
    for (const QString& chunk : text.unicodeChunks()) {
      // Each chunk is searched on its own, so an occurrence that straddles two chunks is not
      // counted.
      const QList<qsizetype> positions = ferrowend::FindOccurrences(chunk, term, ignoreCase);
      // Passing the result's data to DoNotOptimize keeps the search from being dropped as unused.
      benchmark::DoNotOptimize(positions.constData());
      matches += positions.size();
    }
  }
  state.SetBytesProcessed(state.iterations() * text.characters());
  state.counters["matches"] = static_cast<double>(matches);
}

void ForEachMatchOver(benchmark::State& state, const BenchText& text, QStringView term, bool ignoreCase) {
  // Built once, as the search run builds one per file and term.
  const ferrowend::Searcher searcher(term, ignoreCase);
  qsizetype matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (std::string_view chunk : text.byteChunks()) {
      // The callback runs once per match, and the count is kept in matches.
      searcher.forEachMatch(ferrowend::ChunkView::fromSingleByte(chunk), [&](qsizetype position) {
        benchmark::DoNotOptimize(position);
        ++matches;
      });
    }
  }
  state.SetBytesProcessed(state.iterations() * text.characters());
  state.counters["matches"] = static_cast<double>(matches);
}

void ForEachMatchBench(benchmark::State& state, QStringView term, bool ignoreCase) {
  // 32 chunks of 65,536 bytes, which is 2 MiB.
  ForEachMatchOver(state, BenchText::instance(), term, ignoreCase);
}

void ForEachMatchLargeBench(benchmark::State& state, QStringView term, bool ignoreCase) {
  // 1,024 chunks of 65,536 bytes, which is 64 MiB.
  ForEachMatchOver(state, BenchText::large(), term, ignoreCase);
}

void SearcherSetupBench(benchmark::State& state, QStringView term, bool ignoreCase) {
  // Measures Searcher construction alone, the cost that ForEachMatchOver keeps outside its timed
  // loop.
  for (auto _ : state) {
    const ferrowend::Searcher searcher(term, ignoreCase);
    benchmark::DoNotOptimize(&searcher);
  }
}

}  // namespace

// BENCHMARK_CAPTURE registers the function under function/label with the trailing arguments bound.
BENCHMARK_CAPTURE(FindOccurrencesBench, exact_rare, Rare, false);
BENCHMARK_CAPTURE(FindOccurrencesBench, exact_common, Common, false);
BENCHMARK_CAPTURE(FindOccurrencesBench, exact_td, Tag, false);
BENCHMARK_CAPTURE(FindOccurrencesBench, nocase_rare, Rare, true);
BENCHMARK_CAPTURE(FindOccurrencesBench, nocase_common, Common, true);
BENCHMARK_CAPTURE(FindOccurrencesBench, nocase_td, Tag, true);

BENCHMARK_CAPTURE(ForEachMatchBench, exact_rare, Rare, false);
BENCHMARK_CAPTURE(ForEachMatchBench, exact_common, Common, false);
BENCHMARK_CAPTURE(ForEachMatchBench, exact_td, Tag, false);
BENCHMARK_CAPTURE(ForEachMatchBench, nocase_rare, Rare, true);
BENCHMARK_CAPTURE(ForEachMatchBench, nocase_common, Common, true);
BENCHMARK_CAPTURE(ForEachMatchBench, nocase_td, Tag, true);

// The large text runs only the rare term and the tag fragment.
BENCHMARK_CAPTURE(ForEachMatchLargeBench, exact_rare, Rare, false);
BENCHMARK_CAPTURE(ForEachMatchLargeBench, nocase_rare, Rare, true);
BENCHMARK_CAPTURE(ForEachMatchLargeBench, exact_td, Tag, false);

BENCHMARK_CAPTURE(SearcherSetupBench, exact_common, Common, false);
BENCHMARK_CAPTURE(SearcherSetupBench, nocase_common, Common, true);
