/*
 * Reads fields by name from data whose layout is described by a stored type tree, which may differ
 * from the layout the code asks for. BeginTransfer finds the stored child, works out its byte
 * position by walking over the siblings before it, and pushes it on a stack that EndTransfer pops.
 * Where the stored type differs, a converter from a global table can read the old type and assign
 * the new one; a second table lists renamed fields. Both tables are filled at start-up and emptied
 * at clean-up. Counts taken from the stream are checked against the object's end before they are
 * used.
 */
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Orders names by their text, since equal names from different places need not share an address.
struct smaller_cstring
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
struct smaller_cstring_pair
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int first = std::strcmp(a.first, b.first);
        if (first != 0)
            return first < 0;
        return std::strcmp(a.second, b.second) < 0;
    }
};

// Keyed by stored type, then requested type. The map holds the bare pointers, so both strings must
// outlive their entry.
typedef std::map<std::pair<const char*, const char*>, ConversionFunction, smaller_cstring_pair> ConverterTable;

ConverterTable& Converters()
{
    // A function-local static is built on first use, so registration works however early it runs.
    static ConverterTable table;
    return table;
}

// Tells whether Walk must look inside a node. Padding between children depends on the start
// position and is not part of m_ByteSize, so such a node cannot be stepped over by its size. The
// node's own trailing padding does not matter here, because Walk adds it at the end.
bool IsVariableForWalk(const TypeTreeNode& node)
{
    return node.m_ByteSize < 0 || (node.m_MetaFlag & kMetaChildAligns) != 0;
}

// Stricter than IsVariableForWalk: padding after each element also rules out a constant stride.
// One-byte elements that align after themselves and start at 4 lie at 4, 8 and 12, not at 4, 5 and
// 6.
bool IsVariableElement(const TypeTreeNode& node)
{
    return node.m_ByteSize < 0 || (node.m_MetaFlag & (kMetaAlignAfter | kMetaChildAligns)) != 0;
}

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16. Positions are those of the stream,
// not relative to the object's start.
int64_t Align4(int64_t position)
{
    return (position + 3) & ~int64_t(3);
}
}  // namespace

// Maps a class and its current field name to the set of older names accepted for it. With
// copyNames the table owns the old names; the class and current names in the key are borrowed in
// either mode and must outlive the table.
struct AllowNameConversions
{
    typedef std::set<const char*, smaller_cstring> OldNames;
    std::map<std::pair<const char*, const char*>, OldNames, smaller_cstring_pair> entries;
    bool copyNames = false;

    ~AllowNameConversions()
    {
        if (!copyNames)
            return;
        for (auto& entry : entries)
            for (const char* name : entry.second)
                free_alloc_internal(const_cast<char*>(name), kMemSerialization);
    }
};

// ---- tables ----

void SafeBinaryRead::RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction function)
{
    // Registering a pair again replaces its function.
    Converters()[std::make_pair(storedType, requestedType)] = function;
}

void SafeBinaryRead::CleanupConverterTable()
{
    Converters().clear();
}

// Gives null for a pair that has no entry; BeginTransfer passes that on, so its caller must test
// the converter before calling it.
ConversionFunction SafeBinaryRead::FindConverter(const char* storedType, const char* requestedType)
{
    const ConverterTable& table = Converters();
    auto it = table.find(std::make_pair(storedType, requestedType));
    return it != table.end() ? it->second : nullptr;
}

AllowNameConversions* CreateAllowNameConversions(bool copyNames)
{
    AllowNameConversions* table = new AllowNameConversions();
    table->copyNames = copyNames;
    return table;
}

void DestroyAllowNameConversions(AllowNameConversions* table)
{
    delete table;
}

AllowNameConversions* GetGlobalAllowNameConversions()
{
    // Created once and kept. Clean-up only empties it, so the pointer stays valid for later
    // lookups and registrations.
    static AllowNameConversions* table = [] {
        AllowNameConversions* created = CreateAllowNameConversions(false);
        return created;
    }();
    return table;
}

