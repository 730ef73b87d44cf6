// The published MurmurHash2A (incremental-safe variant of MurmurHash2) over a
// byte range; value hashes of shader state and property blocks pass the seed
// 0x9747B28C.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);

// The published 64-bit MurmurHash64A over a byte range (little-endian reads).
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);
