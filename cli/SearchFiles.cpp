#include "cli/SearchFiles.h"

#include "platform/Failure.h"
#include "search/FileName.h"
#include "search/TermListFile.h"

#include <exception>

namespace ferrowend::cli {
namespace {

// Standard error: one line per message, and a progress line drawn in place on a terminal, erased before
// any message so that the message stands on a line of its own.
class Messages {
 public:
  Messages(std::FILE* stream, bool showProgress) : stream_(stream), showProgress_(showProgress) {}
  ~Messages() { eraseProgress(); }
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;

  void progress(const QString& name, double percent) {
    if (!showProgress_) return;
    const QString line = u"Processing: " + name + u" (" + QString::number(percent, 'f', 0) + u"%)";
    std::fprintf(stream_, "\r\033[K%s", line.toUtf8().constData());
    std::fflush(stream_);
    progressShown_ = true;
  }

  void print(const QString& line) {
    eraseProgress();
    std::fprintf(stream_, "%s\n", line.toUtf8().constData());
    std::fflush(stream_);
    sawProblem = true;
  }

  bool sawProblem = false;

 private:
  void eraseProgress() {
    if (!progressShown_) return;
    std::fputs("\r\033[K", stream_);
    std::fflush(stream_);
    progressShown_ = false;
  }

  std::FILE* stream_;
  bool showProgress_;
  bool progressShown_ = false;
};

class FileList : public FileEntries {
 public:
  explicit FileList(const QStringList& files) : files_(files) {}
  int fileCount() const override { return static_cast<int>(files_.size()); }
  QString fileEntry(int position) const override { return files_.at(position - 1); }

 private:
  const QStringList& files_;
};

// A failure while a file is searched belongs to that file; the search goes on.
class Host : public SearchHost {
 public:
  Host(Messages& messages, const QString& path) : messages_(messages), path_(path) {}
  void guard(SearchStage, SearchStep step) override {
    try {
      step();
    } catch (...) {
      messages_.print(u"ferrowend-search: " + path_ + u": " + DescribeFailure(std::current_exception()));
    }
  }

 private:
  Messages& messages_;
  const QString& path_;
};

}  // namespace

bool SearchFiles(const QStringList& files, const SearchQuery& query, ResultsTextWriter& writer,
                 std::FILE* messageStream, bool showProgress, SearchThreads threads) {
  Messages messages(messageStream, showProgress);
  if (!query.setMode && TrimSpaces(query.terms.value(0)).isEmpty()) {
    messages.print(QString::fromUtf16(BlankTermMessage));
    return false;
  }
  if (files.isEmpty()) {
    messages.print(QString::fromUtf16(NoFilesMessage));
    return false;
  }
  writer.clear();
  const FileList list(files);
  SearchSession session(writer, list, list.fileCount(), {}, threads);
  // Once a write has failed no row can reach the output, so the files left are not read.
  for (int i = 1; i <= list.fileCount() && !writer.failed(); ++i) {
    const QString& path = files[i - 1];
    Host host(messages, path);
    host.guard(SearchStage::AddingRow, [&] { writer.beginFile(i, path); });
    messages.progress(GetFileNameFromPath(path), static_cast<double>(i) / list.fileCount() * 100.0);
    const FileOutcome outcome = session.search(i, path, query, true, host);
    // The failure of a file that cannot be read names the file itself; the session took its rows back.
    if (outcome.kind == FileOutcome::Kind::Unreadable) {
      messages.print(u"ferrowend-search: " + DescribeFailure(outcome.failure));
    } else {
      host.guard(SearchStage::AddingRow, [&] { writer.commit(); });
    }
  }
  return !messages.sawProblem;
}

}  // namespace ferrowend::cli
