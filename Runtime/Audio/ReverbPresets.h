// The 27 reverb settings a reverb zone or the reverb filter can take by
// number; row 0 is "off", row 1 the default room.
#pragma once

#include "Platform/Native/FMOD/fmod.h"

constexpr int kReverbPresetCount = 27;
// The reverb of a user preset (any number past the table) carries these flags.
constexpr unsigned int kUserReverbFlags = 831;

// Row `preset` of the table; null outside 0 to 26.
const FMOD_REVERB_PROPERTIES* GetReverbPreset(int preset);
