// Stored layouts of the object base classes, the game object and the tag
// manager.
#include <cstdio>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/TagManager.h"

namespace
{
// The owner references of the object model: strong, and kept out of the
// editor's views.
constexpr uint32_t kOwnerReferenceFlags = 0x10041;
}  // namespace

// One entry of a game object's component list: "first" the class
// identifier, "second" the component.
template <>
class SerializeTraits<GameObject::ComponentPair>
{
public:
    typedef GameObject::ComponentPair value_type;
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_pair; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = false;

    // The names and the order of the two calls are the stored layout: changing either makes
    // existing data unreadable or read into the wrong field.
    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.classID, "first");
        transfer.Transfer(data.component, "second");
    }
};

template <>
class SerializeTraits<SortingLayerEntry>
{
public:
    typedef SortingLayerEntry value_type;
    static const char* GetTypeString(const void* = nullptr) { return "SortingLayerEntry"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = false;

    template <class TransferFunction>
    static void Transfer(value_type& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.name, "name");
        // A name can have any length, so the padding after it puts uniqueID back on an aligned
        // position. Reader and writer share this function and so agree on the padding.
        transfer.Align();
        transfer.Transfer(data.uniqueID, "uniqueID");
        transfer.Align();
    }
};

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    // The base class's fields come first in the stored form, so this call has to stay ahead of the
    // own fields.
    Super::Transfer(transfer);
    transfer.Transfer(m_Name, "m_Name");
}
const ObjectTransferRedirects<NamedObject> NamedObject::kTransferRedirects;
// Derived classes in other files start their Transfer with this one.
template void NamedObject::Transfer(StreamedBinaryWrite<false>&);
template void NamedObject::Transfer(StreamedBinaryRead<false>&);
template void NamedObject::Transfer(RemapPPtrTransfer&);
template void NamedObject::Transfer(ProxyTransfer&);
template void NamedObject::Transfer(StreamedBinaryRead<true>&);
template void NamedObject::Transfer(SafeBinaryRead&);

namespace Ludra
{
// Copies (kTransferCloning) rebuild the owner link themselves.
template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The same test runs for every kind of transfer, so a cloning write and a cloning read leave
    // the field out alike and stay in step.
    if ((transfer.GetFlags() & kTransferCloning) == 0)
        transfer.Transfer(m_GameObject, "m_GameObject", kOwnerReferenceFlags);
}
const ObjectTransferRedirects<Component> Component::kTransferRedirects;
// The template's body is visible in this file alone, so a derived class elsewhere can link its
// Super::Transfer call just for the transfer types listed here. A new transfer type needs a line
// of its own.
template void Component::Transfer(StreamedBinaryWrite<false>&);
template void Component::Transfer(StreamedBinaryRead<false>&);
template void Component::Transfer(RemapPPtrTransfer&);
template void Component::Transfer(ProxyTransfer&);
template void Component::Transfer(StreamedBinaryRead<true>&);
template void Component::Transfer(SafeBinaryRead&);

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The version is declared before any own field, as the read branch below asks for it to tell
    // older data apart.
    transfer.SetVersion(4);
    // A clone must not take over the source's list, whose entries refer to the source's
    // components.
    if ((transfer.GetFlags() & kTransferCloning) == 0)
        transfer.Transfer(m_Component, "m_Component", kOwnerReferenceFlags);
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    // The stored value is read first and then overruled: a persistent object from version 3 data
    // with the switch off still ends up active. Writers skip the block at compile time.
    if constexpr (TransferFunction::kIsReading)
    {
        // Before version 4 a stored prefab game object kept no switch of its own.
        if (transfer.IsVersionSmallerOrEqual(3) && IsPersistent())
            m_IsActive = true;
        // The cached state belongs to the values held before the read. 0xFF is neither true nor
        // false, so it cannot pass for either.
        m_IsActiveCached = 0xFF;
    }
}
const ObjectTransferRedirects<GameObject> GameObject::kTransferRedirects;
}  // namespace Ludra

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    // This class stores nothing of its own; the function keeps the chain of Super::Transfer calls
    // unbroken.
    Super::Transfer(transfer);
}
const ObjectTransferRedirects<LevelGameManager> LevelGameManager::kTransferRedirects;
template void LevelGameManager::Transfer(StreamedBinaryWrite<false>&);
template void LevelGameManager::Transfer(StreamedBinaryRead<false>&);
template void LevelGameManager::Transfer(RemapPPtrTransfer&);
template void LevelGameManager::Transfer(ProxyTransfer&);
template void LevelGameManager::Transfer(StreamedBinaryRead<true>&);
template void LevelGameManager::Transfer(SafeBinaryRead&);

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    constexpr bool kReading = TransferFunction::kIsReading;

    // Tags pass through a local list in both directions: filled before the transfer when writing,
    // handed to ReadTags after it when reading.
    std::vector<std::string> tags;
    if constexpr (!kReading)
        tags = GetTagsForWriting();
    transfer.Transfer(tags, "tags");
    if constexpr (kReading)
        ReadTags(tags);

    // The copy holds the names to be written and also gives the version 1 loop one existing string
    // for each layer.
    std::vector<std::string> layers(m_LayerNames, m_LayerNames + kLayerCount);
    if (transfer.IsOldVersion(1))
    {
        // Version 1 stored each layer name as a field of its own.
        char name[32];
        for (int layer = 0; layer < kLayerCount; ++layer)
        {
            // The number is the layer's overall index, so user layers do not start again at zero.
            // Even a two-digit "Builtin Layer" name takes 17 bytes with its terminator, well
            // within the buffer.
            std::snprintf(name, sizeof(name), layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
            transfer.Transfer(layers[layer], name);
        }
        ReadLayers(&layers);
    }
    else
    {
        transfer.Transfer(layers, "layers");
        if constexpr (kReading)
        {
            // Some transfer types cannot tell whether a field was there; for them it counts as
            // found. Where the field is known to be missing, ReadLayers gets null and not a list
            // that merely holds the current names.
            bool found = true;
            if constexpr (requires { transfer.WasLastFieldRead(); })
                found = transfer.WasLastFieldRead();
            ReadLayers(found ? &layers : nullptr);
        }
    }

    // As with the tags, the member is not handed to the transfer itself; a read goes through
    // ReadSortingLayers.
    std::vector<SortingLayerEntry> sortingLayers;
    if constexpr (!kReading)
        sortingLayers = m_SortingLayers;
    transfer.Transfer(sortingLayers, "m_SortingLayers");
    if constexpr (kReading)
        ReadSortingLayers(sortingLayers);
}
const ObjectTransferRedirects<TagManager> TagManager::kTransferRedirects;
