#pragma once

#include "platform/SettingsStore.h"

namespace ferrowend {

// The settings store on QSettings: the user's Parvolen.conf in the XDG config folder, group [Ferrowend].
class QtSettingsStore : public SettingsStore {
 public:
  // Throws Failure when the file exists but cannot be read.
  QString read(const QString& key, const QString& defaultValue) const override;
  // Throws Failure when this write did not reach the file.
  void write(const QString& key, const QString& value) override;
};

}  // namespace ferrowend
