/*
 * Builds the byte forms the fake game server sends and reads, and runs the loopback socket they
 * travel on. On the way out a message goes through MessageBytes, gets its body spliced in by
 * WithBody and its head from FrameOf, and leaves through Write. On the way in ReadFrame collects a
 * head and body, and DecodeRequest turns the body into a ZuvRequest. The damaged forms start from
 * a good ResponseEnvelope and spoil one part of it. FrameServer holds one listener and at most one
 * client, and its waits for a client or for bytes can be ended by a stop flag.
 */
#include "tools/fakeservers/FakeServers/FrameServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "tools/fakeservers/HttpServer/HttpServer.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/core/ProtoExTags.h"
#include "vask/dto/DBPairDTO.h"
#include "vask/dto/DBPairListDTO.h"
#include "vask/dto/DTORegistration.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

namespace fakeservers
{
namespace
{
// Length of one wait in poll, and so about the longest a raised stop flag goes unnoticed while
// Accept or ReadExactly is idle.
constexpr int kPollMs = 20;
// A whole login answer needs more than the format's default scratch buffer.
constexpr int32_t kEncodeBuffer = 1 << 20;

// Gives the offset just past the varint that starts at `at`: for 0xAC 0x02 at offset 0 that is 2.
// If the bytes run out before the varint ends, the result is past the end of the vector, so
// unchecked input needs a bounds test before the offset is used.
size_t VarintEnd(const std::vector<uint8_t>& bytes, size_t at)
{
    while (at < bytes.size() && (bytes[at] & 0x80) != 0)
        ++at;
    return at + 1;
}

// Writes seven bits a byte, lowest first, with the high bit set on all but the last byte. 300
// gives 0xAC 0x02, and 0 still gives one byte.
void PutVarint(std::vector<uint8_t>& out, uint32_t value)
{
    while (value >= 0x80)
    {
        // The cast keeps the low eight bits only; the higher ones wait for the next rounds.
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Appends `body` (a top-level message) to the envelope's members as member 4.
std::vector<uint8_t> WithBody(const std::vector<uint8_t>& envelope, std::vector<uint8_t> body)
{
    if (body.empty())
        return envelope;
    // The tag is two varints, and the second carries the field number, so `right` is the offset of
    // that second one.
    size_t right = VarintEnd(body, 0);
    if (right >= body.size() || body[right] != 0)  // a top-level message has field 0
        throw std::invalid_argument("a body must be a message's top-level form");
    // The field number sits above two low bits, so member 4 is stored as 16. Like the 0 it
    // replaces, that takes one byte, so the body's own length and everything after it stay valid.
    body[right] = 4 << 2;
    // The envelope: its tag (two varints), its members' length, its members.
    size_t lengthAt = VarintEnd(envelope, VarintEnd(envelope, 0));
    size_t membersAt = VarintEnd(envelope, lengthAt);
    std::vector<uint8_t> members(envelope.begin() + static_cast<std::ptrdiff_t>(membersAt), envelope.end());
    members.insert(members.end(), body.begin(), body.end());
    std::vector<uint8_t> out(envelope.begin(), envelope.begin() + static_cast<std::ptrdiff_t>(lengthAt));
    // The length is written anew because its varint can grow: 100 bytes of members joined by a
    // 200-byte body turn one length byte (0x64) into two (0xAC 0x02).
    PutVarint(out, static_cast<uint32_t>(members.size()));
    out.insert(out.end(), members.begin(), members.end());
    return out;
}
}  // namespace

void RegisterMessages()
{
    // Again whenever the mapping was cleared since (the game's context
    // clears it when it is disposed).
    if (vask::core::MessageMapping::Has(Kelto::ClassOf<vask::zuv::basal::ZuvRequest>()))
        return;
    vask::core::RawProtoExIDs::Touch();
    vask::core::MessageMapping::RegistType<vask::zuv::basal::ZuvRequest>();
    vask::core::MessageMapping::RegistType<vask::zuv::basal::ZuvResponse>();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
        vask::core::MessageMapping::RegistType(k);
}

std::vector<uint8_t> MessageBytes(System::Object* message, int32_t bufferBytes)
{
    // Serialize hands its output back through this reference. The bytes are then copied into a
    // vector, so callers hold plain memory and no script object.
    vask::core::BytesList* data = nullptr;
    vask::core::ProtoEx::Serialize(message, vask::core::ByteArray::New(bufferBytes), 0, data);
    vask::core::ByteArray* bytes = data->ToByteArray();
    return std::vector<uint8_t>(bytes->Elements(), bytes->Elements() + bytes->m_Length);
}

std::vector<uint8_t> ResponseEnvelope(int32_t id, int32_t handlerID, int32_t result, const std::vector<uint8_t>& body)
{
    auto* r = Kelto::New<vask::zuv::basal::ZuvResponse>();
    r->set_ID(id);
    r->set_HandlerID(handlerID);
    r->set_Result(result);
    return WithBody(MessageBytes(r), body);
}

std::vector<uint8_t> Envelope(System::Object* envelope)
{
    // Anything but a ZuvResponse with a Body is encoded as it stands; only a Body needs the
    // splice.
    auto* response = dynamic_cast<vask::zuv::basal::ZuvResponse*>(envelope);
    if (response == nullptr || response->get_Body() == nullptr)
        return MessageBytes(envelope);
    return WithBody(MessageBytes(envelope), MessageBytes(response->get_Body()));
}

namespace
{
// Where an envelope's members begin: after its tag (two varints) and its length.
size_t MembersAt(const std::vector<uint8_t>& envelope, size_t& lengthAt)
{
    // lengthAt goes back to the caller too, for one that replaces the length and keeps the tag
    // before it.
    lengthAt = VarintEnd(envelope, VarintEnd(envelope, 0));
    return VarintEnd(envelope, lengthAt);
}
}  // namespace

std::vector<uint8_t> MalformedEnvelope(int32_t id, int32_t handlerID, int32_t result)
{
    std::vector<uint8_t> envelope = ResponseEnvelope(id, handlerID, result, {});
    size_t lengthAt = 0;
    const size_t membersAt = MembersAt(envelope, lengthAt);
    // Tag and length stay as they were, so a reader gets as far as the members before it meets the
    // damage. Each 0xFF has the varint continuation bit set, so no varint among them ever ends.
    std::fill(envelope.begin() + static_cast<std::ptrdiff_t>(membersAt), envelope.end(), uint8_t{0xFF});
    return envelope;
}

std::vector<uint8_t> EnvelopeOfHugeCount(int32_t id, int32_t handlerID, int32_t result)
{
    const std::vector<uint8_t> envelope = ResponseEnvelope(id, handlerID, result, {});
    size_t lengthAt = 0;
    const size_t membersAt = MembersAt(envelope, lengthAt);
    std::vector<uint8_t> out(envelope.begin(), envelope.begin() + static_cast<std::ptrdiff_t>(lengthAt));
    // 2^31 is one more than an int32_t can hold and encodes as 0x80 0x80 0x80 0x80 0x08. The
    // members that follow are the real, short ones, and FrameOf still states the true frame size,
    // so only this inner length is false.
    PutVarint(out, uint32_t{1} << 31);
    out.insert(out.end(), envelope.begin() + static_cast<std::ptrdiff_t>(membersAt), envelope.end());
    return out;
}

std::vector<uint8_t> BodyWithHugeString(int32_t megabytes)
{
    // Widened before the shift so the product is not computed in 32 bits. The buffer size passed
    // below must still fit an int32_t, which holds up to 2046 megabytes.
    const size_t bytes = size_t(megabytes) << 20;
    auto* pair = Kelto::New<dto::DBPairDTO>();
    pair->set_key(1);
    pair->set_value(Kelto::Str(std::string(bytes, 'x')));
    auto* pairs = Kelto::New<System::Collections::Generic::List<dto::DBPairDTO*>>();
    pairs->Add(pair);
    auto* list = Kelto::New<dto::DBPairListDTO>();
    list->set_pairList(pairs);
    return MessageBytes(list, static_cast<int32_t>(bytes + kEncodeBuffer));
}

std::vector<uint8_t> FrameOf(const std::vector<uint8_t>& body, uint8_t option)
{
    // The size goes out highest byte first: 300 becomes 0, 0, 1, 0x2C. kMaxFrameBody is not
    // applied here, since it limits what is read and a reply may be larger.
    auto size = static_cast<uint32_t>(body.size());
    const uint8_t head[kFrameHeadBytes] = {'v', 'a', 's', 'k', option, static_cast<uint8_t>(size >> 24),
                                           static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 8),
                                           static_cast<uint8_t>(size)};
    std::vector<uint8_t> frame(kFrameHeadBytes + body.size());
    std::copy(head, head + kFrameHeadBytes, frame.begin());
    std::copy(body.begin(), body.end(), frame.begin() + kFrameHeadBytes);
    return frame;
}

vask::zuv::basal::ZuvRequest* DecodeRequest(const std::vector<uint8_t>& body)
{
    auto* bytes = vask::core::ByteArray::New(static_cast<int32_t>(body.size()));
    std::copy(body.begin(), body.end(), bytes->Elements());
    // Starts as null, so a caller has to be ready for a null result as well as for the exception.
    vask::zuv::basal::ZuvRequest* request = nullptr;
    vask::core::ProtoEx::Deserialize<vask::zuv::basal::ZuvRequest>(bytes, 0, request);
    return request;
}

uint32_t ReceivedFrame::Size() const
{
    // Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more does not
    // land in an int's sign bit. FF FF FF FE reads as 4294967294, which ReadFrame then turns away
    // as too large.
    return (uint32_t{head[5]} << 24) | (uint32_t{head[6]} << 16) | (uint32_t{head[7]} << 8) | head[8];
}

FrameServer::FrameServer(int port)
{
    m_Listen = fakehttp::ListenOnLoopback(port, 4, m_Port, m_Error);
}

std::string FrameServer::Address() const
{
    return fakehttp::BoundAddress(m_Listen);
}

FrameServer::~FrameServer()
{
    Close();
    if (m_Listen >= 0)
        close(m_Listen);
}

bool FrameServer::Accept(const std::atomic<bool>* stop)
{
    // The earlier client goes first, so m_Peer never holds two connections in turn without a close
    // between them.
    Close();
    // Without a listener this returns false at once. A failed poll or accept is simply tried
    // again, and with no stop flag the wait has no end.
    while (m_Listen >= 0)
    {
        if (stop != nullptr && stop->load())
            return false;
        pollfd poll_fd{m_Listen, POLLIN, 0};
        if (poll(&poll_fd, 1, kPollMs) <= 0)
            continue;
        const int peer = accept(m_Listen, nullptr, nullptr);
        if (peer < 0)
            continue;
        const int yes = 1;
        // Turns off the coalescing of small writes, so the pieces that Write cuts are not held
        // back to be joined.
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        m_Peer = peer;
        return true;
    }
    return false;
}

// Gathers n bytes over as many recv calls as they take, for a head may arrive as 4 bytes and then
// 5. `stopped` is set only when the flag ended the wait, which lets ReadFrame tell that from a
// closed connection. With n of 0, as for an empty body, it succeeds without touching the socket.
bool FrameServer::ReadExactly(uint8_t* to, size_t n, const std::atomic<bool>* stop, bool& stopped)
{
    size_t got = 0;
    while (got < n)
    {
        if (stop != nullptr && stop->load())
        {
            stopped = true;
            return false;
        }
        pollfd poll_fd{m_Peer, POLLIN, 0};
        if (poll(&poll_fd, 1, kPollMs) <= 0)
            continue;
        const ssize_t r = recv(m_Peer, to + got, n - got, 0);
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    return true;
}

FrameRead FrameServer::ReadFrame(ReceivedFrame& frame, const std::atomic<bool>* stop)
{
    if (m_Peer < 0)
        return FrameRead::Closed;
    bool stopped = false;
    // After Closed or Stopped the descriptor stays open and part of a frame may be consumed, so
    // the caller has to Close before it can read from a frame's start again. The sign is not
    // examined here; that is left to the caller.
    if (!ReadExactly(frame.head, kFrameHeadBytes, stop, stopped))
        return stopped ? FrameRead::Stopped : FrameRead::Closed;
    // Tested before the body is allocated, so a head alone cannot ask for gigabytes.
    if (frame.Size() > kMaxFrameBody)
    {
        Close();
        return FrameRead::TooLarge;
    }
    frame.body.assign(frame.Size(), 0);
    if (!ReadExactly(frame.body.data(), frame.body.size(), stop, stopped))
        return stopped ? FrameRead::Stopped : FrameRead::Closed;
    return FrameRead::Frame;
}

bool FrameServer::Write(const std::vector<uint8_t>& bytes, std::vector<size_t> cuts)
{
    if (m_Peer < 0)
        return false;
    // The end counts as the last cut, so the remainder is sent too. Cuts should rise: one at or
    // before `from` sends nothing, and one past the end is clipped. Ten bytes with cuts {4, 20} go
    // as 4 and 6.
    cuts.push_back(bytes.size());
    size_t from = 0;
    for (size_t cut : cuts)
    {
        cut = std::min(cut, bytes.size());
        while (from < cut)
        {
            // MSG_NOSIGNAL makes a write to a departed client return an error instead of raising
            // SIGPIPE, which would end the process. A short send is carried on from `from`.
            const ssize_t done = send(m_Peer, bytes.data() + from, cut - from, MSG_NOSIGNAL);
            if (done <= 0)
                return false;
            from += size_t(done);
        }
    }
    return true;
}

void FrameServer::Close()
{
    if (m_Peer < 0)
        return;
    close(m_Peer);
    // Marks the client as gone, so a repeated Close does not close a descriptor number the system
    // may have given out again.
    m_Peer = -1;
}

void FrameServer::CloseOutput()
{
    // m_Peer is kept, so Connected() stays true and ReadFrame still works.
    if (m_Peer >= 0)
        shutdown(m_Peer, SHUT_WR);
}
}  // namespace fakeservers
