/*
 * Asks the open dialog for files under an ErrorTrap and appends the paths chosen. A cancelled
 * dialog adds nothing. One path is appended by itself, and several are appended in one call.
 */
#include "filelist/AddFilesByDialog.h"

#include "platform/DesignedNames.h"
#include "platform/ErrorTrap.h"
#include "platform/OpenDialog.h"

namespace ferrowend {

using namespace Qt::Literals::StringLiterals;

namespace {

// After the open dialog's statements and the read of its result (OpenDialogLine).
enum class AddFilesLine : int {
  IsSingleFile = 114,
  AddSingleFile = 116,
  AddFiles = 120,
};

}  // namespace

void AddFilesByDialog(const AddFilesServices& services) {
  ErrorTrap trap(WindowLocation(designed::AddFiles), services.errors);
  // A dialog failure carrying this number ends the procedure with the "too many files" message.
  trap.endOnFailureNumber(CommonDialog::BufferTooSmallNumber,
                          [&] { services.messages.showMessage(QString::fromUtf16(TooManyFilesMessage)); });
  const std::optional<QStringList> chosen =
      AskForFilesToOpen(trap, services.dialog, u"Add File(s) - Hold Ctrl to select multiple files"_s,
                        u"HTML Files (*.htm*)|*.htm*"_s);
  if (!chosen) return;
  const QStringList& paths = *chosen;
  if (trap.test(AddFilesLine::IsSingleFile, [&] { return paths.size() == 1; })) {
    trap.line(AddFilesLine::AddSingleFile, [&] { services.list.append(paths.value(0)); });
    return;
  }
  trap.line(AddFilesLine::AddFiles, [&] { services.list.append(paths); });
}

}  // namespace ferrowend
