#pragma once

#include <QString>

namespace ferrowend {

inline constexpr char16_t ProductName[] = u"Ferrowend";

// The product name cut at its last blank, at least once and then while it is longer than 40 characters.
// A name without a blank is kept whole.
QString MakeApplicationTitle(const QString& productName);

}  // namespace ferrowend
