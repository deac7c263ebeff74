#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <stdexcept>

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

 private:
  QTemporaryDir dir_;
};

}  // namespace ferrowend::testing
