#pragma once

#include "platform/ByteSource.h"
#include "search/RowSink.h"
#include "search/SearchPort.h"
#include "search/SearcherCache.h"

#include <exception>
#include <functional>
#include <memory>

namespace ferrowend {

inline constexpr char16_t StartSearchingCaption[] = u"Start Searching";
inline constexpr char16_t StopSearchingCaption[] = u"Stop Searching";
inline constexpr char16_t IdleProgressText[] = u"Progress Bar";
inline constexpr char16_t BlankTermMessage[] = u"You forgot to input search text";
inline constexpr char16_t NoFilesMessage[] = u"No files added.";
inline constexpr char16_t DoneMessage[] = u"Done.";
// The line at which a file that cannot be read is reported; the report's description names the file.
inline constexpr int UnreadableFileLine = 142;

class FileText;
class ErrorTrap;

// The Start/Stop button. A press while a run is going (delivered at the run's yield) is a stop request;
// the run notices it before its next file, after the current file's rows are in.
class SearchRun {
 public:
  // Opens a file of the list for reading; the default opens the file on disk.
  using FileOpener = std::function<std::unique_ptr<ByteSource>(const QString& path)>;

  SearchRun(SearchPort& port, RowSink& rows, FileOpener open = {})
      : port_(port), rows_(rows), open_(std::move(open)) {}

  void press();
  bool stopRequested() const { return stopRequested_; }

 private:
  // First line label of the run's two search blocks: single-term mode and set mode.
  struct SearchLines {
    int chunkLoop;
    int ignoreCaseSearch;
    int exactSearch;
    int appendRow;
  };

  void requestStop(ErrorTrap& trap);
  void searchFile(ErrorTrap& trap, const QString& path, FileText* text);
  // Returns the failure that ended the reading part-way, if any.
  std::exception_ptr searchTerm(ErrorTrap& trap, const QString& path, FileText& text, std::size_t slot,
                                const QString& term, const SearchLines& lines);

  SearchPort& port_;
  RowSink& rows_;
  FileOpener open_;
  bool stopRequested_ = false;
  // Built for the run's first file and reused while the term and the case stay as they were.
  SearcherCache searchers_;
};

}  // namespace ferrowend
