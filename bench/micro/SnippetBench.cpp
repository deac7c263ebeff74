// Making the snippet of every "<td" match of a chunk, the densest row load the corpus has: from UTF-16
// text through MakeSnippet, and from single-byte text through LocateSnippet and RenderSnippet as the
// search run does.

#include "BenchText.h"
#include "search/ChunkView.h"
#include "search/FindOccurrences.h"
#include "search/Snippet.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

using ferrowend::bench::BenchText;

// (chunk index, 1-based position) of every match, found once outside the timing.
std::vector<std::pair<std::size_t, qsizetype>> tagMatches() {
  std::vector<std::pair<std::size_t, qsizetype>> matches;
  const auto& chunks = BenchText::instance().unicodeChunks();
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    for (qsizetype position : ferrowend::FindOccurrences(chunks[i], u"<td", false))
      matches.emplace_back(i, position);
  }
  return matches;
}

void MakeSnippetBench(benchmark::State& state) {
  const auto& chunks = BenchText::instance().unicodeChunks();
  const auto matches = tagMatches();
  for (auto _ : state) {
    for (const auto& [chunk, position] : matches) {
      const QString snippet = ferrowend::MakeSnippet(chunks[chunk], position);
      benchmark::DoNotOptimize(snippet.constData());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(matches.size()));
}

void RenderSnippetSingleByteBench(benchmark::State& state) {
  const auto& chunks = BenchText::instance().byteChunks();
  const auto matches = tagMatches();
  for (auto _ : state) {
    for (const auto& [chunk, position] : matches) {
      const auto view = ferrowend::ChunkView::fromSingleByte(chunks[chunk]);
      const QString snippet =
          ferrowend::RenderSnippet(view, ferrowend::LocateSnippet(view.size(), position, 3));
      benchmark::DoNotOptimize(snippet.constData());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(matches.size()));
}

}  // namespace

BENCHMARK(MakeSnippetBench);
BENCHMARK(RenderSnippetSingleByteBench);
