// The writer: fields in Transfer order and widths, native byte order.
#pragma once

#include "Runtime/File/SerializationCaching/CachedWriter.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

struct BuildTargetSelection
{
    int32_t platform = 0;
    int32_t subTarget = 0;
};

// Only the native-order writer exists; the swapped one is a name for the
// object's redirect slot.
template <bool kSwap>
class StreamedBinaryWrite;

template <>
class StreamedBinaryWrite<false> : public TransferBase
{
public:
    // Hides the false of the base class. Transfer bodies test it at compile time, as
    // TransferPersistentReference does to choose its writing branch.
    static constexpr bool kIsWriting = true;
    bool IsWriting() const { return true; }
    bool IsWritingPPtr() const { return true; }

    // Clears the user data, so SetUserData has to come after it. The returned cache still needs
    // InitWrite with a destination before the first field is written.
    CachedWriter& Init(uint32_t flags, BuildTargetSelection target = BuildTargetSelection())
    {
        m_Flags = flags;
        m_UserData = nullptr;
        m_Target = target;
        return m_Cache;
    }
    CachedWriter& GetCachedWriter() { return m_Cache; }
    BuildTargetSelection GetBuildTarget() const { return m_Target; }

    // The name and the flags leave no trace in the stream; a field is known only by its place in
    // the call order.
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

    // Writes the value at its own width without padding; alignment happens only where Align is
    // called.
    template <class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Write(data);
    }

    void Align() { m_Cache.Align4Write(); }

    // Writes the count alone. The bytes come from a following TransferTypelessData with the same
    // count.
    void TransferTypeless(uint32_t* byteCount, const char*, uint32_t = 0)
    {
        int32_t count = int32_t(*byteCount);
        m_Cache.Write(count);
    }
    void TransferTypelessData(uint32_t byteCount, void* data, uint32_t = 0)
    {
        if (byteCount != 0)
            m_Cache.Write(data, byteCount);
        // Runs for an empty block too, since the count before it may have ended off a multiple of
        // four.
        Align();
    }

    // Stores a 32-bit count and then the elements. Plain elements in continuous memory go out as
    // one block, so three Vector3f take 4 + 36 bytes; others pass through their traits one by one.
    // No padding is added here.
    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = 0)
    {
        typedef typename Container::value_type Element;
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        if constexpr (SerializeTraits<Element>::kIsPlainData && SerializeTraits<Container>::kIsContinuousMemory)
        {
            // Guarded because begin of an empty container must not be dereferenced.
            if (count != 0)
                m_Cache.Write(&*data.begin(), size_t(count) * sizeof(Element));
        }
        else
        {
            for (auto it = data.begin(); it != data.end(); ++it)
                SerializeTraits<Element>::Transfer(*it, *this);
        }
    }

    template <class Container>
    void TransferSTLStyleMap(Container& data, uint32_t = 0);

private:
    CachedWriter m_Cache;
    BuildTargetSelection m_Target;
};

#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

template <class Container>
void StreamedBinaryWrite<false>::TransferSTLStyleMap(Container& data, uint32_t)
{
    typedef typename NonConstContainerValueType<Container>::type Element;
    int32_t count = int32_t(data.size());
    m_Cache.Write(count);
    for (const auto& entry : data)
    {
        // The key inside a map entry is const, but Transfer takes a modifiable reference, so each
        // entry is copied into a pair without the const.
        Element element(entry);
        SerializeTraits<Element>::Transfer(element, *this);
    }
}
