#pragma once

#include <QComboBox>

namespace ferrowend {

// The drop-down of the term sets, whose selection only the user makes. QComboBox selects an entry on
// its own when entries arrive in an empty list and when the selected one is removed; "-" would then
// remove an entry nobody chose.
class TermSetBox : public QComboBox {
 public:
  explicit TermSetBox(QWidget* parent = nullptr);

 private:
  bool selectedIsGoing_ = false;
};

}  // namespace ferrowend
