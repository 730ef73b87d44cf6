// Visits every persistent reference of an object with a caller's functor,
// which may replace it. Reads and writes no data.
#pragma once

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"

class GenerateIDFunctor
{
public:
    virtual ~GenerateIDFunctor() = default;
    // metaFlags: the OR of the flags of every field enclosing the reference.
    virtual int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) = 0;
};

class RemapPPtrTransfer : public TransferBase
{
public:
    static constexpr bool kIsRemapPPtrTransfer = true;
    bool IsRemapPPtrTransfer() const { return true; }

    RemapPPtrTransfer(uint32_t flags, bool writeBack);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsReadingPPtr() const { return m_WriteBack; }
    bool ShouldWriteBack() const { return m_WriteBack; }
    uint32_t GetMetaFlags() const { return m_CurrentMetaFlags; }

    void PushMetaFlag(uint32_t flags);
    void PopMetaFlag();

    // The functor's answer for one reference; stored back when writing back.
    void RemapInstanceID(int32_t& instanceID)
    {
        const int32_t answer = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
        if (m_WriteBack)
            instanceID = answer;
    }

    template <class T>
    void Transfer(T& data, const char*, uint32_t metaFlags = 0)
    {
        if constexpr (SerializeTraits<T>::kIsBasicType)
            return;
        if (metaFlags != 0)
            PushMetaFlag(metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        if (metaFlags != 0)
            PopMetaFlag();
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char*, uint32_t metaFlags = 0)
    {
        Transfer(data, name, metaFlags);
    }

    template <class T>
    void TransferBasicData(T&)
    {
    }
    void TransferTypeless(uint32_t*, const char*, uint32_t = 0) {}
    void TransferTypelessData(uint32_t, void*, uint32_t = 0) {}

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = 0)
    {
        typedef typename Container::value_type Element;
        if constexpr (!SerializeTraits<Element>::kIsBasicType)
        {
            for (auto it = data.begin(); it != data.end(); ++it)
                SerializeTraits<Element>::Transfer(*it, *this);
        }
    }

    // Entries are visited as fields "data"; a written-back key is put back
    // into the container in place of the old entry.
    template <class Container>
    void TransferSTLStyleMap(Container& data, uint32_t metaFlags = 0);

private:
    GenerateIDFunctor* m_Functor = nullptr;
    dynamic_array<uint32_t> m_MetaFlags;
    uint32_t m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};

#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

template <class Container>
void RemapPPtrTransfer::TransferSTLStyleMap(Container& data, uint32_t metaFlags)
{
    typedef typename NonConstContainerValueType<Container>::type Element;
    if (!m_WriteBack)
    {
        for (const auto& entry : data)
        {
            Element copy(entry);
            Transfer(copy, "data", metaFlags);
        }
        return;
    }
    Container remapped;
    for (const auto& entry : data)
    {
        Element copy(entry);
        Transfer(copy, "data", metaFlags);
        remapped.insert(std::move(copy));
    }
    data.swap(remapped);
}
