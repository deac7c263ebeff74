/*
 * Keeps result rows for a two-column Qt table as 12-byte records in fixed-size blocks, with each
 * row's text copied into separate byte blocks and each path stored once. append() drains
 * ResultsBatch objects through forEachRow: appendRows interns the path, opens a PathRun when the
 * path changes, copies the text with store() and packs the head's flags, match and length into the
 * record. Reads go the other way: record() finds a row by block and slot, file() searches the path
 * runs, and value() rebuilds the text with its markers only when asked.
 */
#include "results/ResultsTableModel.h"

#include "platform/CodePage1252.h"
#include "search/Snippet.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>

namespace ferrowend {
namespace {
using namespace Qt::Literals::StringLiterals;

constexpr auto BytesPerBlock = static_cast<qsizetype>(HugePageBytes);
// Record::place holds the byte offset in bits 0-20, the match start in bits 21-26 and the four
// flags in bits 27-30; offset 1000, match start 5 and leading dots give place = 1000 | 5 << 21 | 1
// << 27.
constexpr int OffsetBits = 21;
constexpr quint32 OffsetMask = (quint32(1) << OffsetBits) - 1;
constexpr int MatchBits = 6;
constexpr quint32 MatchMask = (quint32(1) << MatchBits) - 1;
constexpr quint32 LeadingDotsBit = quint32(1) << (OffsetBits + MatchBits);
constexpr quint32 VerbatimBit = LeadingDotsBit << 1;
constexpr quint32 TickedBit = LeadingDotsBit << 2;
constexpr quint32 WideBit = LeadingDotsBit << 3;
// Record::bits holds the length in its low 26 bits, up to 67108863 characters, and the match
// length in its top 6.
constexpr int LengthBits = 32 - MatchBits;
constexpr quint32 LengthMask = (quint32(1) << LengthBits) - 1;
static_assert(BytesPerBlock <= qsizetype(OffsetMask) + 1, "an offset in a block fits its field");
static_assert(ResultsBatch::MatchFieldLimit <= MatchMask, "a match fits its fields");
static_assert(OffsetBits + MatchBits + 4 <= 32);
constexpr int FileColumn = 0;
constexpr int ValueColumn = 1;

// Views count rows in int: rows past INT_MAX are kept but not shown.
int visibleRows(qsizetype rows) {
  return static_cast<int>(std::min<qsizetype>(rows, INT_MAX));
}

}  // namespace

// Anything past the clamped row count or the two columns gets an invalid index; row and column
// alone find a record, so the index carries no pointer.
QModelIndex ResultsTableModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || row >= visibleRows(rows_) || column < 0 || column > ValueColumn)
    return {};
  return createIndex(row, column);
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : visibleRows(rows_);
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  if (role == Qt::DisplayRole) return index.column() == FileColumn ? file(index.row()) : value(index.row());
  if (role == Qt::CheckStateRole && index.column() == FileColumn) {
    return ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
  }
  if (role == MatchSpanRole && index.column() == ValueColumn)
    return QVariant::fromValue(matchSpan(index.row()));
  return {};
}

// Only the File column's check state changes; any value but Qt::Checked, partial included, clears
// the tick.
bool ResultsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || index.column() != FileColumn) return false;
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return false;
  setTicked(index.row(), value.toInt() == Qt::Checked);
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags ResultsTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // A flat table: NeverHasChildren spares item views their look-ups for child rows.
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == FileColumn) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    if (section == FileColumn) return QString::fromUtf16(FileCaption);
    if (section == ValueColumn) return QString::fromUtf16(ValueCaption);
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Rows are counted first so all batches go in under one beginInsertRows; with none, no signal is
// sent. With 10 rows held and 5 added, rows 10 to 14 are announced.
void ResultsTableModel::append(std::span<ResultsBatch> batches) {
  qsizetype added = 0;
  for (const ResultsBatch& batch : batches) added += batch.size();
  if (added == 0) return;
  const qsizetype first = rows_;
  // Once rows_ has reached INT_MAX no new row is visible, so nothing is announced; a range
  // crossing it is cut at INT_MAX - 1.
  const bool shown = first < INT_MAX;
  if (shown) beginInsertRows({}, visibleRows(first), visibleRows(first + added) - 1);
  for (ResultsBatch& batch : batches) appendRows(batch);
  if (shown) endInsertRows();
}

