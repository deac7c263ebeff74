/*
 * Simulates a file system in memory as a sorted map from normalised absolute paths to attribute
 * bits, with failures registered per path for subfolder listings and for attribute reads.
 * addFolder and addFile create every missing ancestor as a plain folder, so a listing finds a
 * folder's children by comparing each key's parent with it. Listings walk the whole map, keep
 * direct children that pass a filter, and order the names with SortAsListed. A test sets up nodes
 * and failures first, then lets the code under test call the overrides.
 */
#pragma once

#include "platform/Failure.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <map>

namespace ferrowend::testing {

// A file system in memory whose folders can refuse to be read, as they never do for root. Paths are
// absolute; doubled and trailing separators are ignored, as the kernel ignores them.
class FakeFileSystem : public FileSystem {
 public:
  // A folder and the folders above it.
  void addFolder(const QString& path, int bits = attributes::Directory) { add(keyOf(path), bits); }
  void addFile(const QString& path, int bits = attributes::Archive) { add(keyOf(path), bits); }
  // Listing the folder's subfolders throws the failure.
  void failListing(const QString& folder, const Failure& failure) {
    // Indexing creates the node if it is missing, so the failing folder exists and still shows up
    // in its parent's listing.
    nodes_[keyOf(folder)];
    listingFailures_.insert_or_assign(keyOf(folder), failure);
  }
  // Reading the attributes of the path throws the failure.
  void failAttributes(const QString& path, const Failure& failure) {
    // As above, the path is made to exist so its failure is reached instead of "No such file".
    nodes_[keyOf(path)];
    attributesFailures_.insert_or_assign(keyOf(path), failure);
  }
  // Told of every subfolder listing, with the folder as asked.
  std::function<void(const QString&)> onListing;

  int attributes(const QString& path) override {
    const auto node = nodes_.constFind(keyOf(path));
    // An unknown path fails with the path-not-found number, as a missing real path would.
    if (node == nodes_.cend()) throw Failure(QStringLiteral("No such file"), PathNotFoundNumber);
    // Registered failures are only reached for paths that exist.
    if (const auto failure = attributesFailures_.find(node.key()); failure != attributesFailures_.end())
      throw failure->second;
    return node->bits;
  }
  bool isRootFolder(const QString& folder) override { return keyOf(folder) == u"/"; }
  QStringList subfolderNames(const QString& folder) override {
    // The hook runs before the failure check, so listings that then throw are still seen.
    if (onListing) onListing(folder);
    const QString key = keyOf(folder);
    if (const auto failure = listingFailures_.find(key); failure != listingFailures_.end())
      throw failure->second;
    return children(key, [](const QString&, int bits) { return (bits & attributes::Directory) != 0; });
  }
  QStringList fileNames(const QString& folder, const QString& pattern) override {
    return children(keyOf(folder), [&](const QString& name, int bits) {
      return (bits & attributes::Directory) == 0 && MatchesWildcard(name, pattern);
    });
  }
  bool isExistingFile(const QString& path) override {
    const auto node = nodes_.constFind(keyOf(path));
    return node != nodes_.cend() && (node->bits & attributes::Directory) == 0;
  }
  void checkFolderReadable(const QString& folder) override {
    if (const auto failure = listingFailures_.find(keyOf(folder)); failure != listingFailures_.end())
      throw failure->second;
    // The filter keeps nothing; the call only makes a missing folder throw "No such folder".
    static_cast<void>(children(keyOf(folder), [](const QString&, int) { return false; }));
  }

 private:
  struct Node {
    int bits = attributes::Directory;
  };

  // "//t//a/" splits into t and a and becomes "/t/a"; an empty path or "//" becomes "/".
  static QString keyOf(const QString& path) { return u'/' + path.split(u'/', Qt::SkipEmptyParts).join(u'/'); }
  static QString parentOf(const QString& key) {
    // "/t/a" gives "/t"; "/t" has its slash at 0 and gives "/"; "/" gives itself.
    const qsizetype slash = key.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : key.left(slash);
  }

  void add(const QString& key, int bits) {
    // Walks up until an ancestor already exists, adding each missing one as a plain folder;
    // parentOf("/") is "/", so the walk ends once the root exists.
    for (QString parent = parentOf(key); !nodes_.contains(parent); parent = parentOf(parent)) nodes_[parent];
    // Adding a path again overwrites its bits, as when the root is given hidden-system bits after
    // being made as an ancestor.
    nodes_[key].bits = bits;
  }

  template <class Keep>
  QStringList children(const QString& folder, Keep keep) const {
    if (!nodes_.contains(folder)) throw Failure(QStringLiteral("No such folder"), PathNotFoundNumber);
    QStringList names;
    for (auto node = nodes_.cbegin(); node != nodes_.cend(); ++node) {
      // The folder itself is skipped because the root is its own parent and would otherwise list
      // itself.
      if (node.key() == folder || parentOf(node.key()) != folder) continue;
      const QString name = node.key().mid(node.key().lastIndexOf(u'/') + 1);
      if (keep(name, node->bits)) names << name;
    }
    SortAsListed(names);
    return names;
  }

  QMap<QString, Node> nodes_;
  std::map<QString, Failure> listingFailures_;
  std::map<QString, Failure> attributesFailures_;
};

}  // namespace ferrowend::testing
