#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace ferrowend::testing {

// A tmpfs of 64 KiB of its own, filled up, so that writing the rows runs out of space for real.
class FullDisk {
 public:
  FullDisk() {
    mounted_ = dir_.isValid() &&
               ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=64k") == 0;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  QString root() const { return dir_.path(); }
  QString path(const QString& name) const { return dir_.filePath(name); }

  // Fills the disk, then gives back `room` bytes.
  void fillLeaving(off_t room) const {
    const QByteArray filler = QFile::encodeName(path(QStringLiteral("filler")));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const QByteArray block(4096, 'z');
    off_t size = 0;
    for (ssize_t wrote; (wrote = ::write(fd, block.constData(), std::size_t(block.size()))) > 0;)
      size += wrote;
    if (::ftruncate(fd, size > room ? size - room : 0) != 0) size = 0;
    ::close(fd);
  }
  QStringList names() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

}  // namespace ferrowend::testing
