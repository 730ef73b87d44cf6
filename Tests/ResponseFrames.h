// Frames as the game server writes them, for the connection's tests and
// benchmarks: an envelope in the tag-based format behind the 9-byte head.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "vask/core/ProtoEx.h"
#include "vask/zuv/basal/BytesList.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

namespace vask::zuv::testing
{
namespace detail
{
inline std::vector<uint8_t> TopLevel(System::Object* message)
{
    vask::core::BytesList* data = nullptr;
    vask::core::ProtoEx::Serialize(message, data);
    vask::core::ByteArray* bytes = data->ToByteArray();
    return std::vector<uint8_t>(bytes->Elements(), bytes->Elements() + bytes->m_Length);
}

inline size_t VarintEnd(const std::vector<uint8_t>& bytes, size_t at)
{
    while (at < bytes.size() && (bytes[at] & 0x80) != 0)
        ++at;
    return at + 1;
}

inline void PutVarint(std::vector<uint8_t>& out, uint32_t value)
{
    while (value >= 0x80)
    {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}
}  // namespace detail

// The body of a response envelope as the game server writes it. The client's
// mapping writes no member of an open type, so the fake writes `Body` itself:
// the message's own top-level form (the tag naming its contract, then its
// length and members) with the tag's right value set to field 4, appended to
// the envelope's members.
inline std::vector<uint8_t> Envelope(System::Object* envelope)
{
    std::vector<uint8_t> bytes = detail::TopLevel(envelope);
    auto* response = dynamic_cast<vask::zuv::basal::ZuvResponse*>(envelope);
    if (response == nullptr || response->get_Body() == nullptr)
        return bytes;
    std::vector<uint8_t> body = detail::TopLevel(response->get_Body());
    size_t right = detail::VarintEnd(body, 0);
    if (body.at(right) != 0)  // a top-level message has field 0
        throw std::logic_error("unexpected top-level tag");
    body[right] = 4 << 2;
    // The envelope: its tag (two varints), its members' length, its members.
    size_t lengthAt = detail::VarintEnd(bytes, detail::VarintEnd(bytes, 0));
    size_t membersAt = detail::VarintEnd(bytes, lengthAt);
    std::vector<uint8_t> members(bytes.begin() + static_cast<std::ptrdiff_t>(membersAt), bytes.end());
    members.insert(members.end(), body.begin(), body.end());
    std::vector<uint8_t> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lengthAt));
    detail::PutVarint(out, static_cast<uint32_t>(members.size()));
    out.insert(out.end(), members.begin(), members.end());
    return out;
}

// The frame of an envelope: "vask", option 0, the body size big-endian, the body.
inline std::vector<uint8_t> Frame(System::Object* envelope, uint8_t option = 0)
{
    std::vector<uint8_t> body = Envelope(envelope);
    auto size = static_cast<uint32_t>(body.size());
    std::vector<uint8_t> frame{'v', 'a', 's', 'k', option, static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                               static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

}  // namespace vask::zuv::testing
