#include "platform/HeapReuse.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace ferrowend {

void KeepFreedHeapForReuse() {
#if defined(M_TRIM_THRESHOLD) && defined(M_MMAP_THRESHOLD)
  // Fixing the trim bound stops glibc raising its mapping bound as it goes, so that one is raised here as
  // glibc would.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace ferrowend
