// Our punch-through client: a peer asks the facilitator it is connected to
// for a path to another peer of the facilitator's, named by its GUID. The
// facilitator answers each side with a go-ahead (72: the other side's
// address, then a bit set on the side that asked), which the peer hands up
// as the punch-through result 74 from that address, its second byte 1 on
// the side that asked and 0 on the other. Our facilitator opens no
// translator: on one machine the path is already there, so the go-ahead is
// the whole exchange. Refusals come from the facilitator as they are
// handed up: 69 (the target is not connected to it, then its uint64 GUID),
// 71 (the connection to the target was lost, then its GUID), 73 (the
// attempt failed, then a bit set on the side that asked).
#pragma once

#include <cstdint>

#include "Platform/Native/NetTransport/SystemAddress.h"

class TransportPeer;
struct Packet;

namespace NatMessage
{
inline constexpr uint8_t kTargetNotConnected = 69;
inline constexpr uint8_t kOpenRequest = 70;
inline constexpr uint8_t kConnectionToTargetLost = 71;
inline constexpr uint8_t kGoAhead = 72;
inline constexpr uint8_t kPunchthroughFailed = 73;
inline constexpr uint8_t kPunchthroughSucceeded = 74;
}  // namespace NatMessage

class NatPunchthroughClient
{
public:
    void Attach(TransportPeer* peer);
    void Detach();
    bool IsAttached() const { return m_Peer != nullptr; }
    // 70 and the target's GUID to the facilitator; false while detached.
    bool OpenNAT(uint64_t target, const SystemAddress& facilitator);
    // Turns a go-ahead into the result it stands for; false for any other
    // packet (a go-ahead too short for its fields is left as it came).
    static bool Translate(Packet& packet);

private:
    TransportPeer* m_Peer = nullptr;
};
