// Blob copies: BlobSize measures what a structure takes in a blob for a
// target layout, BlobWrite copies a structure and everything its offset
// pointers reach into one contiguous, position-independent block.
//
// Layout rules (both kinds): a basic value sits at a multiple of its size; a
// structure starts at a multiple of 4 (the root at 16, and the root's size is
// rounded to 16, and a structure aligned beyond 4 at its own alignment, so
// that a copy for the running engine matches its memory layout); an offset pointer takes 4 bytes, 8 for 64-bit targets, plus
// a 4-byte slot for the running engine's own layout; an array is its 32-bit
// count followed by the pointer, its elements in a block of their own.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/Blobification/OffsetPtr.h"
#include "Runtime/Serialize/StaticArrayTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

// Targets with 64-bit offsets; kBlobTargetRunningEngine is a copy for this
// engine itself (with the 4-byte slot after each offset).
using BuildTargetPlatform = int32_t;
inline constexpr BuildTargetPlatform kBlobTargetRunningEngine = -2;
bool IsBuildTarget64BitBlob(BuildTargetPlatform platform);

template <class T>
struct IsOffsetPtr : std::false_type
{
};
template <class T>
struct IsOffsetPtr<OffsetPtr<T>> : std::true_type
{
};
template <class T>
struct IsOffsetPtrArray : std::false_type
{
};
template <class T>
struct IsOffsetPtrArray<OffsetPtrArrayTransfer<T>> : std::true_type
{
};

// An array whose count is a field of its own that several arrays share:
// only the offset pointer belongs to the structure (memory blobs).
template <class T>
struct SharedCountArray
{
    OffsetPtr<T>& data;
    uint32_t count;
};
template <class T>
struct IsSharedCountArray : std::false_type
{
};
template <class T>
struct IsSharedCountArray<SharedCountArray<T>> : std::true_type
{
};

// A fixed array held in place: its elements, no count.
template <class T>
struct IsStaticArray : std::false_type
{
};
template <class T>
struct IsStaticArray<StaticArrayTransfer<T>> : std::true_type
{
};

template <class T>
inline constexpr size_t kBlobAlignment = alignof(T) > 4 ? alignof(T) : 4;
// Where a structure starts and to what its size rounds.
template <class T>
inline constexpr size_t BlobStructureAlignment(bool root)
{
    return root && kBlobAlignment<T> < 16 ? 16 : kBlobAlignment<T>;
}

class BlobSize : public TransferBase
{
public:
    // The root's size is rounded to 16 before and after its fields.
    BlobSize(bool debugPointers, bool offsets64, bool isRoot)
        : m_DebugPointers(debugPointers), m_Offsets64(offsets64), m_IsRoot(isRoot)
    {
    }

    size_t GetSize() const { return m_Size; }
    size_t GetPointerSize() const { return (m_Offsets64 ? 8 : 4) + (m_DebugPointers ? 4 : 0); }

    template <class T>
    void Transfer(T& data, const char* = nullptr, uint32_t = 0)
    {
        if constexpr (IsOffsetPtr<T>::value || IsSharedCountArray<T>::value)
        {
            AddPointer();
        }
        else if constexpr (IsStaticArray<T>::value)
        {
            for (auto& element : data)
                Transfer(element);
        }
        else if constexpr (IsOffsetPtrArray<T>::value)
        {
            Add(4, 4);
            AddPointer();
        }
        else if constexpr (SerializeTraits<T>::kIsBasicType)
        {
            Add(sizeof(T), sizeof(T));
        }
        else
        {
            const size_t alignment = BlobStructureAlignment<T>(m_Depth == 0 && m_IsRoot);
            Round(alignment);
            ++m_Depth;
            SerializeTraits<T>::Transfer(data, *this);
            --m_Depth;
            Round(alignment);
        }
    }
    template <class T>
    void TransferWithTypeString(T& data, const char*, const char*, uint32_t = 0)
    {
        Transfer(data);
    }
    template <class T>
    void TransferBasicData(T&)
    {
        Add(sizeof(T), sizeof(T));
    }

private:
    void Round(size_t alignment) { m_Size = (m_Size + alignment - 1) & ~(alignment - 1); }
    void Add(size_t size, size_t alignment)
    {
        Round(alignment);
        m_Size += size;
    }
    void AddPointer()
    {
        Round(4);
        m_Size += GetPointerSize();
        Round(4);
    }

    size_t m_Size = 0;
    int m_Depth = 0;
    bool m_DebugPointers;
    bool m_Offsets64;
    bool m_IsRoot;
};

class BlobWrite : public TransferBase
{
public:
    static constexpr bool kIsWriting = true;
    bool IsWriting() const { return true; }

    struct TypeContext
    {
        size_t offset;    // of the structure in the output
        size_t position;  // write position relative to it
        const void* source;
        size_t size;
    };
    using Output = dynamic_array<uint8_t, 16>;

    BlobWrite(Output& output, uint32_t flags, BuildTargetPlatform targetPlatform);

