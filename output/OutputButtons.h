#pragma once

#include "output/ResultsTable.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "platform/Editor.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"
#include "platform/Pointer.h"
#include "platform/Spreadsheet.h"

#include <functional>
#include <optional>

namespace ferrowend {

// What the output buttons of the main window work with.
struct OutputServices {
  const ResultsTable& table;
  MessageBoxes& messages;
  ErrorReporter& errors;
  CommonDialog& dialog;
  Clipboard& clipboard;
  Spreadsheet& spreadsheet;
  Editor& editor;
  Serve serve;
  std::function<void(Pointer)> setPointer;
  // The results table's selected row; none when nothing is selected.
  std::function<std::optional<qsizetype>()> selectedRow;
  qsizetype sheetRowLimit = 0;  // 0: a real sheet's
};

inline constexpr char16_t CopiedMessage[] =
    u"Results have been copied to the clipboard.\r\rClick a text area where you normally type and press "
    u"Ctrl+V to paste the clipboard.";
inline constexpr char16_t NoExcelMessage[] =
    u"Excel is not installed on this computer. You need to have it installed to use this feature.";
inline constexpr char16_t NoExcelProbeMessage[] =
    u"Excel is not installed on this computer. You need to have it installed to use this software without "
    u"error.";
inline constexpr char16_t NothingToOpenMessage[] = u"Nothing to open.";
inline constexpr char16_t SaveListTitle[] = u"Save List";
inline constexpr char16_t SaveListFilter[] = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";

// "Copy Results To Clipboard".
void CopyResultsToClipboard(const OutputServices& services);
// "Save Results As Text File".
void SaveResultsAsTextFile(const OutputServices& services);
// "Save Results As Excel File", and the test whether a spreadsheet application is there.
void SaveResultsAsExcelFile(const OutputServices& services);
bool SaveResultsAsExcelFileIsExcelInstalled(const OutputServices& services);
// "Open Selected File" and "Open All Files".
void OpenSelectedFile(const OutputServices& services);
void OpenAllFiles(const OutputServices& services);

}  // namespace ferrowend
