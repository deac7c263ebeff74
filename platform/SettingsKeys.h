/*
 * Names the settings keys. The option and search-term keys reuse the object names of designed
 * widgets, so renaming such a widget also changes its key; the other three are fixed texts.
 */
#pragma once

#include "platform/DesignedNames.h"

// The keys of the settings store, each a text value.
namespace ferrowend::keys {

inline constexpr const char16_t* MatchCase = designed::MatchCase.objectName;
inline constexpr const char16_t* IgnoreCase = designed::IgnoreCase.objectName;
inline constexpr const char16_t* SearchForThis = designed::SearchForThis.objectName;
inline constexpr const char16_t* SearchForMultiple = designed::SearchForMultiple.objectName;
inline constexpr const char16_t* Term = designed::TermBox.objectName;
inline constexpr char16_t FindSets[] = u"FindSets";
inline constexpr char16_t LastFolder[] = u"LastFolder";
inline constexpr char16_t Snapshot[] = u"Snapshot";

}  // namespace ferrowend::keys
