#pragma once

#include "platform/Failure.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string_view>

namespace ferrowend {

// The one writer of every file the programs write. A regular file, or a new one, is written beside it and
// renamed over it only once every byte has reached the disk; a symbolic link is followed and kept. A
// device or FIFO that exists is written into, or refused, never replaced. Every write is checked where it
// happens, so a failure is told with the system's cause and the old file stays whole.
class OutputFile {
 public:
  enum class SpecialFiles { WriteInto, Refuse };

  explicit OutputFile(QString path, SpecialFiles special = SpecialFiles::WriteInto)
      : path_(std::move(path)), special_(special) {}

  // False, with failure(), when it cannot be opened for writing.
  bool open();
  QIODevice& device();
  // True for a device or FIFO, which is written into rather than replaced.
  bool writesInPlace() const { return into_ != nullptr; }
  // False, with failure(), when not every byte was written.
  bool write(std::string_view bytes);
  // The bytes written become the file's content; false, with failure(), when they did not all land.
  bool commit();
  // Leaves a regular file as it was before open().
  void cancel();
  const Failure& failure() const { return failure_; }
  QString errorString() const { return failure_.description(); }

 private:
  bool openInPlace(const QByteArray& name);
  bool fail(Failure failure);

  QString path_;
  SpecialFiles special_;
  std::unique_ptr<QSaveFile> replacement_;
  std::unique_ptr<QFile> into_;
  Failure failure_{QString()};
};

// Every byte into an unbuffered device, or false with the cause in its errorString().
bool WriteAll(QIODevice& device, std::string_view bytes);

// Replaces the file's content with these bytes, as OutputFile writes; throws Failure.
void WriteWholeFile(const QString& path, std::string_view bytes, OutputFile::SpecialFiles special);

// The first of the paths that names the same file as the output (device and inode, links followed), so
// that no spelling of a path lets the rows replace the text they were found in.
std::optional<QString> InputThatIsOutput(const QString& output, const QStringList& inputs);
// The same for an output that is already open, such as standard output redirected into a file.
std::optional<QString> InputThatIsOutput(int outputHandle, const QStringList& inputs);

// A file grown past RLIMIT_FSIZE, or a pipe whose reader has gone, is then a failed write with its cause
// ("File too large", "Broken pipe"), not a killed program. Called first thing in main by every program
// that writes files.
void ReportFailedWritesAsFailures();
// Gives a started program the signals' defaults back, as ignored signals outlive exec; safe between fork
// and exec.
void RestoreWriteSignals();

}  // namespace ferrowend
