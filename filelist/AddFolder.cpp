#include "filelist/AddFolder.h"

#include "platform/ErrorTrap.h"
#include "platform/Failure.h"

#include <QFile>

#include <utility>
#include <vector>

namespace ferrowend {
namespace {

constexpr int HiddenSystemFolder = attributes::Directory | attributes::System | attributes::Hidden;
constexpr int HiddenSystemLink = HiddenSystemFolder | attributes::ReparsePoint;

bool tooLong(const QString& text) {
  // A UTF-16 unit takes at most three bytes, so most texts need no encoding to be measured.
  return text.size() * 3 >= PathLimitBytes && QFile::encodeName(text).size() >= PathLimitBytes;
}

bool isEntered(FileSystem& fileSystem, const QString& folder) {
  if (fileSystem.isRootFolder(folder)) return true;
  const int bits = fileSystem.attributes(folder);
  return bits != HiddenSystemFolder && bits != HiddenSystemLink;
}

bool isUsableName(const QString& name) {
  // "?" is a bad character too.
  return !tooLong(name) && !HasBadNameCharacters(name) && name != u"." && name != u"..";
}

bool isUnlistable(const Failure& failure) {
  return failure.number() == PermissionDeniedNumber || failure.number() == PathNotFoundNumber;
}

// One level of the enumeration: the subfolders of every folder of a collection.
class LevelLister {
 public:
  LevelLister(const FolderServices& services, ErrorTrap& trap) : services_(services), trap_(trap) {}

  QStringList list(QStringList& folders) {
    FileSystem& fileSystem = services_.fileSystem;
    QStringList found;
    const QStringList level = folders;
    for (const QString& v : level) {
      if (!IsFolder(fileSystem, v)) continue;  // 100
      if (tooLong(v)) continue;                // 102
      if (!step(104, v, folders, [&] { services_.processEvents(); })) continue;
      bool skip = true;  // a failing test runs what it governs: the folder is skipped
      if (!step(106, v, folders, [&] { skip = !isEntered(fileSystem, v); }) || skip) continue;
      armed_ = true;
      QStringList names;
      if (!step(108, v, folders, [&] { names = fileSystem.subfolderNames(v); })) continue;
      for (const QString& name : std::as_const(names)) {
        if (!step(110, v, folders, [&] { services_.processEvents(); })) break;
        if (!step(112, v, folders, [&] {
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
  bool step(int line, const QString& v, QStringList& folders, Statement&& statement) {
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
  try {
    return (fileSystem.attributes(path) & attributes::Directory) != 0;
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
  QStringList names = fileSystem.fileNames(prefix, pattern);
  names.removeIf([&](const QString& name) { return !IsExistingFile(fileSystem, prefix + name); });
  return names;
}

void GetSubDirectories2016(QStringList& folders, bool recurse, const FolderServices& services) {
  ErrorTrap trap(AddFolderLocation("GetSubDirectories2016"), services.errors);
  FileSystem& fileSystem = services.fileSystem;
  // Level by level instead of one call per level: the same breadth-first collection, but each deeper
  // folder is checked once rather than once per level above it.
  std::vector<QStringList> levels;
  levels.push_back(std::move(folders));
  for (std::size_t depth = 0;; ++depth) {
    QStringList found = LevelLister(services, trap).list(levels[depth]);  // 104 to 112
    const bool deeper = recurse && !found.isEmpty();                      // 114
    levels.push_back(std::move(found));
    if (!deeper) break;
  }
  folders = std::move(levels.front());
  for (std::size_t depth = 1; depth < levels.size(); ++depth) {
    for (const QString& w : std::as_const(levels[depth])) {
      if (!IsFolder(fileSystem, w)) continue;  // 116
      trap.line(118, [&] { services.processEvents(); });
      if (trap.test(120, [&] { return isEntered(fileSystem, w); })) folders.append(w);
    }
  }
}

}  // namespace ferrowend
