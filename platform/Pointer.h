#pragma once

namespace ferrowend {

// The main window's pointer states; the hourglass is also the window's busy mark.
enum class Pointer { Default = 0, Busy = 11, Hand = 99 };

}  // namespace ferrowend
