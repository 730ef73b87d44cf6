// Our addition to the kit: the writing side of its sub-sound bank, which
// createSound reads (each sub-sound a WAV, Ogg Vorbis or MPEG resource).
#pragma once

#include <cstdint>
#include <vector>

namespace FMOD
{
// At most this many sub-sounds, each below 4 GiB with the bank.
constexpr uint32_t kMaxBankSubSounds = 4096;

// "SBNK", version 1, the count, then each sub-sound's offset and size from
// the bank's start, then the sounds; empty when the sounds do not fit.
std::vector<uint8_t> WriteSubSoundBank(const std::vector<std::vector<uint8_t>>& sounds);
}  // namespace FMOD
