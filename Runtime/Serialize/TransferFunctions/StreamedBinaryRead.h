// The fast readers: fields in Transfer order and widths, no names. The
// swapping reader reverses every multi-byte value.
#pragma once

#include <algorithm>

#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

// Reports and refuses a count read from the stream that cannot fit in the
// bytes the object has left; moves the reader to the object's end so that
// later fields read as zeros through the reader's own bounds check.
bool RefuseStreamedCount(CachedReader& reader, int64_t count, size_t minimumBytesEach);

template <bool kSwap>
class StreamedBinaryRead : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kSwapsStream = kSwap;
    bool IsReading() const { return true; }
    bool IsReadingPPtr() const { return true; }

    // Binds the pass; the caller then calls InitRead on the returned reader.
    CachedReader& Init(uint32_t flags, MemLabelId label = kMemSerialization)
    {
        m_Flags = flags;
        m_UserData = nullptr;
        m_MemLabel = label;
        return m_Cache;
    }
    CachedReader& GetCachedReader() { return m_Cache; }
    MemLabelId GetMemoryLabel() const { return m_MemLabel; }

    template <class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char*, const char*, uint32_t = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = 0;
            m_Cache.Read(&byte, 1);
            data = byte != 0;
        }
        else
        {
            // Read into a local and stored as a T: a byte copy straight into
            // the field could alias the reader's own cursor, which the
            // compiler would then reload after every field.
            T value;
            m_Cache.Read(&value, sizeof(T));
            if constexpr (kSwap)
                SwapEndianBytes(value);
            data = value;
        }
    }

    void ReadDirect(void* destination, size_t size) { m_Cache.Read(destination, size); }
    void Align() { m_Cache.Align4Read(); }

    void TransferTypeless(uint32_t* byteCount, const char*, uint32_t = 0)
    {
        int32_t count = 0;
        TransferBasicData(count);
        *byteCount = RefuseStreamedCount(m_Cache, count, 1) ? 0u : uint32_t(count);
    }
    // The writer pads after the bytes also for an empty block; so does this.
    void TransferTypelessData(uint32_t byteCount, void* data, uint32_t = 0)
    {
        if (byteCount != 0)
        {
            if (data != nullptr)
                m_Cache.Read(data, byteCount);
            else
                m_Cache.Skip(byteCount);
        }
        Align();
    }

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = 0)
    {
        typedef typename Container::value_type Element;
        typedef SerializeTraits<Element> ElementTraits;
        int32_t count = 0;
        TransferBasicData(count);
        const size_t minimum = ElementTraits::kIsBasicType || ElementTraits::kIsPlainData ? sizeof(Element) : 1;
        if (RefuseStreamedCount(m_Cache, count, minimum))
            count = 0;
        constexpr bool kDirect =
            !kSwap && ElementTraits::kIsPlainData && SerializeTraits<Container>::kIsContinuousMemory;
        constexpr bool kCanOverwrite = requires { &SerializeTraits<Container>::ResizeSTLStyleArrayForOverwrite; };
        // Elements the array did not hold yet are set to a default element
        // just before their own fields are read over it, not all up front:
        // the array is then written in one pass while each element is in
        // cache, where a fill of the whole array first costs as much as
        // copying its bytes.
        size_t existing = 0;
        if constexpr (kCanOverwrite && !kDirect)
            existing = std::min(size_t(data.size()), size_t(count));
        if constexpr (kCanOverwrite)
            SerializeTraits<Container>::ResizeSTLStyleArrayForOverwrite(data, size_t(count), m_MemLabel);
        else
            SerializeTraits<Container>::ResizeSTLStyleArray(data, size_t(count), m_MemLabel);
        if (count == 0)
            return;
        size_t kept = size_t(count);
        if constexpr (kIsFixedCapacityArray<Container>)
            kept = data.size();
        else if (data.size() != kept)
        {
            // A container that could not take the elements (its storage
            // failed) ends the object: later fields read as zeros.
            m_Cache.SetPosition(m_Cache.GetMaximumPosition());
            return;
        }
        if constexpr (kDirect)
        {
            if (kept != 0)
                ReadDirect(&*data.begin(), kept * sizeof(Element));
        }
        else if constexpr (kCanOverwrite)
        {
            Element* elements = &*data.begin();
            for (size_t i = 0; i < existing; ++i)
                ElementTraits::Transfer(elements[i], *this);
            const Element initial = Element();
            for (size_t i = existing; i < kept; ++i)
            {
                elements[i] = initial;
                ElementTraits::Transfer(elements[i], *this);
            }
        }
        else
        {
            for (auto it = data.begin(); it != data.end(); ++it)
                ElementTraits::Transfer(*it, *this);
        }
        if constexpr (kIsFixedCapacityArray<Container>)
            SkipElements<Element>(size_t(count) - kept);
    }

    template <class Container>
    void TransferSTLStyleMap(Container& data, uint32_t = 0);

private:
    // Stored elements that the container has no room for.
    template <class Element>
    void SkipElements(size_t count)
    {
        if constexpr (SerializeTraits<Element>::kIsPlainData)
        {
            m_Cache.Skip(count * sizeof(Element));
        }
        else
        {
            for (size_t i = 0; i < count; ++i)
            {
                Element scratch{};
                SerializeTraits<Element>::Transfer(scratch, *this);
            }
        }
    }

    MemLabelId m_MemLabel = kMemSerialization;
    CachedReader m_Cache;
};

#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

template <bool kSwap>
template <class Container>
void StreamedBinaryRead<kSwap>::TransferSTLStyleMap(Container& data, uint32_t)
{
    typedef typename NonConstContainerValueType<Container>::type Element;
    int32_t count = 0;
    TransferBasicData(count);
    if (RefuseStreamedCount(m_Cache, count, 1))
        count = 0;
    data.clear();
    for (int32_t i = 0; i < count; ++i)
    {
        Element element{};
        SerializeTraits<Element>::Transfer(element, *this);
        data.insert(std::move(element));
    }
}
