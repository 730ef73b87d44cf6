// The object-level transfer utilities, as templates so that this layer does
// not depend on the object library. An object type provides its Transfer (or
// the object base's VirtualRedirectTransfer slots, which then enter the root
// node themselves), GetClassID(), GetNeedsPerObjectTypeTree() and
// AwakeFromLoad(mode); plain classes need only Transfer and GetTypeString.
#pragma once

#include <set>

#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferUtility.h"

// Four routes are chosen at compile time, and the branches not taken are discarded, so an object
// type needs to support just the calls its own route makes.
template <class T, class TransferFunction>
void RedirectTransfer(T& object, TransferFunction& transfer)
{
    if constexpr (requires { object.VirtualRedirectTransfer(transfer); })
    {
        // This test comes first because a class with the virtual slot enters its own root node;
        // falling through to the branches below would open a second one.
        object.VirtualRedirectTransfer(transfer);
    }
    else if constexpr (std::is_same_v<TransferFunction, ProxyTransfer>)
    {
        // Building a tree needs an explicit root, opened at the object's address with the object's
        // own type name, and closed after the fields so that they land beneath it.
        transfer.BeginTransfer("Base", SerializeTraits<T>::GetTypeString(&object), reinterpret_cast<char*>(&object), 0);
        SerializeTraits<T>::Transfer(object, transfer);
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        ConversionFunction converter = nullptr;
        // A zero result means the stored root cannot be entered, so the object keeps its values
        // and EndTransfer, which pairs with a successful begin, is skipped.
        if (transfer.BeginTransfer("Base", SerializeTraits<T>::GetTypeString(&object), &converter, true) == 0)
            return;
        SerializeTraits<T>::Transfer(object, transfer);
        transfer.EndTransfer();
    }
    else
    {
        // Streamed data holds field values without node boundaries, so there is no root to open or
        // close.
        SerializeTraits<T>::Transfer(object, transfer);
    }
}

// The default size comes from the static type T. A caller holding a reference to a base class must
// pass the real size itself.
template <class T>
void GenerateTypeTree(T& object, TypeTree& tree, uint32_t flags, int objectSize = int(sizeof(T)))
{
    tree.Clear();
    ProxyTransfer proxy(tree, flags, &object, objectSize);
    RedirectTransfer(object, proxy);
}

template <class T>
void WriteObjectToVector(T& object, dynamic_array<uint8_t>& data, uint32_t flags = 0)
{
    // The final check compares the write position with the array's length, so leftover bytes from
    // an earlier use would make it fail.
    data.clear();
    MemoryCacheWriter cacheWriter(data);
    StreamedBinaryWrite<false> writeStream;
    CachedWriter& writer = writeStream.Init(flags);
    writer.InitWrite(cacheWriter);
    RedirectTransfer(object, writeStream);
    // The array grows in whole blocks during the write, so its length is compared with the
    // position after CompleteWriting has run, as the left side of the || is evaluated first.
    const size_t written = writer.GetPosition();
    if (!writer.CompleteWriting() || written != data.size())
        LogWriteSerializedDataError();
}

// Containers a read gives storage take the object's own label (an engine
// object's), else the serialization label.
template <class T>
MemLabelId TransferMemoryLabel(const T& object)
{
    if constexpr (requires { object.GetMemoryLabel(); })
        return object.GetMemoryLabel();
    else
        return kMemSerialization;
}

template <class T>
void ReadObjectFromVector(T& object, const dynamic_array<uint8_t>& data, uint32_t flags, MemLabelId label)
{
    // Declared before the stream so that it is destroyed after it. It refers to data rather than
    // copying it, so the array must stay unchanged during the read.
    MemoryCacheReader cacheReader(data);
    StreamedBinaryRead<false> readStream;
    CachedReader& reader = readStream.Init(flags, label);
    reader.InitRead(cacheReader, 0, data.size());
    RedirectTransfer(object, readStream);
    // The check runs after the fields have been transferred, so logging here does not restore the
    // object's former values.
    if (reader.End() > data.size())
        LogReadSerializedDataError();
}

