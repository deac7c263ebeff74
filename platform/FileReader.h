#pragma once

#include "platform/ByteSource.h"

#include <QString>

#include <cstddef>

namespace ferrowend {

inline constexpr char16_t NotRegularFileDescription[] = u"Not a regular file";

// An open file read with plain reads into the caller's buffer. Plain reads beat mapping the file here:
// the bytes land in a small buffer that stays in the cache while they are searched.
class FileReader : public ByteSource {
 public:
  // Throws Failure when the file cannot be opened or is not a regular file (a folder, a FIFO, a device);
  // opening never blocks.
  explicit FileReader(const QString& path);
  ~FileReader() override;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  std::size_t read(char* into, std::size_t size) override;
  std::size_t sizeHint() const override { return sizeHint_; }
  // Moves the file offset instead of reading what is passed over.
  void skip(std::size_t size) override;

 private:
  int fd_ = -1;
  std::size_t sizeHint_ = 0;
  std::size_t offset_ = 0;
};

}  // namespace ferrowend
