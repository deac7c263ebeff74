// Writes one of the program's files as the program does, in a process of its own, so that a test can run
// it as another user or under a file size limit:
//   results PATH ROWS [SIZE_LIMIT] | settings PATH VALUE [SIZE_LIMIT]
// Prints the failure's description and exits 1 when the write fails.
#include "WrittenFiles.h"
#include "output/ResultsTextFile.h"
#include "platform/OutputFile.h"
#include "platform/QtSettingsStore.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  using namespace ferrowend;
  ReportFailedWritesAsFailures();
  if (argc < 4) return 2;
  if (argc > 4) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::strtoul(argv[4], nullptr, 10);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  }
  const QString path = QFile::decodeName(argv[2]);
  try {
    if (std::strcmp(argv[1], "results") == 0) {
      SaveListViewAsText(testing::RowsTable(std::atoi(argv[3])), path, [] {});
    } else {
      QtSettingsStore(path).write(QStringLiteral("Text1"), QString::fromUtf8(argv[3]));
    }
  } catch (const Failure& failure) {
    std::fputs(failure.description().toUtf8().constData(), stdout);
    return 1;
  }
  return 0;
}
