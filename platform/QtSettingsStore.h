#pragma once

#include "platform/SettingsStore.h"

namespace ferrowend {

// The settings store on QSettings: the user's Parvolen.conf in the XDG config folder, group [Ferrowend].
class QtSettingsStore : public SettingsStore {
 public:
  explicit QtSettingsStore(QString file = UserSettingsFile());

  // Throws Failure when the file exists but cannot be read, or is not a regular file.
  QString read(const QString& key, const QString& defaultValue) const override;
  // Throws Failure when this write did not reach the file. A file that is not a regular one (FIFO,
  // device, folder, also through a link) is neither written nor replaced.
  void write(const QString& key, const QString& value) override;

  // Where QSettings keeps the user's settings of the organization "Parvolen" with no application name.
  static QString UserSettingsFile();

 private:
  QString file_;
};

}  // namespace ferrowend