void RegisterAllowNameConversion(AllowNameConversions* table, const char* typeName, const char* oldName, const char* newName)
{
    // The key takes the new name although the old one comes first in the parameters, because
    // lookups start from the name the code requests.
    AllowNameConversions::OldNames& names = table->entries[std::make_pair(typeName, newName)];
    if (!table->copyNames)
    {
        names.insert(oldName);
        return;
    }
    const size_t length = std::strlen(oldName) + 1;
    char* copy = static_cast<char*>(malloc_internal(length, 1, kMemSerialization, 0, "", 0));
    std::memcpy(copy, oldName, length);
    // The set keeps its first pointer when the same text is already there, so the second copy has
    // no owner and is released at once.
    if (!names.insert(copy).second)
        free_alloc_internal(copy, kMemSerialization);
}

void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName)
{
    RegisterAllowNameConversion(GetGlobalAllowNameConversions(), typeName, oldName, newName);
}

// Lets BeginTransfer rule out renames with one lookup, before it tests the name of every stored
// child.
bool HasAllowedNameConversions(const AllowNameConversions* table, const char* typeName, const char* name)
{
    return table != nullptr && typeName != nullptr && table->entries.count(std::make_pair(typeName, name)) != 0;
}

// Here name is the requested field and oldName the stored one. For "RectTransform", a request for
// "m_AnchoredPosition" accepts a stored "m_Position", but not the other way round.
bool IsAllowedNameConversion(const AllowNameConversions* table, const char* typeName, const char* name, const char* oldName)
{
    if (table == nullptr || typeName == nullptr)
        return false;
    auto it = table->entries.find(std::make_pair(typeName, name));
    return it != table->entries.end() && it->second.count(oldName) != 0;
}

