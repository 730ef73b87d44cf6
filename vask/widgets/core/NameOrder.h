// The culture-aware order of names that the toolkit sorts (atlas entries,
// animation frames). Game code has no collation tables to reach, so the
// order is the toolkit's own: punctuation and symbols, then digits, then
// letters of either case, then other characters by code; where two names
// differ only in letter case, lower case comes first.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::widgets
{
// Below 0 when a sorts before b, 0 when they are the same text; null first.
int32_t CompareNames(const System::String* a, const System::String* b);
}  // namespace vask::widgets
