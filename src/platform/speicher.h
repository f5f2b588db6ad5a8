#pragma once
// How the program takes its memory.

namespace platform {

// Large tables pass through buffers of tens of megabytes (the bytes of a file, its decoded text,
// a new text to write). The C library would give each such buffer a mapping of its own and hand
// it back when it is freed, so every read and every save would have the system fault in and
// clear its pages anew. Taken from the heap and kept there, the pages one operation used serve the
// next. Called once at the start, before the first table is read.
void speicherEinrichten();

} // namespace platform
