#include "cli/SearchCommand.h"

#include <QFile>

#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));

  QFile rows;
  rows.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
  QFile input;
  input.open(stdin, QIODevice::ReadOnly);
  const ferrowend::cli::Streams streams{rows, stderr, ::isatty(STDERR_FILENO) == 1, &input};
  return ferrowend::cli::RunSearchCommand(arguments, streams);
}
