/*
 * Opens, watches and tears down one socket and moves messages through two handler chains. Connect
 * runs BeginConnect, OpenSocket and TakeSocket; the last starts ReceiveLoop, whose results wait in
 * a queue for TryReceive. SendRequest hands a message to the pool, where DoSendRequest runs the
 * out-chain and a handler can call WriteBytes. The out-handler list is also the lock for the
 * socket pointer and writes, and the message queue is the lock for itself and the receive fault.
 * CheckConnection carries a loss seen by ReceiveLoop over to the connected flag and its event.
 */
#include "vask/zuv/basal/netx/NetClient.h"

#include <string>

#include "vask/zuv/ZuvClock.h"
#include "vask/zuv/Logging.h"
#include "vask/core/BytesList.h"
#include "vask/zuv/basal/CResult.h"

namespace vask::zuv::basal::netx
{
using System::Net::Sockets::SendSegment;
using System::Net::Sockets::SocketError;
using System::Threading::LockScope;

NetClient* NetClient::Create(System::String* host, int32_t port)
{
    NetClient* client = Kelto::New<NetClient>();
    client->Host = host;
    client->Port = port;
    return client;
}

void NetClient::Ctor()
{
    onConnectionChanged = Kelto::New<ConnectionEvent>(Kelto::Str("NetClient.ConnectionChanged"));
    // Both lists and the message queue double as lock objects, so putting another object in their
    // place later would split the lock.
    inHandlerList = Kelto::New<System::Collections::Generic::List<NetHandler*>>();
    outHandlerList = Kelto::New<System::Collections::Generic::List<NetHandler*>>();
    buff4Receive = vask::core::ByteArray::New(RECEIVE_BUFFER_SIZE);
    receivedChunk = Kelto::New<ReceivedBytes>();
    receiveMessageQueue = Kelto::New<System::Collections::Generic::Queue<System::Object*>>();
    connected = false;
    bytesReceived = 0;
}

// Handlers run in the order they were added. No lock is taken here, so the chain has to be
// complete before TakeSocket starts the receive thread.
NetClient* NetClient::AddInHandler(NetHandler* handler)
{
    inHandlerList->Add(handler);
    return this;
}

NetClient* NetClient::AddOutHandler(NetHandler* handler)
{
    outHandlerList->Add(handler);
    return this;
}

namespace
{
Kelto::Ref<vask::zuv::InnerLogger> NetLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("NetClient"));
}
}  // namespace

float NetClient::get_ConnectTime()
{
    // Zero stands for "no series running". A series begun at 12.0 reads 3.5 at local time 15.5.
    return connectTime == 0.0f ? 0.0f : ZuvClock::GetLocalTime() - connectTime;
}

bool NetClient::Connect()
{
    BeginConnect();
    return TakeSocket(OpenSocket());
}

void NetClient::BeginConnect()
{
    Release();
    NetLog()->Warn(Kelto::Str("Connecting to the game server"), nullptr);
    // Only the first attempt of a series sets the clock; a retry after a failure keeps it, and
    // TakeSocket clears it on success.
    if (connectTime == 0.0f)
        connectTime = ZuvClock::GetLocalTime();
}

// Leaves the socket member alone and only reads Host and Port, so a failed attempt has nothing to
// undo in the client. A missing host, a refused connection and a raised script error all come back
// as null.
System::Net::Sockets::Socket* NetClient::OpenSocket()
{
    System::String* host = Host;
    if (host == nullptr)
        return nullptr;
    Kelto::Ref<System::Net::Sockets::Socket> s;
    try
    {
        s = Kelto::New<System::Net::Sockets::Socket>();
        // Set before Connect because TCP settles its window scaling during the handshake.
        s->set_ReceiveBufferSize(SOCKET_RECEIVE_BUFFER_SIZE);
        s->set_SendTimeout(SEND_TIMEOUT_MS);
        if (s->Connect(host, Port, CONNECT_TIMEOUT_MS) != SocketError::Success)
        {
            s->Close();
            return nullptr;
        }
    }
    catch (const Kelto::ScriptThrow&)
    {
        if (s != nullptr)
            s->Close();
        return nullptr;
    }
    return s.Get();
}

bool NetClient::TakeSocket(System::Net::Sockets::Socket* opened)
{
    if (opened == nullptr)
        return false;
    {
        LockScope lock(outHandlerList);
        socket = opened;
    }
    // Drops a fault left by the previous connection, so it cannot be taken for the reason this one
    // ends.
    TakeReceiveFault();
    // Must come before the thread starts: ReceiveLoop tests this flag first and would otherwise
    // leave at once.
    connected = true;
    connectTime = 0.0f;
    // Handlers are reset while no receive thread runs, so Reset cannot overlap with an OnMessage
    // call from ReceiveLoop.
    for (int32_t i = 0; i < inHandlerList->get_Count(); ++i)
        inHandlerList->get_Item(i)->Reset();
    for (int32_t i = 0; i < outHandlerList->get_Count(); ++i)
        outHandlerList->get_Item(i)->Reset();
    thread4Receive = Kelto::New<System::Threading::Thread>(
        Kelto::Delegate<void()>::Bind<&NetClient::ReceiveLoop>(this));
    static_cast<System::Threading::Thread*>(thread4Receive)->Start();
    onConnectionChanged->Trigger(this, nullptr);
    return true;
}

