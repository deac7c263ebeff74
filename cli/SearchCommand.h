#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QStringList>

#include <cstdio>

namespace ferrowend::cli {

inline constexpr int ExitFound = 0;
inline constexpr int ExitNothingFound = 1;
inline constexpr int ExitTrouble = 2;

struct Streams {
  QIODevice& rows;                      // standard output
  std::FILE* messages;                  // standard error
  bool messagesOnTerminal;              // draw the progress line
  QIODevice* filesFromInput = nullptr;  // standard input, for "--files-from -"
};

// ferrowend-search with its arguments (program name excluded); returns the exit status.
int RunSearchCommand(const QList<QByteArray>& arguments, const Streams& streams);

}  // namespace ferrowend::cli
