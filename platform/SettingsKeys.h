#pragma once

// The keys of the settings store, each a text value.
namespace ferrowend::keys {

inline constexpr char16_t Option1[] = u"Option1";
inline constexpr char16_t Option2[] = u"Option2";
inline constexpr char16_t Option3[] = u"Option3";
inline constexpr char16_t Option4[] = u"Option4";
inline constexpr char16_t Text1[] = u"Text1";
inline constexpr char16_t FindSets[] = u"FindSets";
inline constexpr char16_t LastFolder[] = u"LastFolder";
inline constexpr char16_t Snapshot[] = u"Snapshot";

}  // namespace ferrowend::keys
