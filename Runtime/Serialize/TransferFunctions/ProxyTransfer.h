// The type-tree generator: walks a Transfer function and records one node
// per field with its name, type name, byte size, index, version and flags.
#pragma once

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

class ProxyTransfer : public TransferBase
{
public:
    // objectAddress/objectSize let fields record their byte offsets.
    ProxyTransfer(TypeTree& tree, uint32_t flags, void* objectAddress = nullptr, int objectSize = 0);

    void SetScriptingObject(void* address, int size)
    {
        m_ScriptingObjectPtr = static_cast<char*>(address);
        m_ScriptingObjectSize = size;
    }

    void BeginTransfer(const char* name, const char* typeName, char* fieldAddress, uint32_t metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeName, int32_t& count, uint32_t metaFlags);
    void EndArrayTransfer();

    void SetVersion(int version);
    void AddMetaFlag(uint32_t flags) { m_Tree.GetNodeMutable(m_Current).m_MetaFlag |= flags; }
    void Align();

    template <class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(&data), reinterpret_cast<char*>(&data), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t metaFlags = 0)
    {
        BeginTransfer(name, typeName, reinterpret_cast<char*>(&data), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template <class T>
    void TransferBasicData(T&)
    {
        SetByteSize(int32_t(sizeof(T)));
    }

    // The element is described once, from a default-constructed value that
    // lies outside the object (so it records no byte offsets).
    template <class Container>
    void TransferSTLStyleArray(Container&, uint32_t metaFlags = 0)
    {
        typename Container::value_type element{};
        TransferSTLStyleArrayWithElement(element, metaFlags);
    }

    template <class Element>
    void TransferSTLStyleArrayWithElement(Element& element, uint32_t metaFlags)
    {
        int32_t count = 0;
        BeginArrayTransfer("Array", "Array", count, metaFlags);
        Transfer(element, "data", 0);
        EndArrayTransfer();
    }

    template <class Container>
    void TransferSTLStyleMap(Container& data, uint32_t metaFlags = 0);

    void TransferTypeless(uint32_t* byteCount, const char* name, uint32_t metaFlags = 0);
    void TransferTypelessData(uint32_t, void*, uint32_t = 0) {}

    TypeTree& GetTypeTree() { return m_Tree; }

private:
    void SetByteSize(int32_t size);

    TypeTree& m_Tree;
    TypeTreeIterator m_Current;
    int32_t m_Index = 0;
    char* m_ObjectPtr;
    int m_ObjectSize;
    char* m_ScriptingObjectPtr = nullptr;
    int m_ScriptingObjectSize = 0;
};

// Maps need the mutable element type; kept out of line of the map header.
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

template <class Container>
void ProxyTransfer::TransferSTLStyleMap(Container&, uint32_t metaFlags)
{
    typename NonConstContainerValueType<Container>::type element{};
    TransferSTLStyleArrayWithElement(element, metaFlags);
}
