#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace ferrowend {

// The bytes of one file, read-only: mapped when the file is a non-empty regular file, read otherwise
// (pipes and other special files). Throws Failure when the file cannot be opened or read, or is a folder.
class FileBytes {
 public:
  explicit FileBytes(const QString& path);
  ~FileBytes();
  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&&) = delete;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::string_view bytes() const { return view_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mappedSize_ = 0;
  std::string buffer_;
  std::string_view view_;
};

}  // namespace ferrowend
