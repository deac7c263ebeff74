/*
 * Trims a name word by word from its end: "Red Fox Den" yields "Red Fox"; a single word comes back
 * unchanged.
 */
#include "app/ApplicationTitle.h"

namespace ferrowend {

QString MakeApplicationTitle(const QString& productName) {
  QString title = productName;
  do {
    const qsizetype blank = title.lastIndexOf(u' ');
    if (blank < 0) break;
    title.truncate(blank);
  } while (title.size() > 40);
  return title;
}

}  // namespace ferrowend