void NetClient::Release()
{
    System::Net::Sockets::Socket* s = socket;
    // Makes a Receive that is blocked in ReceiveLoop return; without it the Join below could wait
    // for as long as the server stays silent.
    if (s != nullptr)
        s->Shutdown(System::Net::Sockets::SocketShutdown::Both);
    if (thread4Receive != nullptr)
    {
        // The receive thread must not get here itself, for example through an in-handler that
        // calls Disconnect, as it would wait for its own end. Nor may the caller hold the
        // in-chain's or the queue's lock, which the loop may need to finish.
        static_cast<System::Threading::Thread*>(thread4Receive)->Join();
        thread4Receive = nullptr;
    }
    if (s != nullptr)
    {
        // Waits for an out-chain in progress. A later WriteBytes finds the null pointer and
        // reports NotConnected.
        LockScope lock(outHandlerList);
        s->Close();
        socket = nullptr;
    }
}

void NetClient::Disconnect()
{
    // After CheckConnection has noticed a loss, the finished thread and the socket still need
    // releasing, but the event has already been raised.
    if (!connected.load())
    {
        Release();
        return;
    }
    Release();
    connected = false;
    onConnectionChanged->Trigger(this, nullptr);
    NetLog()->Warn(Kelto::Str("Disconnected from the game server"), nullptr);
}

bool NetClient::CheckConnection()
{
    bool changed = false;
    System::Net::Sockets::Socket* s = socket;
    // Without a socket the flag stays as it is. A lost socket is not closed here; that waits for
    // Release.
    if (s != nullptr && s->get_Connected() != connected.load())
    {
        connected = s->get_Connected();
        changed = true;
    }
    // Reading and zeroing in one step keeps bytes that the receive thread adds in between for the
    // next call.
    if (bytesReceived.exchange(0) > 0)
        lastReceivedTime = ZuvClock::GetLocalTime();
    // Raised last, so listeners see the new flag and receive time.
    if (changed)
        onConnectionChanged->Trigger(this, nullptr);
    return changed;
}

void NetClient::NoteReceiveFault(System::String* why)
{
    LockScope lock(receiveMessageQueue);
    receiveFault = why;
}

System::String* NetClient::TakeReceiveFault()
{
    LockScope lock(receiveMessageQueue);
    System::String* why = receiveFault;
    receiveFault = nullptr;
    return why;
}

bool NetClient::TryReceive(System::Object*& message)
{
    message = nullptr;
    System::Object* queue = receiveMessageQueue;
    // False can also mean that the receive thread holds the queue, so it does not prove the queue
    // empty; a later call finds the message.
    if (!System::Threading::Monitor::TryEnter(queue))
        return false;
    bool got = false;
    if (receiveMessageQueue->get_Count() > 0)
    {
        message = receiveMessageQueue->Dequeue();
        got = true;
    }
    System::Threading::Monitor::Exit(queue);
    return got;
}

void NetClient::ReceiveLoop()
{
    // One copy serves the whole loop, since Release closes the socket only after joining this
    // thread.
    System::Net::Sockets::Socket* s = socket;
    while (connected.load())
    {
        SocketError code = SocketError::Success;
        int32_t n = s->Receive(buff4Receive, 0, RECEIVE_BUFFER_SIZE, code);
        // The end of the stream is the end of the connection, like an error:
        // a peer that closed keeps answering reads with 0 bytes, and a loop
        // that only slept on them would never let the main thread see the
        // connection gone.
        if (code != SocketError::Success || n <= 0)
            break;
        bytesReceived.fetch_add(n);
        receivedChunk->array = buff4Receive;
        receivedChunk->offset = 0;
        receivedChunk->count = n;
        System::Object* message = receivedChunk;
        bool error = false;
        // Stays false for an empty chain, so nothing is queued then.
        bool passed = false;
        try
        {
            LockScope lock(inHandlerList);
            for (int32_t i = 0; i < inHandlerList->get_Count(); ++i)
            {
                // The message goes by reference, so what one handler puts there is what the next
                // one gets. A handler that returns false without an error ends only this round,
                // and the loop reads on.
                passed = inHandlerList->get_Item(i)->OnMessage(this, NetStreamType::IN, message, error);
                if (error || !passed)
                    break;
            }
        }
        catch (const Kelto::ScriptThrow& raised)
        {
            // A body the format cannot decode: the stream is lost.
            NoteReceiveFault(Kelto::Str(std::string("a reply the format cannot read (") + raised.what() + ")"));
            error = true;
        }
        if (error)
            break;
        // A chain that hands the chunk itself on is not queued: its bytes are
        // the receive buffer, which the next read overwrites before the main
        // thread could look at them.
        if (message != nullptr && passed && message != static_cast<System::Object*>(receivedChunk))
        {
            LockScope lock(receiveMessageQueue);
            receiveMessageQueue->Enqueue(message);
        }
        System::Threading::Thread::Sleep(1);
    }
    // However the loop ended, the next CheckConnection sees the socket down.
    s->m_Connected = false;
}

