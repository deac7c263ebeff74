#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace ferrowend {

// The one failure type that routines throw: the platform's wording of the cause, and its number where
// the program defines one (70 permission denied, 76 path not found, 20476 dialog capacity).
class Failure : public std::exception {
 public:
  explicit Failure(QString description, std::optional<int> number = std::nullopt);

  // The description as strerror words it, numbered by the platform mapping.
  static Failure fromErrno(int error);

  const QString& description() const { return description_; }
  std::optional<int> number() const { return number_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString description_;
  std::optional<int> number_;
  std::string utf8_;
};

// The words a report gives for a failure: a Failure's description, another exception's what(), or
// "Unknown error".
QString DescribeFailure(const std::exception_ptr& failure);

inline constexpr int PermissionDeniedNumber = 70;
inline constexpr int PathNotFoundNumber = 76;

}  // namespace ferrowend
