#include "filelist/AddFolder.h"

#include "platform/ErrorTrap.h"
#include "platform/Failure.h"

#include <QFile>
#include <QHash>

#include <optional>
#include <utility>
#include <vector>

namespace ferrowend {
namespace {

constexpr int HiddenSystemFolder = attributes::Directory | attributes::System | attributes::Hidden;
constexpr int HiddenSystemLink = HiddenSystemFolder | attributes::ReparsePoint;

// IsFolder, IsTooLong, GoesDeeper and IsDeeperFolder mark statements that answer their failures
// themselves; they are named all the same, so the code reads against the procedure's numbering.
enum class GetSubDirectories2016Line : int {
  IsFolder = 100,
  IsTooLong = 102,
  ServeBeforeFolder = 104,
  IsEntered = 106,
  ListSubfolders = 108,
  ServeBeforeName = 110,
  AddUsableName = 112,
  GoesDeeper = 114,
  IsDeeperFolder = 116,
  ServeBeforeDeeperFolder = 118,
  IsDeeperEntered = 120,
};

bool tooLong(const QString& text) {
  // A UTF-16 unit takes at most three bytes, so most texts need no encoding to be measured.
  return text.size() * 3 >= PathLimitBytes && QFile::encodeName(text).size() >= PathLimitBytes;
}

// The attributes of the path when it is a folder; nothing when it is not one or cannot be read.
std::optional<int> folderAttributes(FileSystem& fileSystem, const QString& path) {
  try {
    const int bits = fileSystem.attributes(path);
    if ((bits & attributes::Directory) != 0) return bits;
  } catch (...) {
  }
  return std::nullopt;
}

bool isEntered(FileSystem& fileSystem, const QString& folder, int bits) {
  return fileSystem.isRootFolder(folder) || (bits != HiddenSystemFolder && bits != HiddenSystemLink);
}

bool isUsableName(const QString& name) {
  // No test of its own for "?": HasBadNameCharacters takes it.
  return !tooLong(name) && !HasBadNameCharacters(name) && name != u"." && name != u"..";
}

bool isUnlistable(const Failure& failure) {
  return failure.number() == PermissionDeniedNumber || failure.number() == PathNotFoundNumber;
}

// One level of the enumeration: the subfolders of every folder of a collection.
class LevelLister {
 public:
  using Line = GetSubDirectories2016Line;

  LevelLister(const FolderServices& services, ErrorTrap& trap, QHash<QString, int>& seen)
      : services_(services), trap_(trap), seen_(seen) {}

  QStringList list(QStringList& folders) {
    FileSystem& fileSystem = services_.fileSystem;
    QStringList found;
    const QStringList level = folders;
    for (const QString& v : level) {
      const std::optional<int> bits = folderAttributes(fileSystem, v);  // IsFolder
      if (!bits) continue;
      seen_.insert(v, *bits);
      if (tooLong(v)) continue;  // IsTooLong
      if (!step(Line::ServeBeforeFolder, v, folders, [&] { services_.processEvents(); })) continue;
      bool skip = true;  // a failing test runs what it governs: the folder is skipped
      if (!step(Line::IsEntered, v, folders, [&] { skip = !isEntered(fileSystem, v, *bits); }) || skip)
        continue;
      armed_ = true;
      QStringList names;
      if (!step(Line::ListSubfolders, v, folders, [&] { names = fileSystem.subfolderNames(v); })) continue;
      for (const QString& name : std::as_const(names)) {
        if (!step(Line::ServeBeforeName, v, folders, [&] { services_.processEvents(); })) break;
        if (!step(Line::AddUsableName, v, folders, [&] {
              if (isUsableName(name)) found.append(v + name + u'/');
            }))
          break;
      }
    }
    return found;
  }

 private:
  // Runs one statement for folder v; false ends the work on v. From the first listing of the level on, a
  // folder that cannot be listed is dropped silently; anything else is reported. Before it, a failed
  // statement is reported and the next one runs.
  template <class Statement>
  bool step(Line line, const QString& v, QStringList& folders, Statement&& statement) {
    try {
      std::forward<Statement>(statement)();
      return true;
    } catch (const Failure& failure) {
      if (armed_ && isUnlistable(failure)) {
        folders.removeOne(v);
        return false;
      }
      trap_.line(line, [] { throw; });
    } catch (...) {
      trap_.line(line, [] { throw; });
    }
    return !armed_;
  }

  const FolderServices& services_;
  ErrorTrap& trap_;
  QHash<QString, int>& seen_;
  bool armed_ = false;
};

}  // namespace

bool IsExistingFile(FileSystem& fileSystem, const QString& path) {
  try {
    return fileSystem.isExistingFile(path);
  } catch (...) {
    return false;
  }
}

bool IsFolder(FileSystem& fileSystem, const QString& path) {
  return folderAttributes(fileSystem, path).has_value();
}

bool IsReadableFolder(FileSystem& fileSystem, const QString& path) {
  if (!IsFolder(fileSystem, path)) return false;
  try {
    fileSystem.checkFolderReadable(path);
    return true;
  } catch (...) {
    return false;
  }
}

bool HasBadNameCharacters(const QString& name) {
  // Checking UTF-16 units gives the code points' answer: surrogates lie outside every bad range.
  for (const QChar c : name) {
    const char16_t code = c.unicode();
    if (code < 32 || (code >= 127 && code <= 159) || code == u'?') return true;
  }
  return false;
}

QStringList ListFilesInFolder(FileSystem& fileSystem, const QString& folder, const QString& pattern) {
  const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
  // The listing reads each entry's kind as it goes, so it keeps only names for which IsExistingFile holds.
  return fileSystem.fileNames(prefix, pattern);
}

void GetSubDirectories2016(QStringList& folders, bool recurse, const FolderServices& services) {
  using Line = GetSubDirectories2016Line;
  ErrorTrap trap(AddFolderLocation("GetSubDirectories2016"), services.errors);
  FileSystem& fileSystem = services.fileSystem;
  // Level by level instead of one call per level: the same breadth-first collection, but each deeper
  // folder is checked once rather than once per level above it.
  std::vector<QStringList> levels;
  levels.push_back(std::move(folders));
  QHash<QString, int> seen;  // the attributes of each folder as its level was listed
  for (std::size_t depth = 0;; ++depth) {
    // ServeBeforeFolder to AddUsableName
    QStringList found = LevelLister(services, trap, seen).list(levels[depth]);
    const bool deeper = recurse && !found.isEmpty();  // GoesDeeper
    levels.push_back(std::move(found));
    if (!deeper) break;
  }
  folders = std::move(levels.front());
  for (std::size_t depth = 1; depth < levels.size(); ++depth) {
    for (const QString& w : std::as_const(levels[depth])) {
      // A folder read when its level was listed is not read again: the answer would be the same.
      const auto known = seen.constFind(w);
      const std::optional<int> bits =
          known != seen.cend() ? *known : folderAttributes(fileSystem, w);  // IsDeeperFolder
      if (!bits) continue;
      trap.line(Line::ServeBeforeDeeperFolder, [&] { services.processEvents(); });
      if (trap.test(Line::IsDeeperEntered, [&] { return isEntered(fileSystem, w, *bits); }))
        folders.append(w);
    }
  }
}

}  // namespace ferrowend
