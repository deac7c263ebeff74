#pragma once

#include "platform/ByteSource.h"
#include "platform/Failure.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ferrowend {

// Opens a file of the list for reading; the run's default opens the file on disk. The run may call it
// from several threads at once when it reads files ahead, and a worker that a stop left inside a call
// may still be in it after the run: it owns what it uses.
using FileOpener = std::function<std::unique_ptr<ByteSource>(const QString& path)>;

// Reading a file: a failure names the file ("PATH: cause"), since the report alone must tell which one
// it was. Anything that is not an exception of the reading passes through unchanged.
template <class Reading>
void ReadNamingFile(const QString& path, Reading&& reading) {
  try {
    std::forward<Reading>(reading)();
  } catch (const Failure& failure) {
    throw Failure(path + u": " + failure.description(), failure.number());
  } catch (const std::exception& error) {
    throw Failure(path + u": " + QString::fromLocal8Bit(error.what()));
  }
}

}  // namespace ferrowend