vask::zuv::basal::SimpleCResult* NetClient::SendRequest(System::Object* request)
{
    vask::zuv::basal::SimpleCResult* result = Kelto::New<vask::zuv::basal::SimpleCResult>(static_cast<System::Object*>(this));
    // The lock in DoSendRequest keeps sends from overlapping but does not fix their order, so two
    // requests sent in quick succession may be written either way round.
    auto* work = System::Threading::ThreadPool::WaitCallback::FromLambda(
        [client = this, request, result](System::Object*) { client->SendOnPool(request, result); });
    if (!System::Threading::ThreadPool::QueueUserWorkItem(work))
        result->SetError();  // no pool: the request stays unsent
    return result;
}

void NetClient::SendOnPool(System::Object* request, vask::zuv::basal::SimpleCResult* result)
{
    bool written = false;
    try
    {
        written = DoSendRequest(request);
    }
    catch (...)
    {
        // A raising handler fails this send; the result must still finish.
        result->SetError();
        throw;
    }
    if (written)
        result->SetSucceed();
    else
        result->SetError();
}

bool NetClient::DoSendRequest(System::Object* request)
{
    LockScope lock(outHandlerList);
    System::Object* message = request;
    bool error = false;
    for (int32_t i = 0; i < outHandlerList->get_Count(); ++i)
    {
        bool passed = outHandlerList->get_Item(i)->OnMessage(this, NetStreamType::OUT, message, error);
        if (error || !passed)
            break;
    }
    // A handler that stops the chain without an error still counts as success, as does an empty
    // chain. A failed WriteBytes is not seen here unless the handler turns it into an error.
    return !error;
}

bool NetClient::WriteBytes(vask::core::BytesList* bytesList)
{
    SocketError code = SocketError::Success;
    return WriteBytes(bytesList, code);
}

bool NetClient::WriteBytes(vask::core::BytesList* bytesList, SocketError& errorCode)
{
    // An out-handler that writes during DoSendRequest already holds this lock on the same thread,
    // so the lock has to be re-entrant. Holding it over all batches keeps another write from
    // landing between them.
    LockScope lock(outHandlerList);
    System::Net::Sockets::Socket* s = socket;
    if (s == nullptr)
    {
        errorCode = SocketError::NotConnected;
        return false;
    }
    // In batches of a fixed size: a frame is a head and a few body pieces.
    constexpr int32_t kBatch = 16;
    SendSegment pieces[kBatch];
    int32_t total = bytesList->get_Count();
    for (int32_t first = 0; first < total; first += kBatch)
    {
        // 35 segments go out as 16, 16 and 3.
        int32_t n = total - first < kBatch ? total - first : kBatch;
        for (int32_t i = 0; i < n; ++i)
        {
            vask::core::ArraySegment segment = bytesList->GetSegment(first + i);
            pieces[i] = {segment.array, segment.offset, segment.count};
        }
        // When a later batch fails, the earlier ones have already been handed to the socket, so
        // false does not mean that nothing was sent.
        s->Send(pieces, n, errorCode);
        if (errorCode != SocketError::Success)
            return false;
    }
    // Also reached for an empty list, which succeeds without sending.
    errorCode = SocketError::Success;
    return true;
}

bool NetClient::WriteBytes(vask::core::ByteArray* bytes, int32_t offset, int32_t size)
{
    SocketError code = SocketError::Success;
    return WriteBytes(bytes, offset, size, code);
}

bool NetClient::WriteBytes(vask::core::ByteArray* bytes, int32_t offset, int32_t size, SocketError& errorCode)
{
    // The range is wrapped as a list of one segment, so Add checks it before the lock is taken or
    // the socket is used.
    Kelto::Ref<vask::core::BytesList> list = Kelto::New<vask::core::BytesList>();
    list->Add(bytes, offset, size);
    return WriteBytes(list.Get(), errorCode);
}
}  // namespace vask::zuv::basal::netx

KELTO_DEFINE(vask::zuv::basal::netx::NetHandler)
KELTO_DEFINE(vask::zuv::basal::netx::ReceivedBytes)
KELTO_DEFINE(vask::zuv::basal::netx::NetClient)