template <class T>
void ReadObjectFromVector(T& object, const dynamic_array<uint8_t>& data, uint32_t flags = 0)
{
    ReadObjectFromVector(object, data, flags, TransferMemoryLabel(object));
}

// Reads an object through a stored tree, from a byte array.
template <class T>
void SafeReadObjectFromVector(T& object, const TypeTree& stored, const dynamic_array<uint8_t>& data, uint32_t flags = 0)
{
    MemoryCacheReader cacheReader(data);
    SafeBinaryRead readStream;
    // The iterator points into the stored tree, so that tree must outlive the transfer and must
    // not be altered during it.
    CachedReader& reader = readStream.Init(stored.Root(), 0, data.size(), flags, TransferMemoryLabel(object));
    reader.InitRead(cacheReader, 0, data.size());
    RedirectTransfer(object, readStream);
    reader.End();
}

// Copies by writing the source to a temporary byte array and reading that into the destination.
// Both halves pass kTransferCloning, so they agree on what is in the stream.
template <class T>
void CopySerialized(T& source, T& destination)
{
    if (source.GetClassID() != destination.GetClassID())
    {
        LogCopySerializedTypeMismatch();
        return;
    }
    if (source.GetNeedsPerObjectTypeTree())
    {
        // With a layout per object, an equal class ID does not prove equal fields. The stream has
        // no names to match by, so both trees are compared before a byte is moved.
        TypeTree sourceTree(kMemTempAlloc), destinationTree(kMemTempAlloc);
        GenerateTypeTree(source, sourceTree, kTransferCloning);
        GenerateTypeTree(destination, destinationTree, kTransferCloning);
        if (!IsStreamedBinaryCompatible(sourceTree, destinationTree))
        {
            LogCopySerializedTypeMismatch();
            return;
        }
    }
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    WriteObjectToVector(source, scratch, kTransferCloning);
    ReadObjectFromVector(destination, scratch, kTransferCloning);
    // Runs last, once the destination's fields have been replaced.
    destination.AwakeFromLoad(4);
}

// Gathers an object and everything it reaches through strong references.
// Resolve(instanceID) gives the object to walk or null; the walk visits each
// object's references with their fields' meta flags.
template <class Resolve>
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    IDCollectorFunctor(std::set<int32_t>& ids, Resolve resolve) : m_IDs(ids), m_Resolve(resolve) {}

    // The remapping interface is used here purely for visiting: each return path gives back the ID
    // it was given.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        if ((metaFlags & kMetaStrongReference) == 0)
            return instanceID;
        // Resolving comes before inserting, so an ID without an object never enters the set.
        auto* object = m_Resolve(instanceID);
        if (object == nullptr)
            return instanceID;
        // Inserting before the walk ends cycles: with A to B to A, the second visit to A finds it
        // present and returns.
        if (!m_IDs.insert(instanceID).second)
            return instanceID;
        RemapPPtrTransfer transfer(0, false);
        // Installing this same functor makes the object's references call back into
        // GenerateInstanceID, so the walk recurses depth first.
        transfer.SetGenerateIDFunctor(this);
        RedirectTransfer(*object, transfer);
        return instanceID;
    }

private:
    std::set<int32_t>& m_IDs;
    Resolve m_Resolve;
};

template <class Resolve>
void CollectPPtrs(int32_t rootInstanceID, std::set<int32_t>& ids, Resolve resolve)
{
    // The set is not cleared: IDs already in it count as visited, and their references are not
    // followed.
    IDCollectorFunctor<Resolve> collector(ids, resolve);
    // The root has no field of its own, so it is passed as a strong reference to get past the flag
    // test.
    collector.GenerateInstanceID(rootInstanceID, kMetaStrongReference);
}
