/*
 * Builds the help text from a fixed sentence and the contact page address, then shows it in a
 * message box.
 */
#include "help/HelpMessage.h"

#include "platform/Launcher.h"

namespace ferrowend {

QString HelpMessageText() {
  QString text = QStringLiteral("Questions? Please contact Team Parvolen at ");
  text.append(QStringView(ContactPageAddress));
  return text;
}

void ShowHelpMessage(MessageBoxes& messages) {
  messages.showMessage(HelpMessageText());
}

}  // namespace ferrowend
