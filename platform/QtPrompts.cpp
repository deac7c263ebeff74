/*
 * Input and Yes/No boxes as modal Qt dialogs over the owner, titled with the set title, with CR
 * line ends converted for display.
 */
#include "platform/QtPrompts.h"

#include "platform/FocusReturn.h"
#include "platform/QtDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace ferrowend {

QString QtPrompts::inputBox(const QString& prompt, const QString& defaultText) {
  const FocusReturn focusReturn;
  bool accepted = false;
  const QString text =
      QInputDialog::getText(owner_, title_, DisplayText(prompt), QLineEdit::Normal, defaultText, &accepted);
  // A cancelled box gives the empty text even when something was typed.
  return accepted ? text : QString();
}

bool QtPrompts::askYesNo(const QString& text) {
  const FocusReturn focusReturn;
  QMessageBox box(QMessageBox::NoIcon, title_, DisplayText(text), QMessageBox::Yes | QMessageBox::No, owner_);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace ferrowend
