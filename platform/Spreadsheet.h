#pragma once

#include "platform/Workbook.h"

#include <QString>

#include <memory>

namespace ferrowend {

// The desktop's spreadsheet application and the workbooks handed to it.
class Spreadsheet {
 public:
  virtual ~Spreadsheet() = default;
  virtual bool isInstalled() = 0;
  // A new workbook file of this user's own; throws Failure when none can be made.
  virtual std::unique_ptr<Workbook> newWorkbook() = 0;
  // Shows the workbook as a new untitled document; nothing waits for the application.
  virtual void open(const QString& path) = 0;
};

}  // namespace ferrowend
