// Self-relative pointers for blobs: a blob full of them can be moved with
// one memory copy.
//
// In memory an offset pointer is two 32-bit words, 4-aligned: the offset's
// low word, then the slot that a 32-bit build fills with the cached target
// address. On 64-bit hosts that slot holds the offset's high word instead, so
// that a pointer reaches storage anywhere in the address space; inside a blob
// written for the running engine the slot therefore reads 0.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Serialize/Blobification/ChainedAllocator.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/LogAssert.h"

template <class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() = default;
    // A copy points at the same target from its own address.
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }
    OffsetPtr& operator=(T* target)
    {
        Set(target);
        return *this;
    }

    T* Get() const
    {
        const int64_t offset = GetOffset();
        if (offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<intptr_t>(this) + intptr_t(offset));
    }
    void Set(T* target)
    {
        SetOffset(target == nullptr ? 0
                                    : int64_t(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(this)));
    }
    bool IsNull() const { return GetOffset() == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t i) const { return Get()[i]; }

    int64_t GetOffset() const { return int64_t(uint64_t(m_Offset) | (uint64_t(m_Slot) << 32)); }
    void SetOffset(int64_t offset)
    {
        m_Offset = uint32_t(uint64_t(offset));
        m_Slot = uint32_t(uint64_t(offset) >> 32);
    }

private:
    uint32_t m_Offset = 0;
    uint32_t m_Slot = 0;
};

static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 4);

// Storage for blob data: the transfer's user data, set by the blob's owner.
inline cobrel::memory::Allocator* GetBlobAllocator(void* userData)
{
    return static_cast<cobrel::memory::Allocator*>(userData);
}

// An array held as (count member, offset pointer to the first element),
// transferred like a container. Blob structures keep the count member
// directly before the pointer: the blob writer stores both, in that order.
template <class T>
class OffsetPtrArrayTransfer
{
public:
    typedef T value_type;
    typedef T* iterator;

    OffsetPtrArrayTransfer(OffsetPtr<T>& data, uint32_t& count, cobrel::memory::Allocator* allocator)
        : m_Data(data), m_Count(count), m_Allocator(allocator)
    {
    }

    T* begin() const { return m_Data.Get(); }
    T* end() const { return m_Data.Get() + size(); }
    // No storage, no elements: a failed allocation must not be walked.
    size_t size() const { return m_Data.IsNull() ? 0 : m_Count; }
    uint32_t GetCount() const { return m_Count; }
    OffsetPtr<T>& GetData() const { return m_Data; }

    // New storage is default-constructed. When it cannot be had the count
    // becomes 0 with a null pointer, and an error says so.
    void resize(size_t count)
    {
        if (count == 0)
        {
            m_Count = 0;
            m_Data.Set(nullptr);
            return;
        }
        void* storage = nullptr;
        if (m_Allocator != nullptr && count <= SIZE_MAX / sizeof(T))
            storage = m_Allocator->Allocate(count * sizeof(T), alignof(T));
        if (storage == nullptr)
        {
            ErrorString("Blob array storage could not be allocated");
            m_Count = 0;
            m_Data.Set(nullptr);
            return;
        }
        T* elements = static_cast<T*>(storage);
        for (size_t i = 0; i < count; ++i)
            new (elements + i) T();
        m_Count = uint32_t(count);
        m_Data.Set(elements);
    }

private:
    OffsetPtr<T>& m_Data;
    uint32_t& m_Count;
    cobrel::memory::Allocator* m_Allocator;
};

// Whether a blob array's elements are whole in their own bytes (no offset
// pointers of their own, which point relative to where they lie): only such
// elements can be copied out of a resource image. Element types that are
// whole say so beside their declaration.
template <class T>
inline constexpr bool kBlobElementIsWhole = std::is_arithmetic_v<T>;

template <class T>
class SerializeTraits<OffsetPtrArrayTransfer<T>> : public SerializeTraitsBaseForArray<OffsetPtrArrayTransfer<T>>
{
public:
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_vector; }
    static constexpr bool kIsContinuousMemory = true;
    static void ResizeSTLStyleArray(OffsetPtrArrayTransfer<T>& data, size_t count, MemLabelId) { data.resize(count); }
    static constexpr bool kTakesResourceImage = kBlobElementIsWhole<T>;
    static constexpr bool kResourceImageUnfit = !kBlobElementIsWhole<T>;
};

// A single target: node "OffsetPtr" with one child "data". Reading into a
// null pointer first allocates the target from the blob allocator.
template <class T>
class SerializeTraits<OffsetPtr<T>>
{
public:
    typedef OffsetPtr<T> value_type;
    static const char* GetTypeString(const void* = nullptr) { return "OffsetPtr"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = false;

    template <class TransferFunction>
    static void Transfer(OffsetPtr<T>& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsReading)
        {
            if (data.IsNull())
            {
                cobrel::memory::Allocator* allocator = GetBlobAllocator(transfer.GetUserData());
                void* storage = allocator != nullptr ? allocator->Allocate(sizeof(T), alignof(T)) : nullptr;
                if (storage == nullptr)
                {
                    ErrorString("Blob structure storage could not be allocated");
                    return;
                }
                data.Set(new (storage) T());
            }
            transfer.Transfer(*data.Get(), "data");
        }
        else if (data.IsNull())
        {
            T empty{};
            transfer.Transfer(empty, "data");
        }
        else
        {
            transfer.Transfer(*data.Get(), "data");
        }
    }
};

