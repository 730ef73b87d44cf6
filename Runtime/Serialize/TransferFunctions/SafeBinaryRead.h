// Reads an object through its stored type tree: fields are found by name
// wherever they are among their siblings, unknown fields are skipped, renamed
// fields are found under registered old names and changed types go through
// registered converters.
#pragma once

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/File/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

class SafeBinaryRead;
// Called between BeginTransfer and EndTransfer, so the reader stands on the stored field while
// data points at the running one. The transfer templates below ignore the returned bool.
typedef bool (*ConversionFunction)(void* data, SafeBinaryRead& transfer);

class SafeBinaryRead : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    bool IsReading() const { return true; }
    bool IsReadingPPtr() const { return true; }

    // State of one open level of the read. The cached pair notes where the search among the
    // children stands, so position and iterator must change together: one without the other would
    // read a child's type at another child's bytes.
    struct StackedInfo
    {
        TypeTreeIterator type;
        const char* currentTypeName;
        int64_t bytePosition;
        int version;
        int64_t cachedBytePosition;
        TypeTreeIterator cachedIterator;
    };
    struct ArrayPositionInfo
    {
        int32_t arrayPosition;
        int64_t cachedBytePosition;
        int32_t cachedArrayPosition;
    };

    SafeBinaryRead();

    // The caller then binds the returned reader to the object's bytes.
    CachedReader& Init(const TypeTreeIterator& root, size_t basePosition, size_t baseSize, uint32_t flags,
                       MemLabelId label = kMemSerialization);
    CachedReader& GetCachedReader() { return m_Cache; }
    MemLabelId GetMemoryLabel() const { return m_MemLabel; }

    // 0 not found; -1 another stored type (converter set when registered);
    // 1 read field by field; 2 fixed size without alignment.
    int BeginTransfer(const char* name, const char* typeName, ConversionFunction* converter, bool typeCheckOff);
    void EndTransfer();
    int BeginArrayTransfer(const char* name, const char* typeName, int32_t& count);
    void EndArrayTransfer();

    // Sets the running code's version on the current level, where IsCurrentVersion compares it
    // with the version in the stored node. An object calls it at the start of its Transfer, before
    // it asks about versions.
    void SetVersion(int version) { m_CurrentStackInfo->version = version; }
    bool IsCurrentVersion() const { return StoredVersion() == m_CurrentStackInfo->version; }
    bool IsOldVersion(int version) const { return StoredVersion() == version; }
    bool IsVersionSmallerOrEqual(int version) const { return StoredVersion() <= version; }

    // The next BeginTransfer, when it asks for `name` and finds no child of
    // that name, takes a child of one of these names (a script field's
    // former names: a null-terminated list that outlives the read). Any
    // BeginTransfer uses them up, so they never reach another field.
    void SetPendingFormerNames(const char* name, const char* const* formerNames)
    {
        // Just the pointers are kept, so name too must stay valid until the next BeginTransfer.
        m_FormerNamesFor = name;
        m_FormerNames = formerNames;
    }
    void OverrideRootTypeName(const char* typeName) { m_CurrentStackInfo->currentTypeName = typeName; }
    const char* GetRootTypeName() const { return m_CurrentStackInfo->currentTypeName; }
    bool WasLastFieldRead() const { return m_DidReadLastProperty; }
    const TypeTreeIterator& GetActiveTypeTreeIterator() const { return m_CurrentStackInfo->type; }
    int64_t GetCurrentPosition() const { return m_CurrentStackInfo->bytePosition; }
    bool IsStackEmpty() const { return m_StackInfo.empty() && m_ArrayPosition.empty(); }

    // A stored value of type T at the current field, swapped as the pass says.
    template <class T>
    void ReadStoredValue(T& value)
    {
        // Reads at the level's own position and leaves it unmoved, so reading twice gives the same
        // value.
        m_Cache.Read(value, size_t(m_CurrentStackInfo->bytePosition));
        if (ConvertEndianess())
            SwapEndianBytes(value);
    }

    // Reads one field in place. A field that is absent, or stored as a type with no converter,
    // leaves data as it was, so defaults set before the read survive.
    template <class T>
    void Transfer(T& data, const char* name, uint32_t = 0)
    {
        ConversionFunction converter = nullptr;
        const int result = BeginTransfer(name, SerializeTraits<T>::GetTypeString(&data), &converter,
                                         SerializeTraits<T>::kAllowTypeCheckOff);
        // Zero means nothing was opened, so EndTransfer must not run here; every other result
        // needs it, even when no converter was found.
        if (result == 0)
            return;
        if (result < 0)
        {
            if (converter != nullptr)
                converter(&data, *this);
        }
        else
        {
            SerializeTraits<T>::Transfer(data, *this);
        }
        EndTransfer();
    }

    // Same steps as Transfer, but the caller names the type to match instead of SerializeTraits.
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t = 0)
    {
        ConversionFunction converter = nullptr;
        const int result = BeginTransfer(name, typeName, &converter, SerializeTraits<T>::kAllowTypeCheckOff);
        if (result == 0)
            return;
        if (result < 0)
        {
            if (converter != nullptr)
                converter(&data, *this);
        }
        else
        {
            SerializeTraits<T>::Transfer(data, *this);
        }
        EndTransfer();
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // A bool goes through a byte, since a stored value other than 0 or 1 must not be
            // copied straight into a bool. A stored 2 becomes true.
            uint8_t byte = 0;
            ReadStoredValue(byte);
            data = byte != 0;
        }
        else
        {
            ReadStoredValue(data);
        }
    }

    void TransferTypeless(uint32_t* byteCount, const char* name, uint32_t = 0);
    void TransferTypelessData(uint32_t byteCount, void* data, uint32_t = 0);

    template <class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = 0);
    template <class Container>
    void TransferSTLStyleMap(Container& data, uint32_t = 0);

    static void RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction function);
    static void CleanupConverterTable();
    static ConversionFunction FindConverter(const char* storedType, const char* requestedType);

