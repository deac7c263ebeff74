#pragma once

#include "fakes/FakeOutputs.h"

#include <QByteArray>

namespace ferrowend::testing {

// A results table of `count` rows, and the results text file it gives.
inline FakeTable RowsTable(int count) {
  FakeTable table;
  for (int row = 0; row < count; ++row)
    table.rows.push_back({{QStringLiteral("/site/page-%1.html").arg(row), QStringLiteral("...needle...")}});
  return table;
}

inline QByteArray RowsText(int count) {
  QByteArray text = "File\tValue\t\r\n";
  for (int row = 0; row < count; ++row)
    text += "/site/page-" + QByteArray::number(row) + ".html\t...needle...\t\r\n";
  return text;
}

}  // namespace ferrowend::testing
