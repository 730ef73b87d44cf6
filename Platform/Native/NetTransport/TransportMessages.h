// The first byte of every packet the transport hands up: its own
// notifications below 135 that the layer above dispatches on.
#pragma once

#include <cstdint>

namespace TransportMessage
{
inline constexpr uint8_t kRemoteProcedureCall = 11;
inline constexpr uint8_t kConnectionRequestAccepted = 14;
inline constexpr uint8_t kConnectionAttemptFailed = 15;
inline constexpr uint8_t kAlreadyConnected = 16;
inline constexpr uint8_t kNewIncomingConnection = 17;
inline constexpr uint8_t kNoFreeIncomingConnections = 18;
inline constexpr uint8_t kDisconnectionNotification = 19;
inline constexpr uint8_t kConnectionLost = 20;
inline constexpr uint8_t kPublicKeyMismatch = 21;
inline constexpr uint8_t kConnectionBanned = 22;
inline constexpr uint8_t kInvalidPassword = 23;
inline constexpr uint8_t kModifiedPacket = 26;
inline constexpr uint8_t kTimestamp = 27;
inline constexpr uint8_t kPong = 28;
// Our NAT type detection: a request to the tester, answered by 108 with the
// type code as its second byte.
inline constexpr uint8_t kNatTypeDetectionRequest = 107;
inline constexpr uint8_t kNatTypeDetectionResult = 108;
}  // namespace TransportMessage

enum class PacketPriority : uint8_t
{
    kImmediate,
    kHigh,
    kMedium,
    kLow,
};

enum class PacketReliability : uint8_t
{
    kUnreliableSequenced,
    kReliableOrdered,
};
