#pragma once

#include <QtGlobal>

namespace ferrowend::bench {

// This process's memory in bytes, from /proc/self/status (Linux); zero where it cannot be read.
struct ProcessMemory {
  qint64 resident = 0;      // VmRSS
  qint64 peakResident = 0;  // VmHWM
};

ProcessMemory ReadProcessMemory();

}  // namespace ferrowend::bench
