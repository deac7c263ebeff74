#include "app/TermSetBox.h"

namespace ferrowend {

// QComboBox reacts to its model first (it connected in its own constructor); these undo its choice.
TermSetBox::TermSetBox(QWidget* parent) : QComboBox(parent) {
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    if (first == 0 && last + 1 == count()) setCurrentIndex(-1);
  });
  connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) {
            selectedIsGoing_ = currentIndex() >= first && currentIndex() <= last;
          });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] {
    if (selectedIsGoing_) setCurrentIndex(-1);
    selectedIsGoing_ = false;
  });
}

}  // namespace ferrowend
