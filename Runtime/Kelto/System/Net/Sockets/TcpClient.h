// TCP over POSIX sockets: client, listener and the stream between them.
#pragma once

#include "Runtime/Kelto/System/IO/Stream.h"

namespace System::Net::Sockets
{
class NetworkStream : public IO::Stream
{
    KELTO_SCRIPT_CLASS(IO::Stream)
public:
    int32_t Read(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;
    void Write(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;

    int32_t m_Socket;  // owned by the TcpClient
};

class TcpClient : public Object, public IDisposable
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IDisposable>()))
    KELTO_FINALIZER()
public:
    void Ctor() { m_Socket = -1; }
    void Ctor(Kelto::Ref<String> host, int32_t port);
    KELTO_METHOD_DECL(void, Connect, (Kelto::Ref<String> host, int32_t port));
    KELTO_METHOD_DECL(NetworkStream*, GetStream, ());
    KELTO_METHOD_DECL(bool, get_Connected, ()) const { return m_Socket >= 0; }
    KELTO_METHOD_DECL(void, Close, ()) { Dispose(); }
    void Dispose() override;
    void Finalize() override { Dispose(); }

    KELTO_MEMBER(NetworkStream*, m_Stream);
    int32_t m_Socket;  // -1 when closed (0 is "never opened" before Ctor)
};

class TcpListener : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_FINALIZER()
public:
    // Listens on the numeric address ("127.0.0.1"); port 0 picks a free one.
    void Ctor(Kelto::Ref<String> address, int32_t port);
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(TcpClient*, AcceptTcpClient, ());
    KELTO_METHOD_DECL(void, Stop, ());
    KELTO_METHOD_DECL(int32_t, get_LocalPort, ()) const { return m_Port; }
    void Finalize() override { Stop(); }

    KELTO_MEMBER(String*, m_Address);
    int32_t m_Port;
    int32_t m_Socket;
};
}  // namespace System::Net::Sockets
