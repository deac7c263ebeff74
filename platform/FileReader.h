#pragma once

#include <QString>

#include <cstddef>
#include <string>

namespace ferrowend {

// An open file read with plain reads into the caller's buffer. Plain reads beat mapping the file here:
// the bytes land in a small buffer that stays in the cache while they are searched.
class FileReader {
 public:
  // Throws Failure when the file cannot be opened or is a folder.
  explicit FileReader(const QString& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Fills the buffer; fewer bytes only at the end of the file. Throws Failure on a read error.
  std::size_t read(char* into, std::size_t size);
  // The rest of the file.
  std::string readAll();
  // The size the file had when it was opened; 0 for special files, which report none.
  std::size_t sizeHint() const { return sizeHint_; }

 private:
  int fd_ = -1;
  std::size_t sizeHint_ = 0;
};

}  // namespace ferrowend