void InitializeGlobalNameConversion()
{
    // The renames of engine classes whose stored field names changed; the
    // classes' own start-up code may register more.
    static const char* const kRenames[][3] = {
        {"Camera", "is ortho graphic", "orthographic"},
        {"Projector", "m_IsOrthoGraphic", "m_Orthographic"},
        {"RenderSettings", "m_Ambient", "m_AmbientLight"},
        {"RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity"},
        {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
        {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
        {"MeshFilter", "m_LodMesh", "m_Mesh"},
        {"RectTransform", "m_Position", "m_AnchoredPosition"},
        {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
        {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
        {"PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
        {"PlayerSettings", "iPhoneBundleVersion", "bundleVersion"},
        {"GUISkin", "customStyles", "m_CustomStyles"},
        {"KeltoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
        {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
        {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
        {"PlatformEffector2D", "m_OneWay", "m_UseOneWay"},
        {"PlatformEffector2D", "m_SideFriction", "m_UseSideFriction"},
        {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
        {"AnimationClip", "m_UseCompression", "m_Compressed"},
        {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
        {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
        {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
        {"TerrainCollider", "m_CreateTreeColliders", "m_EnableTreeColliders"},
    };
    // Each row is class, old name, new name. The literals live as long as the program, as this
    // table needs, since it does not copy names.
    for (const auto& rename : kRenames)
        RegisterAllowNameConversion(rename[0], rename[1], rename[2]);
}

void CleanupGlobalNameConversion()
{
    // The global table does not own its old names, so dropping the entries leaves no strings to
    // free.
    GetGlobalAllowNameConversions()->entries.clear();
}

// ---- standard converters ----

namespace
{
// Reads the value as its stored type first, so the right number of bytes is taken, and then casts.
// Narrowing integers keeps the low bits: a stored int of 300 becomes 44 as an unsigned byte. A
// bool is compared with zero instead, so 256 becomes true even though its low byte is zero.
template <class Stored, class Requested>
bool ConvertStored(void* data, SafeBinaryRead& transfer)
{
    Stored value{};
    transfer.ReadStoredValue(value);
    if constexpr (std::is_same_v<Requested, bool>)
        *static_cast<bool*>(data) = value != 0;
    else
        *static_cast<Requested*>(data) = static_cast<Requested>(value);
    return true;
}

template <class Stored>
void RegisterIntegerRow()
{
    const char* stored = SerializeTraits<Stored>::GetTypeString();
    // The pointer argument only carries a type: it selects Requested, and with it the type name
    // and the converter instance. The null pointers are not read.
    auto add = [stored]<class Requested>(Requested*) {
        SafeBinaryRead::RegisterConverter(stored, SerializeTraits<Requested>::GetTypeString(), &ConvertStored<Stored, Requested>);
    };
    add((uint64_t*)nullptr);
    add((int64_t*)nullptr);
    add((int32_t*)nullptr);
    add((uint32_t*)nullptr);
    add((uint16_t*)nullptr);
    add((int16_t*)nullptr);
    add((uint8_t*)nullptr);
    add((int8_t*)nullptr);
    add((bool*)nullptr);
}

// A stored bool byte is any value; read it as a byte.
template <class Requested>
bool ConvertStoredBool(void* data, SafeBinaryRead& transfer)
{
    return ConvertStored<uint8_t, Requested>(data, transfer);
}

void RegisterBoolRow()
{
    const char* stored = SerializeTraits<bool>::GetTypeString();
    auto add = [stored]<class Requested>(Requested*) {
        SafeBinaryRead::RegisterConverter(stored, SerializeTraits<Requested>::GetTypeString(), &ConvertStoredBool<Requested>);
    };
    add((uint64_t*)nullptr);
    add((int64_t*)nullptr);
    add((int32_t*)nullptr);
    add((uint32_t*)nullptr);
    add((uint16_t*)nullptr);
    add((int16_t*)nullptr);
    add((uint8_t*)nullptr);
    add((int8_t*)nullptr);
    add((bool*)nullptr);
}

void StaticInitializeSafeBinaryRead()
{
    InitializeStdConverters();
    InitializeGlobalNameConversion();
}

void StaticDestroySafeBinaryRead()
{
    SafeBinaryRead::CleanupConverterTable();
    CleanupGlobalNameConversion();
}

// Hands both functions to the runtime's start-up and clean-up registry when this object is
// constructed.
RegisterRuntimeInitializeAndCleanup gSafeBinaryReadRegistration(StaticInitializeSafeBinaryRead, StaticDestroySafeBinaryRead, 0);
}  // namespace

void InitializeStdConverters()
{
    SafeBinaryRead::RegisterConverter(SerializeTraits<float>::GetTypeString(), SerializeTraits<double>::GetTypeString(),
                                      &ConvertStored<float, double>);
    SafeBinaryRead::RegisterConverter(SerializeTraits<double>::GetTypeString(), SerializeTraits<float>::GetTypeString(),
                                      &ConvertStored<double, float>);
    SafeBinaryRead::RegisterConverter(SerializeTraits<int32_t>::GetTypeString(), SerializeTraits<float>::GetTypeString(),
                                      &ConvertStored<int32_t, float>);
    RegisterIntegerRow<uint64_t>();
    RegisterIntegerRow<int32_t>();
    RegisterIntegerRow<uint32_t>();
    RegisterIntegerRow<uint16_t>();
    RegisterIntegerRow<int16_t>();
    RegisterIntegerRow<uint8_t>();
    RegisterIntegerRow<int8_t>();
    RegisterBoolRow();
}

// ---- the reader ----

SafeBinaryRead::SafeBinaryRead() : m_StackInfo(kMemSerialization), m_ArrayPosition(kMemSerialization) {}

// Prepares a pass over one object. Both stacks must be empty here, because BeginTransfer
// recognises the root field by an empty stack. The element budget is set once and shared by all
// arrays of the pass.
CachedReader& SafeBinaryRead::Init(const TypeTreeIterator& root, size_t basePosition, size_t baseSize, uint32_t flags,
                                   MemLabelId label)
{
    m_OldBaseType = root;
    m_BaseBytePosition = int64_t(basePosition);
    m_BaseByteSize = int64_t(baseSize);
    m_Flags = flags;
    m_MemLabel = label;
    m_UserData = nullptr;
    m_DidReadLastProperty = false;
    m_ArrayElementBudget = int64_t(baseSize) + kArrayElementSlack;
    m_StackInfo.clear();
    m_ArrayPosition.clear();
    m_CurrentStackInfo = nullptr;
    m_CurrentArrayPosition = nullptr;
    m_StackInfo.reserve(8);
    return m_Cache;
}

// Opens a stored node at a known position. The cached iterator and cached position belong
// together: the position is where that child starts. They begin at the first child, which starts
// where its parent does.
void SafeBinaryRead::PushStack(const TypeTreeIterator& type, const char* typeName, int64_t position)
{
    StackedInfo info;
    info.type = type;
    info.currentTypeName = typeName;
    info.bytePosition = position;
    info.version = 1;
    info.cachedBytePosition = position;
    info.cachedIterator = type.Children();
    m_StackInfo.push_back(info);
    // Taken again after each push, since growing the array may move its entries.
    m_CurrentStackInfo = &m_StackInfo.back();
}

// Rejects negative counts and counts that need more bytes than remain. For an object at 100 with
// 20 bytes, position 116 leaves 4, so a count of 5 at one byte each fails. At or past the end only
// a count of zero passes.
bool SafeBinaryRead::CountFits(int64_t count, int64_t position, int64_t minimumBytesEach)
{
    const int64_t end = m_BaseBytePosition + m_BaseByteSize;
    const int64_t left = position < end ? end - position : 0;
    if (count >= 0 && count * minimumBytesEach <= left)
        return true;
    ErrorString("Serialized data is corrupt: a count of " + std::to_string(count) + " does not fit in the " +
                std::to_string(left) + " bytes left of the object.");
    return false;
}

// Returns the position just after a stored node without keeping its data. A fixed node is stepped
// over by its size; a variable array has its count read from the stream; other variable nodes are
// walked child by child. A result beyond the end means the data ran out, and further calls return
// it unchanged, so nested walks stop quickly.
int64_t SafeBinaryRead::Walk(const TypeTreeIterator& node, int64_t position)
{
    const int64_t end = m_BaseBytePosition + m_BaseByteSize;
    if (position > end)
        return position;
    const TypeTreeNode& stored = node.GetNode();
    if (IsVariableForWalk(stored))
    {
        if (stored.m_IsArray)
        {
            int32_t count = 0;
            m_Cache.Read(count, size_t(position));
            // The count comes straight from the cache, so it has to be swapped here before it is
            // checked or used.
            if (ConvertEndianess())
                SwapEndianBytes(count);
            position += 4;
            // An array node's first child is its count and the second describes its elements.
            const TypeTreeIterator first = node.Children();
            const TypeTreeIterator element = first ? first.Next() : TypeTreeIterator();
            if (!element || !CountFits(count, position, 1))
                return end + 1;
            const TypeTreeNode& elementNode = element.GetNode();
            if (IsVariableElement(elementNode))
            {
                for (int32_t i = 0; i < count && position <= end; ++i)
                    position = Walk(element, position);
            }
            else
            {
                // The product is formed in 64 bits, so a large count cannot wrap round to a
                // position inside the object.
                position += int64_t(count) * elementNode.m_ByteSize;
            }
        }
        else
        {
            for (TypeTreeIterator child = node.Children(); child && position <= end; child = child.Next())
                position = Walk(child, position);
        }
    }
    else
    {
        position += stored.m_ByteSize;
    }
    if (stored.m_MetaFlag & kMetaAlignAfter)
        position = Align4(position);
    return position;
}

namespace
{
// The list ends with a null pointer; a null list matches nothing.
bool IsFormerName(const char* const* formerNames, const char* stored)
{
    for (const char* const* n = formerNames; n != nullptr && *n != nullptr; ++n)
        if (TypeTreeStringEqual(stored, *n))
            return true;
    return false;
}
}  // namespace

// Returns 0 when the field is not stored, -1 when its type differs, 1 when it must be read field
// by field, and 2 when it has a fixed size and no padding to apply. Only 0 leaves the stack
// unchanged; after any other result the caller must call EndTransfer, even when no converter was
// found.
int SafeBinaryRead::BeginTransfer(const char* name, const char* typeName, ConversionFunction* converter, bool typeCheckOff)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_DidReadLastProperty = false;
    const char* const* formerNames =
        m_FormerNamesFor != nullptr && TypeTreeStringEqual(m_FormerNamesFor, name) ? m_FormerNames : nullptr;
    // The former names serve a single request. They are dropped whether or not they matched, so
    // they cannot leak into a nested field.
    m_FormerNamesFor = nullptr;
    m_FormerNames = nullptr;

    if (m_StackInfo.empty())
    {
        if (!TypeTreeStringEqual(name, m_OldBaseType.Name()))
            ErrorString("name != m_OldBaseType.Name ()");
        PushStack(m_OldBaseType, typeName, m_BaseBytePosition);
        return 1;
    }

    StackedInfo& info = *m_CurrentStackInfo;
    TypeTreeIterator found;
    int64_t position = info.cachedBytePosition;
    // Starts at the last child found, so fields requested in stored order cost one walk over each
    // sibling instead of a new walk from the first child every time.
    for (TypeTreeIterator child = info.cachedIterator; child; child = child.Next())
    {
        if (TypeTreeStringEqual(child.Name(), name))
        {
            found = child;
            break;
        }
        position = Walk(child, position);
    }
    if (!found)
    {
        // The field may lie before the cached child or carry an older name, so the search starts
        // over from the parent's position. Renames are looked up by the type name the code
        // requested for the parent, not by the stored one.
        const AllowNameConversions* renames = GetGlobalAllowNameConversions();
        const bool mayRename = HasAllowedNameConversions(renames, info.currentTypeName, name);
        position = info.bytePosition;
        for (TypeTreeIterator child = info.type.Children(); child; child = child.Next())
        {
            if (TypeTreeStringEqual(child.Name(), name) ||
                (mayRename && IsAllowedNameConversion(renames, info.currentTypeName, name, child.Name())))
            {
                found = child;
                break;
            }
            position = Walk(child, position);
        }
        // A former name only when no child has the current one, wherever it stands.
        if (!found && formerNames != nullptr)
        {
            position = info.bytePosition;
            for (TypeTreeIterator child = info.type.Children(); child; child = child.Next())
            {
                if (IsFormerName(formerNames, child.Name()))
                {
                    found = child;
                    break;
                }
                position = Walk(child, position);
            }
        }
        if (!found)
            return 0;
    }
    // Saved before an array index is applied below, so for an array it remains the position of
    // element 0, from which every element is reached.
    info.cachedIterator = found;
    info.cachedBytePosition = position;

    // The count child is excluded because BeginArrayTransfer reads it before pushing its own array
    // entry. The current entry then still belongs to an enclosing array, whose index must not
    // move.
    if (info.type.GetNode().m_IsArray && !(found == info.type.Children()) && m_CurrentArrayPosition != nullptr)
    {
        ArrayPositionInfo& array = *m_CurrentArrayPosition;
        const int32_t n = array.arrayPosition;
        const TypeTreeNode& element = found.GetNode();
        if (IsVariableElement(element))
        {
            int64_t elementPosition = position;
            int32_t elementNumber = 0;
            // Resuming from the element found last makes reading in order cost one Walk per
            // element. A fresh entry has position -1 and starts from element 0.
            if (array.cachedBytePosition >= 0 && array.cachedArrayPosition <= n)
            {
                elementPosition = array.cachedBytePosition;
                elementNumber = array.cachedArrayPosition;
            }
            for (; elementNumber < n; ++elementNumber)
                elementPosition = Walk(found, elementPosition);
            array.cachedArrayPosition = n;
            array.cachedBytePosition = elementPosition;
            position = elementPosition;
        }
        else
        {
            // Equal strides allow a direct jump: with 12-byte elements starting at 104, element 3
            // lies at 104 + 3 * 12 = 140.
            position += int64_t(n) * element.m_ByteSize;
        }
        // Each request for an element moves on to the next one, so the caller asks for the same
        // name repeatedly and passes no index.
        ++array.arrayPosition;
    }

    // The push may move the stack's entries, so the info reference must not be used from here on;
    // found is a copy.
    PushStack(found, typeName, position);

    if (!typeCheckOff && !TypeTreeSameType(found.Type(), typeName))
    {
        if (converter != nullptr)
            *converter = FindConverter(found.Type(), typeName);
        return -1;
    }
    const TypeTreeNode& node = found.GetNode();
    if (node.m_ByteSize < 0 || (node.m_MetaFlag & (kMetaAlignAfter | kMetaChildAligns)) != 0)
        return 1;
    return 2;
}

// Must match each BeginTransfer that did not return 0. The read mark is set here and cleared by
// BeginTransfer, so after a missing field it stays false.
void SafeBinaryRead::EndTransfer()
{
    m_StackInfo.pop_back();
    m_CurrentStackInfo = m_StackInfo.empty() ? nullptr : &m_StackInfo.back();
    m_DidReadLastProperty = true;
}

// Opens an array and reads its count, leaving the array node open for its elements. A result of 0
// means nothing was opened and EndArrayTransfer must not be called.
int SafeBinaryRead::BeginArrayTransfer(const char* name, const char* typeName, int32_t& count)
{
    if (BeginTransfer(name, typeName, nullptr, false) == 0)
        return 0;
    ConversionFunction converter = nullptr;
    const int result = BeginTransfer("size", SerializeTraits<int32_t>::GetTypeString(), &converter, false);
    int64_t afterCount = -1;
    if (result > 0)
    {
        ReadStoredValue(count);
        // Known only when the count is stored as a plain int. After a conversion it stays -1, and
        // TransferTypeless then reports no bytes.
        afterCount = m_CurrentStackInfo->bytePosition + 4;
    }
    else if (result < 0 && converter != nullptr)
    {
        converter(&count, *this);
    }
    if (result != 0)
    {
        // Closes the count, so the array node is current again and its position can stand in when
        // the end of the count is unknown.
        EndTransfer();
        // A stored count drives the container's size: it must fit in what
        // is left of the object.
        if (!CountFits(count, afterCount >= 0 ? afterCount : m_CurrentStackInfo->bytePosition, 1))
            count = 0;
        // Stored trees whose element nodes take no bytes would let nested
        // arrays walk the same bytes again and again: all arrays of a pass
        // together hold at most about as many elements as the object has
        // bytes.
        if (count > m_ArrayElementBudget)
        {
            ErrorString("Serialized data is corrupt: its arrays hold more elements than the object has bytes.");
            count = 0;
        }
        m_ArrayElementBudget -= count;
    }
    m_TypelessDataPosition = afterCount;
    ArrayPositionInfo array;
    array.arrayPosition = 0;
    array.cachedBytePosition = -1;
    array.cachedArrayPosition = 0x7FFFFFFF;
    // Pushed only after the count was read, so that nested arrays each keep their own element
    // index.
    m_ArrayPosition.push_back(array);
    m_CurrentArrayPosition = &m_ArrayPosition.back();
    return 1;
}

void SafeBinaryRead::EndArrayTransfer()
{
    m_ArrayPosition.pop_back();
    m_CurrentArrayPosition = m_ArrayPosition.empty() ? nullptr : &m_ArrayPosition.back();
    EndTransfer();
}

// Reads the length of a raw byte block and remembers where its bytes start, for the
// TransferTypelessData call that follows. A missing block gives length 0 and no position.
void SafeBinaryRead::TransferTypeless(uint32_t* byteCount, const char* name, uint32_t)
{
    int32_t count = 0;
    if (BeginArrayTransfer(name, "TypelessData", count) != 1)
    {
        *byteCount = 0;
        m_TypelessDataPosition = -1;
        return;
    }
    const int64_t dataPosition = m_TypelessDataPosition;
    EndArrayTransfer();
    m_TypelessDataPosition = dataPosition;
    *byteCount = dataPosition >= 0 ? uint32_t(count) : 0u;
}

void SafeBinaryRead::TransferTypelessData(uint32_t byteCount, void* data, uint32_t)
{
    // Without a position from TransferTypeless there is nothing to read, and data is left
    // untouched.
    if (byteCount == 0 || data == nullptr || m_TypelessDataPosition < 0)
        return;
    m_Cache.SetPosition(size_t(m_TypelessDataPosition));
    m_Cache.Read(data, byteCount);
    // The position is good for one read; a second call without a new TransferTypeless does
    // nothing.
    m_TypelessDataPosition = -1;
}
