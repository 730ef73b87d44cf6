// Byte streams: the abstract Stream and the in-memory MemoryStream.
#pragma once

#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace System::IO
{
// Declares the byte stream contract and its in-memory implementation. A subclass must supply Read
// and Write; seeking is optional, and one that supports it overrides Seek, the length and position
// accessors and get_CanSeek together. Close and Dispose share one path that ends in DisposeCore.
// The enum's values are what Seek expects in its plain int32_t origin.
enum SeekOrigin : int32_t
{
    Begin = 0,
    Current = 1,
    End = 2,
};

class Stream : public Object, public IDisposable
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IDisposable>()))
public:
    KELTO_METHOD_DECL(virtual int32_t, Read, (Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)) = 0;
    KELTO_METHOD_DECL(virtual void, Write, (Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)) = 0;
    KELTO_METHOD_DECL(virtual int64_t, Seek, (int64_t offset, int32_t origin));
    KELTO_METHOD_DECL(virtual int64_t, get_Length, ());
    KELTO_METHOD_DECL(virtual int64_t, get_Position, ());
    KELTO_METHOD_DECL(virtual void, set_Position, (int64_t position));
    virtual bool get_CanRead() { return true; }
    virtual bool get_CanWrite() { return true; }
    virtual bool get_CanSeek() { return false; }
    KELTO_METHOD_DECL(virtual void, Flush, ()) {}
    // -1 at the end of the stream.
    int32_t ReadByte();
    void WriteByte(uint8_t value);
    KELTO_METHOD_DECL(void, Close, ()) { Dispose(); }
    KELTO_METHOD_DECL(void, Dispose, ()) override;

protected:
    // Releases what the stream holds; called once.
    virtual void DisposeCore() {}
    // Overrides that use the stream's state call this first; it raises once Dispose has run.
    void CheckOpen() const;
    // Raises unless offset and count are non-negative and the range fits inside buffer.
    static void CheckBuffer(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count);

public:
    bool m_Disposed;
};

class MemoryStream : public Stream
{
    KELTO_SCRIPT_CLASS(Stream)
public:
    void Ctor() {}
    void Ctor(Kelto::Array<uint8_t>* buffer);

    int32_t Read(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;
    void Write(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count) override;
    int64_t Seek(int64_t offset, int32_t origin) override;
    int64_t get_Length() override;
    int64_t get_Position() override;
    void set_Position(int64_t position) override;
    // Turns false on a closed stream, where the position and length calls would raise.
    bool get_CanSeek() override { return !m_Disposed; }
    KELTO_METHOD_DECL(Kelto::Array<uint8_t>*, ToArray, ());

    KELTO_MEMBER(Kelto::Array<uint8_t>*, _buffer, .Flags(Kelto::kFieldPrivate));
    // Bytes of content; the array in _buffer may be longer.
    KELTO_MEMBER(int32_t, _length, .Flags(Kelto::kFieldPrivate));
    // May lie past _length after a seek: Read then returns 0, and a Write of one or more bytes
    // fills the gap with zeros.
    KELTO_MEMBER(int32_t, _position, .Flags(Kelto::kFieldPrivate));
};
}  // namespace System::IO
