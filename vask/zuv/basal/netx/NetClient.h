// The one TCP connection to the game server. It knows nothing of frames:
// received bytes go through the in-chain on the receive thread and what comes
// out is queued for the main thread; a message to send goes through the
// out-chain, whose last handler writes to the socket.
//
// Threads: the main thread connects, disconnects, polls and dequeues; one
// receive thread per connection reads; sends run the out-chain under its lock.
// The socket is closed only after the receive thread has been joined and
// under the out-chain's lock, so neither a blocked read nor a write ever meets
// a descriptor that has been closed (and perhaps reused).
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "Runtime/Kelto/System/Net/Sockets/Socket.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "vask/zuv/basal/netx/NetHandler.h"
#include "vask/zuv/core/Event.h"

namespace vask::core
{
class BytesList;
}

namespace vask::zuv::basal
{
class SimpleCResult;
}

namespace vask::zuv::basal::netx
{
class NetClient : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr int32_t RECEIVE_BUFFER_SIZE = 512 * 1024;
    static constexpr int32_t SOCKET_RECEIVE_BUFFER_SIZE = 1 << 20;
    static constexpr int32_t SEND_TIMEOUT_MS = 2000;
    // A host that does not answer fails the attempt after this long instead of
    // holding the main thread for the system's minutes-long default.
    static constexpr int32_t CONNECT_TIMEOUT_MS = 5000;

    // Raised on the main thread whenever the connected state changes, with
    // the client as sender and no argument.
    using ConnectionEvent = vask::core::Event<System::Object*, System::Object*>;

    static NetClient* Create(System::String* host, int32_t port);
    void Ctor();

    NetClient* AddInHandler(NetHandler* handler);
    NetClient* AddOutHandler(NetHandler* handler);

    // Blocking, on the main thread: BeginConnect, OpenSocket and TakeSocket.
    bool Connect();
    // The three steps of a connection, so that the blocking one can run off
    // the main thread. BeginConnect (main thread) releases what is left of an
    // earlier connection (joining its receive thread: both would share the
    // buffer) and starts the series' clock; OpenSocket (any thread) gives a
    // socket connected to the host, or none; TakeSocket (main thread) makes
    // it the connection and announces it, false for none.
    void BeginConnect();
    KELTO_METHOD_DECL(System::Net::Sockets::Socket*, OpenSocket, ());
    bool TakeSocket(System::Net::Sockets::Socket* opened);
    // Shuts the socket down, joins the receive thread, then closes the socket.
    // Does nothing observable when not connected.
    void Disconnect();
    // Main thread, every frame: takes over a connection the receive thread
    // found gone. Returns true when the connected state changed.
    bool CheckConnection();
    // Main thread; never waits for the receive thread.
    bool TryReceive(System::Object*& message);
    // Returns at once: the out-chain runs on the runtime's pool, and the
    // result (whose value is the client) finishes with its succeed flag when
    // the chain wrote, with its error flag when a handler failed or raised.
    vask::zuv::basal::SimpleCResult* SendRequest(System::Object* request);
    // Runs the out-chain on the calling thread, one send at a time; true
    // unless a handler set error.
    bool DoSendRequest(System::Object* request);
    // A gathered write of the list's segments; true when the socket reported
    // no error. False, with NotConnected, when there is no connection.
    bool WriteBytes(vask::core::BytesList* bytesList);
    bool WriteBytes(vask::core::BytesList* bytesList, System::Net::Sockets::SocketError& errorCode);
    // The same for one range of one array; a range outside the array raises
    // as BytesList::Add does.
    bool WriteBytes(vask::core::ByteArray* bytes, int32_t offset, int32_t size);
    bool WriteBytes(vask::core::ByteArray* bytes, int32_t offset, int32_t size, System::Net::Sockets::SocketError& errorCode);
    void Init() {}
    void Dispose() { Disconnect(); }

    bool get_Connected() const { return connected.load(); }
    // How long the current series of connection attempts has lasted: 0 before
    // the first attempt and after a successful one.
    float get_ConnectTime();
    // The local time at which CheckConnection last found received bytes.
    float get_LastReceivedTime() const { return lastReceivedTime; }
    ConnectionEvent* get_OnConnectionChanged() { return onConnectionChanged; }
    System::String* get_Host() { return Host; }
    void set_Host(System::String* value) { Host = value; }
    int32_t get_Port() const { return Port; }
    void set_Port(int32_t value) { Port = value; }
    // Bytes read since the last CheckConnection (which also takes them).
    int32_t PeekBytesReceived() const { return bytesReceived.load(); }
    // Why the last connection's stream broke off, once: what the in-chain
    // could not read (a frame's size past the limit, a reply the format
    // cannot decode); none when it ended otherwise. An in-handler notes it
    // on the receive thread before the chain stops; the main thread takes it
    // once it has seen the connection gone.
    void NoteReceiveFault(System::String* why);
    System::String* TakeReceiveFault();

    KELTO_MEMBER(ConnectionEvent*, onConnectionChanged);
    KELTO_MEMBER(System::Collections::Generic::List<NetHandler*>*, inHandlerList);
    KELTO_MEMBER(System::Collections::Generic::List<NetHandler*>*, outHandlerList);
    KELTO_MEMBER(vask::core::ByteArray*, buff4Receive);
    KELTO_MEMBER(ReceivedBytes*, receivedChunk);
    KELTO_MEMBER(System::Threading::Thread*, thread4Receive);
    KELTO_MEMBER(System::Net::Sockets::Socket*, socket);
    KELTO_MEMBER(System::Collections::Generic::Queue<System::Object*>*, receiveMessageQueue);
    KELTO_MEMBER(System::String*, Host);
    KELTO_MEMBER(int32_t, Port);
    KELTO_MEMBER(float, lastReceivedTime);
    KELTO_MEMBER(float, connectTime);  // local time of the series' first attempt; 0 when none is pending
    KELTO_MEMBER(System::String*, receiveFault);  // under the received-message queue's lock

    std::atomic<bool> connected;
    std::atomic<int32_t> bytesReceived;  // added by the receive thread, taken by the main thread

private:
    void ReceiveLoop();
    void SendOnPool(System::Object* request, vask::zuv::basal::SimpleCResult* result);
    // Shut down, join, close: the end of any connection, quiet.
    void Release();
};
}  // namespace vask::zuv::basal::netx
