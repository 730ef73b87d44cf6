// How a class hands every transfer kind to its own Transfer.
//
// A serializable class adds one line to its body,
//     static const ObjectTransferRedirects<Foo> kTransferRedirects;
// and one line to the file that defines Foo::Transfer,
//     const ObjectTransferRedirects<Foo> Foo::kTransferRedirects;
// The definition instantiates Foo::Transfer for every kind in that one file;
// registering the class (RegisterObjectClass) enters the table under the
// class identifier, and Object's redirect slots run it. A class that has no
// Transfer of its own uses the nearest base class's table. A class whose
// Transfer other files call (derived classes' Transfer functions, tests and
// tools that transfer it directly) also instantiates it for the six kinds
// explicitly there (template void Foo::Transfer(ProxyTransfer&); ...): the
// redirects may inline it, and an optimised build then emits no copy that
// the other files could link to.
#pragma once

#include <cstdint>

class Object;
template <bool kSwap>
class StreamedBinaryWrite;
template <bool kSwap>
class StreamedBinaryRead;
class RemapPPtrTransfer;
class ProxyTransfer;
class SafeBinaryRead;

// One entry per redirect slot that classes fill (the swapped writer has none).
struct TransferRedirects
{
    void (*write)(Object&, StreamedBinaryWrite<false>&);
    void (*read)(Object&, StreamedBinaryRead<false>&);
    void (*remap)(Object&, RemapPPtrTransfer&);
    void (*proxy)(Object&, ProxyTransfer&);
    void (*readSwapped)(Object&, StreamedBinaryRead<true>&);
    void (*safeRead)(Object&, SafeBinaryRead&);
};

template <class T, class TransferFunction>
void RedirectToTransfer(Object& object, TransferFunction& transfer)
{
    static_cast<T&>(object).Transfer(transfer);
}

template <class T>
struct ObjectTransferRedirects : TransferRedirects
{
    constexpr ObjectTransferRedirects()
        : TransferRedirects{&RedirectToTransfer<T, StreamedBinaryWrite<false>>,
                            &RedirectToTransfer<T, StreamedBinaryRead<false>>,
                            &RedirectToTransfer<T, RemapPPtrTransfer>,
                            &RedirectToTransfer<T, ProxyTransfer>,
                            &RedirectToTransfer<T, StreamedBinaryRead<true>>,
                            &RedirectToTransfer<T, SafeBinaryRead>}
    {
    }
};

// Entered by RegisterObjectClass; null clears the entry.
void SetClassTransferRedirects(int32_t classID, const TransferRedirects* redirects);
const TransferRedirects* GetClassTransferRedirects(int32_t classID);
