/*
 * Builds the text of the error box and the location strings that name a trapped procedure by its
 * module and procedure.
 */
#include "platform/ErrorReport.h"

#include "platform/DesignedNames.h"

namespace ferrowend {

QString ErrorReport::text() const {
  // The location ends in a space, so "in Module.Procedure " runs straight into "at line".
  return description + u"\r\n" + location + u"at line " + QString::number(line) +
         u"\r\rPlease email screenshot of this message to " + QStringView(SupportAddress);
}

namespace {

QString location(const char16_t* module, const char* procedure) {
  // The procedure name is read as Latin-1, the module name as UTF-16.
  return u"in " + QString::fromUtf16(module) + u'.' + QString::fromLatin1(procedure) + u' ';
}

}  // namespace

QString WindowLocation(const DesignedName& procedure) {
  return location(designed::WindowModule, procedure.procedure);
}

QString FolderLocation(const DesignedName& procedure) {
  return location(designed::FolderModule, procedure.procedure);
}

}  // namespace ferrowend
