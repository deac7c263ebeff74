#pragma once

#include "platform/MessageBoxes.h"

#include <QString>

namespace ferrowend {

// "Questions? Please contact Team Parvolen at " and the contact page address.
QString HelpMessageText();
void ShowHelpMessage(MessageBoxes& messages);

}  // namespace ferrowend
