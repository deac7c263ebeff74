#pragma once

#include <QStringList>

namespace ferrowend {

// What a file is searched for: the mode, the case option and the term or the set's entries, as a front
// end read them for that file.
struct SearchQuery {
  bool setMode = false;
  bool ignoreCase = false;
  QStringList terms;  // the single term, or the set's entries in list order
  bool operator==(const SearchQuery&) const = default;
};

// What a front end says when a run has nothing to search.
inline constexpr char16_t BlankTermMessage[] = u"You forgot to input search text";
inline constexpr char16_t NoFilesMessage[] = u"No files added.";

}  // namespace ferrowend
