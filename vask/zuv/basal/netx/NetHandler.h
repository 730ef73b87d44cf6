// One step of the socket client's in- or out-chain: bytes received become
// messages, messages to send become bytes on the socket.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"
#include "vask/core/ArraySegment.h"

namespace vask::zuv::basal::netx
{
class NetClient;

enum class NetStreamType : int32_t
{
    IN = 0,   // bytes received
    OUT = 1,  // a message to send
};

class NetHandler : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // True passes the (possibly replaced) message on to the next handler;
    // false stops the chain. Setting error fails the whole chain: on the
    // receiving side it ends the connection.
    virtual bool OnMessage(NetClient* client, NetStreamType sType, System::Object*& message, bool& error) = 0;
    // Called on every successful connect, before any byte of it is handled.
    virtual void Reset() {}
};

// A received chunk as the in-chain sees it: a view of the client's receive
// buffer, valid only until the handler returns.
class ReceivedBytes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(vask::core::ByteArray*, array);
    KELTO_MEMBER(int32_t, offset);
    KELTO_MEMBER(int32_t, count);
};
}  // namespace vask::zuv::basal::netx
