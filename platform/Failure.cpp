/*
 * Builds Failure values, numbering errno codes, and gives the words a report shows for any caught
 * exception.
 */
#include "platform/Failure.h"

#include <cerrno>
#include <cstring>

namespace ferrowend {

// utf8_ is declared after description_, so it is built from the stored description and what()
// returns its UTF-8 copy.
Failure::Failure(QString description, std::optional<int> number)
    : description_(std::move(description)), number_(number), utf8_(description_.toStdString()) {}

Failure Failure::fromErrno(int error) {
  std::optional<int> number;
  // Any other errno carries no number, so an ending number set on a trap cannot match it.
  if (error == EACCES || error == EPERM) number = PermissionDeniedNumber;
  if (error == ENOENT || error == ENOTDIR) number = PathNotFoundNumber;
  return Failure(QString::fromLocal8Bit(std::strerror(error)), number);
}

QString DescribeFailure(const std::exception_ptr& failure) {
  try {
    // Rethrowing lets each exception type be caught in turn, the most specific first.
    std::rethrow_exception(failure);
  } catch (const Failure& known) {
    return known.description();
  } catch (const std::exception& error) {
    return QString::fromLocal8Bit(error.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

}  // namespace ferrowend
