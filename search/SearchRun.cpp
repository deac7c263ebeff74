#include "search/SearchRun.h"

#include "platform/ErrorTrap.h"
#include "platform/Failure.h"
#include "search/FileName.h"
#include "search/FileText.h"
#include "search/Searcher.h"
#include "search/TermListFile.h"

#include <optional>
#include <utility>

namespace ferrowend {
namespace {

QString text(const char16_t* literal) {
  return QString::fromUtf16(literal);
}

// Reading a file: a failure names the file, since the report alone must tell which one it was.
template <class Reading>
void readFile(const QString& path, Reading&& reading) {
  try {
    std::forward<Reading>(reading)();
  } catch (const Failure& failure) {
    throw Failure(path + u": " + failure.description(), failure.number());
  } catch (const std::exception& error) {
    throw Failure(path + u": " + QString::fromLocal8Bit(error.what()));
  }
}

}  // namespace

void SearchRun::press() {
  ErrorTrap trap(FormLocation("PushButton7_Click"), port_);
  trap.line(100, [&] { stopRequested_ = false; });
  if (trap.test(102, [&] { return port_.startCaption() == text(StopSearchingCaption); })) {
    requestStop(trap);
    return;
  }
  if (trap.test(116, [&] {
        return port_.optionValue(SearchOption::SearchForThis) && TrimSpaces(port_.termText()).isEmpty();
      })) {
    trap.line(118, [&] { port_.showMessage(text(BlankTermMessage)); });
    return;
  }
  if (trap.test(120, [&] { return port_.fileCount() == 0; })) {
    trap.line(220, [&] { port_.showMessage(text(NoFilesMessage)); });
    trap.line(222, [&] { port_.setStartCaption(text(StartSearchingCaption)); });
    return;
  }
  trap.line(122, [&] { port_.setStartCaption(text(StopSearchingCaption)); });
  trap.line(124, [&] { port_.setPointer(Pointer::Busy); });
  trap.line(126, [&] { rows_.clear(); });
  searchers_.clear();
  int count = 0;
  trap.line(128, [&] { count = port_.fileCount(); });

  for (int i = 1; i <= count; ++i) {
    if (trap.test(130, [&] { return stopRequested_; })) break;
    std::optional<QString> path;
    trap.line(132, [&] {
      if (i <= port_.fileCount()) path = port_.fileEntry(i);
      if (path) rows_.beginFile(*path);
    });
    // A position that no longer exists (entries removed during the run) is skipped.
    if (!path) continue;
    trap.line(134, [&] { port_.setProgressValue(static_cast<double>(i) / port_.fileCount() * 100.0); });
    trap.line(136, [&] { port_.setProgressText(u"Processing: " + GetFileNameFromPath(*path)); });
    trap.line(138, [&] { port_.processPendingEvents(); });
    trap.line(140, [&] { port_.setPointer(Pointer::Busy); });
    // An unreadable file is reported here and adds no rows. One term reads the file as it searches;
    // several terms search the same text once each, so it is read whole.
    std::optional<FileText> fileText;
    trap.line(UnreadableFileLine, [&] {
      const FileText::Reading reading = port_.optionValue(SearchOption::SearchForThis)
                                            ? FileText::Reading::Streamed
                                            : FileText::Reading::Whole;
      readFile(*path, [&] {
        if (open_) {
          // Opened again when a streamed reading needs a second one, as a file on disk is.
          fileText.emplace(FileText::Opener([this, entry = *path] { return open_(entry); }), reading);
        } else {
          fileText.emplace(*path, reading);
        }
      });
    });
    searchFile(trap, *path, fileText ? &*fileText : nullptr);
  }

  trap.line(212, [&] { port_.setPointer(Pointer::Default); });
  trap.line(214, [&] { port_.setProgressValue(0); });
  trap.line(216, [&] { port_.setProgressText(text(IdleProgressText)); });
  if (trap.test(218, [&] { return !stopRequested_; })) {
    trap.line(218, [&] { port_.showMessage(text(DoneMessage)); });
  }
  trap.line(222, [&] { port_.setStartCaption(text(StartSearchingCaption)); });
}

void SearchRun::requestStop(ErrorTrap& trap) {
  trap.line(104, [&] { stopRequested_ = true; });
  trap.line(106, [&] { port_.setPointer(Pointer::Default); });
  trap.line(108, [&] { port_.setProgressValue(0); });
  trap.line(110, [&] { port_.setProgressText(text(IdleProgressText)); });
  trap.line(112, [&] { port_.setStartCaption(text(StartSearchingCaption)); });
}

void SearchRun::searchFile(ErrorTrap& trap, const QString& path, FileText* fileText) {
  static constexpr SearchLines SingleTermLines{146, 154, 156, 160};
  static constexpr SearchLines SetLines{180, 188, 190, 194};

  std::exception_ptr readFailure;
  if (trap.test(144, [&] { return port_.optionValue(SearchOption::SearchForThis); })) {
    QString term;
    trap.line(148, [&] { term = port_.termText(); });
    if (fileText) readFailure = searchTerm(trap, path, *fileText, 0, term, SingleTermLines);
  } else if (trap.test(174, [&] { return port_.optionValue(SearchOption::SearchForMultiple); })) {
    int entries = 0;
    trap.line(176, [&] { entries = port_.setCount(); });
    for (int k = 0; k < entries && !readFailure; ++k) {
      QString term;
      trap.line(178, [&] { term = port_.setEntry(k); });
      if (fileText)
        readFailure = searchTerm(trap, path, *fileText, static_cast<std::size_t>(k), term, SetLines);
    }
  }
  // A file read part-way is a file that cannot be read: reported where it is read, and none of its rows
  // are kept.
  if (readFailure) {
    trap.line(UnreadableFileLine, [&] {
      rows_.discard();
      std::rethrow_exception(readFailure);
    });
  }
  trap.line(210, [&] { rows_.commit(); });
}

std::exception_ptr SearchRun::searchTerm(ErrorTrap& trap, const QString& path, FileText& fileText,
                                         std::size_t slot, const QString& term, const SearchLines& lines) {
  bool ignoreCase = false;
  trap.line(lines.chunkLoop, [&] { ignoreCase = port_.optionValue(SearchOption::IgnoreCase); });
  const Searcher& searcher = searchers_.searcher(slot, term, ignoreCase);
  const int searchLine = ignoreCase ? lines.ignoreCaseSearch : lines.exactSearch;
  // Every statement inside the chunk loop has its own trap line, so what leaves the loop is a failure
  // of the reading.
  const ChunkVisitor visitChunk = [&](const ChunkView& chunk) {
    trap.line(searchLine, [&] {
      searcher.forEachMatch(chunk, [&](qsizetype position) {
        trap.line(lines.appendRow,
                  [&] { rows_.append(chunk, LocateSnippet(chunk.size(), position, term.size())); });
      });
    });
  };
  std::exception_ptr readFailure;
  // A file served as UTF-8 that proves not to be UTF-8 further on is served again from its start.
  const FileText::Restart restart = [&] {
    rows_.discard();
    rows_.beginFile(path);
  };
  try {
    readFile(path, [&] { fileText.forEachChunk(visitChunk, restart); });
  } catch (...) {
    readFailure = std::current_exception();
  }
  return readFailure;
}

}  // namespace ferrowend
