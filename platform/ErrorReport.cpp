#include "platform/ErrorReport.h"

namespace ferrowend {

QString ErrorReport::text() const {
  return description + u"\r\n" + location + u"at line " + QString::number(line) +
         u"\r\rPlease email screenshot of this message to " + QStringView(SupportAddress);
}

QString FormLocation(const char* procedure) {
  return u"in FerrowendApp2021/08/31.Form1." + QString::fromLatin1(procedure) + u' ';
}

QString AddFolderLocation(const char* procedure) {
  return u"in TavrelTitle2021/08/31.AddFolder." + QString::fromLatin1(procedure) + u' ';
}

}  // namespace ferrowend
