#include "search/AheadJob.h"

#include "platform/FileReader.h"
#include "search/QueryText.h"
#include "search/Searcher.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace ferrowend {
namespace {

// Thrown past the reading's own failures when the job stops: cancelled or over its memory.
struct GiveUp {};

// Around a call that may block, for the whole of it.
class Blocking {
 public:
  explicit Blocking(const AheadLimits& limits) : limits_(limits) { limits_.blocking(true); }
  ~Blocking() { limits_.blocking(false); }
  Blocking(const Blocking&) = delete;
  Blocking& operator=(const Blocking&) = delete;

 private:
  const AheadLimits& limits_;
};

// The bytes of a file read ahead, in pieces small enough that a stop is noticed soon, counted so that a
// file kept whole for a set counts against what the job may hold.
class WatchedSource : public ByteSource {
 public:
  static constexpr std::size_t Piece = std::size_t{1} << 20;

  WatchedSource(std::unique_ptr<ByteSource> inner, const AheadLimits& limits, std::size_t& counted)
      : inner_(std::move(inner)), limits_(limits), counted_(counted) {}

  std::size_t read(char* into, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      if (limits_.cancelled()) throw GiveUp{};
      const std::size_t want = std::min(Piece, size - done);
      std::size_t got = 0;
      {
        const Blocking call(limits_);
        got = inner_->read(into + done, want);
      }
      done += got;
      counted_ += got;
      if (got < want) break;
    }
    return done;
  }
  std::size_t sizeHint() const override { return inner_->sizeHint(); }
  void skip(std::size_t size) override {
    const Blocking call(limits_);
    inner_->skip(size);
  }

 private:
  std::unique_ptr<ByteSource> inner_;
  const AheadLimits& limits_;
  std::size_t& counted_;
};

}  // namespace

AheadResult SearchFileAhead(int filePosition, const QString& path, const SearchQuery& query,
                            const FileOpener& open, SearcherCache& searchers, const AheadLimits& limits,
                            const std::shared_ptr<const RowRenderer>& renderer) {
  AheadResult result;
  result.rows = AheadRows(renderer, filePosition, path);
  std::size_t readBytes = 0;
  const FileText::Opener opened = [&] {
    std::unique_ptr<ByteSource> source;
    {
      const Blocking call(limits);
      source = open ? open(path) : std::make_unique<FileReader>(path);
    }
    return std::make_unique<WatchedSource>(std::move(source), limits, readBytes);
  };
  try {
    std::optional<QueryText> text;
    try {
      ReadNamingFile(path, [&] { text.emplace(opened, query.setMode); });
    } catch (const Failure&) {
      result.openFailure = std::current_exception();
      return result;
    }
    // A streamed file holds a buffer whatever its size; a file kept for a set holds all its bytes.
    const std::size_t heldText = text->kept() ? readBytes : 0;
    for (qsizetype k = 0; k < query.terms.size(); ++k) {
      const QString& term = query.terms[k];
      const auto slot = static_cast<std::size_t>(k);
      const Searcher& searcher = searchers.searcher(slot, term, query.ignoreCase);
      FileText::Restart restart;
      if (text->mayRestart(slot)) {
        // Served as UTF-8 until it proved not to be: every row held is this term's.
        restart = [&] {
          result.rows.clear();
          limits.madeRows(result.rows, true);
        };
      }
      try {
        ReadNamingFile(path, [&] {
          text->forTerm(slot).forEachChunk(
              [&](const ChunkView& chunk) {
                if (limits.cancelled()) throw GiveUp{};
                searcher.forEachMatch(chunk, [&](qsizetype position) {
                  result.rows.add(chunk, LocateSnippet(chunk.size(), position, term.size()));
                });
                if (heldText + result.rows.heldBytes() > limits.memory && !limits.needed()) throw GiveUp{};
                limits.madeRows(result.rows, false);
              },
              restart,
              {[&](std::string_view bytes) { return searcher.mayOccurIn(bytes); }, searcher.mostBytes()});
        });
      } catch (const Failure&) {
        result.readFailure = std::current_exception();
      }
      result.slotEnds.push_back(result.rows.size());
      if (result.readFailure) break;
    }
  } catch (const GiveUp&) {
    // Stopped, dropped or over its memory: searched again when the run waits for it.
    result = AheadResult();
    result.gaveUp = true;
  } catch (...) {
    // A fault of the search itself, not of the reading: the file fails at its turn with it, as if its
    // reading had failed there, so that it is reported instead of searched again and again.
    result.readFailure = std::current_exception();
    result.slotEnds.push_back(result.rows.size());
  }
  return result;
}

}  // namespace ferrowend
