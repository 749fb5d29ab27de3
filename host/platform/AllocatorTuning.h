#pragma once

namespace host {

// Call first thing in main, before any thread starts. glibc raises its mmap threshold each time a
// large block is freed (the font file, the glyph atlas), so later large blocks of the renderer land
// on the heap and stay resident after they are freed; a fixed threshold keeps them returnable. The
// number of malloc arenas is capped too (each thread that allocates would otherwise get one).
void TuneAllocatorForLargeBlocks();

}  // namespace host
