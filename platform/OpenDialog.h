#pragma once

#include "platform/CommonDialog.h"
#include "platform/ErrorTrap.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ferrowend {

// The statements that ask for files to open, numbered alike in each procedure that asks.
enum class OpenDialogLine : int {
  ClearFileName = 100,
  SetFlags = 102,
  SetTitle = 104,
  SetFilter = 106,
  ShowOpen = 108,
  IsCancelled = 110,
  ReadSelectedPaths = 112,  // the dialog's result split, joined and normalised
};

// Shows the open dialog, for several files, with its title and filter ("description|pattern|..."), and
// returns the full paths chosen; nothing when the user chose nothing.
std::optional<QStringList> AskForFilesToOpen(ErrorTrap& trap, CommonDialog& dialog, const QString& title,
                                             const QString& filter);

}  // namespace ferrowend
