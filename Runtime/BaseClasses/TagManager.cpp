/*
 * Keeps the names of tags, layers and sorting layers and translates between names and numbers.
 * Built-in names are registered first, then the stored user names are added through the same two
 * Register methods, in which the first entry for a key wins. ReadTags has to run before ReadLayers
 * and ReadSortingLayers, because it starts by resetting all the tables to their defaults.
 */
#include "Runtime/BaseClasses/TagManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/LogAssert.h"

TagManager::TagManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

uint32_t TagManager::StringToTag(const std::string& name) const
{
    auto it = m_StringToTag.find(name);
    return it != m_StringToTag.end() ? it->second : 0xFFFFFFFFu;
}

std::string TagManager::TagToString(uint32_t tag) const
{
    auto it = m_TagToString.find(tag);
    return it != m_TagToString.end() ? it->second : std::string();
}

uint32_t TagManager::StringToLayer(const std::string& name) const
{
    auto it = m_StringToLayer.find(name);
    return it != m_StringToLayer.end() ? it->second : 0xFFFFFFFFu;
}

std::string TagManager::LayerToString(uint32_t layer) const
{
    if (layer >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return std::string();
    }
    return m_LayerNames[layer];
}

int32_t TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    // The value is the distance from the default layer in the list: with the default at index 1,
    // the entries at 0, 1 and 2 give -1, 0 and 1. An unknown id sorts like the default layer.
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return static_cast<int32_t>(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

void TagManager::RegisterTag(uint32_t tag, const std::string& name)
{
    // The two directions are filled separately and emplace never overwrites. A user tag named
    // "Player" leaves that name at 6, while its own new number still maps to "Player", so it is
    // also written out again.
    if (!m_StringToTag.emplace(name, tag).second && !name.empty())
        LogString("Default GameObject Tag: " + name + " already registered");
    if (!m_TagToString.emplace(tag, name).second)
        LogString("Default GameObject Tag for name: " + name + " already registered");
}

void TagManager::RegisterLayer(uint32_t layer, const std::string& name)
{
    if (layer >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return;
    }
    // Several layers may be unnamed, so a repeated empty name is not reported.
    if (!m_StringToLayer.emplace(name, layer).second && !name.empty())
        LogString("Default GameObject BitMask: " + name + " already registered");
    if (!m_LayerNames[layer].empty())
    {
        LogString("Default GameObject BitMask for name: " + name + " already registered");
        return;
    }
    m_LayerNames[layer] = name;
}

void TagManager::RegisterDefaultTagsAndLayerMasks()
{
    // Clearing comes first because registering never replaces an entry: on a second load the old
    // names would stay and each default would be logged as a duplicate.
    m_StringToTag.clear();
    m_TagToString.clear();
    m_StringToLayer.clear();
    for (std::string& name : m_LayerNames)
        name.clear();
    m_SortingLayers.assign(1, SortingLayerEntry{"Default", 0, false});
    m_DefaultSortingLayerIndex = 0;

    RegisterTag(0, "Untagged");
    RegisterTag(1, "Respawn");
    RegisterTag(2, "Finish");
    RegisterTag(3, "EditorOnly");
    RegisterTag(5, "MainCamera");
    RegisterTag(7, "GameController");
    RegisterTag(6, "Player");

    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
    RegisterLayer(5, "UI");
}

void TagManager::AddDefaultLayerIfNeeded()
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == 0)
            return;
    }
    // At the front the default has index 0, so the other layers all get positive values.
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{"Default", 0, false});
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::ReadTags(const std::vector<std::string>& tags)
{
    RegisterDefaultTagsAndLayerMasks();
    uint32_t next = kFirstUserTag;
    for (const std::string& name : tags)
    {
        // Empty names use up no number: "A", "", "B" become kFirstUserTag and the number after it.
        if (!name.empty())
            RegisterTag(next++, name);
    }
}

void TagManager::ReadLayers(const std::vector<std::string>* layers)
{
    std::vector<std::string> names(m_LayerNames, m_LayerNames + kLayerCount);
    if (layers != nullptr)
        names = *layers;
    // The position in the list is the layer number. Entries below kFirstUserLayer are passed over,
    // so a stored list can't rename those layers, and entries from kLayerCount on are dropped.
    const int count = static_cast<int>(std::min<size_t>(names.size(), kLayerCount));
    for (int layer = kFirstUserLayer; layer < count; ++layer)
        RegisterLayer(static_cast<uint32_t>(layer), names[layer]);
}

void TagManager::ReadSortingLayers(const std::vector<SortingLayerEntry>& sortingLayers)
{
    m_SortingLayers = sortingLayers;
    // Guarantees an entry with id 0, so the search below finds one; the first is taken.
    AddDefaultLayerIfNeeded();
    m_DefaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerIndex = static_cast<int32_t>(i);
            break;
        }
    }
}

std::vector<std::string> TagManager::GetTagsForWriting() const
{
    std::vector<std::string> tags;
    // The map is ordered by number, so user tags come out in ascending order, and ReadTags gives
    // them the same numbers again if they had no gaps. Built-in tags lie below the range and are
    // left out.
    for (auto it = m_TagToString.lower_bound(kFirstUserTag); it != m_TagToString.end() && it->first <= kLastUserTag;
         ++it)
        tags.push_back(it->second);
    return tags;
}

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(GetManagerFromContext(ManagerContext::kTagManager));
}

TagManager& GetTagManager()
{
    // The manager must already be in the context; callers that may run earlier need
    // GetTagManagerPtr and a null test.
    return *GetTagManagerPtr();
}

void RegisterClass_TagManager()
{
    RegisterInitializeClassCallback(ClassID_TagManager, &TagManager::RegisterClass, nullptr, nullptr, nullptr);
}
