#include "platform/ErrorTrap.h"

#include "platform/Failure.h"

#include <exception>

namespace ferrowend {

void ErrorTrap::reportCurrentFailure(int number) {
  QString description;
  try {
    throw;
  } catch (const Failure& failure) {
    if (endingNumber_ && failure.number() == endingNumber_) {
      ended_ = true;
      if (endingAction_) endingAction_();
      return;
    }
    description = failure.description();
  } catch (const std::exception& error) {
    description = QString::fromLocal8Bit(error.what());
  } catch (...) {
    description = QStringLiteral("Unknown error");
  }
  reporter_.showErrorReport({description, location_, number});
}

}  // namespace ferrowend
