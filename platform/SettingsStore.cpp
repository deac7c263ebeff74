/*
 * Converts an option's state to and from its stored text.
 */
#include "platform/SettingsStore.h"

#include "platform/Failure.h"

namespace ferrowend {

QString TruthText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool TruthValue(const QString& text) {
  if (text == u"True") return true;
  if (text == u"False") return false;
  bool isNumber = false;
  // Spaces around a number are ignored, but not around True or False: " 1 " reads true and "0.0"
  // reads false.
  const double number = text.trimmed().toDouble(&isNumber);
  if (!isNumber) throw Failure(QStringLiteral("Type mismatch"), 13);
  return number != 0;
}

}  // namespace ferrowend
