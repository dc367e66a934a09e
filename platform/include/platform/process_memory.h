// How the process's heap serves large blocks. The GL driver allocates and frees buffers of
// several hundred kilobytes many times a frame (bitmap text among others); served straight by
// the system (mmap/munmap), each one costs fresh page faults, which made a frame of the
// start-up scene take three times as long as it needs to.
#pragma once

// Keeps blocks up to 32 MiB in the heap and returns freed memory to the system only beyond
// 64 MiB. Called once at start; without effect where the allocator takes no such settings.
void KeepLargeBlocksInHeap();