// An array held as (count, offset pointer), stored as a "vector".
template <class T, class TransferFunction>
void TransferOffsetPtr(OffsetPtr<T>& data, const char* name, uint32_t& count, TransferFunction& transfer)
{
    OffsetPtrArrayTransfer<T> view(data, count, GetBlobAllocator(transfer.GetUserData()));
    transfer.Transfer(view, name);
}

// Reads or writes two arrays that share `count`; the first may hold nested
// arrays, the second is plain data. A reader keeps the first array's count
// and pads a shorter second array with zeros.
template <class A, class B, class TransferFunction>
void TransferSharedCountArrays(OffsetPtr<A>& first, const char* firstName, OffsetPtr<B>& second,
                               const char* secondName, uint32_t& count, TransferFunction& transfer)
{
    TransferOffsetPtr(first, firstName, count, transfer);
    uint32_t secondCount = count;
    TransferOffsetPtr(second, secondName, secondCount, transfer);
    if constexpr (TransferFunction::kIsReading)
    {
        if (secondCount < count)
        {
            cobrel::memory::Allocator* allocator = GetBlobAllocator(transfer.GetUserData());
            B* read = second.Get();
            uint32_t paddedCount = 0;
            OffsetPtrArrayTransfer<B> padded(second, paddedCount, allocator);
            padded.resize(count);
            for (uint32_t i = 0; i < paddedCount && i < secondCount; ++i)
                second.Get()[i] = read[i];
            if (read != nullptr && allocator != nullptr)
                allocator->Deallocate(read);
            if (paddedCount < count)
                count = paddedCount;
        }
    }
}

// Two arrays that share `count`, each stored with its own count. A reader
// that finds both stored with different counts cuts both to the shorter
// and counts the cut on this thread (SharedCountCuts), so that the blob's
// owner can say which asset was damaged; a second array the stored data
// lacks is padded with zeros instead.
inline thread_local uint32_t tSharedCountCuts = 0;
inline uint32_t TakeSharedCountCuts()
{
    const uint32_t cuts = tSharedCountCuts;
    tSharedCountCuts = 0;
    return cuts;
}

template <class A, class B, class TransferFunction>
void TransferSharedCountArraysCut(OffsetPtr<A>& first, const char* firstName, OffsetPtr<B>& second,
                                  const char* secondName, uint32_t& count, TransferFunction& transfer)
{
    if constexpr (!TransferFunction::kIsReading)
    {
        TransferOffsetPtr(first, firstName, count, transfer);
        uint32_t secondCount = count;
        TransferOffsetPtr(second, secondName, secondCount, transfer);
    }
    else
    {
        const B* before = second.Get();
        TransferOffsetPtr(first, firstName, count, transfer);
        uint32_t secondCount = count;
        TransferOffsetPtr(second, secondName, secondCount, transfer);
        if (second.Get() == before && secondCount == count && count != 0)
        {
            // Not stored: as many zeros as the first array has elements.
            uint32_t padded = 0;
            OffsetPtrArrayTransfer<B> storage(second, padded, GetBlobAllocator(transfer.GetUserData()));
            storage.resize(count);
            if (padded < count)
                count = padded;
        }
        else if (secondCount != count)
        {
            ++tSharedCountCuts;
            if (secondCount < count)
                count = secondCount;
        }
    }
}

// A whole blob rooted at a pointer: its size field, then the root. Readers
// reserve the stored size in the blob allocator (at most kMaxBlobReserve: the
// size comes from the file) and allocate the root when there is none.
inline constexpr uint32_t kMaxBlobReserve = 64u << 20;

template <class T, class TransferFunction>
void TransferBlobSerialize(T*& root, const char* name, uint32_t& size, const char* sizeName,
                           TransferFunction& transfer)
{
    transfer.Transfer(size, sizeName);
    if constexpr (TransferFunction::kIsReading)
    {
        if (root == nullptr)
        {
            cobrel::memory::Allocator* allocator = GetBlobAllocator(transfer.GetUserData());
            if (allocator == nullptr)
            {
                ErrorString("Blob read without a blob allocator");
                return;
            }
            if (auto* chained = dynamic_cast<cobrel::memory::ChainedAllocator*>(allocator))
                chained->Reserve(size <= kMaxBlobReserve ? size : 0);
            void* storage = allocator->Allocate(sizeof(T), alignof(T));
            if (storage == nullptr)
            {
                ErrorString("Blob root storage could not be allocated");
                return;
            }
            root = new (storage) T();
        }
    }
    if (root == nullptr)
    {
        T empty{};
        transfer.Transfer(empty, name);
        return;
    }
    transfer.Transfer(*root, name);
}
