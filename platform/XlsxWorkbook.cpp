#include "platform/XlsxWorkbook.h"

#include "platform/Failure.h"
#include "platform/XlsxCellText.h"

#include <QFile>

#include <xlsxwriter.h>

namespace ferrowend {
namespace {

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw Failure(QString::fromUtf8(lxw_strerror(error)));
}

}  // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path, const QString& temporaryFolder)
    : path_(path), temporaryFolder_(QFile::encodeName(temporaryFolder)) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = temporaryFolder_.data();
  options.use_zip64 = LXW_TRUE;
  workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
  if (!workbook_) throw Failure(QStringLiteral("Cannot create the workbook ") + path);
  // A snippet often holds a line break: such a cell shows its first line, where the match usually is, not
  // its last. Cells of one line keep the default style, which costs no bytes per cell.
  multiLineFormat_ = workbook_add_format(workbook_);
  format_set_align(multiLineFormat_, LXW_ALIGN_VERTICAL_TOP);
}

XlsxWorkbook::~XlsxWorkbook() {
  // A workbook never closed is abandoned: its file is not written.
  if (workbook_) lxw_workbook_free(workbook_);
}

void XlsxWorkbook::addSheet(const std::vector<double>& widths) {
  if (!workbook_) throw Failure(QStringLiteral("The workbook is closed"));
  sheet_ = workbook_add_worksheet(workbook_, nullptr);
  if (!sheet_) throw Failure(QStringLiteral("Cannot add a sheet to the workbook"));
  for (std::size_t column = 0; column < widths.size(); ++column) {
    if (widths[column] <= 0) continue;
    const auto at = static_cast<lxw_col_t>(column);
    Check(worksheet_set_column(sheet_, at, at, widths[column], nullptr));
  }
}

void XlsxWorkbook::writeText(int row, int column, const QString& text) {
  if (!sheet_) throw Failure(QStringLiteral("The workbook has no sheet"));
  // Encoded into one reused buffer: a million cells need no million allocations.
  const qsizetype needed = XlsxCellTextRoom(text.size()) + 1;
  if (utf8_.size() < needed) utf8_.resize(needed);
  *AppendXlsxCellText(utf8_.data(), text) = '\0';
  const bool multiLine = text.contains(u'\n') || text.contains(u'\r');
  Check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               utf8_.constData(), multiLine ? multiLineFormat_ : nullptr));
}

void XlsxWorkbook::close() {
  if (!workbook_) throw Failure(QStringLiteral("The workbook is closed"));
  lxw_workbook* workbook = workbook_;
  workbook_ = nullptr;
  sheet_ = nullptr;
  Check(workbook_close(workbook));  // frees the workbook whatever the outcome
}

}  // namespace ferrowend
