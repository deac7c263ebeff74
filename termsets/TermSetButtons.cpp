/*
 * Handles the add, remove, clear and load actions of a term set list. Each step runs through an
 * ErrorTrap under a label from that action's enum, tested conditions included. After the list
 * changes, storeList formats every entry with FormatFindSets and writes the result to the FindSets
 * setting, so the stored value follows the visible list.
 */
#include "termsets/TermSetButtons.h"

#include "platform/DesignedNames.h"
#include "platform/ErrorTrap.h"
#include "platform/OpenDialog.h"
#include "platform/SettingsKeys.h"
#include "search/TermListFile.h"
#include "termsets/TermSets.h"

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

// These values are the labels passed to the trap for each step, in the order the steps run.
enum class AddTermSetLine : int {
  AskForSet = 100,
  HasAnswer = 102,
  AddSet = 104,
  IsListEmpty = 106,
  BuildStoredList = 108,
  StoreList = 116,
};

enum class RemoveTermSetLine : int { RemoveSelected = 100, BuildStoredList = 102, StoreList = 112 };

enum class ClearTermSetsLine : int { IsConfirmed = 100, ClearList = 102, ClearStoredList = 104 };

// After the open dialog's statements and the read of its result (OpenDialogLine).
enum class LoadTermSetsLine : int {
  ShowBusy = 114,
  IsSingleFile = 116,
  LoadSingleFile = 120,
  LoadFile = 134,
  AddEntries = 136,
  IsListEmpty = 138,
  BuildStoredList = 140,
  StoreList = 148,
  ShowDefault = 150,
};

QStringList entries(const TermSetList& list) {
  QStringList all;
  for (int k = 0; k < list.count(); ++k) all << list.entry(k);
  return all;
}

// Builds the stored form (one line label), then writes it (the next).
template <TrapLabel Label>
void storeList(ErrorTrap& trap, const TermSetServices& services, Label buildLine, Label storeLine) {
  QString stored;
  // The whole list is read back entry by entry, so the stored form always reflects the list after
  // the change, not only the added entry.
  trap.line(buildLine, [&] { stored = FormatFindSets(entries(services.list)); });
  trap.line(storeLine, [&] { services.settings.write(QString::fromUtf16(keys::FindSets), stored); });
}

}  // namespace

void AddTermSet(const TermSetServices& services) {
  ErrorTrap trap(WindowLocation(designed::AddTermSet), services.errors);
  QString answer;
  trap.line(AddTermSetLine::AskForSet,
            [&] { answer = services.prompts.inputBox(u"Enter set:"_s, u"search for this"_s); });
  // An empty answer adds nothing, but the list is still stored below when it is not empty.
  if (trap.test(AddTermSetLine::HasAnswer, [&] { return !answer.isEmpty(); })) {
    trap.line(AddTermSetLine::AddSet, [&] { services.list.append(answer); });
  }
  // An empty list leaves the stored value as it was.
  if (trap.test(AddTermSetLine::IsListEmpty, [&] { return services.list.count() == 0; })) return;
  storeList(trap, services, AddTermSetLine::BuildStoredList, AddTermSetLine::StoreList);
}

void RemoveTermSet(const TermSetServices& services) {
  ErrorTrap trap(WindowLocation(designed::RemoveTermSet), services.errors);
  trap.line(RemoveTermSetLine::RemoveSelected, [&] {
    const int selected = services.list.selectedIndex();
    // A negative index means no row is selected, and the unchanged list is stored anyway.
    if (selected >= 0) services.list.removeAt(selected);
  });
  storeList(trap, services, RemoveTermSetLine::BuildStoredList, RemoveTermSetLine::StoreList);
}

void ClearTermSets(const TermSetServices& services) {
  ErrorTrap trap(WindowLocation(designed::ClearTermSets), services.errors);
  if (!trap.test(ClearTermSetsLine::IsConfirmed, [&] {
        return services.prompts.askYesNo(u"Are you sure you want to clear this list??"_s);
      })) {
    return;
  }
  trap.line(ClearTermSetsLine::ClearList, [&] { services.list.clear(); });
  // The stored value is overwritten with an empty string rather than formatted from the now empty
  // list.
  trap.line(ClearTermSetsLine::ClearStoredList,
            [&] { services.settings.write(QString::fromUtf16(keys::FindSets), QString()); });
}

void LoadTermSets(const TermSetServices& services) {
  ErrorTrap trap(WindowLocation(designed::LoadTermSets), services.errors);
  const std::optional<QStringList> chosen =
      AskForFilesToOpen(trap, services.dialog, u"Load List(s) - Hold Ctrl to select multiple list files"_s,
                        u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s);
  // A cancelled dialog returns before the busy pointer is shown, so there is nothing to restore.
  if (!chosen) return;
  const QStringList& paths = *chosen;
  trap.line(LoadTermSetsLine::ShowBusy, [&] { services.setPointer(Pointer::Busy); });
  QStringList list;
  if (trap.test(LoadTermSetsLine::IsSingleFile, [&] { return paths.size() == 1; })) {
    trap.line(LoadTermSetsLine::LoadSingleFile,
              [&] { LoadListFile(list, paths.value(0), services.messages); });
  } else {
    for (const QString& path : paths) {
      // A file that cannot be read is reported here and adds nothing; the next file is loaded.
      trap.line(LoadTermSetsLine::LoadFile, [&] { LoadListFile(list, path, services.messages); });
    }
  }
  // Files are first read into a local list, and their entries are then appended to the visible
  // list in order.
  trap.line(LoadTermSetsLine::AddEntries, [&] {
    for (const QString& entry : list) services.list.append(entry);
  });
  if (!trap.test(LoadTermSetsLine::IsListEmpty, [&] { return services.list.count() == 0; }))
    storeList(trap, services, LoadTermSetsLine::BuildStoredList, LoadTermSetsLine::StoreList);
  // This runs whether or not the list was stored, so the busy pointer set above is restored.
  trap.line(LoadTermSetsLine::ShowDefault, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
