#include "platform/XlsxWorkbook.h"

#include "platform/Failure.h"
#include "platform/WrittenSheets.h"
#include "platform/XlsxCellText.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ferrowend {
namespace {

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw Failure(QString::fromUtf8(lxw_strerror(error)));
}

// Whether a descriptor's target (as /proc names it, " (deleted)" after a removed file) is `file` or lies
// in `folder`.
bool IsOneOf(const QByteArray& target, const QByteArray& folder, const QByteArray& file) {
  return target.startsWith(QByteArray(folder + '/')) || target == file ||
         target == QByteArray(file + " (deleted)");
}

// libxlsxwriter leaves files of a workbook it failed to write, or never wrote, open (its temporary files
// already deleted, so their space stays taken) and has no call that closes them. They are this workbook's
// alone: its own temporary folder, its own file.
void CloseFilesLeftOpen(const QString& folder, const QString& file) {
  const QByteArray folderName = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
  const QFileInfo fileInfo(file);
  const QString canonicalFile = fileInfo.canonicalFilePath();
  const QByteArray fileName =
      QFile::encodeName(canonicalFile.isEmpty() ? fileInfo.absoluteFilePath() : canonicalFile);
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors) return;
  std::vector<int> left;
  while (const dirent* entry = readdir(descriptors)) {
    char* end = nullptr;
    const long descriptor = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || descriptor == dirfd(descriptors)) continue;
    char target[PATH_MAX];
    const ssize_t size = readlinkat(dirfd(descriptors), entry->d_name, target, sizeof target);
    if (size > 0 && IsOneOf(QByteArray(target, size), folderName, fileName))
      left.push_back(static_cast<int>(descriptor));
  }
  closedir(descriptors);
  for (int descriptor : left) ::close(descriptor);
}

}  // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path, const QString& temporaryFolder)
    : path_(path), temporaryFolder_(temporaryFolder + QStringLiteral("/workbook-XXXXXX")) {
  if (!temporaryFolder_.isValid()) throw Failure(temporaryFolder_.errorString());
  temporaryFolderName_ = QFile::encodeName(temporaryFolder_.path());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = temporaryFolderName_.data();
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
  if (!workbook_) return;
  lxw_workbook_free(workbook_);
  CloseFilesLeftOpen(temporaryFolder_.path(), path_);
}

void XlsxWorkbook::addSheet(const std::vector<double>& widths) {
  if (!workbook_) throw Failure(QStringLiteral("The workbook is closed"));
  sheet_ = workbook_add_worksheet(workbook_, nullptr);
  if (!sheet_) throw Failure(QStringLiteral("Cannot add a sheet to the workbook"));
  sheets_.push_back(sheet_);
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
  // Each sheet's rows wait in a temporary file whose failed writes the library does not notice: the rows
  // would be missing from a workbook that seems whole.
  std::vector<long long> rowBytes;
  for (lxw_worksheet* sheet : sheets_) {
    FILE* rows = sheet->optimize_tmpfile;
    errno = 0;
    if (rows && (std::fflush(rows) != 0 || std::ferror(rows))) {
      const int cause = errno != 0 ? errno : EIO;
      lxw_workbook_free(workbook);
      fail(Failure::fromErrno(cause));
    }
    rowBytes.push_back(rows ? static_cast<long long>(ftello(rows)) : 0);
  }
  errno = 0;
  const lxw_error error = workbook_close(workbook);  // frees the workbook whatever the outcome
  const int cause = errno;  // the library words a failed write only as its own generic error
  if (error != LXW_NO_ERROR) {
    fail(cause != 0 ? Failure::fromErrno(cause) : Failure(QString::fromUtf8(lxw_strerror(error))));
  }
  if (!SheetsAreWhole(path_, rowBytes)) fail(Failure::fromErrno(writeFailureCause(rowBytes)));
}

int XlsxWorkbook::writeFailureCause(const std::vector<long long>& rowBytes) const {
  // The library lost the cause with the write. While zipping it held every sheet's rows and one sheet's
  // copy at once: asking the folder for that room again finds the cause, when the room is still lacking.
  long long needed = 0;
  long long largest = 0;
  for (long long bytes : rowBytes) {
    needed += bytes;
    largest = std::max(largest, bytes);
  }
  QTemporaryFile room(temporaryFolder_.filePath(QStringLiteral("room-XXXXXX")));
  if (!room.open()) return EIO;
  const int cause = posix_fallocate(room.handle(), 0, static_cast<off_t>(needed + largest));
  return cause != 0 ? cause : EIO;
}

void XlsxWorkbook::fail(const Failure& failure) {
  CloseFilesLeftOpen(temporaryFolder_.path(), path_);
  QFile::remove(path_);
  throw failure;
}

}  // namespace ferrowend
