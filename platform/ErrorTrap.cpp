/*
 * Decides, for a failure ErrorTrap caught, whether it ends the procedure or is reported.
 */
#include "platform/ErrorTrap.h"

#include "platform/Failure.h"

#include <exception>

namespace ferrowend {

void ErrorTrap::reportCurrentFailure(int number) {
  try {
    // Rethrows the exception being handled, so this runs only inside a catch block.
    throw;
  } catch (const Failure& failure) {
    if (endingNumber_ && failure.number() == endingNumber_) {
      ended_ = true;
      if (endingAction_) endingAction_();
      return;
    }
  } catch (...) {
  }
  reporter_.showErrorReport({DescribeFailure(std::current_exception()), location_, number});
}

}  // namespace ferrowend
