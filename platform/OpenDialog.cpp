/*
 * Asks the common dialog for files to open, running each step through the error trap under its
 * numbered line.
 */
#include "platform/OpenDialog.h"

#include "platform/MultiSelect.h"

namespace ferrowend {

std::optional<QStringList> AskForFilesToOpen(ErrorTrap& trap, CommonDialog& dialog, const QString& title,
                                             const QString& filter) {
  // Clearing first keeps an earlier choice from being read as this one when the user cancels.
  trap.line(OpenDialogLine::ClearFileName, [&] { dialog.FileName.clear(); });
  trap.line(OpenDialogLine::SetFlags, [&] { dialog.Flags = CommonDialog::OpenFlags; });
  trap.line(OpenDialogLine::SetTitle, [&] { dialog.DialogTitle = title; });
  trap.line(OpenDialogLine::SetFilter, [&] { dialog.Filter = filter; });
  trap.line(OpenDialogLine::ShowOpen, [&] { dialog.ShowOpen(); });
  // An empty file name after ShowOpen counts as a cancel, so nothing is returned rather than an
  // empty list.
  if (trap.test(OpenDialogLine::IsCancelled, [&] { return dialog.FileName.isEmpty(); })) return std::nullopt;
  QStringList paths;
  trap.line(OpenDialogLine::ReadSelectedPaths, [&] { paths = SelectedPaths(dialog.FileName); });
  return paths;
}

}  // namespace ferrowend
