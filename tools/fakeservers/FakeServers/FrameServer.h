// The game server's side of the connection: a listener on 127.0.0.1 that
// accepts one client at a time, reads its framed requests (the 9-byte head
// "vask", option, big-endian body size, then the body) and writes framed
// responses, cut at chosen offsets if asked, or closes on cue. Bodies over
// 1 MiB close the connection. Also the response frames as the server writes
// them, and the message registrations both sides need.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace System
{
class Object;
}
namespace vask::zuv::basal
{
class ZuvRequest;
}

namespace fakeservers
{
inline constexpr size_t kFrameHeadBytes = 9;
inline constexpr uint32_t kMaxFrameBody = 1u << 20;

// What start-up registers before the connection exists: the envelopes, then
// every message class in registration order. Does nothing while the
// envelopes are registered (again after a Clear of the mapping); the script
// runtime must be running.
void RegisterMessages();

// The top-level form of a message (its contract tag, length and members),
// encoded through a scratch buffer of that size.
std::vector<uint8_t> MessageBytes(System::Object* message, int32_t bufferBytes = 1 << 20);
// A response envelope with its body: the client's mapping writes no member
// of an open type, so the body's own top-level form goes in as member 4.
// body: the body message's top-level form, or empty for none.
std::vector<uint8_t> ResponseEnvelope(int32_t id, int32_t handlerID, int32_t result, const std::vector<uint8_t>& body);
// The envelope of a response object (a ZuvResponse, its Body written as above).
std::vector<uint8_t> Envelope(System::Object* envelope);
// Damaged envelopes, for the hostile replies of a scenario: one whose
// members are bytes the format cannot read (0xFF throughout), and one whose
// length says it holds 2^31 bytes.
std::vector<uint8_t> MalformedEnvelope(int32_t id, int32_t handlerID, int32_t result);
std::vector<uint8_t> EnvelopeOfHugeCount(int32_t id, int32_t handlerID, int32_t result);
// The top-level form of a store's pairs whose one value is a string of that
// many megabytes.
std::vector<uint8_t> BodyWithHugeString(int32_t megabytes);
// "vask", the option, the body size big-endian, the body.
std::vector<uint8_t> FrameOf(const std::vector<uint8_t>& body, uint8_t option = 0);
// A request envelope read back; raises the format's exception on bad bytes.
vask::zuv::basal::ZuvRequest* DecodeRequest(const std::vector<uint8_t>& body);

struct ReceivedFrame
{
    uint8_t head[kFrameHeadBytes] = {};
    std::vector<uint8_t> body;

    bool SignOK() const { return head[0] == 'v' && head[1] == 'a' && head[2] == 's' && head[3] == 'k'; }
    uint8_t Option() const { return head[4]; }
    // The head's size, as sent (negative sizes read as their unsigned value).
    uint32_t Size() const;
};

enum class FrameRead
{
    Frame,     // a whole frame
    Closed,    // the client closed the connection (or it failed)
    TooLarge,  // a body over 1 MiB: the connection is closed
    Stopped,   // the stop flag was raised while waiting
};

class FrameServer
{
public:
    // port 0: the system picks one.
    explicit FrameServer(int port = 0);
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    bool Listening() const { return m_Listen >= 0; }
    const std::string& Error() const { return m_Error; }
    int Port() const { return m_Port; }
    std::string Address() const;

    // Waits for the next client (closing any earlier one). False when the
    // stop flag rose first.
    bool Accept(const std::atomic<bool>* stop = nullptr);
    bool Connected() const { return m_Peer >= 0; }

    FrameRead ReadFrame(ReceivedFrame& frame, const std::atomic<bool>* stop = nullptr);
    // Writes bytes cut at the given offsets, one write per piece; false when a write failed.
    bool Write(const std::vector<uint8_t>& bytes, std::vector<size_t> cuts = {});
    void Close();
    // Ends the stream toward the client but keeps reading what it writes.
    void CloseOutput();

private:
    bool ReadExactly(uint8_t* to, size_t n, const std::atomic<bool>* stop, bool& stopped);

    int m_Listen = -1;
    int m_Peer = -1;
    int m_Port = 0;
    std::string m_Error;
};
}  // namespace fakeservers
