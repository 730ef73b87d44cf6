// A two-level segregated-fit heap over one caller-owned memory block: constant
// time allocation and free with immediate coalescing. Blocks are 16-byte
// aligned; larger alignments are served by carving a leading free block.
// Not locked: the owner serialises access.
#pragma once

#include <cstddef>

struct TlsfHeap;

// Builds a heap inside the block (its control data lives at the front); null
// when the block is too small.
TlsfHeap* TlsfCreate(void* memory, size_t bytes);
void TlsfDestroy(TlsfHeap* heap);
void* TlsfMemalign(TlsfHeap* heap, size_t align, size_t size);
void TlsfFree(TlsfHeap* heap, void* p);
// Usable size of a block of the heap.
size_t TlsfBlockSize(const void* p);
// Grows or shrinks in place when it can, else moves within the same heap; null
// (the block untouched) when the heap has no room.
void* TlsfRealloc(TlsfHeap* heap, void* p, size_t align, size_t size);
// True when the heap's lists and physical chain are consistent.
bool TlsfCheck(TlsfHeap* heap);
using TlsfWalker = void (*)(void* p, size_t size, bool used, void* user);
void TlsfWalk(TlsfHeap* heap, TlsfWalker walker, void* user);
// Bytes the control data takes at the front of the memory block.
size_t TlsfOverhead();
