#pragma once

#include "output/ResultsTable.h"

#include <QStringList>

namespace ferrowend {

// The paths of the table's first column, each once, in order of first appearance; equal means equal
// character for character.
QStringList DistinctFiles(const ResultsTable& table);

}  // namespace ferrowend
