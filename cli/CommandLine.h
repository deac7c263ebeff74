#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace ferrowend::cli {

struct Options {
  bool ignoreCase = false;
  std::optional<QString> term;  // -t
  QStringList listFiles;        // -T, in order
  std::optional<QString> filesFrom;
  std::optional<QString> output;
  bool allFiles = false;  // a folder argument stands for every file of its tree, not only .html files
  QStringList files;
  bool help = false;
};

struct UsageError {
  QString message;
};

std::variant<Options, UsageError> ParseCommandLine(const QStringList& arguments);
QString UsageText();

}  // namespace ferrowend::cli
