// The published 128-bit SpookyHash (version 2). Chains: each call takes the
// two 64-bit words as seeds and leaves the new hash in them, so a hash of
// several pieces is the same calls in a row from the zero seeds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/Hash128.h"

void SpookyHash128(const void* message, size_t length, uint64_t* hash1, uint64_t* hash2);

// Feeds bytes into a Hash128 (its two little-endian halves are the seeds).
void SpookyHashAppend(const void* message, size_t length, Hash128& hash);
template <class T>
void SpookyHashAppendValue(const T& value, Hash128& hash)
{
    SpookyHashAppend(&value, sizeof(T), hash);
}
void SpookyHashSeeds(const Hash128& hash, uint64_t& first, uint64_t& second);
Hash128 HashFromSeeds(uint64_t first, uint64_t second);
