#pragma once

namespace ferrowend {

// Rows made ahead on a worker are freed on the run's thread a file at a time; trimming the worker's heap
// after each would hand the pages back only to fault them in again for the next file. Called first thing
// in main by every program that searches ahead.
void KeepFreedHeapForReuse();

}  // namespace ferrowend
