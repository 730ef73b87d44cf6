// The frame around every envelope on the game-server connection: a 9-byte
// head ("vask", an option byte, the body size big-endian) and the body, one
// envelope in the tag-based format. ZuvDecoder cuts the received stream into
// responses whatever the chunk boundaries; ZuvEncoder frames a request and
// writes it with one gathered write.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/core/ProtoEx.h"
#include "vask/zuv/basal/netx/NetHandler.h"

namespace vask::zuv
{
class InnerLogger;
}

namespace vask::zuv::basal
{
struct ZuvNetValues
{
    static vask::core::ByteArray* DP_HEARD_SIGN();  // the four letters "vask"
    static constexpr uint8_t DP_HEARD_OPTION = 0;
    static constexpr int32_t HEAD_LENGTH = 9;
    // The largest body accepted from the server: the size of the encoder's own
    // body area. A larger (or negative) size is a broken stream, and nothing is
    // allocated for it.
    static constexpr int32_t MAX_BODY_SIZE = 1 << 20;
};

enum class FillState : int32_t
{
    NONE = 0,     // head incomplete
    HEAD_OK = 1,  // head complete, body incomplete
    BODY_OK = 2,  // frame complete
};

// One frame being received.
class DataPackage : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor();
    // Takes bytes of [array, array + count) from offset on, never beyond this
    // frame, and returns how many it took. A frame whose head names an empty
    // body is complete with its head: it does not wait for a later segment,
    // whose bytes belong to the next frame.
    int32_t Fill(vask::core::ByteArray* bytes, int32_t offset, int32_t count);
    void ProcessHead();
    bool IsFillOK() const { return state == static_cast<int32_t>(FillState::BODY_OK); }
    // The head is complete and names a size outside 0 .. MAX_BODY_SIZE.
    bool IsBadSize() const;
    // Decodes the body into target (kept when given) and returns the result.
    template <class T>
    T* Unpack(T* target)
    {
        T* result = nullptr;
        vask::core::ProtoEx::Deserialize<T>(bodyBuffer, 0, target, result);
        return result;
    }
    void Dispose();

    System::String* get_Sign() { return sign; }
    uint8_t get_Option() const { return option; }
    int32_t get_BodySize() const { return bodySize; }

    KELTO_MEMBER(vask::core::ByteArray*, headBuffer);
    KELTO_MEMBER(int32_t, headIndex);
    KELTO_MEMBER(vask::core::ByteArray*, bodyBuffer);
    KELTO_MEMBER(int32_t, bodyIndex);
    KELTO_MEMBER(int32_t, state);  // a FillState
    KELTO_MEMBER(System::String*, sign);
    KELTO_MEMBER(uint8_t, option);
    KELTO_MEMBER(int32_t, bodySize);
};

class ZuvDecoder : public netx::NetHandler
{
    KELTO_SCRIPT_CLASS(netx::NetHandler)
public:
    void Ctor();
    // A ReceivedBytes in; a List of ZuvResponse out when the chunk completed
    // at least one frame. A bad body size sets error (the connection drops).
    bool OnMessage(netx::NetClient* client, netx::NetStreamType sType, System::Object*& message, bool& error) override;
    // A new connection starts at a frame boundary.
    void Reset() override;

    KELTO_MEMBER(DataPackage*, currPackage);
    // Taken on the thread that makes the handler: the logger table is the
    // main thread's, and the handler runs on others.
    KELTO_MEMBER(vask::zuv::InnerLogger*, log);
};

class ZuvEncoder : public netx::NetHandler
{
    KELTO_SCRIPT_CLASS(netx::NetHandler)
public:
    static constexpr int32_t BUFFER_SIZE = 1 << 20;
    void Ctor();
    // A ZuvRequest in; writes its frame with the client's WriteBytes and ends
    // the chain. A failed write sets error.
    bool OnMessage(netx::NetClient* client, netx::NetStreamType sType, System::Object*& message, bool& error) override;
    void UpdateBodySize(int32_t size);

    KELTO_MEMBER(vask::core::ByteArray*, headData);
    KELTO_MEMBER(vask::core::ByteArray*, buffer);
    KELTO_MEMBER(vask::zuv::InnerLogger*, log);  // as the decoder's
};
}  // namespace vask::zuv::basal
