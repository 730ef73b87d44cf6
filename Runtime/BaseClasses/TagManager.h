// Names and numbers of tags, layers and sorting layers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

// One sorting layer. Lookups go by uniqueID, while the layer's rank follows from its place in the
// list, so reordering the list changes ranks and leaves the IDs alone.
struct SortingLayerEntry
{
    std::string name;
    uint32_t uniqueID = 0;
    bool locked = false;  // not stored
};

class TagManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_TagManager;
    using Super = GlobalGameManager;
    static void RegisterClass() { RegisterObjectClass<TagManager>("TagManager", false); }

    // ReadTags numbers the project's tags upwards from here and spends no number on an empty name:
    // from Enemy, an empty name and Pickup, Enemy becomes 20000 and Pickup 20001.
    static constexpr uint32_t kFirstUserTag = 20000;
    static constexpr uint32_t kLastUserTag = 30000;
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;

    TagManager(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }
    virtual void Update() {}

    // An unknown name gives 0xFFFFFFFF, as it does in StringToLayer; the reverse lookups answer an
    // unknown number with an empty string.
    uint32_t StringToTag(const std::string& name) const;
    std::string TagToString(uint32_t tag) const;
    uint32_t StringToLayer(const std::string& name) const;
    std::string LayerToString(uint32_t layer) const;
    // The layer's index minus the default layer's index, so layers listed before the default are
    // negative. With Back, Default, Front the values are -1, 0 and 1; an unknown ID gives 0, the
    // same as the default layer.
    int32_t GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;

    void RegisterTag(uint32_t tag, const std::string& name);
    void RegisterLayer(uint32_t layer, const std::string& name);
    void RegisterDefaultTagsAndLayerMasks();
    void AddDefaultLayerIfNeeded();

    // The steps of reading the stored lists, in the order a read runs them.
    void ReadTags(const std::vector<std::string>& tags);
    void ReadLayers(const std::vector<std::string>* layers);  // null: the stream has no layer list
    void ReadSortingLayers(const std::vector<SortingLayerEntry>& sortingLayers);
    // What a write stores.
    std::vector<std::string> GetTagsForWriting() const;
    // Indexes the array directly, so layer must be 0 to 31.
    const std::string& GetLayerName(int layer) const { return m_LayerNames[layer]; }
    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int32_t GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<TagManager> kTransferRedirects;

private:
    std::map<std::string, uint32_t> m_StringToTag;
    std::map<uint32_t, std::string> m_TagToString;
    std::map<std::string, uint32_t> m_StringToLayer;
    std::string m_LayerNames[kLayerCount];
    std::vector<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex = 0;
};

TagManager& GetTagManager();
TagManager* GetTagManagerPtr();

void RegisterClass_TagManager();
