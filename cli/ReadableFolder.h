#pragma once

#include <QString>

#include <optional>

namespace ferrowend::cli {

// Why a folder named on the command line cannot be scanned (its names cannot be listed, or its entries
// cannot be reached), in the system's words; nothing when it can. The scan itself leaves such a folder
// out silently, as it does its subfolders.
std::optional<QString> WhyFolderCannotBeRead(const QString& folder);

}  // namespace ferrowend::cli
