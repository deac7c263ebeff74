#pragma once

#include "search/ChunkView.h"
#include "search/RowSink.h"
#include "search/Snippet.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowend::testing {

// A chunk in each form text comes in, with the characters a snippet border may cut wrongly: Windows-1252
// bytes that are no Latin-1 character (the euro sign) or no character at all, characters of two UTF-16
// units, and UTF-8 sequences of two, three and four bytes.
struct ChunkForm {
  const char* name;
  ChunkView (*chunk)();
};

inline const std::string SingleByteText =
    "plain <td> then \x80uro \xe9t\xe9 \x81 and a long tail of ASCII text <td>";
inline const std::u16string Utf16Text =
    u"UTF-16 <td> \u00e9t\u00e9 \U0001F600 grin, then a tail long enough <td>";
inline const std::string Utf8Text =
    "UTF-8 <td> \xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 grin \xe2\x82\xac, a long tail <td>";

inline const ChunkForm ChunkForms[] = {
    {"SingleByte", [] { return ChunkView::fromSingleByte(SingleByteText); }},
    {"Utf16",
     [] {
       return ChunkView::fromUtf16(QStringView(Utf16Text.data(), static_cast<qsizetype>(Utf16Text.size())));
     }},
    {"Utf8", [] { return ChunkView::fromUtf8(Utf8Text, QString::fromUtf8(Utf8Text).size()); }},
};

// One file's rows made by a sink's own renderer, back to back, as the search ahead makes them, and handed
// over to the sink in two blocks, as two terms of a set would be.
class RenderedFeed {
 public:
  RenderedFeed(RowSink& sink, const QString& path, int position = 1)
      : sink_(sink), renderer_(sink.renderer()), fileCell_(renderer_->fileCell(position, path)) {}
  void add(const ChunkView& chunk, const SnippetRef& snippet) {
    const std::size_t at = block_.size();
    block_.resize(at + renderer_->rowCapacity(fileCell_, snippet));
    block_.resize(static_cast<std::size_t>(renderer_->render(block_.data() + at, fileCell_, chunk, snippet) -
                                           block_.data()));
    ends_.push_back(block_.size());
  }
  // The first half of the rows goes with `firstWillCommit`, the rest with `restWillCommit`: a file read
  // ahead may be known to be read to its end only after its first rows went over.
  void handOver(bool firstWillCommit, bool restWillCommit) {
    const std::size_t half = ends_.size() / 2;
    const std::size_t cut = half == 0 ? 0 : ends_[half - 1];
    sink_.appendRendered(std::string_view(block_).substr(0, cut), half, firstWillCommit);
    sink_.appendRendered(std::string_view(block_).substr(cut), ends_.size() - half, restWillCommit);
  }
  void handOver(bool willCommit) { handOver(willCommit, willCommit); }

 private:
  RowSink& sink_;
  std::shared_ptr<const RowRenderer> renderer_;
  std::string fileCell_;
  std::string block_;
  std::vector<std::size_t> ends_;
};

}  // namespace ferrowend::testing
