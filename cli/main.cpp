#include "cli/SearchCommand.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
  // Rows made ahead on a worker are freed on the run's thread a file at a time; trimming the worker's
  // heap after each would hand the pages back only to fault them in again for the next file. Fixing the
  // trim bound stops glibc raising its mapping bound, so that one is raised here as glibc would.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  QList<QByteArray> arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QByteArray(argv[i]));

  // Written through the descriptor, not the C stream, so that no failed write waits in a stdio buffer.
  QFile rows;
  rows.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
  QFile input;
  input.open(stdin, QIODevice::ReadOnly);
  const ferrowend::cli::Streams streams{rows, stderr, ::isatty(STDERR_FILENO) == 1, &input};
  return ferrowend::cli::RunSearchCommand(arguments, streams);
}
