#include "output/ClipboardText.h"
#include "output/OutputButtons.h"
#include "output/ResultsTextFile.h"
#include "platform/ErrorTrap.h"

namespace ferrowend {

void CopyResultsToClipboard(const OutputServices& services) {
  ErrorTrap trap(FormLocation("PushButton8_Click"), services.errors);
  trap.line(100, [&] { CopyListViewToClipboard(services.table, services.clipboard, services.serve); });
  trap.line(102, [&] { services.messages.showMessage(QString::fromUtf16(CopiedMessage)); });
}

void SaveResultsAsTextFile(const OutputServices& services) {
  ErrorTrap trap(FormLocation("PushButton4_Click"), services.errors);
  CommonDialog& dialog = services.dialog;
  // No overwrite question and no added extension: the name is used as typed.
  trap.line(100, [&] { dialog.Flags = CommonDialog::OpenFlags; });
  trap.line(102, [&] { dialog.DialogTitle = QString::fromUtf16(SaveListTitle); });
  trap.line(104, [&] { dialog.Filter = QString::fromUtf16(SaveListFilter); });
  trap.line(106, [&] { dialog.FileName.clear(); });
  trap.line(108, [&] { dialog.ShowSave(); });
  if (trap.test(110, [&] { return dialog.FileName.isEmpty(); })) return;
  trap.line(112, [&] { services.setPointer(Pointer::Busy); });
  trap.line(114, [&] { SaveListViewAsText(services.table, dialog.FileName, services.serve); });
  trap.line(116, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
