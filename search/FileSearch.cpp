/*
 * Searches one file for each term of a query: the text opens once, then each term gets its own
 * pass over the chunks, its cached searcher finding matches and `found` taking their snippets.
 */
#include "search/FileSearch.h"

#include "search/FileReading.h"
#include "search/QueryText.h"
#include "search/Searcher.h"
#include "search/SearcherCache.h"

#include <optional>

namespace ferrowend {

FileSearchEnd SearchFile(const QString& path, const SearchQuery& query, const FileText::Opener& open,
                         SearcherCache& searchers, FoundRows& found) {
  std::optional<QueryText> text;
  try {
    ReadNamingFile(path, [&] { text.emplace(open, query.setMode); });
  } catch (const Failure&) {
    // Opening failed, so no term was looked for.
    return {std::current_exception(), nullptr};
  }
  found.opened(text->kept());
  for (qsizetype k = 0; k < query.terms.size(); ++k) {
    const QString& term = query.terms[k];
    const auto slot = static_cast<std::size_t>(k);
    const Searcher& searcher = searchers.searcher(slot, term, query.ignoreCase);
    FileText::Restart restart;
    // Only a pass the text says may restart gets a callback, which voids the rows found so far.
    if (text->mayRestart(slot)) restart = [&] { found.restart(); };
    try {
      ReadNamingFile(path, [&] {
        text->forTerm(slot).forEachChunk(
            [&](const ChunkView& chunk) {
              found.searchChunk([&] {
                searcher.forEachMatch(chunk, [&](qsizetype position) {
                  found.add(chunk, LocateSnippet(chunk.size(), position, term.size()));
                });
              });
            },
            restart,
            {[&](std::string_view bytes) { return searcher.mayOccurIn(bytes); }, searcher.mostBytes()});
      });
    } catch (const Failure&) {
      // This term's reading failed; the terms after it are not looked for.
      return {nullptr, std::current_exception()};
    }
  }
  return {};
}

}  // namespace ferrowend
