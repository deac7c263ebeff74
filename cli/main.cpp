#include "cli/SearchCommand.h"
#include "platform/HeapReuse.h"
#include "platform/OutputFile.h"

#include <QFile>

#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
  ferrowend::KeepFreedHeapForReuse();
  ferrowend::ReportFailedWritesAsFailures();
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
