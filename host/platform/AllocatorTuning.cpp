#include "host/platform/AllocatorTuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace host {

void TuneAllocatorForLargeBlocks() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
  // glibc's own starting value; setting it explicitly turns the dynamic raising off.
  constexpr int kMmapThreshold = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  // The software renderer's worker threads would each get an arena of their own, mostly idle.
  constexpr int kArenas = 2;
  mallopt(M_ARENA_MAX, kArenas);
#endif
}

}  // namespace host
