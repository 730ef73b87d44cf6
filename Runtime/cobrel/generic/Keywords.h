// The runtime's fixed vocabulary: 103 names referred to by the CRC-32 of
// their text, compared with the identifiers of value layouts.
#pragma once

#include <cstdint>

namespace cobrel
{
enum eString
{
    eT = 0,
    eQ = 1,
    eS = 2,
    eGravityWeight = 43,
    ePositionX = 92,
    eQuaternionX = 95,
    eScaleX = 99,
    eLastString = 103
};

struct KeywordEntry
{
    uint32_t key;
    const char* keyword;
};

// The table, built on the first call (any thread; later callers wait for
// the build) and read-only afterwards.
const KeywordEntry* ReserveKeywordTable();
uint32_t CRCKey(int index);
}  // namespace cobrel
