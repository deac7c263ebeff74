#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace ferrowend::testing {

// A temporary folder that builds fixture files from raw bytes.
class TempFiles {
 public:
  QString path(const QString& name) const { return dir_.filePath(name); }

  QString write(const QString& name, const QByteArray& bytes) const {
    const QString file = path(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
      throw std::runtime_error("cannot write fixture");
    }
    return file;
  }

  QString root() const { return dir_.path(); }

  // A chain of folders under `name` whose full path takes exactly `bytes` bytes, for paths near the
  // platform limit; `bytes` must leave room for the chain's first folder.
  QString deepFolder(const QString& name, qsizetype bytes) const {
    QString folder = path(name);
    while (true) {
      const qsizetype left = bytes - QFile::encodeName(folder).size() - 1;
      if (left <= 0) break;
      folder += u'/' + QString(qMin<qsizetype>(left, 200), u'd');
    }
    if (QFile::encodeName(folder).size() != bytes || !QDir().mkpath(folder))
      throw std::runtime_error("cannot make a deep folder");
    return folder;
  }

 private:
  QTemporaryDir dir_;
};

// Entries made from raw byte names under one folder, which a QString path cannot name when they are not
// UTF-8 or too long; so they are removed the same way (last made first), or the temporary folder could
// not be.
class RawEntries {
 public:
  explicit RawEntries(const QString& folder)
      : folder_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY)) {}
  ~RawEntries() {
    for (auto made = made_.rbegin(); made != made_.rend(); ++made)
      ::unlinkat(folder_, made->first.constData(), made->second);
    ::close(folder_);
  }
  RawEntries(const RawEntries&) = delete;
  RawEntries& operator=(const RawEntries&) = delete;

  void file(const QByteArray& name, const QByteArray& bytes = {}) {
    const int file = ::openat(folder_, name.constData(), O_CREAT | O_WRONLY, 0644);
    const bool written =
        file >= 0 && ::write(file, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    ::close(file);
    if (!written) throw std::runtime_error("cannot write fixture");
    made_.push_back({name, 0});
  }
  void folder(const QByteArray& name) {
    ::mkdirat(folder_, name.constData(), 0755);
    made_.push_back({name, AT_REMOVEDIR});
  }
  void link(const QByteArray& name, const QByteArray& target) {
    ::symlinkat(target.constData(), folder_, name.constData());
    made_.push_back({name, 0});
  }

 private:
  int folder_;
  std::vector<std::pair<QByteArray, int>> made_;
};

}  // namespace ferrowend::testing