    bool HasOffsetPtrWithDebugPtr() const { return m_TargetPlatform == kBlobTargetRunningEngine; }
    bool Uses64BitOffsets() const { return m_Offsets64; }
    BlobSize MakeSizer(bool isRoot) const { return BlobSize(HasOffsetPtrWithDebugPtr(), m_Offsets64, isRoot); }

    void Push(size_t size, const void* source, size_t alignment);
    void Pop() { m_Context.pop_back(); }
    // Writes the pointer field at the current position to the block that
    // the next Push with this alignment will create (0 when not valid).
    void TransferPtrImpl(bool valid, size_t alignment);
    void WritePtrValueAtLocation(size_t location, int64_t value);
    void ValidateSerializedLayout(const void*, const char*) {}

    template <class T>
    void Transfer(T& data, const char* = nullptr, uint32_t = 0)
    {
        if constexpr (IsOffsetPtr<T>::value)
            TransferOffsetTarget(data);
        else if constexpr (IsOffsetPtrArray<T>::value)
            TransferOffsetArray(data);
        else if constexpr (IsSharedCountArray<T>::value)
            TransferSharedArray(data);
        else if constexpr (IsStaticArray<T>::value)
        {
            for (auto& element : data)
                Transfer(element);
        }
        else if constexpr (SerializeTraits<T>::kIsBasicType)
            WriteBasic(&data, sizeof(T));
        else
            TransferStructure(data);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char*, const char*, uint32_t = 0)
    {
        Transfer(data);
    }
    template <class T>
    void TransferBasicData(T& data)
    {
        WriteBasic(&data, sizeof(T));
    }

private:
    template <class T>
    void TransferStructure(T& data)
    {
        const bool pushed = m_CopyPending;
        const bool root = m_Context.empty();
        if (pushed)
        {
            BlobSize sizer = MakeSizer(root);
            sizer.Transfer(data);
            Push(sizer.GetSize(), &data, BlobStructureAlignment<T>(root));
        }
        AlignPosition(BlobStructureAlignment<T>(root));
        SerializeTraits<T>::Transfer(data, *this);
        if (pushed)
            Pop();
        else
            AlignPosition(BlobStructureAlignment<T>(false));  // as BlobSize rounds it
    }

    // The element or target in a block of its own.
    template <class T>
    size_t ElementSize(T& element)
    {
        BlobSize sizer = MakeSizer(false);
        sizer.Transfer(element);
        return sizer.GetSize();
    }
    template <class T>
    void TransferTarget(T& target)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType || IsOffsetPtr<T>::value || IsOffsetPtrArray<T>::value)
            Transfer(target);
        else
        {
            AlignPosition(kBlobAlignment<T>);
            SerializeTraits<T>::Transfer(target, *this);
        }
    }

    template <class T>
    void TransferOffsetTarget(OffsetPtr<T>& pointer)
    {
        T* target = pointer.Get();
        TransferPtrImpl(target != nullptr, kBlobAlignment<T>);
        if (target == nullptr)
            return;
        Push(ElementSize(*target), target, kBlobAlignment<T>);
        TransferTarget(*target);
        Pop();
    }

    template <class T>
    void TransferOffsetArray(OffsetPtrArrayTransfer<T>& array)
    {
        uint32_t count = uint32_t(array.size());
        WriteBasic(&count, 4);
        TransferPtrImpl(count != 0, kBlobAlignment<T>);
        if (count == 0)
            return;
        T* elements = array.begin();
        Push(size_t(count) * ElementSize(*elements), elements, kBlobAlignment<T>);
        for (uint32_t i = 0; i < count; ++i)
            TransferTarget(elements[i]);
        Pop();
    }

    template <class T>
    void TransferSharedArray(SharedCountArray<T>& array)
    {
        T* elements = array.data.Get();
        const uint32_t count = elements != nullptr ? array.count : 0;
        TransferPtrImpl(count != 0, kBlobAlignment<T>);
        if (count == 0)
            return;
        Push(size_t(count) * ElementSize(*elements), elements, kBlobAlignment<T>);
        for (uint32_t i = 0; i < count; ++i)
            TransferTarget(elements[i]);
        Pop();
    }

    void AlignPosition(size_t alignment);
    void WriteBasic(const void* data, size_t size);
    void WriteBytes(size_t location, const void* data, size_t size);

    Output& m_Output;
    BuildTargetPlatform m_TargetPlatform;
    bool m_CopyPending = true;
    bool m_Offsets64;
    bool m_Swap;
    dynamic_array<TypeContext> m_Context;
};

// A copy of the blob rooted at root for the running engine, allocated with
// alignment 16 from the allocator; size receives its length. Null when the
// allocator has no room.
template <class T>
T* CopyBlob(T& root, cobrel::memory::Allocator& allocator, size_t& size)
{
    BlobWrite::Output output(kMemTempAlloc);
    BlobWrite writer(output, 0, kBlobTargetRunningEngine);
    writer.Transfer(root, "Base");
    size = 0;
    void* copy = allocator.Allocate(output.size(), 16);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, output.data(), output.size());
    size = output.size();
    return static_cast<T*>(copy);
}
