/*
 * Runs two output buttons step by step through an ErrorTrap, tagging each step with its enum value
 * so that a failure is reported against it. Copying puts the ticked rows on the clipboard and then
 * confirms it. Saving sets up the shared common dialog and shows it. It stops when no name comes
 * back; otherwise it writes the table while the busy pointer shows.
 */
#include "output/ClipboardText.h"
#include "output/OutputButtons.h"
#include "output/ResultsTextFile.h"
#include "platform/DesignedNames.h"
#include "platform/ErrorTrap.h"

namespace ferrowend {
namespace {

enum class CopyResultsLine : int { CopyResults = 100, ShowCopied = 102 };

enum class SaveAsTextLine : int {
  SetFlags = 100,
  SetTitle = 102,
  SetFilter = 104,
  ClearFileName = 106,
  ShowSave = 108,
  IsCancelled = 110,
  ShowBusy = 112,
  SaveList = 114,
  ShowDefault = 116,
};

}  // namespace

void CopyResultsToClipboard(const OutputServices& services) {
  ErrorTrap trap(WindowLocation(designed::CopyResults), services.errors);
  trap.line(CopyResultsLine::CopyResults,
            [&] { CopyListViewToClipboard(services.table, services.clipboard, services.serve); });
  trap.line(CopyResultsLine::ShowCopied,
            [&] { services.messages.showMessage(QString::fromUtf16(CopiedMessage)); });
}

void SaveResultsAsTextFile(const OutputServices& services) {
  ErrorTrap trap(WindowLocation(designed::SaveAsText), services.errors);
  CommonDialog& dialog = services.dialog;
  // No overwrite question and no added extension: the name is used as typed.
  trap.line(SaveAsTextLine::SetFlags, [&] { dialog.Flags = CommonDialog::OpenFlags; });
  trap.line(SaveAsTextLine::SetTitle, [&] { dialog.DialogTitle = QString::fromUtf16(SaveListTitle); });
  trap.line(SaveAsTextLine::SetFilter, [&] { dialog.Filter = QString::fromUtf16(SaveListFilter); });
  // Cleared so that a name left over from an earlier use cannot pass the cancel test when this
  // dialog is cancelled.
  trap.line(SaveAsTextLine::ClearFileName, [&] { dialog.FileName.clear(); });
  trap.line(SaveAsTextLine::ShowSave, [&] { dialog.ShowSave(); });
  // An empty name counts as a cancel. Nothing is written, and the pointer is never set to busy.
  if (trap.test(SaveAsTextLine::IsCancelled, [&] { return dialog.FileName.isEmpty(); })) return;
  trap.line(SaveAsTextLine::ShowBusy, [&] { services.setPointer(Pointer::Busy); });
  trap.line(SaveAsTextLine::SaveList,
            [&] { SaveListViewAsText(services.table, dialog.FileName, services.serve); });
  trap.line(SaveAsTextLine::ShowDefault, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
