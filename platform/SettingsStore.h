#pragma once

#include <QString>

namespace ferrowend {

// Per-user text values of the application "Parvolen", section "Ferrowend". Each write is stored at once.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or the default when the key was never written.
  virtual QString read(const QString& key, const QString& defaultValue) const = 0;
  // Throws Failure when the store cannot be written.
  virtual void write(const QString& key, const QString& value) = 0;
};

// The stored form of an option's state.
QString TruthText(bool value);
// "True" and "False", or a number that is true unless it is 0; any other text throws Failure.
bool TruthValue(const QString& text);

}  // namespace ferrowend
