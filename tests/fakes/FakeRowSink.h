#pragma once

#include "search/ResultRow.h"
#include "search/RowSink.h"

#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace ferrowend::testing {

// Keeps the committed rows as ResultRows and the sink's operations in a transcript, which may be shared
// with a FakeSearchControls' so that the order across both shows. A row appended is "append VALUE".
class FakeRowSink : public RowSink {
  QStringList ownTranscript_;

 public:
  explicit FakeRowSink(QStringList* sharedTranscript = nullptr)
      : transcript(sharedTranscript ? *sharedTranscript : ownTranscript_) {}

  std::vector<ResultRow> rows;
  QStringList& transcript;
  // Rows of the file being read, not yet committed.
  std::vector<ResultRow> pending;

  void clear() override {
    rows.clear();
    pending.clear();
    transcript << QStringLiteral("clear");
  }
  void beginFile(int, const QString& path) override {
    file_ = path;
    transcript << u"begin " + path;
  }
  void append(const ChunkView& chunk, const SnippetRef& snippet) override {
    pending.push_back({file_, RenderSnippet(chunk, snippet)});
    transcript << u"append " + pending.back().value;
  }
  // Rows come one by one: the work ahead keeps them as chunks and snippets, replayed through append.
  std::shared_ptr<const RowRenderer> renderer() const override { return nullptr; }
  void appendRendered(std::string_view, std::size_t, bool) override {
    throw std::logic_error("rendered rows handed to a sink without a renderer");
  }
  void commit() override {
    rows.insert(rows.end(), pending.begin(), pending.end());
    pending.clear();
    transcript << QStringLiteral("commit");
  }
  void discard() override {
    pending.clear();
    transcript << QStringLiteral("discard");
  }

 private:
  QString file_;
};

}  // namespace ferrowend::testing