private:
    int StoredVersion() const { return m_CurrentStackInfo->type.GetNode().m_Version; }
    int64_t Walk(const TypeTreeIterator& node, int64_t position);
    // Refuses (and logs) a stored count that cannot fit in the object.
    bool CountFits(int64_t count, int64_t position, int64_t minimumBytesEach);
    void PushStack(const TypeTreeIterator& type, const char* typeName, int64_t position);

    MemLabelId m_MemLabel = kMemSerialization;
    CachedReader m_Cache;
    int64_t m_BaseBytePosition = 0;
    int64_t m_BaseByteSize = 0;
    TypeTreeIterator m_OldBaseType;
    // The version, type and position accessors use this pointer without a check, so they need an
    // open level.
    StackedInfo* m_CurrentStackInfo = nullptr;
    ArrayPositionInfo* m_CurrentArrayPosition = nullptr;
    dynamic_array<StackedInfo> m_StackInfo;
    dynamic_array<ArrayPositionInfo> m_ArrayPosition;
    int64_t m_TypelessDataPosition = -1;
    // Elements that the arrays of this pass may still hold (see
    // BeginArrayTransfer); the slack admits arrays of empty elements.
    static constexpr int64_t kArrayElementSlack = 1024;
    int64_t m_ArrayElementBudget = kArrayElementSlack;
    bool m_DidReadLastProperty = false;
    const char* m_FormerNamesFor = nullptr;
    const char* const* m_FormerNames = nullptr;
};

