#pragma once

#include "filelist/FileListModel.h"
#include "platform/CommonDialog.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"

namespace ferrowend {

struct AddFilesServices {
  CommonDialog& dialog;
  FileListModel& list;
  MessageBoxes& messages;
  ErrorReporter& errors;
};

inline constexpr char16_t TooManyFilesMessage[] =
    u"You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.";

// "Add HTML File(s)": the files chosen in the dialog are appended as chosen, in the dialog's order, with
// no existence, extension or duplicate check.
void AddFilesByDialog(const AddFilesServices& services);

}  // namespace ferrowend
