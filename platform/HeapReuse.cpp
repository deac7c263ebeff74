#include "platform/HeapReuse.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ferrowend {

void KeepFreedHeapForReuse() {
#ifdef __GLIBC__
  // Fixing the trim bound stops glibc raising its mapping bound as it goes, so that one is raised here as
  // glibc would.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace ferrowend
