#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace ferrowend::cli {

struct Options {
  bool ignoreCase = false;
  std::optional<QString> term;  // -t
  QStringList listFiles;        // -T, in order
  QStringList filesFrom;        // --files-from, in order
  std::optional<QString> output;
  bool allFiles = false;  // a folder argument stands for every file of its tree, not only .html files
  bool json = false;      // rows as JSON Lines instead of the results text
  QStringList files;
  std::optional<int> threads;  // -j; every core when not given
  bool help = false;
  bool version = false;
};

struct UsageError {
  QString message;
};

// The arguments as the system hands them over: paths are file names, and the term is read as a list
// file's text is, so that bytes that are not UTF-8 stay the characters they stand for.
std::variant<Options, UsageError> ParseCommandLine(const QList<QByteArray>& arguments);
QString UsageText();
// "ferrowend-search VERSION" and a line end.
QString VersionText();

}  // namespace ferrowend::cli
