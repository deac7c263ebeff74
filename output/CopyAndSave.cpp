#include "output/ClipboardText.h"
#include "output/OutputButtons.h"
#include "output/ResultsTextFile.h"
#include "platform/ErrorTrap.h"

namespace ferrowend {
namespace {

enum class PushButton8_ClickLine : int { CopyResults = 100, ShowCopied = 102 };

enum class PushButton4_ClickLine : int {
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
  ErrorTrap trap(FormLocation("PushButton8_Click"), services.errors);
  trap.line(PushButton8_ClickLine::CopyResults,
            [&] { CopyListViewToClipboard(services.table, services.clipboard, services.serve); });
  trap.line(PushButton8_ClickLine::ShowCopied,
            [&] { services.messages.showMessage(QString::fromUtf16(CopiedMessage)); });
}

void SaveResultsAsTextFile(const OutputServices& services) {
  ErrorTrap trap(FormLocation("PushButton4_Click"), services.errors);
  CommonDialog& dialog = services.dialog;
  // No overwrite question and no added extension: the name is used as typed.
  trap.line(PushButton4_ClickLine::SetFlags, [&] { dialog.Flags = CommonDialog::OpenFlags; });
  trap.line(PushButton4_ClickLine::SetTitle, [&] { dialog.DialogTitle = QString::fromUtf16(SaveListTitle); });
  trap.line(PushButton4_ClickLine::SetFilter, [&] { dialog.Filter = QString::fromUtf16(SaveListFilter); });
  trap.line(PushButton4_ClickLine::ClearFileName, [&] { dialog.FileName.clear(); });
  trap.line(PushButton4_ClickLine::ShowSave, [&] { dialog.ShowSave(); });
  if (trap.test(PushButton4_ClickLine::IsCancelled, [&] { return dialog.FileName.isEmpty(); })) return;
  trap.line(PushButton4_ClickLine::ShowBusy, [&] { services.setPointer(Pointer::Busy); });
  trap.line(PushButton4_ClickLine::SaveList,
            [&] { SaveListViewAsText(services.table, dialog.FileName, services.serve); });
  trap.line(PushButton4_ClickLine::ShowDefault, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
