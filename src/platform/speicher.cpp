#include "platform/speicher.h"

#include <cstdlib> // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void speicherEinrichten() {
#if defined(__GLIBC__)
    constexpr int kGross = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, kGross); // large buffers from the heap, not a mapping each
    mallopt(M_TRIM_THRESHOLD, kGross); // freed pages stay for the next operation
    mallopt(M_TOP_PAD, 64 << 20);      // the heap grows in steps a large table fits in
#endif
}

} // namespace platform
