#pragma once

#include "platform/CommonDialog.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"
#include "platform/Pointer.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ferrowend {

// The set list (the drop-down beside the four buttons) as the buttons use it.
class TermSetList {
 public:
  virtual ~TermSetList() = default;
  virtual int count() const = 0;
  virtual QString entry(int index) const = 0;  // 0-based
  virtual void append(const QString& entry) = 0;
  virtual int selectedIndex() const = 0;  // -1 when nothing is selected
  virtual void removeAt(int index) = 0;
  virtual void clear() = 0;
};

struct TermSetServices {
  TermSetList& list;
  Prompts& prompts;
  MessageBoxes& messages;
  ErrorReporter& errors;
  CommonDialog& dialog;
  SettingsStore& settings;
  std::function<void(Pointer)> setPointer;
};

// "+": asks for an entry and appends it unchanged.
void AddTermSet(const TermSetServices& services);
// "-": removes the selected entry and stores the list, also when nothing was selected.
void RemoveTermSet(const TermSetServices& services);
// "Clr": after a Yes, empties the list and stores the empty text.
void ClearTermSets(const TermSetServices& services);
// "Load": appends the non-blank lines of the chosen list files.
void LoadTermSets(const TermSetServices& services);

}  // namespace ferrowend
