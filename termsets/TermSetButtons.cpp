#include "termsets/TermSetButtons.h"

#include "platform/ErrorTrap.h"
#include "platform/MultiSelect.h"
#include "platform/SettingsKeys.h"
#include "search/TermListFile.h"
#include "termsets/TermSets.h"

namespace ferrowend {
namespace {

using namespace Qt::Literals::StringLiterals;

QStringList entries(const TermSetList& list) {
  QStringList all;
  for (int k = 0; k < list.count(); ++k) all << list.entry(k);
  return all;
}

// Builds the stored form (one line label), then writes it (the next).
void storeList(ErrorTrap& trap, const TermSetServices& services, int buildLine, int storeLine) {
  QString stored;
  trap.line(buildLine, [&] { stored = FormatFindSets(entries(services.list)); });
  trap.line(storeLine, [&] { services.settings.write(QString::fromUtf16(keys::FindSets), stored); });
}

}  // namespace

void AddTermSet(const TermSetServices& services) {
  ErrorTrap trap(FormLocation("PushButton12_Click"), services.errors);
  QString answer;
  trap.line(100, [&] { answer = services.prompts.inputBox(u"Enter set:"_s, u"search for this"_s); });
  if (trap.test(102, [&] { return !answer.isEmpty(); })) {
    trap.line(104, [&] { services.list.append(answer); });
  }
  if (trap.test(106, [&] { return services.list.count() == 0; })) return;
  storeList(trap, services, 108, 116);
}

void RemoveTermSet(const TermSetServices& services) {
  ErrorTrap trap(FormLocation("PushButton14_Click"), services.errors);
  trap.line(100, [&] {
    const int selected = services.list.selectedIndex();
    if (selected >= 0) services.list.removeAt(selected);
  });
  storeList(trap, services, 102, 112);
}

void ClearTermSets(const TermSetServices& services) {
  ErrorTrap trap(FormLocation("PushButton15_Click"), services.errors);
  if (!trap.test(
          100, [&] { return services.prompts.askYesNo(u"Are you sure you want to clear this list??"_s); })) {
    return;
  }
  trap.line(102, [&] { services.list.clear(); });
  trap.line(104, [&] { services.settings.write(QString::fromUtf16(keys::FindSets), QString()); });
}

void LoadTermSets(const TermSetServices& services) {
  ErrorTrap trap(FormLocation("PushButton16_Click"), services.errors);
  CommonDialog& dialog = services.dialog;
  trap.line(100, [&] { dialog.FileName.clear(); });
  trap.line(102, [&] { dialog.Flags = CommonDialog::OpenFlags; });
  trap.line(104, [&] { dialog.DialogTitle = u"Load List(s) - Hold Ctrl to select multiple list files"_s; });
  trap.line(106, [&] { dialog.Filter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s; });
  trap.line(108, [&] { dialog.ShowOpen(); });
  if (trap.test(110, [&] { return dialog.FileName.isEmpty(); })) return;

  QStringList paths;
  trap.line(112, [&] { paths = SelectedPaths(dialog.FileName); });
  trap.line(114, [&] { services.setPointer(Pointer::Busy); });
  QStringList list;
  if (trap.test(116, [&] { return paths.size() == 1; })) {
    trap.line(120, [&] { LoadListFile(list, paths.value(0), services.messages); });
  } else {
    for (const QString& path : paths) {
      // A file that cannot be read is reported here and adds nothing; the next file is loaded.
      trap.line(134, [&] { LoadListFile(list, path, services.messages); });
    }
  }
  trap.line(136, [&] {
    for (const QString& entry : list) services.list.append(entry);
  });
  if (!trap.test(138, [&] { return services.list.count() == 0; })) storeList(trap, services, 140, 148);
  trap.line(150, [&] { services.setPointer(Pointer::Default); });
}

}  // namespace ferrowend
