/*
 * Adapts a QComboBox to the TermSetList interface, so term-set code reads and edits the
 * drop-down's entries by index. Only a reference is kept, so the combo box must outlive the
 * adapter.
 */
#pragma once

#include "termsets/TermSetButtons.h"

#include <QComboBox>

namespace ferrowend {

// The term-set buttons' list: the window's drop-down of sets.
class ComboTermSetList : public TermSetList {
 public:
  explicit ComboTermSetList(QComboBox& combo) : combo_(combo) {}

  int count() const override { return combo_.count(); }
  QString entry(int index) const override { return combo_.itemText(index); }
  void append(const QString& text) override { combo_.addItem(text); }
  // Qt gives -1 when the box has no current entry.
  int selectedIndex() const override { return combo_.currentIndex(); }
  void removeAt(int index) override { combo_.removeItem(index); }
  void clear() override { combo_.clear(); }

 private:
  QComboBox& combo_;
};

}  // namespace ferrowend