// Reads an array in one of two ways, chosen by a trial BeginTransfer on the first element:
// elements of fixed size are reached by multiplying, others are looked up and checked one by one.
template <class Container>
void SafeBinaryRead::TransferSTLStyleArray(Container& data, uint32_t)
{
    typedef typename Container::value_type Element;
    typedef SerializeTraits<Element> ElementTraits;
    // Starts as the container's own size, which stands when the stored array has no "size" child:
    // a container of 4 then stays at 4.
    int32_t count = int32_t(data.size());
    // On any other result the container is left untouched and there is no array level to end.
    if (BeginArrayTransfer("Array", "Array", count) != 1)
        return;
    SerializeTraits<Container>::ResizeSTLStyleArray(data, size_t(count), m_MemLabel);
    if (count > 0)
    {
        // The trial passes no converter because its result merely picks the path. If it finds
        // nothing, the container is already resized and its elements are not read.
        const int found = BeginTransfer("data", ElementTraits::GetTypeString(nullptr), nullptr, ElementTraits::kAllowTypeCheckOff);
        if (found == 2)
        {
            // These are taken once, before the loop overwrites the level's position. With first
            // 100 and size 4, element 2 is read at 108.
            const int64_t first = m_CurrentStackInfo->bytePosition;
            const int64_t size = m_CurrentStackInfo->type.GetNode().m_ByteSize;
            const TypeTreeIterator children = m_CurrentStackInfo->type.Children();
            m_CurrentArrayPosition->arrayPosition = 0;
            int64_t i = 0;
            for (auto it = data.begin(); it != data.end(); ++it, ++i)
            {
                // One open level is moved from element to element, which saves a BeginTransfer and
                // EndTransfer for each.
                m_CurrentStackInfo->bytePosition = first + i * size;
                // The previous element's fields may have moved the search on, so it restarts at
                // this element's first byte and first child.
                m_CurrentStackInfo->cachedBytePosition = m_CurrentStackInfo->bytePosition;
                m_CurrentStackInfo->cachedIterator = children;
                ++m_CurrentArrayPosition->arrayPosition;
                ElementTraits::Transfer(*it, *this);
            }
            EndTransfer();
        }
        else if (found != 0)
        {
            // Closes the trial before the loop opens elements itself. Setting the position back to
            // 0 makes the loop start at the first element again, so it is not skipped.
            EndTransfer();
            m_CurrentArrayPosition->arrayPosition = 0;
            for (auto it = data.begin(); it != data.end(); ++it)
            {
                ConversionFunction converter = nullptr;
                // Asked anew for each element, because elements here may differ in size or need a
                // converter. The converter variable is fresh each time, so none carries over.
                const int result = BeginTransfer("data", ElementTraits::GetTypeString(nullptr), &converter,
                                                 ElementTraits::kAllowTypeCheckOff);
                if (result > 0)
                    ElementTraits::Transfer(*it, *this);
                else if (result < 0 && converter != nullptr)
                    converter(&*it, *this);
                if (result != 0)
                    EndTransfer();
            }
        }
    }
    EndArrayTransfer();
}

#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"

// Reads the stored pairs one by one and inserts them. The old content is cleared once the array
// has been opened, so a map whose array cannot be opened keeps its entries.
template <class Container>
void SafeBinaryRead::TransferSTLStyleMap(Container& data, uint32_t)
{
    // A map's value_type has a const key, which could not be read into, so the pair is built with
    // a non-const key.
    typedef typename NonConstContainerValueType<Container>::type Element;
    int32_t count = int32_t(data.size());
    if (BeginArrayTransfer("Array", "Array", count) != 1)
        return;
    data.clear();
    for (int32_t i = 0; i < count; ++i)
    {
        // A new element per round keeps one pair's values out of the next. It is inserted even
        // when "data" is not found, and then holds default values.
        Element element{};
        Transfer(element, "data");
        data.insert(std::move(element));
    }
    EndArrayTransfer();
}

// Global name conversions: older field names accepted for (type, name).
struct AllowNameConversions;
AllowNameConversions* GetGlobalAllowNameConversions();
AllowNameConversions* CreateAllowNameConversions(bool copyNames);
void DestroyAllowNameConversions(AllowNameConversions* table);
void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName);
// The old name comes before the new one here, while IsAllowedNameConversion takes the current name
// first. All are plain strings, so swapped arguments still compile.
void RegisterAllowNameConversion(AllowNameConversions* table, const char* typeName, const char* oldName, const char* newName);
// True when oldName is accepted for (typeName, name).
bool IsAllowedNameConversion(const AllowNameConversions* table, const char* typeName, const char* name, const char* oldName);
bool HasAllowedNameConversions(const AllowNameConversions* table, const char* typeName, const char* name);

void InitializeStdConverters();
void InitializeGlobalNameConversion();
void CleanupGlobalNameConversion();
