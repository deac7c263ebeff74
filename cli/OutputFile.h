#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ferrowend::cli {

// The file that -o names. A regular file, or a new one, is written beside it and renamed over it only
// once every byte has reached the disk; a device or FIFO that exists is written into, never replaced.
class OutputFile {
 public:
  explicit OutputFile(QString path) : path_(std::move(path)) {}

  // False, with errorString(), when it cannot be opened for writing.
  bool open();
  QIODevice& device();
  // The rows written become the file's content; false, with errorString(), when they did not all land.
  bool commit();
  // Leaves a regular file as it was before open().
  void cancel();
  QString errorString() const { return error_; }

 private:
  QString path_;
  std::unique_ptr<QSaveFile> replacement_;
  std::unique_ptr<QFile> special_;
  QString error_;
};

// The first of the paths that names the same file as the output (device and inode, links followed), so
// that no spelling of a path lets the rows replace the text they were found in.
std::optional<QString> InputThatIsOutput(const QString& output, const QStringList& inputs);
// The same for an output that is already open, such as standard output redirected into a file.
std::optional<QString> InputThatIsOutput(int outputHandle, const QStringList& inputs);

}  // namespace ferrowend::cli
