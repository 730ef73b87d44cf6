// The game's seeded generator: a 48-bit linear congruential generator whose
// whole state is one seed, so that a battle repeats exactly from its seed.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
class JRandom : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Seeds from the clock: the milliseconds since the Unix epoch.
    void Ctor();
    void Ctor(int64_t seed) { SetSeed(seed); }

    KELTO_METHOD_DECL(void, SetSeed, (int64_t seed));
    // One step, then the top `bits` (1 to 48) bits of the state.
    KELTO_METHOD_DECL(int64_t, Next, (int32_t bits));
    // 0 to n - 1, every value equally likely; ArgumentException for n <= 0.
    KELTO_OVERLOAD_DECL(int32_t, NextInt, (int32_t n));
    // min to max - 1; the difference wraps in 32 bits, as the callers expect.
    KELTO_OVERLOAD_DECL(int32_t, NextInt, (int32_t min, int32_t max));

    KELTO_LITERAL(int64_t, Multiplier, 0x5DEECE66DLL);
    KELTO_LITERAL(int64_t, Addend, 0xBLL);
    KELTO_LITERAL(int64_t, Mask, (1LL << 48) - 1);

    KELTO_MEMBER(int64_t, seed);
};
}  // namespace vask::zuv::basal
