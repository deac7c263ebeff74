#include "search/AheadJob.h"

#include "platform/FileReader.h"
#include "search/AheadTuning.h"
#include "search/FileSearch.h"

#include <algorithm>
#include <memory>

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
  WatchedSource(std::unique_ptr<ByteSource> inner, const AheadLimits& limits, std::size_t& counted)
      : inner_(std::move(inner)), limits_(limits), counted_(counted) {}

  std::size_t read(char* into, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      if (limits_.cancelled()) throw GiveUp{};
      const std::size_t want = std::min(ahead_tuning::ReadPiece, size - done);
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

// A worker's rows, kept for the run; given up when the job is cancelled, or holds more than its share of
// memory while the run does not wait for it yet.
class KeptRows : public FoundRows {
 public:
  KeptRows(AheadResult& result, const AheadLimits& limits, const std::size_t& readBytes)
      : result_(result), limits_(limits), readBytes_(readBytes) {}

  // A streamed file holds a buffer whatever its size; a file kept for a set holds all its bytes.
  void opened(bool kept) override { heldText_ = kept ? readBytes_ : 0; }
  void searchChunk(SearchStep step) override {
    if (limits_.cancelled()) throw GiveUp{};
    step();
    if (heldText_ + result_.rows.heldBytes() > limits_.memory && !limits_.needed()) throw GiveUp{};
    limits_.madeRows(result_.rows, false);
  }
  void add(const ChunkView& chunk, const SnippetRef& snippet) override { result_.rows.add(chunk, snippet); }
  void restart() override {
    // Only the first term may restart: every row held is its own.
    result_.rows.clear();
    limits_.madeRows(result_.rows, true);
  }

 private:
  AheadResult& result_;
  const AheadLimits& limits_;
  const std::size_t& readBytes_;
  std::size_t heldText_ = 0;
};

}  // namespace

AheadResult SearchFileAhead(int filePosition, const QString& path, const SearchQuery& query,
                            const FileOpener& open, SearcherCache& searchers, const AheadLimits& limits,
                            const std::shared_ptr<const RowRenderer>& renderer) {
  AheadResult result;
  result.rows = AheadRows(renderer, filePosition, path);
  std::size_t readBytes = 0;
  const FileText::Opener openFile = [&] {
    std::unique_ptr<ByteSource> source;
    {
      const Blocking call(limits);
      source = open ? open(path) : std::make_unique<FileReader>(path);
    }
    return std::make_unique<WatchedSource>(std::move(source), limits, readBytes);
  };
  KeptRows found(result, limits, readBytes);
  try {
    const FileSearchEnd end = SearchFile(path, query, openFile, searchers, found);
    result.openFailure = end.openFailure;
    result.readFailure = end.readFailure;
  } catch (const GiveUp&) {
    // Stopped, dropped or over its memory: searched again when the run waits for it.
    result = AheadResult();
    result.gaveUp = true;
  } catch (...) {
    // A fault of the search itself, not of the reading: the file fails at its turn with it, as if its
    // reading had failed there, so that it is reported instead of searched again and again.
    result.readFailure = std::current_exception();
  }
  return result;
}

}  // namespace ferrowend
