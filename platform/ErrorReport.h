#pragma once

#include <QString>

namespace ferrowend {

inline constexpr char16_t SupportAddress[] = u"support@parvolen.example";
inline constexpr char16_t ErrorReportTitle[] = u"Application Error";

// What failed, in which trapped procedure, at which numbered line.
struct ErrorReport {
  QString description;
  QString location;
  int line = 0;

  // The text of the "Application Error" box.
  QString text() const;
  bool operator==(const ErrorReport&) const = default;
};

struct DesignedName;

// Location texts of the trapped procedures: handlers of the main window, and the folder enumeration.
QString WindowLocation(const DesignedName& procedure);
QString FolderLocation(const DesignedName& procedure);

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // Shows the report and returns when the user has acknowledged it.
  virtual void showErrorReport(const ErrorReport& report) = 0;
};

}  // namespace ferrowend
