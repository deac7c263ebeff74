#pragma once

#include <QString>

#include <vector>

namespace ferrowend {

// Whether the workbook at `path` holds each of its sheets whole: sheet i (from 1) decompresses with the
// right checksum to more than rowBytes[i - 1] bytes, its rows' size, and ends as a sheet ends. The
// library writes a sheet through a temporary file and does not notice a failed write, so a full disk can
// otherwise leave a workbook that opens with rows missing.
bool SheetsAreWhole(const QString& path, const std::vector<long long>& rowBytes);

}  // namespace ferrowend
