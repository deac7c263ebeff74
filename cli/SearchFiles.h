#pragma once

#include "cli/ResultsTextWriter.h"
#include "search/SearchQuery.h"
#include "search/SearchSession.h"

#include <QStringList>

#include <cstdio>

namespace ferrowend::cli {

// Searches the files in their order for the query, as the window's Start button does, with the rows
// going to the writer. Messages and failures go to `messages` one line each; a file that cannot be read
// is named by its failure, any other failure by the file it happened in. With `showProgress` a progress
// line is redrawn in place, and erased at the end. The search stops at the first write that fails.
// Returns false when a message or a failure was shown.
bool SearchFiles(const QStringList& files, const SearchQuery& query, ResultsTextWriter& writer,
                 std::FILE* messages, bool showProgress, SearchThreads threads);

}  // namespace ferrowend::cli
