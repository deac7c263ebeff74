#include "platform/FolderReuse.h"

#include <fcntl.h>
#include <unistd.h>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace ferrowend {
namespace {

// Long enough to spare the walk for a folder's run of small files, short enough that a folder replaced
// during a run is not read as it was for longer than a user could notice.
constexpr std::int64_t SpanNanoseconds = 50'000'000;

std::int64_t now() {
  timespec at{};
  // The coarse clock is read without entering the kernel; its few milliseconds of grain are plenty here.
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &at);
  return std::int64_t{at.tv_sec} * 1'000'000'000 + at.tv_nsec;
}

struct KeptFolder {
  int users = 0;
  int fd = -1;
  std::string folder;
  std::int64_t openedAt = 0;

  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    folder.clear();
  }
  ~KeptFolder() { close(); }
};

thread_local KeptFolder kept;

}  // namespace

FolderReuse::FolderReuse() {
  ++kept.users;
}

FolderReuse::~FolderReuse() {
  if (--kept.users == 0) kept.close();
}

int OpenInFolder(const char* path, std::size_t length, int flags) {
  // A path too long for open(2) keeps failing as it did, though its parts would each fit.
  if (kept.users == 0 || length >= PATH_MAX) return ::open(path, flags);
  const void* slash = ::memrchr(path, '/', length);
  if (slash == nullptr) return ::open(path, flags);
  const std::size_t folderLength = static_cast<std::size_t>(static_cast<const char*>(slash) - path);
  const char* name = path + folderLength + 1;
  // A path ending in a slash names a folder only: opened whole, as it was.
  if (*name == '\0') return ::open(path, flags);
  const std::string_view folder =
      folderLength == 0 ? std::string_view("/") : std::string_view(path, folderLength);
  const std::int64_t at = now();
  if (kept.fd < 0 || kept.folder != folder || at - kept.openedAt > SpanNanoseconds) {
    kept.close();
    const std::string folderName(folder);
    const int fd = ::open(folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Whatever stops the folder opening, the whole path reports it as it always did.
    if (fd < 0) return ::open(path, flags);
    kept.fd = fd;
    kept.folder = folderName;
    kept.openedAt = at;
  }
  return ::openat(kept.fd, name, flags);
}

}  // namespace ferrowend
