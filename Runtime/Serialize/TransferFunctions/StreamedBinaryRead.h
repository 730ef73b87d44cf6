// The fast readers: fields in Transfer order and widths, no names. The
// swapping reader reverses every multi-byte value.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Utilities/LogAssert.h"

// Reports and refuses a count read from the stream that cannot fit in the
// bytes the object has left; moves the reader to the object's end so that
// later fields read as zeros through the reader's own bounds check.
bool RefuseStreamedCount(CachedReader& reader, int64_t count, size_t minimumBytesEach);

// Reads the elements of an array from bytes that lie in memory, the position
// held in the reader itself (a local of the array's loop, so it stays in a
// register) rather than in the cached reader. It serves element types whose
// Transfer reads basic values only; anything else (an array, alignment,
// typeless data) marks it unfit, and the element is read again the usual way.
// Each value is compared with the end of the range: a Transfer may branch on
// what it read, so an element's size is not known ahead of its reading.
template <bool kSwap>
class StreamedRangeRead : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kSwapsStream = kSwap;
    StreamedRangeRead(const uint8_t* at, const uint8_t* end, uint32_t flags, void* userData, MemLabelId label)
        : m_At(at), m_End(end), m_MemLabel(label)
    {
        m_Flags = flags;
        m_UserData = userData;
    }
    bool IsReading() const { return true; }
    bool IsReadingPPtr() const { return true; }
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
        constexpr size_t kSize = std::is_same_v<T, bool> ? 1 : sizeof(T);
        if (static_cast<size_t>(m_End - m_At) < kSize) [[unlikely]]
        {
            // Zeros, as the cached reader gives past an object's end: the
            // rest of the Transfer runs on values it could have read.
            if (m_Stop == kReading)
                m_Stop = kOutOfRange;
            m_At = m_End;
            data = T();
            return;
        }
        if constexpr (std::is_same_v<T, bool>)
            data = *m_At != 0;
        else
        {
            T value;
            std::memcpy(&value, m_At, sizeof(T));
            if constexpr (kSwap)
                SwapEndianBytes(value);
            data = value;
        }
        m_At += kSize;
    }
    void ReadDirect(void*, size_t) { Unfit(); }
    void Align() { Unfit(); }
    void TransferTypeless(uint32_t* byteCount, const char*, uint32_t = 0)
    {
        *byteCount = 0;
        Unfit();
    }
    void TransferTypelessData(uint32_t, void*, uint32_t = 0) { Unfit(); }
    template <class Container>
    void TransferSTLStyleArray(Container&, uint32_t = 0)
    {
        Unfit();
    }
    template <class Container>
    void TransferSTLStyleMap(Container&, uint32_t = 0)
    {
        Unfit();
    }

    enum Stop
    {
        kReading,
        kOutOfRange,  // the range ended inside an element
        kUnfit,       // the element reads more than basic values
    };
    Stop GetStop() const { return m_Stop; }
    const uint8_t* GetPosition() const { return m_At; }
    void Rewind(const uint8_t* at)
    {
        m_At = at;
    }

private:
    void Unfit()
    {
        m_Stop = kUnfit;
        m_At = m_End;
    }

    const uint8_t* m_At;
    const uint8_t* m_End;
    MemLabelId m_MemLabel;
    Stop m_Stop = kReading;
};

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
        if constexpr (kMeetsResourceImage<Container>)
        {
            if (m_Cache.HasActiveResourceImage())
            {
                ReadArrayFromResourceImage(data);
                return;
            }
        }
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
            const Element initial = Element();
            size_t i = 0;
            if constexpr (!ElementTraits::kIsBasicType)
            {
                // As many elements as lie in the block read from memory, then
                // one the usual way (across the block's end), and so on; an
                // element type that reads more than basic values goes the
                // usual way from its first element on.
                while (i < kept)
                {
                    bool unfit = false;
                    i += ReadElementsInRange(elements + i, existing > i ? existing - i : 0, kept - i, initial, unfit);
                    if (unfit || i == kept)
                        break;
                    if (i >= existing)
                        elements[i] = initial;
                    ElementTraits::Transfer(elements[i], *this);
                    ++i;
                }
            }
            for (; i < existing; ++i)
                ElementTraits::Transfer(elements[i], *this);
            for (; i < kept; ++i)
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
    // Engine arrays and blob arrays may lie in a resource image; strings and
    // standard vectors always lie in the stream (an image is set for a whole
    // object, whose name comes before the arrays in the image).
    template <class Container>
    static constexpr bool kMeetsResourceImage =
        requires { SerializeTraits<Container>::kTakesResourceImage; } ||
        requires { SerializeTraits<Container>::kResourceImageUnfit; };

    // With a resource image set, the stream holds the array's count and its
    // byte offset in the image, where its elements lie as in memory. An array
    // takes a copy of them rather than pointing into the image: the image
    // goes with its file, which may close while the object lives on. Blob
    // elements that hold offset pointers of their own cannot be copied and
    // are refused. Only the first such array read takes the image.
    template <class Container>
    void ReadArrayFromResourceImage(Container& data)
    {
        typedef typename Container::value_type Element;
        int32_t count = 0;
        int32_t offset = 0;
        TransferBasicData(count);
        TransferBasicData(offset);
        if constexpr (requires { requires SerializeTraits<Container>::kTakesResourceImage; })
        {
            const size_t size = size_t(count < 0 ? 0 : count) * sizeof(Element);
            const uint8_t* bytes =
                count > 0 && offset >= 0 ? m_Cache.FetchResourceImageData(size_t(offset), size) : nullptr;
            if (count == 0)
                SerializeTraits<Container>::ResizeSTLStyleArray(data, 0, m_MemLabel);
            else if (bytes == nullptr)
                ErrorString("An array's range lies outside its resource image; the array is left as it was");
            else
            {
                SerializeTraits<Container>::ResizeSTLStyleArray(data, size_t(count), m_MemLabel);
                if (size_t(data.size()) == size_t(count))
                    std::memcpy(static_cast<void*>(&*data.begin()), bytes, size);
            }
        }
        else if constexpr (requires { requires SerializeTraits<Container>::kResourceImageUnfit; })
            ErrorString("An array whose elements point within their resource image cannot be taken from it");
        m_Cache.SetActiveResourceImage(-1);
    }

    // Reads elements from the bytes of the locked block that lie in the
    // object: elements at and past `existing` are set to `initial` first.
    // Returns the elements read whole; stops at the first element that does
    // not lie whole in the range (unfit stays false: the caller reads it the
    // usual way), or that reads more than basic values (unfit).
    template <class Element>
    size_t ReadElementsInRange(Element* elements, size_t existing, size_t count, const Element& initial, bool& unfit)
    {
        size_t bytes = 0;
        const uint8_t* begin = m_Cache.GetReadableRange(bytes);
        if (bytes == 0)
            return 0;
        StreamedRangeRead<kSwap> range(begin, begin + bytes, m_Flags, m_UserData, m_MemLabel);
        size_t i = 0;
        for (; i < count; ++i)
        {
            const uint8_t* start = range.GetPosition();
            if (i >= existing)
                elements[i] = initial;
            SerializeTraits<Element>::Transfer(elements[i], range);
            if (range.GetStop() != StreamedRangeRead<kSwap>::kReading) [[unlikely]]
            {
                unfit = range.GetStop() == StreamedRangeRead<kSwap>::kUnfit;
                if (i >= existing)
                    elements[i] = initial;
                range.Rewind(start);
                break;
            }
        }
        m_Cache.Advance(size_t(range.GetPosition() - begin));
        return i;
    }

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
