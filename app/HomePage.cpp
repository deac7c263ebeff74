/*
 * Opens the home page when the drawn number truncates to 6, giving n 7.
 */
#include "app/HomePage.h"

namespace ferrowend {

void MaybeOpenHomePage(RandomSource& random, Launcher& launcher) {
  const int n = static_cast<int>(random.next() * 100) + 1;
  if (n == 7) launcher.openUrl(QUrl(QString::fromUtf16(HomePageAddress)));
}

}  // namespace ferrowend
