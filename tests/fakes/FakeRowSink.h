#pragma once

#include "search/ResultRow.h"
#include "search/RowSink.h"

#include <QStringList>

#include <cstdint>
#include <cstring>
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
  // Rows made ahead are each row's value in UTF-8 after its length: handed over, they read as rows
  // appended one by one, so a transcript does not tell on which thread a row was found.
  std::shared_ptr<const RowRenderer> renderer() const override { return std::make_shared<ValueRenderer>(); }
  void appendRendered(std::string_view block, std::size_t count, bool) override {
    std::size_t taken = 0;
    for (std::size_t at = 0; at < block.size(); ++taken) {
      std::uint32_t length = 0;
      if (block.size() - at < sizeof length) throw std::logic_error("a rendered row cut short");
      std::memcpy(&length, block.data() + at, sizeof length);
      at += sizeof length;
      if (block.size() - at < length) throw std::logic_error("a rendered row cut short");
      pending.push_back({file_, QString::fromUtf8(block.substr(at, length))});
      transcript << u"append " + pending.back().value;
      at += length;
    }
    if (taken != count) throw std::logic_error("rendered rows miscounted");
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
  class ValueRenderer : public RowRenderer {
   public:
    std::string fileCell(int, const QString&) const override { return {}; }
    std::size_t rowCapacity(std::string_view, const SnippetRef& snippet) const override {
      return sizeof(std::uint32_t) + static_cast<std::size_t>(SnippetUtf8Capacity(snippet));
    }
    char* render(char* out, std::string_view, const ChunkView& chunk,
                 const SnippetRef& snippet) const override {
      char* const value = out + sizeof(std::uint32_t);
      char* const end = RenderSnippetUtf8(value, chunk, snippet);
      const auto length = static_cast<std::uint32_t>(end - value);
      std::memcpy(out, &length, sizeof length);
      return end;
    }
  };

  QString file_;
};

}  // namespace ferrowend::testing