void ResultsTableModel::appendRows(ResultsBatch& batch) {
  // Each run of a batch holds its own QString, so a new address marks a new run; consecutive runs
  // of one path, across batches too, still share one PathRun.
  const QString* lastFile = nullptr;
  batch.forEachRow([&](const QString& file, const ResultsBatch::Head& head, const char* text) {
    if (&file != lastFile) {
      lastFile = &file;
      const quint32 path = internPath(file);
      if (pathRuns_.empty() || pathRuns_.back().path != path) pathRuns_.push_back({rows_, path});
    }
    // A record block is taken whenever rows_ reaches a multiple of RecordsPerBlock, so the last
    // block has room for this row.
    if (rows_ % RecordsPerBlock == 0) {
      recordBlocks_.emplace_back(static_cast<Record*>(blocks_.take()));
    }
    Q_ASSERT(head.length <= LengthMask);
    const bool wide = head.flags & ResultsBatch::Wide;
    // Wide text is UTF-16, so a 40-character wide row stores 80 bytes; store() leaves match and
    // flags at zero for the lines below.
    Record stored = store(text, static_cast<qsizetype>(head.length) * (wide ? 2 : 1));
    stored.place |= quint32(head.matchStart) << OffsetBits;
    stored.bits = head.length | (quint32(head.matchLength) << LengthBits);
    if (head.flags & ResultsBatch::LeadingDots) stored.place |= LeadingDotsBit;
    if (head.flags & ResultsBatch::Verbatim) stored.place |= VerbatimBit;
    if (head.flags & ResultsBatch::Ticked) stored.place |= TickedBit;
    if (wide) stored.place |= WideBit;
    recordBlocks_.back()[static_cast<std::size_t>(rows_ % RecordsPerBlock)] = stored;
    ++rows_;
  });
  batch.clear();
}

// Swapping with empty vectors releases their memory, which clear() would keep; the blocks are
// freed through FreeBlock as the vectors die.
void ResultsTableModel::clear() {
  beginResetModel();
  std::vector<QString>().swap(paths_);
  pathIndex_ = {};
  std::vector<PathRun>().swap(pathRuns_);
  std::vector<Block<Record>>().swap(recordBlocks_);
  std::vector<TextBlock>().swap(textBlocks_);
  textUsed_ = 0;
  rows_ = 0;
  endResetModel();
}

ResultRow ResultsTableModel::row(qsizetype i) const {
  return {file(i), value(i), ticked(i)};
}

// upper_bound finds the first run starting after row i, and the run before it holds i. With runs
// starting at 0, 3 and 7, row 5 stops at 7 and reads the path of the run at 3.
QString ResultsTableModel::file(qsizetype i) const {
  Q_ASSERT(i >= 0 && i < rows_);
  const auto after = std::upper_bound(pathRuns_.begin(), pathRuns_.end(), i,
                                      [](qsizetype row, const PathRun& run) { return row < run.first; });
  return paths_[std::prev(after)->path];
}

