#pragma once

#include <QString>

#include <cstddef>
#include <functional>

namespace ferrowend::cli {

// Bytes that outgrew memory, kept in an unnamed file of the temporary folder (TMPDIR): nothing is left
// behind, not even when the program is killed. The file is made at the first append.
class SpillFile {
 public:
  SpillFile() = default;
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;
  ~SpillFile();

  // How many of the bytes were kept; fewer when the file cannot be made or the folder is full.
  std::size_t append(const char* data, std::size_t size);
  std::size_t size() const { return size_; }
  // Hands the bytes to `write` in order, in large blocks, until it returns false; then empties the file.
  // False, with errorString(), when they could not be read back.
  bool drainInto(const std::function<bool(const char*, std::size_t)>& write);
  void clear();
  QString errorString() const { return error_; }

 private:
  bool create();

  int handle_ = -1;
  std::size_t size_ = 0;
  QString error_;
};

}  // namespace ferrowend::cli
