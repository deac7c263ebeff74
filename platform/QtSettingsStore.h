#pragma once

#include "platform/SettingsStore.h"

#include <QSettings>

namespace ferrowend {

// The settings store on QSettings: the user's Parvolen.conf in the XDG config folder, group [Ferrowend].
class QtSettingsStore : public SettingsStore {
 public:
  QtSettingsStore();
  QString read(const QString& key, const QString& defaultValue) const override;
  void write(const QString& key, const QString& value) override;

 private:
  mutable QSettings settings_;
};

}  // namespace ferrowend