// A verbatim row is its stored text alone; any other ends with the dots and also starts with them
// when LeadingDotsBit is set, so 10 stored characters become 10 + 2 * SnippetDotsSize.
QString ResultsTableModel::value(qsizetype i) const {
  const Record& r = record(i);
  const char* bytes = textBlocks_[r.block].bytes.get() + (r.place & OffsetMask);
  const qsizetype length = r.bits & LengthMask;
  const bool verbatim = r.place & VerbatimBit;
  const bool leadingDots = !verbatim && (r.place & LeadingDotsBit);
  const qsizetype markers = verbatim ? 0 : (leadingDots ? 2 : 1) * SnippetDotsSize;
  QString value(length + markers, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(value.data());
  if (leadingDots) out = std::copy_n(SnippetDots, SnippetDotsSize, out);
  // Wide text is copied as UTF-16 units; single-byte text is widened a byte at a time through the
  // code page 1252 table.
  if (r.place & WideBit) {
    if (length > 0) std::memcpy(out, bytes, static_cast<std::size_t>(length) * sizeof(char16_t));
    out += length;
  } else {
    const auto& unicode = cp1252::table().unicode;
    for (qsizetype k = 0; k < length; ++k) *out++ = unicode[static_cast<unsigned char>(bytes[k])];
  }
  if (!verbatim) std::copy_n(SnippetDots, SnippetDotsSize, out);
  return value;
}

bool ResultsTableModel::ticked(qsizetype i) const {
  return record(i).place & TickedBit;
}

// The stored start counts from the stored text, so it is moved past the leading dots; a zero match
// length gives an empty span.
TextSpan ResultsTableModel::matchSpan(qsizetype i) const {
  const Record& r = record(i);
  const qsizetype length = r.bits >> LengthBits;
  if (length == 0) return {};
  const qsizetype dots = (r.place & LeadingDotsBit) ? SnippetDotsSize : 0;
  return {dots + ((r.place >> OffsetBits) & MatchMask), length};
}

const ResultsTableModel::Record& ResultsTableModel::record(qsizetype i) const {
  Q_ASSERT(i >= 0 && i < rows_);
  return recordBlocks_[static_cast<std::size_t>(i / RecordsPerBlock)]
                      [static_cast<std::size_t>(i % RecordsPerBlock)];
}

ResultsTableModel::Record& ResultsTableModel::record(qsizetype i) {
  return const_cast<Record&>(std::as_const(*this).record(i));
}

// An interned index is a position in paths_, which only grows until clear().
quint32 ResultsTableModel::internPath(const QString& file) {
  // Batches of one file follow each other, so the last path is checked before the hash.
  if (!paths_.empty() && paths_.back() == file) return static_cast<quint32>(paths_.size() - 1);
  const auto found = pathIndex_.constFind(file);
  if (found != pathIndex_.cend()) return *found;
  const auto index = static_cast<quint32>(paths_.size());
  paths_.push_back(file);
  pathIndex_.insert(file, index);
  return index;
}

ResultsTableModel::Record ResultsTableModel::store(const char* bytes, qsizetype size) {
  // A text never straddles blocks, so it is read back in one piece; an outsized one gets its own block.
  if (textBlocks_.empty() || textUsed_ + size > textBlocks_.back().capacity) {
    // A text larger than a block gets a block of exactly its size; the rest of the current block
    // stays unused.
    const qsizetype capacity = std::max(BytesPerBlock, size);
    char* const block = capacity == BytesPerBlock
                            ? static_cast<char*>(blocks_.take())
                            : static_cast<char*>(AllocateHugePageBlock(static_cast<std::size_t>(capacity)));
    textBlocks_.push_back({Block<char>(block), capacity});
    textUsed_ = 0;
  }
  if (size > 0)
    std::memcpy(textBlocks_.back().bytes.get() + textUsed_, bytes, static_cast<std::size_t>(size));
  // An empty text may sit at a full block's end, past what the offset field holds; it reads nothing.
  const auto offset = static_cast<quint32>(size == 0 ? 0 : textUsed_);
  Q_ASSERT(offset <= OffsetMask);
  const Record stored{static_cast<quint32>(textBlocks_.size() - 1), offset, 0};
  textUsed_ += size;
  return stored;
}

void ResultsTableModel::setTicked(qsizetype i, bool tick) {
  Record& r = record(i);
  r.place = tick ? (r.place | TickedBit) : (r.place & ~TickedBit);
}

}  // namespace ferrowend
