#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace ferrowend {

// A stretch of a text, 0-based; the match's place within a row's Value.
struct TextSpan {
  qsizetype start = 0;
  qsizetype length = 0;
  bool operator==(const TextSpan&) const = default;
};

inline constexpr char16_t LineBreakMark = u'\u21B5';  // ↵
inline constexpr char16_t TabMark = u'\u2192';        // →

// A piece of a Value as the results list draws it.
struct DisplayRun {
  QString text;
  bool match = false;  // drawn bold
  bool mark = false;   // stands for characters without a visible shape of their own
  bool operator==(const DisplayRun&) const = default;
};

// The Value as one line a reader can scan: CR, LF and CR LF each become one line-break mark, TAB a tab
// mark, other control characters their control picture. Cut into runs where the match begins and ends;
// a mark for a pair half inside the match belongs to it. Display only: the stored Value is unchanged.
QList<DisplayRun> SnippetDisplayRuns(QStringView value, TextSpan match);

// Rich text for a row's tooltip: the whole path, then the whole Value with its own line breaks and tabs,
// the match in bold. Every character of the texts is shown as text, never read as markup.
QString SnippetToolTip(QStringView file, QStringView value, TextSpan match);

}  // namespace ferrowend

Q_DECLARE_METATYPE(ferrowend::TextSpan)
