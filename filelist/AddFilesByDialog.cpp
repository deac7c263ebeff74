#include "filelist/AddFilesByDialog.h"

#include "platform/ErrorTrap.h"
#include "platform/MultiSelect.h"

namespace ferrowend {

using namespace Qt::Literals::StringLiterals;

namespace {

enum class PushButton1_ClickLine : int {
  ClearFileName = 100,
  SetFlags = 102,
  SetTitle = 104,
  SetFilter = 106,
  ShowOpen = 108,
  IsCancelled = 110,
  ReadSelectedPaths = 112,  // the dialog's result split, joined and normalised
  IsSingleFile = 114,
  AddSingleFile = 116,
  AddFiles = 120,
};

}  // namespace

void AddFilesByDialog(const AddFilesServices& services) {
  ErrorTrap trap(FormLocation("PushButton1_Click"), services.errors);
  trap.endOnFailureNumber(CommonDialog::BufferTooSmallNumber,
                          [&] { services.messages.showMessage(QString::fromUtf16(TooManyFilesMessage)); });
  CommonDialog& dialog = services.dialog;
  trap.line(PushButton1_ClickLine::ClearFileName, [&] { dialog.FileName.clear(); });
  trap.line(PushButton1_ClickLine::SetFlags, [&] { dialog.Flags = CommonDialog::OpenFlags; });
  trap.line(PushButton1_ClickLine::SetTitle,
            [&] { dialog.DialogTitle = u"Add File(s) - Hold Ctrl to select multiple files"_s; });
  trap.line(PushButton1_ClickLine::SetFilter, [&] { dialog.Filter = u"HTML Files (*.htm*)|*.htm*"_s; });
  trap.line(PushButton1_ClickLine::ShowOpen, [&] { dialog.ShowOpen(); });
  if (trap.test(PushButton1_ClickLine::IsCancelled, [&] { return dialog.FileName.isEmpty(); })) return;

  QStringList paths;
  trap.line(PushButton1_ClickLine::ReadSelectedPaths, [&] { paths = SelectedPaths(dialog.FileName); });
  if (trap.test(PushButton1_ClickLine::IsSingleFile, [&] { return paths.size() == 1; })) {
    trap.line(PushButton1_ClickLine::AddSingleFile, [&] { services.list.append(paths.value(0)); });
    return;
  }
  trap.line(PushButton1_ClickLine::AddFiles, [&] { services.list.append(paths); });
}

}  // namespace ferrowend
