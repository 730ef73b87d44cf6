// Frames as the game server writes them, for the connection's tests and
// benchmarks: an envelope in the tag-based format behind the 9-byte head
// (tools/fakeservers/FakeServers/FrameServer.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fakeservers/FakeServers/FrameServer.h"

namespace vask::zuv::testing
{
using fakeservers::Envelope;

// The frame of an envelope: "vask", the option, the body size big-endian, the body.
inline std::vector<uint8_t> Frame(System::Object* envelope, uint8_t option = 0)
{
    return fakeservers::FrameOf(fakeservers::Envelope(envelope), option);
}
}  // namespace vask::zuv::testing
