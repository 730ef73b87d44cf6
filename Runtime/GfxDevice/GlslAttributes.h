// The vertex attributes a GLSL vertex text reads, as the GLES devices name
// them, and the channels they feed. The GLES device binds each to its
// location; a device that only records takes the channels, so that what
// batches there is what batches on GLES.
#pragma once

#include <string>

class ChannelAssigns;

namespace glsl
{
// Called for each attribute the text reads, with its location and name.
using AttributeBinder = void (*)(void* context, int location, const char* name);

// Binds the channels `vertex` reads into `channels` (may be null) and hands
// each attribute to `binder` (may be null). False, with the warning, when
// one needs a location at or past `maxAttributes`: the program cannot link.
bool AssignGlslAttributes(const std::string& vertex, int maxAttributes, ChannelAssigns* channels,
                          AttributeBinder binder = nullptr, void* context = nullptr);

// Hands every attribute with a location below `maxAttributes` to `binder`:
// for programs whose text names them all (the fixed-function ones).
void ForEveryGlslAttribute(int maxAttributes, AttributeBinder binder, void* context);
}  // namespace glsl
