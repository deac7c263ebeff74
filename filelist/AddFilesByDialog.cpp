#include "filelist/AddFilesByDialog.h"

#include "platform/ErrorTrap.h"
#include "platform/MultiSelect.h"

namespace ferrowend {

using namespace Qt::Literals::StringLiterals;

void AddFilesByDialog(const AddFilesServices& services) {
  ErrorTrap trap(FormLocation("PushButton1_Click"), services.errors);
  trap.endOnFailureNumber(CommonDialog::BufferTooSmallNumber,
                          [&] { services.messages.showMessage(QString::fromUtf16(TooManyFilesMessage)); });
  CommonDialog& dialog = services.dialog;
  trap.line(100, [&] { dialog.FileName.clear(); });
  trap.line(102, [&] { dialog.Flags = CommonDialog::OpenFlags; });
  trap.line(104, [&] { dialog.DialogTitle = u"Add File(s) - Hold Ctrl to select multiple files"_s; });
  trap.line(106, [&] { dialog.Filter = u"HTML Files (*.htm*)|*.htm*"_s; });
  trap.line(108, [&] { dialog.ShowOpen(); });
  if (trap.test(110, [&] { return dialog.FileName.isEmpty(); })) return;

  QStringList paths;
  trap.line(112, [&] { paths = SelectedPaths(dialog.FileName); });
  if (trap.test(114, [&] { return paths.size() == 1; })) {
    trap.line(116, [&] { services.list.append(paths.value(0)); });
    return;
  }
  trap.line(120, [&] { services.list.append(paths); });
}

}  // namespace ferrowend
